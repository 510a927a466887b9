#include "app/app.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine/log.h"
#include "platform/render/render_service.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_library.h"
#include "platform/render/texture.h"
#include "platform/storage/png_codec.h"
#include "platform/storage/stored_format.h"
#include "scenes/choose_image_scene.h"
#include "scenes/intro_scene.h"
#include "scenes/paint_scene.h"
#include "scenes/test_scene.h"
#include "session/draft_return.h"
#include "store/draft_keeper.h"
#include "store/picture_draft.h"

#ifndef VELURIM_ASSETS_DIR
#define VELURIM_ASSETS_DIR ""
#endif

namespace vel {

App::App() = default;

App::~App() {
  // Covers an App that is dropped without an explicit Finish; finished_ keeps the teardown from
  // running twice.
  if (started_ && !finished_) Finish();
}

std::string App::FindAssetsDir() {
  std::error_code ec;
  const std::string exe = Platform::ExecutableDir();
  if (!exe.empty()) {
    std::filesystem::path beside = std::filesystem::path(exe) / ".." / "assets";
    // Asking for the sprites folder keeps an unrelated "assets" directory from being accepted.
    // With the executable in /opt/v/bin, the result is /opt/v/assets. The error_code overloads
    // turn a file system error into a fallback instead of an exception.
    if (std::filesystem::is_directory(beside / "sprites", ec))
      return std::filesystem::weakly_canonical(beside, ec).string();
  }
  return VELURIM_ASSETS_DIR;
}

bool App::Start(const AppOptions& options) {
  options_ = options;
  started_ = true;

  assets_dir_ = FindAssetsDir();
  sprites_.SetAssetsRoot(assets_dir_);
  sounds_.SetAssetsRoot(assets_dir_);

  const DataFolder::Choice folder =
      DataFolder::Resolve(options.dataDir, Platform::PreferenceFolder);
  data_folder_ = std::make_unique<DataFolder>(folder.dir);
  // Nowhere that lasts: nothing is written (every save fails and says so), and the gallery
  // tells the child once that pictures cannot be kept.
  if (!folder.lasting) data_folder_->SetReadOnly(true);
  context_.settings.picturesAreKept = folder.lasting;
  prefs_ = std::make_unique<PrefsStore>(*data_folder_);
  saved_pictures_ = std::make_unique<SavedPictures>(*prefs_, *data_folder_);
  Log::Info("data folder: " + data_folder_->dir() + "; assets: " + assets_dir_);

  // Replays and headless runs step a fixed clock so that they do the same every time.
  std::unique_ptr<Clock> clock;
  if (options.fixedDt) {
    clock = std::make_unique<FixedClock>(*options.fixedDt);
  } else if (options.headless || !options.replay.empty()) {
    clock = std::make_unique<FixedClock>();
  } else {
    clock = std::make_unique<RealClock>();
    // A recording counts frames between events: it needs every frame, as a replay plays it.
    // VELURIM_EVERY_FRAME=1 draws every frame as before, the idle benchmark's reference.
    const char* every = std::getenv("VELURIM_EVERY_FRAME");
    frames_on_demand_ = options.record.empty() && !(every && std::string(every) == "1");
  }
  engine_ = std::make_unique<Engine>(std::move(clock));

  PlatformOptions po;
  po.headless = options.headless;
  po.windowWidth = options.windowWidth;
  po.windowHeight = options.windowHeight;
  po.mobile = options.mobile;
  po.assetsDir = assets_dir_;
  if (!platform_.Init(po)) {
    failed_ = true;
    return false;
  }
  platform_.Attach(*engine_);
  platform_.KeepDurably(*data_folder_);
  InstallServices();
  // Before anything is written, and once the platform makes writes durable (the browser's
  // IndexedDB): a newer build's folder is left as it is.
  StoredFormat::Open(*data_folder_);
  platform_.SetLifecycleHandler([this](AppLifecycle event) {
    if (event == AppLifecycle::kBackground) {
      DraftKeeper::WriteAllNow(*engine_, "going to the background");
      SavePrefs("going to the background");
    }
    if (event == AppLifecycle::kQuit) {
      DraftKeeper::WriteAllNow(*engine_, "quitting");
      SavePrefs("quitting");
    }
  });

  if (!options.replay.empty()) {
    std::optional<ReplayScript> script = LoadReplayFile(options.replay);
    if (!script) {
      failed_ = true;
      return false;
    }
    player_ = std::make_unique<ReplayPlayer>(
        std::move(*script), [this](const std::string& path) { return SaveScreenshot(path); });
    engine_->AddSystem(player_.get());
  }
  if (!options.record.empty()) {
    // Recording over the replay being played would truncate it before it is read out.
    std::error_code ec;
    if (!options.replay.empty() &&
        (options.record == options.replay ||
         std::filesystem::equivalent(options.record, options.replay, ec))) {
      Log::Error("record: '" + options.record + "' is the file --replay reads; refused");
      failed_ = true;
      return false;
    }
    recorder_ = std::make_unique<ReplayRecorder>(options.record);
    if (!recorder_->ok()) {  // logged by the recorder
      failed_ = true;
      return false;
    }
    platform_.SetRecorder(recorder_.get());
  }

  // Every scene is built over the one context.
  const auto withContext = [this](void (*build)(Scene&, AppContext&)) {
    return [this, build](Scene& scene) { build(scene, context_); };
  };
  engine_->RegisterScene(kUiTestSceneName, withContext(BuildUiTestScene));
  engine_->RegisterScene(kPaintSceneName, withContext(BuildPaintScene));
  engine_->RegisterScene(kIntroSceneName, withContext(BuildIntroScene));
  engine_->RegisterScene(kChooseImageSceneName, withContext(BuildChooseImageScene));
  std::string first = options.scene.empty() ? kStartScene : options.scene;
  if (!options.paint.empty()) {
    context_.paint = PaintRequest::NewPicture(options.paint);
    first = kPaintSceneName;
  }
  if (options.level)
    context_.settings.currentInterfaceType = static_cast<interfaceType>(*options.level);
  // A picture in progress is offered only to a start that shows the intro and the gallery:
  // --paint names the picture to open.
  if (options.paint.empty()) OfferDraft();
  if (!engine_->HasScene(first)) {
    Log::Error("no scene named '" + first + "'");
    failed_ = true;
    return false;
  }
  engine_->LoadScene(first);
  return true;
}

bool App::running() const {
  return started_ && !failed_ && !finished_ && engine_ && !engine_->quitRequested();
}

void App::Step() {
  if (!running()) return;
  engine_->Step();
  platform_.PaceFrame();
  // Tested after the frame has run: with --frames 3, the Step that brings frameCount() to 3
  // requests the quit, and running() is false from then on.
  if (options_.frames && engine_->frameCount() >= *options_.frames) engine_->RequestQuit();
  // Only a headless run ends with its replay; a windowed one stays open.
  if (player_ && player_->finished() && options_.headless) {
    Log::Info("replay finished");
    engine_->RequestQuit();
  }
}

bool App::FrameWanted() {
  return engine_ && (engine_->NextFrameNeed().now || platform_.HasPendingEvents());
}

int App::Run(const AppOptions& options) {
  if (!Start(options)) {
    Finish();
    return 1;
  }
  int code = 0;
  Platform::RunMainLoop(
      [this] {
        // Nothing can change: sleep until an event or the next due time (in the browser the
        // page's frame loop pauses instead, and this frame is skipped).
        if (frames_on_demand_ && running() && !FrameWanted() &&
            !platform_.WaitForFrame(engine_->NextFrameNeed()))
          return running();
        Step();
        return running();
      },
      [this, &code] { code = Finish(); });
  return code;
}

void App::InstallServices() {
  // The one place where the services are put together: the app's own objects and the
  // backends', which the platform made. The engine's components are lent the platform's part.
  AppServices& s = context_.services;
  s.engine = engine_.get();
  s.prefs = prefs_.get();
  s.pictures = saved_pictures_.get();
  sounds_.SetOutput(platform_.audioOutput());
  s.platform.render = platform_.renderService();
  s.platform.text = platform_.textRasterizer();
  s.platform.sounds = &sounds_;
  s.platform.sprites = &sprites_;
  s.platform.events = platform_.eventSystem();
  s.platform.urls = platform_.urlOpener();
  s.platform.share = platform_.shareSheet();
  s.platform.webView = nullptr;  // no platform embeds a browser yet
  s.platform.random = &random_;
  engine_->UseServices(s.platform);
}

void App::OfferDraft() {
  PictureDraft draft(*data_folder_);
  std::string why;
  std::optional<DraftContents> contents = draft.Read(&why);
  if (!contents) {
    if (!why.empty()) draft.SetAside(why);
    return;
  }
  const std::string lineArt = contents->lineArtName + "lineArt";
  if (!sprites_.Exists(lineArt)) {
    draft.SetAside("its line art '" + contents->lineArtName + "' no longer exists");
    return;
  }
  // The header's size only: the line art is decoded when its screen opens.
  const std::optional<std::pair<int, int>> size = sprites_.ImageSize(lineArt);
  if (!size || size->first != contents->image.width || size->second != contents->image.height) {
    draft.SetAside("its size does not match its line art");
    return;
  }
  PendingDraft pending{contents->lineArtName, contents->number, contents->png};
  if (pending.number > 0 && (!saved_pictures_->IsLive(pending.number) ||
                             saved_pictures_->LineArtName(pending.number) != pending.lineArtName)) {
    // Never written over a picture it did not come from: Yes then saves a new one.
    Log::Warning("picture draft: saved picture " + std::to_string(pending.number) +
                 " is no longer the one the draft came from; it opens as a new picture");
    pending.number = 0;
  }
  Log::Info("picture draft: a picture in progress waits (" + pending.lineArtName + ")");
  context_.pendingDraft = std::move(pending);
}

void App::SavePrefs(const char* why) {
  // prefs_ is null if Start never got that far. The lifecycle handler and Finish both come here,
  // so unchanged preferences are not written again.
  if (prefs_ && prefs_->hasUnsavedChanges()) {
    Log::Info(std::string("saving preferences: ") + why);
    prefs_->Save();
  }
}

bool App::SaveScreenshot(const std::string& path) {
  if (!context_.services.platform.render) {
    Log::Error("screenshot: no renderer");
    return false;
  }
  ScreenCapture shot = context_.services.platform.render->CaptureScreenRgba();
  if (shot.pixels.empty()) return false;
  std::vector<uint8_t> png = EncodePngRgba(shot.pixels, shot.width, shot.height);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (png.empty() || !out.good()) {
    Log::Error("screenshot: cannot write '" + path + "'");
    return false;
  }
  Log::Info("screenshot: " + path);
  return true;
}

int App::Finish() {
  if (finished_) return failed_ ? 1 : 0;
  finished_ = true;
  bool ok = !failed_;
  if (engine_) DraftKeeper::WriteAllNow(*engine_, "quitting");
  if (ok && !options_.screenshot.empty()) ok = SaveScreenshot(options_.screenshot);
  SavePrefs("quitting");
  if (recorder_) {
    platform_.SetRecorder(nullptr);
    recorder_->Finish();
  }
  if (engine_ && player_) engine_->RemoveSystem(player_.get());
  if (engine_) platform_.Detach(*engine_);
  engine_.reset();  // the scene goes before the platform that draws and plays it
  platform_.Shutdown();
  context_.services = {};
  sounds_.SetOutput(nullptr);
  sounds_.ClearCache();
  return ok ? 0 : 1;
}

}  // namespace vel
