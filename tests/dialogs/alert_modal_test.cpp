// The message dialog: which header and buttons each call shows, that every press reaches the
// receiver by name, and the order of the callback and the 0.4 s close.
#include "dialogs/alert_modal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/text.h"

namespace vel {
namespace {

// The screen that opened the dialog: records each callback with what it saw at that moment.
class Receiver : public ComponentOf<Receiver> {
 public:
  void Yes() { Record("Yes"); }
  void No() { Record("No"); }
  void Close() { Record("Close"); }
  // The dialog is given its callbacks as names, so a handler has to be in this table for a press
  // to reach it.
  const MethodTable& Methods() const override {
    static const MethodTable t{VEL_METHOD(Receiver, Yes), VEL_METHOD(Receiver, No),
                               VEL_METHOD(Receiver, Close)};
    return t;
  }
  struct Call {
    std::string name;
    bool closeScheduled;  // the dialog's CloseBanner was already pending
    bool dialogVisible;
  };
  std::vector<Call> calls;
  // Set by the scene builder before any press, since Record dereferences it without a check.
  AlertModal* dialog = nullptr;

 private:
  // Samples the dialog while the callback is still running, which is what exposes the order inside
  // a press: a pending CloseBanner here means the close was scheduled before the message was sent.
  void Record(std::string name) {
    calls.push_back({std::move(name), dialog->IsInvoking(VEL_NAME(AlertModal, CloseBanner)),
                     dialog->gameObject()->activeSelf()});
  }
};

class AlertModalTest : public ::testing::Test {
 protected:
  // The scene is built in code, with a bare object for each element the dialog refers to. The
  // builder also fills in `receiver` and `alert`, so both stay null until the scene has been
  // loaded.
  void SetUp() override {
    engine.RegisterScene("dialog", [this](Scene& s) {
      receiver = s.CreateRoot("Screen")->AddComponent<Receiver>();
      GameObject* root = s.CreateRoot("AlertModal");
      alert = root->AddComponent<AlertModal>();
      alert->okBtn = root->AddChild("Ok");
      alert->yesBtn = root->AddChild("Yes");
      alert->noBtn = root->AddChild("No");
      alert->closeBtn = root->AddChild("Close");
      alert->titleText = root->AddChild("Title")->AddComponent<Text>("Voltar?");
      alert->ops = root->AddChild("Ops");
      alert->alertText = root->AddChild("Text")->AddComponent<Text>();
      alert->alertTitleExclamation = root->AddChild("Mark");
      // The dialog starts hidden, so a test that finds it visible knows ShowBannner activated it.
      root->SetActive(false);
      receiver->dialog = alert;
    });
    engine.LoadScene("dialog");
    engine.Step();
  }
  // One Step is one frame of 1/60 s, so 24 frames make up the dialog's 0.4 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  bool Shown(GameObject* o) const { return o->activeSelf(); }
  bool Visible() const { return alert->gameObject()->activeSelf(); }

  Engine engine;
  Receiver* receiver = nullptr;
  AlertModal* alert = nullptr;
};

TEST_F(AlertModalTest, TheNamesGivenChooseTheButtonsAndTheBodyText) {
  struct Case {
    const char* no;
    const char* close;
    bool ok, yesNo, closeShown;
  };
  // An empty no name gives the single OK button and any other gives the Yes and No pair; the close
  // button depends on its own name alone.
  const Case cases[] = {
      {"", "", true, false, false},
      {"", "Close", true, false, true},
      {"No", "", false, true, false},
      {"No", "Close", false, true, true},
  };
  // The dialog is not closed between cases, so each call must also hide the buttons the previous
  // one showed.
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("no=\"") + k.no + "\" close=\"" + k.close + "\"");
    alert->ShowBannner("Voltar?", "Deseja salvar as alterações?", "Yes", k.no,
                       receiver->gameObject(), k.close);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(Shown(alert->okBtn), k.ok);
    EXPECT_EQ(Shown(alert->yesBtn), k.yesNo);
    EXPECT_EQ(Shown(alert->noBtn), k.yesNo);
    EXPECT_EQ(Shown(alert->closeBtn), k.closeShown);
    EXPECT_EQ(alert->alertText->text, "Deseja salvar as alterações?");
  }
  // OK sends the yes name.
  alert->ShowBannner("Voltar?", "x", "Yes", "", receiver->gameObject(), "");
  alert->OnPressYes();
  ASSERT_EQ(receiver->calls.size(), 1u);
  EXPECT_EQ(receiver->calls[0].name, "Yes");
}

