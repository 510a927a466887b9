// The share of a finished picture: one render of the main camera at the capture framing into
// 1024 x 1280, written as an RGB PNG under a fixed name and handed to the share sheet; the
// camera goes home and the indicator and signature go away, also when the render fails.
#include "painting/save_page_screen_shoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/parental_gate.h"
#include "painting/share_comic.h"
#include "painting/ui_control.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/render_service.h"
#include "platform/services/system_services.h"
#include "tests/support/studio_fixture.h"

namespace vel {
namespace {

// A parental gate that notes what it was asked and answers when told.
class FakeGate : public ParentalGate {
 public:
  void ActivateParentalControl(GameObject* caller, const std::string& method,
                               const std::string& parameter, const std::string&) override {
    asked.push_back({caller, method, parameter});
  }
  struct Ask {
    GameObject* caller;
    std::string method, parameter;
  };
  std::vector<Ask> asked;
};

// A renderer that paints a gradient and notes what the camera looked like when asked.
class FakeRender : public RenderService {
 public:
  std::vector<uint8_t> RenderCameraToRgb(const Camera& camera, int w, int h) override {
    ++renders;
    width = w;
    height = h;
    position = camera.gameObject()->position();
    size = camera.orthographicSize();
    signatureShown = signature && signature->activeInHierarchy();
    if (fail) return {};
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i / 3 / w);
    return rgb;
  }
  ScreenCapture CaptureScreenRgba() override { return {}; }
  int renders = 0, width = 0, height = 0;
  Vec3 position{};
  float size = 0;
  bool signatureShown = false;
  bool fail = false;
  GameObject* signature = nullptr;
};

class FakeShareSheet : public ShareSheet {
 public:
  void Share(const std::string& subject, const std::string& text, const std::string& title,
             const std::string& file_path) override {
    calls.push_back({subject, text, title, file_path});
  }
  std::vector<std::vector<std::string>> calls;
};

class ShareTest : public testing::StudioStoreFixture {
 protected:
  void SetUp() override {
    StudioStoreFixture::SetUp();
    ctx.services.platform.render = &render;
    ctx.services.platform.share = &sheet;
    engine.UseServices(ctx.services.platform);
    engine.RegisterScene("Paint", [this](Scene& s) {
      GameObject* eye = s.CreateRoot("Main Camera");
      eye->SetPosition({0.4f, -0.7f, -10});
      camera = eye->AddComponent<Camera>();
      camera->SetOrthographicSize(2.0f);  // the child had zoomed in
      loading = s.CreateRoot("Loading");
      loading->SetActive(false);
      signature = s.CreateRoot("Signature");
      signature->SetActive(false);
      GameObject* flow = s.CreateRoot("uiControl");
      ui = flow->AddComponent<uiControl>();
      shot = flow->AddComponent<SavePageScreenShoot>();
      shot->share = flow->AddComponent<ShareComic>();
      shot->loading = loading;
      shot->folder = folder.get();
      shot->signature = signature;
      ui->saveScreenShoot = shot;
      ui->loading = loading;
      ui->brushCanPaint = [this](bool v) { canPaint = v; };
      ui->bucketCanPaint = [this](bool v) { canPaint = v; };
    });
    engine.LoadScene("Paint");
    engine.Step();
    render.signature = signature;
  }
  void TearDown() override { StudioStoreFixture::TearDown(); }

  void ExpectHomeAndHidden() {
    EXPECT_EQ(camera->gameObject()->position(), Vec3(0, 0, -10));
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5.25f);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_FALSE(signature->activeSelf());
  }

  FakeRender render;
  FakeShareSheet sheet;
  Engine engine;
  Camera* camera = nullptr;
  GameObject* loading = nullptr;
  GameObject* signature = nullptr;
  uiControl* ui = nullptr;
  SavePageScreenShoot* shot = nullptr;
  bool canPaint = true;
};

