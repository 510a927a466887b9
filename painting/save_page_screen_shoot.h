// The screenshot for sharing: frames the main camera on the picture, renders it once off
// screen at resWidth x resHeight, writes an RGB PNG ("screenshoot.png", replaced each time) to
// the data folder and hands it to the share sheet. Then the camera goes back to the home view
// (the child's zoom is not restored), and the loading indicator and the signature are hidden.
//
// TakeScreenShoot shows the signature and frames the camera; the capture runs in the next
// after-updates step (for a button press, the same frame), so the signature is in the image
// and never on the screen.
//
// A failed render or write is logged and nothing is shared (a stale or missing file is never
// offered as the new picture); the camera, the indicator and the signature are restored all
// the same.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_call.h"
#include "platform/engine/vec.h"

namespace vel {

class DataFolder;
class ShareComic;

class SavePageScreenShoot : public ComponentOf<SavePageScreenShoot> {
 public:
  void LateUpdate() override;
  const MethodTable& Methods() const override;
  void RemapReferences(const CloneMap& map) override;

  void TakeScreenShoot();

  static constexpr const char* kFileName = "screenshoot.png";
  static constexpr const char* kSubject = "Radur Iruzeze";
  static constexpr const char* kText = "Olha só a minha pintura da Velurim";
  static constexpr const char* kTitle = "Velurim";
  static constexpr Vec3 kHomePosition{0, 0, -10};
  static constexpr float kHomeSize = 5.25f;

  // ----- scene data -----
  int resWidth = 1024;
  int resHeight = 1280;
  ShareComic* share = nullptr;
  GameObject* loading = nullptr;    // the same indicator uiControl shows
  GameObject* signature = nullptr;  // visible only while a screenshot is taken
  // The camera's home size to return to after the capture (the scene's zoom knows it: it is
  // larger on screens narrower than 9:16); kHomeSize without it.
  ComponentCall<float()> homeSize;
  // The capture framing: the camera's centre and half-height while capturing.
  Vec3 capturePosition{0, 1.23f, -10};
  float captureSize = 3.2f;
  // The folder to write to (the builder gives the picture store's); null: nothing is shared.
  DataFolder* folder = nullptr;

  // ----- kept by the component -----
  std::string fileName;
  bool takeHiResShot = false;

 private:
  DataFolder* Folder() const;
  void CaptureAndShare();
};

}  // namespace vel
