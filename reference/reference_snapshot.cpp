// Reference undo snapshot; see reference_snapshot.h.
#include "reference/reference_snapshot.h"

namespace vel::reference {

// Keeps one level of undo: each Save replaces both stored arrays, always of equal length, and
// Restore only reads them, so repeating it gives the same pixels.
void ReferenceSnapshot::Save(std::span<const Rgba32> texture) {
  std::vector<Rgba> floats(texture.size());
  for (size_t i = 0; i < texture.size(); ++i) floats[i] = ToRgba(texture[i]);
  prevImageColors = std::move(floats);
  std::vector<Rgba32> bytes(texture.size());
  for (size_t i = 0; i < texture.size(); ++i) bytes[i] = texture[i];
  prevImageColors32 = std::move(bytes);
}

void ReferenceSnapshot::Restore(std::vector<Rgba32>& texture, std::vector<Rgba32>& brushWorking,
                                std::vector<Rgba32>& brushCommitted,
                                std::vector<Rgba>& bucketPixels) const {
  // Assignment also resizes the texture to the saved length, which is zero before the first Save.
  texture = prevImageColors32;
  // Unlike the texture, the tools' arrays keep their size: with 4 saved pixels and 6 here, indices
  // 4 and 5 stay unchanged.
  for (size_t i = 0; i < prevImageColors32.size() && i < brushWorking.size(); ++i) {
    brushWorking[i] = prevImageColors32[i];
  }
  for (size_t i = 0; i < prevImageColors32.size() && i < brushCommitted.size(); ++i) {
    brushCommitted[i] = prevImageColors32[i];
  }
  for (size_t i = 0; i < prevImageColors.size() && i < bucketPixels.size(); ++i) {
    bucketPixels[i] = prevImageColors[i];
  }
}

}  // namespace vel::reference
