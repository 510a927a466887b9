#include "platform/sdl/sdl_tinted_blit.h"

// GCC vectorizes these loops only at -O3; the build's -O2 would leave them scalar.
#if defined(__GNUC__) && !defined(__clang__)
#define VEL_VECTORIZE __attribute__((optimize("O3")))
#else
#define VEL_VECTORIZE
#endif

namespace vel {
namespace {

inline uint32_t Div255(uint32_t x) {
  return DivideBy255(x);
}

// One formula for every texel, without branches, so that the compiler makes it in vector
// registers: where SDL skips a step the step changes nothing (an alpha of 255 premultiplies by
// 255 / 255 and adds (255 - 255) * dst / 255 = 0; an alpha of 0 gives 0 + 255 * dst / 255).
template <bool kBlend, bool kDstAlpha>
VEL_VECTORIZE void Rows(const uint32_t* src, int src_pitch, uint32_t* dst, int dst_pitch, int w,
                        int h, BlitTint t) {
  const uint32_t mr = t.r, mg = t.g, mb = t.b, ma = t.a;
  for (int y = 0; y < h; ++y, src += src_pitch, dst += dst_pitch) {
    for (int x = 0; x < w; ++x) {
      const uint32_t s = src[x];
      const uint32_t sa = Div255((s >> 24) * ma);
      uint32_t sr = Div255((s & 0xff) * mr);
      uint32_t sg = Div255(((s >> 8) & 0xff) * mg);
      uint32_t sb = Div255(((s >> 16) & 0xff) * mb);
      if (kBlend) {
        const uint32_t d = dst[x];
        const uint32_t k = 255 - sa;
        sr = Div255(sr * sa) + Div255(k * ((d >> 16) & 0xff));
        sg = Div255(sg * sa) + Div255(k * ((d >> 8) & 0xff));
        sb = Div255(sb * sa) + Div255(k * (d & 0xff));
        const uint32_t da = kDstAlpha ? sa + Div255(k * (d >> 24)) : 0;
        dst[x] = da << 24 | sr << 16 | sg << 8 | sb;
      } else {
        dst[x] = (kDstAlpha ? sa << 24 : 0u) | sr << 16 | sg << 8 | sb;
      }
    }
  }
}

}  // namespace

void BlitTinted(const uint32_t* src, int src_pitch, uint32_t* dst, int dst_pitch, int w, int h,
                BlitTint tint, bool blend, bool dst_has_alpha) {
  if (w <= 0 || h <= 0) return;
  if (blend) {
    if (dst_has_alpha) {
      Rows<true, true>(src, src_pitch, dst, dst_pitch, w, h, tint);
    } else {
      Rows<true, false>(src, src_pitch, dst, dst_pitch, w, h, tint);
    }
  } else if (dst_has_alpha) {
    Rows<false, true>(src, src_pitch, dst, dst_pitch, w, h, tint);
  } else {
    Rows<false, false>(src, src_pitch, dst, dst_pitch, w, h, tint);
  }
}

}  // namespace vel
