// Stamp tint and blend kernels; the contract is in stamp_blend.h.
#include "painting/stamp_blend.h"

#include <algorithm>
#include <cassert>

#include "painting/stroke_path.h"

namespace vel {

namespace {

// The sign tests come first, since a negative side would turn into a huge size_t. Widening before
// the multiplication keeps large products from overflowing int.
bool Valid(const PictureRef& p) {
  return p.width > 0 && p.height > 0 && p.pixels.size() == size_t(p.width) * p.height;
}
bool Valid(const StampRef& s) {
  return s.width > 0 && s.height > 0 && s.pixels.size() == size_t(s.width) * s.height;
}

}  // namespace

// Computes the tinted alpha once per possible byte value, then looks it up for each pixel. Fully
// transparent stamp pixels become all zero and do not take the tint colour.
void TintStamp(std::span<const Rgba32> stamp, Rgba32 tint, uint8_t currentAlpha,
               std::span<Rgba32> out) {
  assert(out.size() == stamp.size() && "TintStamp: output size differs from the stamp");
  if (out.size() != stamp.size()) return;
  uint8_t alpha[256];
  alpha[0] = 0;
  for (int a = 1; a < 256; ++a) alpha[a] = TintAlpha(currentAlpha, static_cast<uint8_t>(a));
  for (size_t i = 0; i < stamp.size(); ++i) {
    uint8_t a = stamp[i].a;
    out[i] = a != 0 ? Rgba32(tint.r, tint.g, tint.b, alpha[a]) : Rgba32(0, 0, 0, 0);
  }
}

std::vector<Rgba32> TintedStamp(std::span<const Rgba32> stamp, Rgba32 tint, uint8_t currentAlpha) {
  // Sized up front because TintStamp writes nothing when the lengths differ.
  std::vector<Rgba32> out(stamp.size());
  TintStamp(stamp, tint, currentAlpha, out);
  return out;
}

RectInt StampFootprint(Vec2 centre, int stampWidth, int stampHeight) {
  // Pictures are at most a few thousand pixels a side; a centre beyond a billion is off it.
  constexpr float kFar = 1e9f;
  // Written as a negated "less than" so that NaN, which fails every comparison, is rejected too.
  // The limit also keeps the casts below within int range.
  if (!(std::fabs(centre.x) < kFar && std::fabs(centre.y) < kFar)) return {};
  if (stampWidth <= 0 || stampHeight <= 0) return {};
  int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);  // toward zero
  // Halves round down: a 5-wide stamp centred at x 10.7 gives cx 10 and hw 2, so it covers columns
  // 8 to 11, four in all.
  int hw = stampWidth / 2, hh = stampHeight / 2;
  return {cx - hw, cy - hh, 2 * hw, 2 * hh};
}

RectInt BlendStamp(PictureRef picture, StampRef stamp, Vec2 centre) {
  assert(Valid(picture) && "BlendStamp: picture size does not match its pixels");
  assert(Valid(stamp) && "BlendStamp: stamp size does not match its pixels");
  if (!Valid(picture) || !Valid(stamp)) return {};
  RectInt foot = StampFootprint(centre, stamp.width, stamp.height);
  RectInt r = RectInt::Clip(foot, picture.width, picture.height);
  if (r.empty()) return {};
  const int W = picture.width, sw = stamp.width;
  // With foot.x -3 and r.x 0 this is 3, so the stamp's first three columns are skipped.
  const int j0 = r.x - foot.x;  // stamp column of the first clipped column
  for (int y = r.y; y < r.y + r.h; ++y) {
    Rgba32* dst = picture.pixels.data() + size_t(y) * W + r.x;
    const Rgba32* src = stamp.pixels.data() + size_t(y - foot.y) * sw + j0;
    for (int i = 0; i < r.w; ++i) dst[i] = BlendStampPixel(dst[i], src[i]);
  }
  return r;
}

RectInt StampSegment(PictureRef picture, StampRef stamp, Vec2 start, Vec2 end) {
  RectInt dirty;
  // Each stamp blends over what the earlier ones left, and the union covers all of them for a
  // single upload.
  ForEachStampPoint(start, end, stamp.width,
                    [&](Vec2 p) { dirty = RectInt::Union(dirty, BlendStamp(picture, stamp, p)); });
  return dirty;
}

}  // namespace vel
