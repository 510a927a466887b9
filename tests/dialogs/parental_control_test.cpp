// The parental gate: only the number's digits in order pass; a wrong entry locks every button
// under the gate for 2 s and then draws a new number; the right one hides the gate and sends
// the caller's method.
#include "dialogs/parental_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/platform_services.h"
#include "platform/engine/scene.h"
#include "platform/services/random.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vel {
namespace {

// The object that opened the gate.
class Caller : public ComponentOf<Caller> {
 public:
  void Unlock() {
    ++unlocks;
    said.push_back("unlock");
  }
  void Say(const std::string& s) { said.push_back(s); }
  void Closed() { said.push_back("closed"); }
  const MethodTable& Methods() const override {
    static const MethodTable t{VEL_METHOD(Caller, Unlock), VEL_METHOD(Caller, Say),
                               VEL_METHOD(Caller, Closed)};
    return t;
  }
  int unlocks = 0;
  std::vector<std::string> said;
};

constexpr Rgba kYellow{1.0f, 0.9215686f, 0.0156863f, 1.0f};
constexpr Rgba kWhite{1, 1, 1, 1};

class ParentalControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services.random = &random;
    engine.UseServices(services);
    engine.RegisterScene("gate", [this](Scene& s) {
      caller = s.CreateRoot("Control")->AddComponent<Caller>();
      GameObject* root = s.CreateRoot("ParentalControl");
      gate = root->AddComponent<ParentalControl>();
      gate->passwordField = root->AddChild("Words")->AddComponent<Text>();
      GameObject* box = root->AddChild("Panel")->AddChild("Box");
      for (int d = 1; d <= 9; ++d) {
        GameObject* o = box->AddChild("ButtonNumber" + std::to_string(d));
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        b->onClick.AddPersistentCall(gate, VEL_NAME(ParentalControl, OnPressNumber), d - 1);
        digits.push_back(b);
      }
      GameObject* close = root->Find("Panel")->AddChild("CloseButton");
      close->AddComponent<Image>();
      closeButton = close->AddComponent<Button>();
      closeButton->onClick.AddPersistentCall(gate, VEL_NAME(ParentalControl, OnPressClose));
      root->SetActive(false);
    });
    engine.LoadScene("gate");
    engine.Step();
  }

  void Type(const std::vector<int>& indices) {
    for (int i : indices) digits[static_cast<size_t>(i)]->Click();
  }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.Step();
  }
  std::vector<Button*> AllButtons() {
    std::vector<Button*> all = digits;
    all.push_back(closeButton);
    return all;
  }
  std::string Words(const std::vector<int>& number) {
    std::string s;
    for (int n : number) s += gate->numbersNames[static_cast<size_t>(n)] + " ";
    return s;
  }

  RandomNumbers random{7};  // the same digits every run
  PlatformServices services;
  Engine engine;
  Caller* caller = nullptr;
  ParentalControl* gate = nullptr;
  std::vector<Button*> digits;
  Button* closeButton = nullptr;
};

