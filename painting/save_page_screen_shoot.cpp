/*
 * Carries out a share request in two steps joined by the flag takeHiResShot: one call prepares the
 * scene and the path, a later LateUpdate renders, encodes, writes and shares. A stage that fails
 * yields an empty buffer or false, which skips the stages after it. Putting the camera and the
 * indicators back stands outside those branches, so failed captures reach it too.
 */
#include "painting/save_page_screen_shoot.h"

#include <cstdint>
#include <vector>

#include "painting/share_comic.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/render/camera.h"
#include "platform/render/render_service.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/png_codec.h"

namespace vel {

const MethodTable& SavePageScreenShoot::Methods() const {
  static const MethodTable table{VEL_METHOD(SavePageScreenShoot, TakeScreenShoot)};
  return table;
}

void SavePageScreenShoot::RemapReferences(const CloneMap& map) {
  map.Remap(share);
  map.Remap(loading);
  map.Remap(signature);
  homeSize.Remap(map);
}

DataFolder* SavePageScreenShoot::Folder() const {
  return folder;
}

void SavePageScreenShoot::TakeScreenShoot() {
  if (signature) signature->SetActive(true);
  DataFolder* f = Folder();
  fileName = f ? f->PathOf(kFileName) : std::string();
  if (Camera* camera = Camera::main(engine())) {
    camera->gameObject()->SetPosition(capturePosition);
    // The size is a half-height: with the defaults, 1.23 and 3.2, the view spans y from -1.97 to
    // 4.43.
    camera->SetOrthographicSize(captureSize);
  }
  takeHiResShot = true;
}

void SavePageScreenShoot::LateUpdate() {
  if (!takeHiResShot) return;
  CaptureAndShare();
}

void SavePageScreenShoot::CaptureAndShare() {
  // Cleared first, so one request gives one attempt; a failed capture is not repeated on the next
  // frame.
  takeHiResShot = false;
  Camera* camera = Camera::main(engine());
  DataFolder* f = Folder();
  bool written = false;
  if (!camera) {
    Log::Error("SavePageScreenShoot: no main camera; nothing shared");
  } else if (!f) {
    Log::Error("SavePageScreenShoot: no data folder; nothing shared");
  } else {
    RenderService* render = engine().services().render;
    if (!render) Log::Error("SavePageScreenShoot: no renderer");
    // Without a renderer the buffer stays empty, encoding is skipped and the empty PNG ends in the
    // error branch below, so two errors are logged.
    std::vector<uint8_t> rgb =
        render ? render->RenderCameraToRgb(*camera, resWidth, resHeight) : std::vector<uint8_t>{};
    std::vector<uint8_t> png;
    if (!rgb.empty()) png = EncodePngRgb(rgb, resWidth, resHeight);
    if (png.empty()) {
      Log::Error("SavePageScreenShoot: the render or its encoding failed; nothing shared");
    } else if (!f->WriteAtomic(kFileName, png)) {
      Log::Error("SavePageScreenShoot: the screenshot could not be written; nothing shared");
    } else {
      written = true;
      Log::Info("Took screenshot to: " + fileName);
    }
  }
  if (written) {
    if (share) {
      share->ShareScreens(kSubject, kText, kTitle, fileName);
    } else {
      Log::Error("SavePageScreenShoot: no share component");
    }
  }
  if (camera) {
    camera->gameObject()->SetPosition(kHomePosition);
    // Asks homeSize at this moment when it is bound, otherwise uses 5.25.
    camera->SetOrthographicSize(homeSize ? homeSize() : kHomeSize);
  }
  if (loading) loading->SetActive(false);
  if (signature) signature->SetActive(false);
}

}  // namespace vel
