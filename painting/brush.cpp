/*
 * Turns pointer input into stamp marks on the layer and keeps a second copy of the pixels to fall
 * back on. ActivateBrush prepares the stamp and its colours; Update then starts, extends and ends
 * strokes, and LateUpdate uploads the result. Painting gathers the touched area in strokeDirty_.
 * CommitStroke copies that area from the layer to lastImageColors, RevertStroke copies it the
 * other way, and both then empty it, so painting code that left its rectangle out of strokeDirty_
 * would break both.
 */
#include "painting/brush.h"

#include <utility>

#include "painting/color_picker.h"
#include "painting/picture.h"
#include "painting/pixel_snapshot.h"
#include "painting/stamp_blend.h"
#include "painting/tools_control.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/texture.h"
#include "platform/ui/event_system.h"

namespace vel {

namespace {

// The committed copy := the whole layer.
void CopyWholeLayer(const Picture& picture, std::vector<Rgba32>& out) {
  std::span<const Rgba32> layer = picture.pixels();
  out.assign(layer.begin(), layer.end());
}

}  // namespace

void Brush::RemapReferences(const CloneMap& map) {
  map.Remap(tools);
  map.Remap(colorPicker);
}

bool Brush::HasLayer() const {
  return picture && picture->has();
}

void Brush::Start() {
  if (!HasLayer()) {
    Log::Error("Brush: no colour layer");
    return;
  }
  CopyWholeLayer(*picture, lastImageColors);
}

int Brush::ConvertCoordenatesToArrayPos(int x, int y) const {
  // Row-major index: in a picture 100 wide, (3, 2) gives 203. The range is not checked, and
  // without a picture the result is just x.
  return x + y * (picture ? picture->width() : 0);
}

void Brush::ActivateBrush(int id) {
  if (!HasLayer()) {
    Log::Error("Brush: no colour layer");
    return;
  }
  if (allBrushsStamps.empty()) {
    Log::Error("Brush: no stamps");
    return;
  }
  if (id < 0 || id >= static_cast<int>(allBrushsStamps.size())) {
    Log::Error("Brush: no stamp " + std::to_string(id));
    // The nearest stamp stands in for a bad id: with five stamps, 7 becomes 4 and -1 becomes 0.
    // The empty check above keeps the upper bound from dropping below the lower one, which
    // std::clamp does not allow.
    id = std::clamp(id, 0, static_cast<int>(allBrushsStamps.size()) - 1);
  }
  brushStamp = allBrushsStamps[static_cast<size_t>(id)];
  // Activation accepts the present layer as committed, so earlier paint can no longer be reverted.
  CopyWholeLayer(*picture, lastImageColors);
  strokeDirty_ = {};
  const Texture& stamp = *brushStamp->texture;
  stampWidth_ = stamp.width();
  stampHeight_ = stamp.height();
  // The stamp's own colours are kept apart from the tinted ones, so each new tint starts from them
  // and not from the previous tint.
  brushDefautColors.assign(stamp.data(), stamp.data() + stamp.pixelCount());
  if (tools && tools->SelectedTools() != Tools::Eraser) {
    SetBrushColor(tools->ActiveColor());
  } else {
    allBrushColors = brushDefautColors;
  }
}

void Brush::SetBrushColor(Rgba32 newColor) {
  // Before the first activation there is nothing to tint; ActivateBrush later asks the tool
  // controller for the active colour itself.
  if (!brushStamp) return;
  allBrushColors =
      TintedStamp(brushDefautColors, newColor, tools ? tools->CurrentAlpha() : uint8_t{255});
}

Vec3 Brush::PicturePoint() {
  if (!picture) return Vec3{};
  Vec2 p = picture->ConvertMousePos(engine());
  float h = static_cast<float>(picture->height());
  // Flips the row: with a height of 1000, a mapped y of 200 becomes 800.
  return Vec3(p.x, h - p.y, 0);
}

void Brush::StartStroke(Vec2 pointer) {
  // The undo snapshot has to precede the first mark, or it would already contain part of this
  // stroke. Callers must have checked tools.
  tools->SaveImageBytesBeforeAlteration();
  initialMousePos = Vec3(pointer);
  // Both points start equal, so the first segment is a single spot and not a line from where the
  // last stroke ended.
  lastMousePos = currentMousePos = PicturePoint();
  currentPixelMousePos = Vec3(pointer);
  tools->HideSliders();
  stroking_ = true;
}

void Brush::Update() {
  if (!tools || tools->SelectedTools() == Tools::PaintBucket) return;
  const Input& input = engine().input();
  const Vec2 pointer = input.mousePosition();
  if (canPaint) {
    const EventSystem* ui = engine().services().events;
    const bool overUi = ui && ui->IsPointerOverUi();
    if (input.GetMouseButtonDown(0) && !overUi) StartStroke(pointer);
    // A held pointer whose press was not seen starts its stroke here, where it is.
    if (input.GetMouseButton(0) && !stroking_ && !overUi) StartStroke(pointer);
    if (input.GetMouseButton(0) && stroking_) {
      if (!(currentPixelMousePos == Vec3{})) currentPixelMousePos = Vec3(pointer);
      // The zero vector marks a cleared position, which must not become the start of a segment.
      if (!(currentMousePos == Vec3{})) lastMousePos = currentMousePos;
      currentMousePos = PicturePoint();
      bool hold_back = false;
      if (colorPicker && colorPicker->canColorPick) {
        // While a long press could still pick a colour, a pointer less than 5 pixels from its
        // press point paints nothing. A move from (100, 100) to (103, 104) is exactly 5, so it
        // rules out picking for this press and painting begins.
        if (Vec3::Distance(initialMousePos, currentPixelMousePos) < 5.0f) {
          hold_back = true;
        } else {
          colorPicker->canColorPick = false;
        }
      }
      if (!hold_back && !(colorPicker && colorPicker->HasPickedColor()))
        ColourBetween(lastMousePos.xy(), currentMousePos.xy());
    }
    if (input.GetMouseButtonUp(0)) {
      // A short tap that was held back above gets its mark here, on release.
      if (stroking_ && !(colorPicker && colorPicker->HasPickedColor()))
        ColourBetween(lastMousePos.xy(), currentMousePos.xy());
      if (colorPicker) colorPicker->canColorPick = true;
      currentPixelMousePos = currentMousePos = Vec3{};
      stroking_ = false;
      CommitStroke();
    }
  } else if (input.GetMouseButtonUp(0) && stroking_) {
    // Released where painting is off (on a bar): the stroke ends there and keeps what it
    // painted (in move mode nothing: move mode discards it); the next one starts afresh.
    currentPixelMousePos = currentMousePos = Vec3{};
    stroking_ = false;
    if (!tools->CanMove()) CommitStroke();
  }
  if (input.GetMouseButtonCanceled() && stroking_) {
    // A press given up (a resting finger's, handed to another finger): what it painted goes.
    currentPixelMousePos = currentMousePos = Vec3{};
    stroking_ = false;
    RevertStroke();
  }
  if (tools->CanMove()) RevertStroke();
}

void Brush::LateUpdate() {
  // Uploading after Update sends all of a frame's segments to the texture together.
  if (tools && tools->SelectedTools() != Tools::PaintBucket) ApplyBrush();
}

void Brush::ApplyBrush() {
  if (picture) picture->Upload();
}

void Brush::ColourBetween(Vec2 startPoint, Vec2 endPoint) {
  if (!tools || tools->CanMove() || !HasLayer() || !brushStamp) return;
  PictureRef layer{picture->pixels(), picture->width(), picture->height()};
  // The stamp view needs stampWidth_ * stampHeight_ colours; ActivateBrush sets the sizes and the
  // colours together.
  StampRef stamp{allBrushColors, stampWidth_, stampHeight_};
  RectInt written = StampSegment(layer, stamp, startPoint, endPoint);
  picture->Written(written);
  strokeDirty_ = RectInt::Union(strokeDirty_, written);
}

void Brush::MarkPixelsToColour(Vec2 currentPos) {
  if (!tools || tools->CanMove() || !HasLayer() || !brushStamp) return;
  PictureRef layer{picture->pixels(), picture->width(), picture->height()};
  RectInt written =
      BlendStamp(layer, StampRef{allBrushColors, stampWidth_, stampHeight_}, currentPos);
  picture->Written(written);
  strokeDirty_ = RectInt::Union(strokeDirty_, written);
}

void Brush::CommitStroke() {
  if (!HasLayer() || strokeDirty_.empty()) return;
  // A rectangle copy needs two buffers of the same layout, so a copy of another size is replaced
  // whole.
  if (lastImageColors.size() != picture->pixels().size()) {
    CopyWholeLayer(*picture, lastImageColors);
  } else {
    CopyPixelRect(std::as_const(*picture).pixels(), lastImageColors, picture->width(),
                  picture->height(), strokeDirty_);
  }
  strokeDirty_ = {};
}

void Brush::RevertStroke() {
  if (!HasLayer() || strokeDirty_.empty()) return;
  // A copy of another size cannot be put back, so the layer stays as it is.
  if (lastImageColors.size() != picture->pixels().size()) return;
  CopyPixelRect(lastImageColors, picture->pixels(), picture->width(), picture->height(),
                strokeDirty_);
  // Putting pixels back also changes the layer; unless the picture is told, the upload would miss
  // it and the removed stroke would stay visible.
  picture->Written(strokeDirty_);
  strokeDirty_ = {};
}

void Brush::OnLayerRestored(const RectInt& rect) {
  if (!HasLayer()) return;
  // The working array is the layer itself; a stroke in progress is gone with the restore.
  strokeDirty_ = {};
  if (lastImageColors.size() != picture->pixels().size()) {
    CopyWholeLayer(*picture, lastImageColors);
    return;
  }
  CopyPixelRect(std::as_const(*picture).pixels(), lastImageColors, picture->width(),
                picture->height(), rect);
}

}  // namespace vel