TEST_F(ParentalControlTest, OnlyTheDigitsInOrderPassAndAWrongEntryWaitsTwoSeconds) {
  struct Case {
    const char* what;
    std::vector<int> order;  // positions in the number
    bool passes;
  };
  const Case cases[] = {
      {"another order", {1, 0, 2}, false},
      {"a digit twice", {0, 0, 1}, false},
      {"the right order", {0, 1, 2}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    gate->ActivateParentalControl(caller->gameObject(), VEL_NAME(Caller, Unlock), "");
    ASSERT_TRUE(gate->gameObject()->activeSelf());
    const std::vector<int> number = gate->password;
    EXPECT_EQ(gate->passwordField->text, Words(number));
    std::vector<int> typed;
    for (int pos : k.order) typed.push_back(number[static_cast<size_t>(pos)]);
    Type({typed[0], typed[1]});
    EXPECT_EQ(digits[static_cast<size_t>(typed[0])]->GetComponent<Image>()->color, kYellow);
    Type({typed[2]});
    if (k.passes) {
      EXPECT_FALSE(gate->gameObject()->activeSelf());
      EXPECT_EQ(caller->unlocks, 1);
      continue;
    }
    EXPECT_TRUE(gate->gameObject()->activeSelf());
    EXPECT_EQ(caller->unlocks, 0);
    EXPECT_EQ(gate->passwordField->text, ParentalControl::kRetryText);
    for (Button* b : AllButtons()) {
      EXPECT_FALSE(b->interactable());
      EXPECT_EQ(b->GetComponent<Image>()->color, kWhite);
    }
    // Nothing reacts meanwhile, the close button included.
    Seconds(1.9);
    Type({number[0]});
    closeButton->Click();
    EXPECT_EQ(gate->numbersChosen.size(), 3u);
    EXPECT_TRUE(gate->gameObject()->activeSelf());
    Seconds(0.15);
    EXPECT_TRUE(gate->numbersChosen.empty());
    EXPECT_EQ(gate->passwordField->text, Words(gate->password));
    for (Button* b : AllButtons()) EXPECT_TRUE(b->interactable());
    closeButton->Click();
    EXPECT_FALSE(gate->gameObject()->activeSelf());
    EXPECT_EQ(caller->unlocks, 0) << "closing sends nothing";
  }
}

// A button drawn by a picture of its own inside a larger, clear hit area (the close sign):
// clearing the typed digits whitens the picture the button shows and leaves the hit area
// clear, so no white square grows around the sign.
TEST_F(ParentalControlTest, ClearingTheDigitsLeavesAClearHitAreaClear) {
  const Rgba kClear{1, 1, 1, 0};
  Image* hit = closeButton->GetComponent<Image>();
  hit->color = kClear;
  Image* sign = closeButton->gameObject()->AddChild("Icon")->AddComponent<Image>();
  sign->raycastTarget = false;
  closeButton->targetGraphic = sign;
  gate->ActivateParentalControl(caller->gameObject(), VEL_NAME(Caller, Unlock), "");
  const std::vector<int> p = gate->password;
  Type({p[2], p[1], p[0]});
  Seconds(2.1);
  EXPECT_EQ(hit->color, kClear);
  EXPECT_EQ(sign->color, Rgba(1, 1, 1, 1));
}

TEST_F(ParentalControlTest, AParameterTravelsWithTheMessage) {
  gate->ActivateParentalControl(caller->gameObject(), VEL_NAME(Caller, Say), "saved");
  Type(gate->password);
  EXPECT_EQ(caller->said, std::vector<std::string>{"saved"});
}

TEST_F(ParentalControlTest, EveryNumberHasThreeDistinctDigits) {
  gate->ActivateParentalControl(caller->gameObject(), VEL_NAME(Caller, Unlock), "");
  for (int i = 0; i < 300; ++i) {
    gate->ChangePassword();
    const std::vector<int>& p = gate->password;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(std::set<int>(p.begin(), p.end()).size(), 3u);
    for (int d : p) EXPECT_TRUE(d >= 0 && d <= 8) << d;
  }
}

// The Back key closes the open gate as its close button does; while the gate is open nothing
// else in the scene sees the key (or any other input), and after it is closed the key is free.
TEST_F(ParentalControlTest, BackClosesTheGateAndNothingBehindItSeesTheInput) {
  GameObject* screen = engine.scene()->CreateRoot("Screen");
  auto* watcher = screen->AddComponent<Caller>();
  struct Seen {
    int backs = 0, presses = 0;
  } seen;
  // A reader of the input created after the gate runs after it in every frame; one created
  // before runs before it, and both must see nothing while the gate is open.
  class Reader : public ComponentOf<Reader> {
   public:
    Seen* seen = nullptr;
    void Update() override {
      const Input& in = engine().input();
      if (in.GetKeyUp(Key::kBack)) ++seen->backs;
      if (in.GetMouseButtonDown()) ++seen->presses;
    }
  };
  screen->AddComponent<Reader>()->seen = &seen;
  engine.Step();
  auto press = [&](auto push) {
    push(true);
    engine.Step();
    push(false);
    engine.Step();
  };
  auto back = [&](bool down) { engine.input().PushKey(Key::kBack, down); };
  auto click = [&](bool down) { engine.input().PushPointerButton(down, {5, 5}); };

  gate->ActivateParentalControl(watcher->gameObject(), VEL_NAME(Caller, Unlock), "");
  engine.Step();
  press(click);
  EXPECT_EQ(seen.presses, 0) << "a press behind the open gate";
  EXPECT_TRUE(gate->gameObject()->activeSelf());
  press(back);
  EXPECT_FALSE(gate->gameObject()->activeSelf()) << "Back closes the gate";
  EXPECT_EQ(seen.backs, 0) << "the Back that closed the gate reached the screen";
  EXPECT_EQ(watcher->unlocks, 0) << "closing sends nothing";
  engine.Step();
  press(back);
  EXPECT_EQ(seen.backs, 1) << "after the gate the key is the screen's again";
  press(click);
  EXPECT_EQ(seen.presses, 1);
}

// A wrong entry, the gate closed during the wait and opened again: the retry pending from
// the first opening does not redraw the new number while it is being typed.
TEST_F(ParentalControlTest, AReopenedGateKeepsItsNumberUntilItIsAnswered) {
  gate->ActivateParentalControl(caller->gameObject(), VEL_NAME(Caller, Unlock), "");
  const std::vector<int> first = gate->password;
  Type({first[1], first[0], first[2]});
  ASSERT_EQ(gate->passwordField->text, ParentalControl::kRetryText);
  gate->OnPressClose();
  Seconds(1.0);
  gate->ActivateParentalControl(caller->gameObject(), VEL_NAME(Caller, Unlock), "");
  const std::vector<int> number = gate->password;
  Type({number[0]});
  Seconds(1.5);  // past the first opening's 2 s
  EXPECT_EQ(gate->password, number);
  Type({number[1], number[2]});
  EXPECT_EQ(caller->unlocks, 1);
}

// The opener's closed message comes once for each way out: after the right answer's message,
// on the close button, on the Back key; never for a wrong entry, and never twice for one opening.
TEST_F(ParentalControlTest, EveryWayOutSendsTheClosedMessageOnce) {
  enum class Way { kRightAnswer, kCloseButton, kBackKey };
  const struct {
    Way way;
    std::vector<std::string> said;
  } cases[] = {
      {Way::kRightAnswer, {"unlock", "closed"}},
      {Way::kCloseButton, {"closed"}},
      {Way::kBackKey, {"closed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.way));
    caller->said.clear();
    gate->ActivateParentalControl(caller->gameObject(), VEL_NAME(Caller, Unlock), "",
                                  VEL_NAME(Caller, Closed));
    const std::vector<int> number = gate->password;
    Type({number[1], number[0], number[2]});  // a wrong entry first: nothing is sent
    EXPECT_TRUE(caller->said.empty());
    Seconds(2.1);
    switch (c.way) {
      case Way::kRightAnswer:
        Type(gate->password);
        break;
      case Way::kCloseButton:
        closeButton->Click();
        break;
      case Way::kBackKey:
        engine.input().PushKey(Key::kBack, true);
        engine.Step();
        engine.input().PushKey(Key::kBack, false);
        engine.Step();
        break;
    }
    EXPECT_FALSE(gate->gameObject()->activeSelf());
    EXPECT_EQ(caller->said, c.said);
    gate->OnPressClose();  // a second close of the same opening
    EXPECT_EQ(caller->said, c.said);
  }
  // An opening without a closed message sends none.
  caller->said.clear();
  gate->ActivateParentalControl(caller->gameObject(), VEL_NAME(Caller, Unlock), "");
  closeButton->Click();
  EXPECT_TRUE(caller->said.empty());
}

}  // namespace
}  // namespace vel