// Each opening shows its own title: a titled one the mark and its title, an untitled one the
// "ops" header alone, whatever came before (a failure message between two questions).
TEST_F(AlertModalTest, EachOpeningShowsItsOwnTitleOrTheUntitledLook) {
  // The order covers every change of look: titled to untitled and back, one title to another, and
  // untitled twice in a row.
  const char* const titles[] = {"Voltar?", "", "Voltar?", "Apagar imagem", "", ""};
  for (const char* title : titles) {
    SCOPED_TRACE(std::string("title '") + title + "'");
    alert->ShowBannner(title, "x", "Yes", "No", receiver->gameObject(), "");
    const bool titled = *title != '\0';
    EXPECT_EQ(Shown(alert->alertTitleExclamation), titled);
    EXPECT_EQ(Shown(alert->ops), !titled);
    EXPECT_EQ(Shown(alert->titleText->gameObject()), titled);
    if (titled) {
      EXPECT_EQ(alert->titleText->text, title);
    }
  }
}

TEST_F(AlertModalTest, NoTitleElementGivesTheUntitledLookWhateverTheTitle) {
  // Only the dialog's reference is cleared, so a non-empty title alone must not bring up the
  // titled header.
  alert->titleText = nullptr;
  alert->ShowBannner("Voltar?", "x", "Yes", "No", receiver->gameObject(), "");
  EXPECT_TRUE(Shown(alert->ops));
  EXPECT_FALSE(Shown(alert->alertTitleExclamation));
}

TEST_F(AlertModalTest, YesSendsBeforeSchedulingNoAndCloseScheduleFirstAllCloseAfterFourTenths) {
  struct Case {
    void (AlertModal::*press)();
    const char* sent;
    bool scheduledFirst;
  };
  const Case cases[] = {
      {&AlertModal::OnPressYes, "Yes", false},
      {&AlertModal::OnPressNo, "No", true},
      {&AlertModal::OnPressClose, "Close", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sent);
    // Calls accumulate across presses, so they are cleared for index 0 to be this case's callback.
    receiver->calls.clear();
    alert->ShowBannner("Voltar?", "x", "Yes", "No", receiver->gameObject(), "Close");
    (alert->*k.press)();
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(receiver->calls[0].name, k.sent);
    EXPECT_EQ(receiver->calls[0].closeScheduled, k.scheduledFirst);
    EXPECT_TRUE(receiver->calls[0].dialogVisible);
    // 23 frames fall just short of 0.4 s and the two after them reach 25 / 60 = 0.417 s. Running
    // past the close also leaves none pending for the next case, which would otherwise upset
    // closeScheduled.
    Frames(23);  // 0.383 s
    EXPECT_TRUE(Visible()) << "the dialog stays 0.4 s after a press";
    Frames(2);
    EXPECT_FALSE(Visible());
  }
}

TEST_F(AlertModalTest, ALaterCallRetargetsAndAnUnknownNameStillCloses) {
  // Both names differ from the second call's, so a name kept from this opening would show up as
  // "Close" in the recorded call.
  alert->ShowBannner("Voltar?", "first", "Close", "Close", receiver->gameObject(), "");
  alert->ShowBannner("Voltar?", "second", "Yes", "No", receiver->gameObject(), "");
  EXPECT_EQ(alert->alertText->text, "second");
  alert->OnPressNo();
  ASSERT_EQ(receiver->calls.size(), 1u);
  EXPECT_EQ(receiver->calls[0].name, "No");

  alert->ShowBannner("Voltar?", "x", "NoSuchMethod", "", receiver->gameObject(), "");
  alert->OnPressYes();  // one error line in the log, nothing else
  // The one call is still the earlier "No"; the unknown name added nothing.
  EXPECT_EQ(receiver->calls.size(), 1u);
  Frames(25);
  EXPECT_FALSE(Visible());
}

}  // namespace
}  // namespace vel
