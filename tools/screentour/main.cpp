// The screen tour: walks the whole app through its real UI, headless, on the fixed clock, and
// saves a screenshot of every screen, so that a change meant to leave the screens alone can be
// checked pixel for pixel against a tour recorded before it (scripts/screen-tour.sh).
//
//   velurim_screen_tour OUT_DIR WIDTHxHEIGHT
//
// Every step goes through what a child or a grown-up would press (the age question's buttons,
// the gallery's cards, the painting screen's bars), never through the app's internals, so the
// tour keeps working while the code beneath is reorganised. Each visit starts in a fresh data
// folder and its own process (a child forked for it), as a cold start of the app would be. The
// exit status is the number of steps that failed (an object not found, a screen
// that did not open).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/services/random.h"
#include "tests/support/app_driver.h"

namespace vel {
namespace {

int g_failures = 0;
std::filesystem::path g_out;

void Shot(AppDriver& app, const std::string& name) {
  app.Frames(30);  // half a second: openings and fades end
  const std::string file = (g_out / (name + ".png")).string();
  if (!app.SaveScreenshot(file)) {
    std::fprintf(stderr, "tour: could not save %s\n", file.c_str());
    ++g_failures;
  }
}

bool Has(AppDriver& app, const std::string& path) {
  return app.engine().scene() && app.engine().scene()->Find(path);
}

bool Click(AppDriver& app, const std::string& path) {
  if (!app.engine().scene() || !app.Find(path)) {
    std::fprintf(stderr, "tour: no %s\n", path.c_str());
    ++g_failures;
    return false;
  }
  app.ClickObject(path);
  return true;
}

AppDriver::Options At(int w, int h, const std::string& scene) {
  AppDriver::Options o;
  o.scene = scene;
  o.width = w;
  o.height = h;
  o.mobile = true;
  o.randomSeed = 20270102;  // the gate's digits are drawn: the same ones every run
  return o;
}

std::string SceneName(AppDriver& app) {
  return app.engine().scene() ? app.engine().scene()->name() : "";
}

const char* kAge = "OverlayCanvas/SelectAgeMenu/Panel/";

// The age question answered with `pluses` presses of "+" (the first age is 2).
void AnswerAge(AppDriver& app, int pluses) {
  for (int i = 0; i < pluses; ++i) Click(app, std::string(kAge) + "PlusButton");
  Click(app, std::string(kAge) + "OkButton");
  app.Frames(30);
}

const char* kFreeRow = "Canvas/ArtsMenu/Packages/Free/Scroll View/Viewport/Content/";

// The first free picture: the ball where the pictures for the youngest lead the row.
void OpenBall(AppDriver& app) {
  const std::string ball = std::string(kFreeRow) + "first01ball/Frame";
  Click(app, app.engine().scene() && app.engine().scene()->Find(ball)
                 ? ball
                 : std::string(kFreeRow) + "trelvo00/Frame");
  if (!app.FramesUntil([&] { return SceneName(app) == "Paint"; }, 300)) {
    std::fprintf(stderr, "tour: the painting screen did not open\n");
    ++g_failures;
  }
}

// Runs one visit in a child process; its failures are added to ours.
void Visit(const std::function<void()>& visit) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    visit();
    std::fflush(nullptr);
    _exit(g_failures > 100 ? 100 : g_failures);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
    std::fprintf(stderr, "tour: a visit did not end normally\n");
    ++g_failures;
    return;
  }
  g_failures += WEXITSTATUS(status);
}

void Tour(int w, int h) {
  Visit([&] {
    AppDriver app(At(w, h, "Intro"));
    Shot(app, "intro_start");
    app.Seconds(1.5);
    Shot(app, "intro_later");
  });
  Visit([&] {
    AppDriver app(At(w, h, "ChooseImage"));
    Shot(app, "age_question");
    AnswerAge(app, 4);
    Shot(app, "gallery");
    Click(app, "Canvas/TabBar/ConfigButton");
    Shot(app, "settings");
    Click(app, "Canvas/ConfigArea/ConfigMenu/PackagesButton");
    Shot(app, "settings_packages");
    Click(app, "Canvas/TabBar/ConfigButton");
    Shot(app, "settings_again");
    Click(app, "Canvas/ConfigArea/ConfigMenu/CreditsButton");
    Shot(app, "settings_credits");
    Click(app, "Canvas/ConfigArea/CreditsScreen/CreditsBody/LicensesButton");
    Shot(app, "settings_licences");
    Click(app, "Canvas/TabBar/StudioButton");
    Shot(app, "studio_empty");
  });
  // The painting screen at each level: ages 2, 5, 9, 12.
  const int pluses[] = {0, 3, 7, 10};
  for (int level = 0; level < 4; ++level)
    Visit([&] {
      AppDriver app(At(w, h, "ChooseImage"));
      AnswerAge(app, pluses[level]);
      OpenBall(app);
      const std::string p = "paint" + std::to_string(level);
      Shot(app, p);
      if (app.Find("Canvas/ZoomTutorial/OkButton") &&
          app.Find("Canvas/ZoomTutorial")->activeInHierarchy()) {
        Click(app, "Canvas/ZoomTutorial/OkButton");
        Shot(app, p + "_tutorial_closed");
      }
      if (Has(app, "Canvas/BottomBar/ChooseToolsButton")) {
        Click(app, "Canvas/BottomBar/ChooseToolsButton");
        Shot(app, p + "_tools");
        Click(app, "Canvas/BottomBar/ChooseToolsButton");
      }
      if (Has(app, "Canvas/BottomBar/ChooseColorButton")) {
        Click(app, "Canvas/BottomBar/ChooseColorButton");
        Shot(app, p + "_colours");
        Click(app, "Canvas/BottomBar/ChooseColorButton");
      }
      // A fill in the middle of the picture, the share gate where there is one, then the Back
      // question.
      app.Click({w * 0.5f, h * 0.45f});
      Shot(app, p + "_filled");
      if (Has(app, "Canvas/TopBar/ShareButton")) {
        Click(app, "Canvas/TopBar/ShareButton");
        Shot(app, p + "_share_gate");
        Click(app, "GateCanvas/ParentalControl/Panel/CloseButton");
        Shot(app, p + "_share_gate_closed");
      }
      Click(app, "Canvas/TopBar/ExitButton");
      Shot(app, p + "_back_question");
      if (level == 3) {
        // Yes: the picture is saved and My Studio shows it.
        Click(app, "DialogCanvas/AlertModal/Panel/YesButton");
        app.FramesUntil([&] { return SceneName(app) == "ChooseImage"; }, 600);
        Shot(app, "studio_one_picture");
      } else if (level == 0) {
        Click(app, "DialogCanvas/AlertModal/Panel/NoButton");
        app.FramesUntil([&] { return SceneName(app) == "ChooseImage"; }, 600);
        Shot(app, "gallery_after_no");
      }
    });
}

}  // namespace
}  // namespace vel

int main(int argc, char** argv) {
  int w = 0, h = 0;
  if (argc != 3 || std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w < 64 || h < 64) {
    std::fprintf(stderr, "usage: velurim_screen_tour OUT_DIR WIDTHxHEIGHT\n");
    return 2;
  }
  vel::g_out = argv[1];
  std::filesystem::create_directories(vel::g_out);
  vel::Tour(w, h);
  return vel::g_failures > 255 ? 255 : vel::g_failures;
}