TEST_F(ShareTest, AShareRendersOnceWritesAnRgbPngAndSharesItWithTheFixedTexts) {
  ui->ShareImage();  // what the share button runs once the parental gate is passed
  EXPECT_TRUE(loading->activeSelf());
  engine.Step();
  EXPECT_EQ(render.renders, 1);
  EXPECT_EQ(render.width, 1024);
  EXPECT_EQ(render.height, 1280);
  EXPECT_EQ(render.position, Vec3(0, 1.23f, -10)) << "the capture framing";
  EXPECT_FLOAT_EQ(render.size, 3.2f);
  EXPECT_TRUE(render.signatureShown) << "the signature is part of the image";

  const std::string path = folder->PathOf("screenshoot.png");
  ASSERT_EQ(sheet.calls.size(), 1u);
  EXPECT_EQ(sheet.calls[0],
            (std::vector<std::string>{"Radur Iruzeze", "Olha só a minha pintura da Velurim",
                                      "Velurim", path}));
  auto bytes = folder->Read("screenshoot.png");
  ASSERT_TRUE(bytes);
  ASSERT_GT(bytes->size(), 26u);
  EXPECT_EQ((*bytes)[25], 2) << "PNG colour type 2: RGB, no alpha";
  auto decoded = DecodePng(*bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 1024);
  EXPECT_EQ(decoded->height, 1280);
  EXPECT_EQ(decoded->pixels[1024 * 7].r, 7) << "rows stay bottom-first";
  ExpectHomeAndHidden();

  // Sharing is not saving, and leaves the painting screen as it was.
  EXPECT_FALSE(prefs->HasKey("savedImages"));
  EXPECT_FALSE(folder->Exists("1.png"));
  EXPECT_EQ(ui->phase, "painting");
  EXPECT_TRUE(canPaint);

  // A second share replaces the same file.
  ui->ShareImage();
  engine.Step();
  EXPECT_EQ(render.renders, 2);
  ASSERT_EQ(sheet.calls.size(), 2u);
  EXPECT_EQ(sheet.calls[1][3], path);
}

TEST_F(ShareTest, AFailedRenderOrWriteSharesNothingAndStillRestoresTheScreen) {
  struct Case {
    const char* what;
    bool renderFails;
    bool writeFails;
  };
  for (const Case& k : {Case{"render", true, false}, Case{"write", false, true}}) {
    SCOPED_TRACE(k.what);
    render.fail = k.renderFails;
    if (k.writeFails) folder->SetWriteFailureAfterBytesForTesting(0);
    camera->SetOrthographicSize(2.0f);
    ui->ShareImage();
    engine.Step();
    folder->SetWriteFailureAfterBytesForTesting(std::nullopt);
    EXPECT_TRUE(sheet.calls.empty()) << "a missing or stale file is never offered";
    EXPECT_FALSE(folder->Exists("screenshoot.png"));
    EXPECT_FALSE(shot->takeHiResShot);
    ExpectHomeAndHidden();
  }
}

// The share button only asks the parental gate: nothing is rendered or shared until the gate
// sends back ShareImage; without a gate nothing is ever shared.
TEST_F(ShareTest, TheShareButtonAsksTheGateAndSharesOnlyWhatTheGateRuns) {
  FakeGate gate;
  ui->OnPressFinish();  // no gate
  engine.Step();
  EXPECT_EQ(render.renders, 0);
  EXPECT_TRUE(gate.asked.empty());

  ui->parentalGate = &gate;
  ui->OnPressFinish();
  engine.Step();
  ASSERT_EQ(gate.asked.size(), 1u);
  EXPECT_EQ(gate.asked[0].caller, ui->gameObject());
  EXPECT_EQ(gate.asked[0].method, VEL_NAME(uiControl, ShareImage));
  EXPECT_EQ(gate.asked[0].parameter, "");
  EXPECT_EQ(render.renders, 0);
  EXPECT_TRUE(sheet.calls.empty());
  EXPECT_FALSE(loading->activeSelf());

  // The gate's success message.
  engine.SendMessage(gate.asked[0].caller, gate.asked[0].method);
  engine.Step();
  EXPECT_EQ(render.renders, 1);
  EXPECT_EQ(sheet.calls.size(), 1u);
}

}  // namespace
}  // namespace vel
