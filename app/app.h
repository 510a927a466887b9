// The whole app, in a form that main() and the end-to-end tests share: Start opens the
// platform and the first scene, Step runs one frame, Finish saves and closes.
#pragma once

#include <memory>
#include <string>

#include "app/app_options.h"
#include "platform/audio/sound_library.h"
#include "platform/engine/engine.h"
#include "platform/engine/platform_services.h"
#include "platform/engine/replay.h"
#include "platform/render/sprite_library.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/services/random.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/prefs_store.h"
#include "session/app_context.h"
#include "store/saved_pictures.h"

namespace vel {

class App {
 public:
  // The scene opened when --scene does not name one.
  static constexpr const char* kStartScene = "Intro";

  App();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Everything up to the first frame; false (logged) when the app cannot run.
  bool Start(const AppOptions& options);
  // One frame; quits by itself after --frames N and at the end of a headless replay.
  void Step();
  // Whether the main loop runs the next frame now: the engine says it can differ from the last
  // one, or events wait in the platform's queue. The loop of a run with the real clock sleeps
  // while it does not (frames on demand); headless runs, replays and recordings step every
  // frame, as they always did, so that they stay the same frame for frame.
  bool FrameWanted();
  bool framesOnDemand() const { return frames_on_demand_; }
  bool running() const;
  // Saves the screenshot (--screenshot) and the preferences, closes the platform; the exit
  // code for main().
  int Finish();
  // Start, Step until the app quits, Finish (in the browser: Step once per animation frame;
  // this never returns there).
  int Run(const AppOptions& options);

  Engine& engine() { return *engine_; }
  Platform& platform() { return platform_; }
  DataFolder& dataFolder() { return *data_folder_; }
  PrefsStore& prefs() { return *prefs_; }
  const std::string& assetsDir() const { return assets_dir_; }
  ReplayPlayer* replay() { return player_.get(); }
  // The app's random numbers (seeded from the device; a test may seed them before Start).
  RandomNumbers& random() { return random_; }
  // The one app context (session/app_context.h): the settings, the services, the request the
  // painting screen opens. It lives as long as the App; a test may set its settings before
  // Start, as a new process would find them.
  AppContext& context() { return context_; }

  // The built assets: "<exe dir>/../assets" when it exists, else the build's folder.
  static std::string FindAssetsDir();

 private:
  void SavePrefs(const char* why);
  // A usable draft of the picture in progress is offered to the intro's end (DraftReturn); an
  // unusable one is set aside (logged).
  void OfferDraft();
  bool SaveScreenshot(const std::string& path);
  // Puts the platform's objects and the app's libraries into services_ (after Attach).
  void InstallServices();

  AppOptions options_;
  // The app's own libraries, lent to the engine's components through the context.
  SpriteLibrary sprites_;
  SoundLibrary sounds_;
  RandomNumbers random_;
  AppContext context_;
  Platform platform_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<DataFolder> data_folder_;
  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<SavedPictures> saved_pictures_;  // over prefs_ and data_folder_
  std::unique_ptr<ReplayPlayer> player_;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::string assets_dir_;
  bool started_ = false;
  bool finished_ = false;
  bool failed_ = false;
  bool frames_on_demand_ = false;
};

}  // namespace vel
