/*
 * Draws each frame through SDL's 2D renderer. The scene's sprites and then the UI's quads go into
 * two parallel lists, draws_ and plan_, which are drawn from first to last. A frame runs from
 * Render through DrawFrame and DrawToWindow to DrawCollected, or to DrawAreas when only small
 * parts changed, and ends in Present. The shortcuts that work by the pixel (kept stretched copies,
 * tinted blits, partial redraws) need scaled_.enabled() and are off in plain mode. The lists
 * outlive the frame so that a capture can draw it again, so the SDL textures they point to must
 * live until the lists are cleared.
 */
#include "platform/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/engine/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/sdl/sdl_tinted_blit.h"

namespace vel {
namespace {

// Clamps first, so a colour outside 0..1 cannot wrap around in the cast. Halves round away from
// zero: 0.5 gives 127.5 and so 128.
Uint8 Byte(float x) {
  return static_cast<Uint8>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f));
}

// The tint stays on the SDL texture after the draw, and one texture may serve draws of several
// colours, so it is set again before each copy.
void SetTint(SDL_Texture* t, Rgba c) {
  SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(t, Byte(c.a));
}

// A bottom-left-origin rectangle on a target h pixels high, in SDL's top-left origin.
SDL_FRect ToSdl(const RectF& r, int h) {
  // On a target 960 high, a rectangle at y 100 with height 50 gets the top edge 960 - 100 - 50 =
  // 810.
  return {r.x, static_cast<float>(h) - r.y - r.h, r.w, r.h};
}

// The longest side RenderCameraToRgb accepts. At 8192 x 8192 its three-byte pixels take about 201
// million bytes.
constexpr int kMaxSide = 8192;

// Packs the colour as it reaches SDL, red in the top byte. Two colours that round to the same
// bytes compare equal, so an invisible difference does not cause a redraw.
uint32_t Bytes(Rgba c) {
  return uint32_t(Byte(c.r)) << 24 | uint32_t(Byte(c.g)) << 16 | uint32_t(Byte(c.b)) << 8 |
         uint32_t(Byte(c.a));
}

// A draw's clip rectangle in whole pixels as SDL gets it, top-left origin.
SDL_Rect ClipRect(const RectF& c, int h) {
  // The corner rounds down and the size rounds up, each on its own. ClearUncovered repeats this
  // arithmetic for its covers, so the two must change together or the clear would trust pixels the
  // clip cuts off.
  return {static_cast<int>(std::floor(c.x)),
          static_cast<int>(std::floor(static_cast<float>(h) - c.yMax())),
          static_cast<int>(std::ceil(c.w)), static_cast<int>(std::ceil(c.h))};
}

}  // namespace

// Borrows the window and the renderer: the destructor closes neither, and both must outlive this
// object.
SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer), textures_(renderer), scaled_(renderer) {
  if (const char* path = std::getenv("VELURIM_FRAME_LOG"); path && *path) {
    frame_log_ = std::fopen(path, "w");
    if (frame_log_) {
      // Line buffering sends each frame's time to the file as it is written, so the log can be
      // followed while the program runs.
      std::setvbuf(frame_log_, nullptr, _IOLBF, 0);
    } else {
      Log::Warning(std::string("frame log: cannot write '") + path + "'");
    }
  }
  // SDL calls the watch as an event is queued, possibly from another thread, so WatchWindow does
  // no more than set a flag.
  SDL_AddEventWatch(&SdlRenderer::WatchWindow, this);
}

// The watch goes first because it holds this object's pointer. The textures must go while the SDL
// renderer still exists, since destroying a renderer frees its textures too.
SdlRenderer::~SdlRenderer() {
  SDL_DelEventWatch(&SdlRenderer::WatchWindow, this);
  if (frame_log_) std::fclose(frame_log_);
  scaled_.Clear();
  textures_.Clear();
  if (frame_) SDL_DestroyTexture(frame_);
}

// Falls back to the window's size when the renderer reports an error or an empty output. That may
// be empty as well, so Render and RenderHeld check the result before drawing.
void SdlRenderer::OutputSize(int* w, int* h) const {
  if (SDL_GetRendererOutputSize(renderer_, w, h) != 0 || *w <= 0 || *h <= 0) {
    SDL_GetWindowSize(window_, w, h);
  }
}

// Notes the events after which the window may no longer hold the last frame's pixels. The next
// DrawToWindow then draws everything instead of patching the damaged areas.
int SdlRenderer::WatchWindow(void* self, SDL_Event* event) {
  switch (event->type) {
    case SDL_WINDOWEVENT:
      switch (event->window.event) {
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
        case SDL_WINDOWEVENT_MOVED:
          break;  // the window's pixels stay
        default:  // exposed, shown, resized, restored, ...: draw the next frame in full
          static_cast<SdlRenderer*>(self)->window_lost_ = true;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      static_cast<SdlRenderer*>(self)->window_lost_ = true;
      break;
    default:
      break;
  }
  // SDL ignores the value an event watch returns.
  return 0;
}

// In plain mode each frame is drawn whole into frame_ and copied to the window, with no culling,
// opaque shortcut or kept copy. Either switch forces a full redraw, and leaving the mode gives the
// frame's texture back.
void SdlRenderer::SetPlainFrames(bool plain) {
  plain_ = plain;
  window_lost_ = true;
  if (!plain_ && frame_) {
    SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    frame_w_ = frame_h_ = 0;
  }
}

// Keeps one target and makes it anew only when the size changes. On failure frame_ is null, so the
// next call tries again and Render draws straight to the window meanwhile.
bool SdlRenderer::EnsureFrameTarget(int w, int h) {
  if (frame_ && frame_w_ == w && frame_h_ == h) return true;
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!frame_) {
    Log::Error(std::string("frame target: ") + SDL_GetError());
    return false;
  }
  // Copied without blending, so the frame replaces the window's pixels whatever alpha the target
  // ended up with.
  SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  frame_w_ = w;
  frame_h_ = h;
  return true;
}

// The one place that adds to the lists. It pushes to both, which keeps draws_[i] and plan_[i]
// about the same draw; a draw without a texture becomes a solid fill.
void SdlRenderer::Collect(const DrawQuad& q, Draw d, const SdlTextureCache::Info& info) {
  d.tint = q.tint;
  d.version = info.version;
  d.opaque_top = info.opaque_top;
  d.opaque_bottom = info.opaque_bottom;
  d.since = info.since;
  d.changed = info.changed;
  PlannedDraw p{q.dest, q.clip, false, d.texture == nullptr};
  // Judged by the byte SDL will get: an alpha of 0.999 rounds to 255 and counts as opaque, while
  // 0.998 rounds to 254 and does not.
  p.opaque = Byte(q.tint.a) == 255 && (p.solid || info.opaque);
  draws_.push_back(d);
  plan_.push_back(p);
}

void SdlRenderer::CollectWorld(const Scene& scene, const View& view) {
  std::vector<const SpriteRenderer*> list;
  scene.ForEachObject([&](GameObject* o) {
    if (!o->activeInHierarchy()) return;
    for (const auto& c : o->components())
      if (auto* r = dynamic_cast<const SpriteRenderer*>(c.get()); r && r->enabled())
        list.push_back(r);
  });
  // The stable sort keeps the scene's own order among sprites of equal sorting order, so
  // overlapping ones do not swap places from frame to frame.
  std::stable_sort(list.begin(), list.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
    return a->sortingOrder() < b->sortingOrder();
  });
  // view.size is half the visible height in world units. With h 960 and size 5 a unit is 96
  // pixels, so in a view 540 wide a sprite edge one unit right of the eye lands at 96 + 270 = 366.
  const float ppu = static_cast<float>(view.h) / (2.0f * view.size);
  const float half_w = static_cast<float>(view.w) * 0.5f,
              half_h = static_cast<float>(view.h) * 0.5f;
  for (const SpriteRenderer* r : list) {
    if (!r->sprite() || !r->sprite()->texture) continue;
    const RectF b = r->WorldBounds();
    const RectF screen{(b.x - view.eye.x) * ppu + half_w, (b.y - view.eye.y) * ppu + half_h,
                       b.w * ppu, b.h * ppu};
    // Drops sprites wholly outside the view before their texture is asked for, so an unseen sprite
    // does not make textures_ build one.
    if (screen.xMax() < 0 || screen.yMax() < 0 || screen.x > static_cast<float>(view.w) ||
        screen.y > static_cast<float>(view.h) || screen.w <= 0 || screen.h <= 0)
      continue;
    const std::shared_ptr<Texture>& texture = r->sprite()->texture;
    SdlTextureCache::Info info;
    SDL_Texture* t = textures_.Get(texture, &info);
    if (!t) continue;
    Draw d;
    d.texture = t;
    d.texture_w = texture->width();
    d.texture_h = texture->height();
    const Vec3 scale = r->gameObject()->lossyScale();
    // A mirrored object is drawn by a flip flag, since the bounds carry only position and size.
    // Flipped draws take none of the faster copy paths.
    if (scale.x < 0) d.flip |= SDL_FLIP_HORIZONTAL;
    if (scale.y < 0) d.flip |= SDL_FLIP_VERTICAL;
    Collect(DrawQuad{nullptr, {}, screen, r->color(), std::nullopt}, d, info);
  }
}

// Appends the UI after the world, so it is drawn on top. The order of the queue is the order of
// drawing.
void SdlRenderer::CollectQuads(const RenderQueue& queue) {
  for (const DrawQuad& q : queue.quads()) {
    Draw d;
    SdlTextureCache::Info info;
    if (q.texture) {
      d.texture = textures_.Get(q.texture, &info);
      // Must skip here: Collect takes a null texture for a solid fill, so a missing image would
      // become a block of its tint.
      if (!d.texture) continue;
      d.texture_w = q.texture->width();
      d.texture_h = q.texture->height();
      // A source of zero width or height stands for the whole texture.
      if (q.source.w > 0 && q.source.h > 0) {
        d.whole = false;
        // The source counts from the bottom and SDL from the top. In a texture 256 high, a source
        // at y 32 with height 64 ends at 96, so its top row is 256 - 96 = 160.
        d.source = {
            static_cast<int>(std::lround(q.source.x)),
            static_cast<int>(std::lround(static_cast<float>(d.texture_h) - q.source.yMax())),
            static_cast<int>(std::lround(q.source.w)), static_cast<int>(std::lround(q.source.h))};
      }
    }
    Collect(q, d, info);
  }
}

// Draws from a copy kept at the target size, so a repeated draw costs a blit instead of a stretch.
// False means nothing was drawn and DrawOne must go on with its other paths.
bool SdlRenderer::CopyThroughScaled(const Draw& d, const PlannedDraw& p, const SDL_Rect& src,
                                    const SDL_FRect& dst, int w, int h, const SDL_Rect* own_clip) {
  if (plain_ || !scaled_.enabled() || d.flip != SDL_FLIP_NONE) return false;
  // Whole pixels as the software renderer takes them (it truncates).
  const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                    static_cast<int>(dst.h)};
  if (to.w <= 0 || to.h <= 0 || (to.w == src.w && to.h == src.h)) return false;
  const bool in_window = to.x >= 0 && to.y >= 0 && to.x + to.w <= w && to.y + to.h <= h;
  if (in_window && p.clip && own_clip) {
    // SDL stretches only the part a clip keeps, which rounds differently: inside it only.
    const SDL_Rect& clip = *own_clip;
    if (to.x < clip.x || to.y < clip.y || to.x + to.w > clip.x + clip.w ||
        to.y + to.h > clip.y + clip.h)
      return false;
  }
  // A tinted one lockable, for CopyTintedToWindow.
  const bool tinted = (Byte(d.tint.r) & Byte(d.tint.g) & Byte(d.tint.b)) != 255;
  SDL_Texture* copy =
      scaled_.Get(d.texture, d.version, src.x, src.y, src.w, src.h, to.w, to.h, tinted);
  if (!copy) return false;
  SetTint(copy, d.tint);
  // One blend mode does for the whole copy when the draw is fully opaque or the tint itself is
  // translucent. Only an opaque tint on a partly opaque texture gains from the bands below.
  if (p.opaque || Byte(d.tint.a) != 255) {
    SDL_SetTextureBlendMode(copy, p.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (!CopyTintedToWindow(copy, SDL_Rect{0, 0, to.w, to.h}, to))
      SDL_RenderCopy(renderer_, copy, nullptr, &to);
    return true;
  }
  // The copy's opaque rows: those whose every sample comes from the source's opaque rows (a
  // linear stretch reads the two source rows about a row's centre; one more either side
  // leaves room for the stretch's rounding).
  const int top = std::max(d.opaque_top, src.y) - src.y;
  const int bottom = std::min(d.opaque_bottom, src.y + src.h) - src.y;
  int from = to.h, until = 0;
  // Stretching 200 source rows to 100 gives ratio 2, so row r has lo = 2r - 1. With opaque source
  // rows 20 to 179 the first row kept is 11 (lo 21) and the last is 88 (lo + 3 = 178), so from is
  // 11 and until is 89.
  const double ratio = static_cast<double>(src.h) / static_cast<double>(to.h);
  for (int row = 0; row < to.h && bottom - top > 3; ++row) {
    const int lo = static_cast<int>(std::floor((row + 0.5) * ratio - 0.5)) - 1;
    if (lo >= top && lo + 3 < bottom) {
      from = std::min(from, row);
      until = row + 1;
    }
  }
  CopyBanded(copy, SDL_Rect{0, 0, to.w, to.h}, to, from, until);
  return true;
}

// Copies rows opaque_from up to opaque_to without blending and the rest with it, which gives the
// same pixels for less work. The rows count from the top of `to`, and src must have the same size
// as `to`, since rows map one to one.
void SdlRenderer::CopyBanded(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& to,
                             int opaque_from, int opaque_to) {
  opaque_from = std::clamp(opaque_from, 0, to.h);
  opaque_to = std::clamp(opaque_to, opaque_from, to.h);
  // Setting both bounds to the height makes the first part cover every row and leaves the other
  // two empty: a single blended copy.
  if (opaque_to - opaque_from < 8) opaque_from = opaque_to = to.h;  // not worth three draws
  const auto part = [&](int r0, int r1, SDL_BlendMode mode) {
    if (r1 <= r0) return;
    SDL_SetTextureBlendMode(t, mode);
    const SDL_Rect s{src.x, src.y + r0, src.w, r1 - r0}, d{to.x, to.y + r0, to.w, r1 - r0};
    if (!CopyTintedToWindow(t, s, d)) SDL_RenderCopy(renderer_, t, &s, &d);
  };
  part(0, opaque_from, SDL_BLENDMODE_BLEND);
  part(opaque_from, opaque_to, SDL_BLENDMODE_NONE);
  part(opaque_to, to.h, SDL_BLENDMODE_BLEND);
}

// The banded copy for a draw at the texture's own size, where no stretched copy is needed. The
// tint must be fully opaque, or the rows copied without blending would lose their translucency.
bool SdlRenderer::CopyUnscaledBanded(const Draw& d, const PlannedDraw& p, const SDL_Rect& src,
                                     const SDL_FRect& dst) {
  if (plain_ || !scaled_.enabled() || d.flip != SDL_FLIP_NONE || p.opaque ||
      Byte(d.tint.a) != 255 || d.opaque_bottom - d.opaque_top < 8)
    return false;
  const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                    static_cast<int>(dst.h)};
  if (to.w != src.w || to.h != src.h) return false;
  SetTint(d.texture, d.tint);
  // The opaque rows are stored for the whole texture, so they are cut to the source part and
  // counted from its top.
  CopyBanded(d.texture, src, to, std::max(d.opaque_top, src.y) - src.y,
             std::min(d.opaque_bottom, src.y + src.h) - src.y);
  return true;
}

// Clears only the pixels that no large opaque draw will paint. What it leaves holds old content
// until DrawOne paints it, so a cover may claim no pixel its draw could miss. The caller sets the
// draw colour and blend mode first.
void SdlRenderer::ClearUncovered(size_t first, int w, int h) {
  covers_.clear();
  // Only where the clear is work by the pixel: a GPU clears the whole target for less than a
  // few rectangles (and tiled GPUs prefer a whole clear).
  if (!plain_ && scaled_.enabled()) {
    for (size_t i = first; i < draws_.size(); ++i) {
      const PlannedDraw& p = plan_[i];
      // Covers under 10000 pixels are left out: 100 x 100 counts, 99 x 100 does not. Small ones
      // would split the bare area into more rectangles than they save.
      if (!p.opaque || draws_[i].flip != SDL_FLIP_NONE || p.dest.w * p.dest.h < 10000 ||
          !DrawShows(p, w, h))
        continue;
      // The whole pixels every renderer paints: inside the rectangle's edges, and inside what
      // the software renderer's truncation of it keeps.
      const SDL_FRect d = ToSdl(p.dest, h);
      // For a start of 10.6 and a size of 20.9 the first whole pixel is 11. The far edge 31.5
      // allows up to 31, but truncation gives 10 + 20 = 30, so the span is 11 to 30.
      const auto span = [](float at, float size, int* from, int* to) {
        *from = std::max(static_cast<int>(std::ceil(at)), static_cast<int>(at));
        *to = std::min(static_cast<int>(std::floor(at + size)),
                       static_cast<int>(at) + static_cast<int>(size));
      };
      int x0, x1, y0, y1;
      span(d.x, d.w, &x0, &x1);
      span(d.y, d.h, &y0, &y1);
      RectInt r{x0, y0, x1 - x0, y1 - y0};
      if (p.clip) {
        const RectF& c = *p.clip;
        const RectInt clip{static_cast<int>(std::floor(c.x)),
                           static_cast<int>(std::floor(static_cast<float>(h) - c.yMax())),
                           static_cast<int>(std::ceil(c.w)), static_cast<int>(std::ceil(c.h))};
        const int cx0 = std::max(r.x, clip.x), cy0 = std::max(r.y, clip.y);
        const int cx1 = std::min(r.x + r.w, clip.x + clip.w),
                  cy1 = std::min(r.y + r.h, clip.y + clip.h);
        r = {cx0, cy0, cx1 - cx0, cy1 - cy0};
      }
      if (!r.empty()) covers_.push_back(r);
    }
  }
  if (covers_.empty()) {
    SDL_RenderClear(renderer_);
    return;
  }
  const std::vector<RectInt> bare = Uncovered(covers_, w, h);
  clear_rects_.clear();
  for (const RectInt& r : bare) clear_rects_.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
  // An empty list means the covers fill the target, so there is nothing to clear.
  if (!clear_rects_.empty())
    SDL_RenderFillRects(renderer_, clear_rects_.data(), static_cast<int>(clear_rects_.size()));
}

// Draws the whole frame from the lists to the current target, be it the window, the plain frame or
// a capture. It changes neither list, so the same frame can be drawn again.
void SdlRenderer::DrawCollected(Rgba bg, int w, int h) {
  FramePlan frame;
  if (!plain_) frame = PlanFrame(plan_, w, h);
  // The draw just before frame.first is then replaced by the clear, made in its tint, which saves
  // filling the same pixels twice.
  if (frame.clearWithFirst) bg = draws_[frame.first - 1].tint;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
  ClearUncovered(frame.first, w, h);
  for (size_t i = frame.first; i < draws_.size(); ++i) DrawOne(i, w, h, nullptr);
}

// Draws entry i, cut to `area` when one is given. The result tells whether that cut leaves the
// pixels a full draw would give; DrawAreas gives up on false, while DrawCollected passes no area
// and ignores it. A draw that shows nothing counts as exact.
bool SdlRenderer::DrawOne(size_t i, int w, int h, const SDL_Rect* area) {
  const Draw& d = draws_[i];
  const PlannedDraw& p = plan_[i];
  if (!plain_ && !DrawShows(p, w, h)) return true;
  const SDL_BlendMode blend = p.opaque && !plain_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  SDL_FRect dst = ToSdl(p.dest, h);
  SDL_Rect src{};
  if (d.texture) {
    src = d.whole ? SDL_Rect{0, 0, d.texture_w, d.texture_h}
                  : SDL_Rect{d.source.x, d.source.y, d.source.w, d.source.h};
    // Layout arithmetic can turn a width of 64 into 63.996, which the software renderer would
    // truncate to 63 and stretch.
    if (!plain_ && std::fabs(dst.w - static_cast<float>(src.w)) < 0.01f &&
        std::fabs(dst.h - static_cast<float>(src.h)) < 0.01f) {
      // Drawn at its own size: exactly, so no renderer stretches it by a rounding.
      dst.w = static_cast<float>(src.w);
      dst.h = static_cast<float>(src.h);
    }
  }
  SDL_Rect own{}, clip{};
  if (p.clip) {
    own = ClipRect(*p.clip, h);
    // A clip without area hides the draw altogether, so nothing is sent to SDL.
    if (own.w <= 0 || own.h <= 0) return true;
  }
  if (p.clip && area) {
    if (!SDL_IntersectRect(&own, area, &clip)) return true;
  } else if (p.clip) {
    clip = own;
  } else if (area) {
    clip = *area;
  }
  const bool clipped = p.clip || area;
  if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
  bool exact = true;
  // The draw's own clip is passed, not the one narrowed by `area`. The choice of path then does
  // not depend on the damaged area, and a partial frame takes the same path as a full one.
  if (d.texture && (CopyThroughScaled(d, p, src, dst, w, h, p.clip ? &own : nullptr) ||
                    CopyUnscaledBanded(d, p, src, dst))) {
    // drawn from the kept stretched copy, or in bands: blits of the texture's own size
  } else if (d.texture) {
    // SDL's software renderer stretches a draw that lies inside the window straight into it,
    // only the part a clip keeps, so a clip may change its pixels; it copies one at its own
    // size, and stretches one reaching out of the window into a copy first, which a clip
    // only cuts. A flip goes through its own copies: not counted on.
    const int tw = static_cast<int>(dst.w), th = static_cast<int>(dst.h);
    const int tx = static_cast<int>(dst.x), ty = static_cast<int>(dst.y);
    const bool in_window = tx >= 0 && ty >= 0 && tx + tw <= w && ty + th <= h;
    exact = d.flip == SDL_FLIP_NONE && ((tw == src.w && th == src.h) || !in_window);
    SetTint(d.texture, d.tint);
    SDL_SetTextureBlendMode(d.texture, blend);
    if (d.flip == SDL_FLIP_NONE && tw == src.w && th == src.h &&
        CopyTintedToWindow(d.texture, src, SDL_Rect{tx, ty, tw, th})) {
      // made by BlitTinted, SDL's arithmetic
    } else if (d.flip == SDL_FLIP_NONE) {
      SDL_RenderCopyF(renderer_, d.texture, d.whole ? nullptr : &src, &dst);
    } else {
      SDL_RenderCopyExF(renderer_, d.texture, d.whole ? nullptr : &src, &dst, 0.0, nullptr,
                        static_cast<SDL_RendererFlip>(d.flip));
    }
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_SetRenderDrawColor(renderer_, Byte(d.tint.r), Byte(d.tint.g), Byte(d.tint.b),
                           Byte(d.tint.a));
    SDL_RenderFillRectF(renderer_, &dst);
  }
  // The clip is renderer state and would cut the next draw too if it stayed.
  if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
  return exact;
}

// Blits a tinted texture straight into the window's surface, at its own size only. True means the
// work is done, also when nothing of it shows; false means nothing was drawn and the caller must
// use SDL's copy.
bool SdlRenderer::CopyTintedToWindow(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& to) {
  if (plain_ || !scaled_.enabled() || to.w != src.w || to.h != src.h ||
      SDL_GetRenderTarget(renderer_) != nullptr)
    return false;
  BlitTint tint;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  // Colour, alpha and blend mode are read back from the texture, so callers must set all three
  // before the call.
  SDL_GetTextureColorMod(t, &tint.r, &tint.g, &tint.b);
  SDL_GetTextureAlphaMod(t, &tint.a);
  SDL_GetTextureBlendMode(t, &mode);
  // SDL picks the blitter BlitTinted matches only for a colour other than white.
  if ((tint.r & tint.g & tint.b) == 255) return false;
  if (mode != SDL_BLENDMODE_NONE && mode != SDL_BLENDMODE_BLEND) return false;
  Uint32 format = 0;
  int access = 0, tw = 0, th = 0;
  // Only streaming textures can be locked for their pixels, and the source must lie inside the
  // texture because the rows are read directly.
  if (SDL_QueryTexture(t, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ABGR8888 ||
      access != SDL_TEXTUREACCESS_STREAMING || src.x < 0 || src.y < 0 || src.x + src.w > tw ||
      src.y + src.h > th)
    return false;
  // The software renderer draws into the window's surface: at scale 1, from its origin.
  float sx = 0, sy = 0;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  SDL_Rect view{};
  SDL_RenderGetViewport(renderer_, &view);
  if (sx != 1.0f || sy != 1.0f || view.x != 0 || view.y != 0) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || SDL_MUSTLOCK(surface) ||
      (surface->format->format != SDL_PIXELFORMAT_ARGB8888 &&
       surface->format->format != SDL_PIXELFORMAT_RGB888))
    return false;
  // Where it lands, cut as SDL's blit cuts it: to the surface and to the clip.
  SDL_Rect bounds{0, 0, surface->w, surface->h}, clip{}, area{};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_RenderGetClipRect(renderer_, &clip);
    if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return true;  // nothing shows
  }
  if (!SDL_IntersectRect(&to, &bounds, &area)) return true;
  void* pixels = nullptr;
  int pitch = 0;
  // SDL batches its draws. Without the flush, earlier ones would land after this blit and cover
  // it.
  SDL_RenderFlush(renderer_);  // what is queued lands first
  if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return false;
  // Skips the source rows and columns that were cut off: with to.y at -5 and area.y at 0, reading
  // starts five rows below src.y.
  const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) +
                                                       static_cast<size_t>(src.y + area.y - to.y) *
                                                           static_cast<size_t>(pitch)) +
                     (src.x + area.x - to.x);
  auto* into = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                           static_cast<size_t>(area.y) *
                                               static_cast<size_t>(surface->pitch)) +
               area.x;
  // SDL's pitches are in bytes, while the blit steps in pixels of four bytes.
  BlitTinted(from, pitch / 4, into, surface->pitch / 4, area.w, area.h, tint,
             mode == SDL_BLENDMODE_BLEND, surface->format->format == SDL_PIXELFORMAT_ARGB8888);
  SDL_UnlockTexture(t);
  return true;
}

// Describes every collected draw, hidden ones too, so that damage_[i] matches draws_[i] for
// DrawAreas. Comparing this list with the previous frame's tells DrawToWindow what to repaint.
void SdlRenderer::DescribeDraws(int w, int h) {
  damage_.clear();
  damage_.reserve(draws_.size());
  for (size_t i = 0; i < draws_.size(); ++i) {
    const Draw& d = draws_[i];
    const PlannedDraw& p = plan_[i];
    DamageDraw x;
    // Kept as a number, since the description is compared in the next frame, when the texture may
    // already be freed.
    x.texture = reinterpret_cast<uintptr_t>(d.texture);
    if (!d.whole) x.source = d.source;
    x.flip = d.flip;
    x.tint = Bytes(d.tint);
    x.dest = p.dest;
    x.clipped = p.clip.has_value();
    if (p.clip) x.clip = *p.clip;
    x.opaque = p.opaque;
    x.version = d.version;
    x.since = d.since;
    if (DrawShows(p, w, h)) {
      // Every pixel it may touch: its edges rounded out, and one more for the renderers'
      // truncation and the exact-size snap.
      const SDL_FRect dst = ToSdl(p.dest, h);
      const int x0 = static_cast<int>(std::floor(dst.x)) - 1,
                y0 = static_cast<int>(std::floor(dst.y)) - 1;
      const int x1 = static_cast<int>(std::ceil(dst.x + dst.w)) + 1,
                y1 = static_cast<int>(std::ceil(dst.y + dst.h)) + 1;
      // A draw from 10.4 to 30.4 gets the area 9 to 32: rounded out to 10 and 31, then one more on
      // either side. Too large an area costs time, while one too small would leave stale pixels.
      RectInt a{x0, y0, x1 - x0, y1 - y0};
      if (p.clip) {
        const SDL_Rect c = ClipRect(*p.clip, h);
        const int cx0 = std::max(a.x, c.x), cy0 = std::max(a.y, c.y);
        const int cx1 = std::min(a.x + a.w, c.x + c.w), cy1 = std::min(a.y + a.h, c.y + c.h);
        a = cx1 > cx0 && cy1 > cy0 ? RectInt{cx0, cy0, cx1 - cx0, cy1 - cy0} : RectInt{};
      }
      x.area = RectInt::Clip(a, w, h);
      if (d.texture && d.since != 0) {
        const RectInt source = d.whole ? RectInt{0, 0, d.texture_w, d.texture_h} : d.source;
        // ChangedOnScreen gets no flip, so a flipped draw counts its whole area as changed.
        x.changed = d.flip == SDL_FLIP_NONE
                        ? ChangedOnScreen(d.changed, source, dst.x, dst.y, dst.w, dst.h)
                        : x.area;
      }
    }
    damage_.push_back(x);
  }
}

// Repaints each damaged area from the background up, with every draw that reaches into it. It
// needs damage_ from DescribeDraws for this same frame. On false the window is left half painted
// and must be redrawn in full.
bool SdlRenderer::DrawAreas(Rgba bg, int w, int h, const std::vector<RectInt>& areas) {
  const FramePlan frame = PlanFrame(plan_, w, h);
  if (frame.clearWithFirst) bg = draws_[frame.first - 1].tint;
  for (const RectInt& r : areas) {
    const SDL_Rect area{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderFillRect(renderer_, &area);
    for (size_t i = frame.first; i < draws_.size(); ++i) {
      const RectInt& a = damage_[i].area;
      // Areas that only share an edge do not overlap, so such a draw is skipped.
      if (a.empty() || a.x >= r.x + r.w || r.x >= a.x + a.w || a.y >= r.y + r.h || r.y >= a.y + a.h)
        continue;
      if (!DrawOne(i, w, h, &area)) return false;
    }
  }
  return true;
}

void SdlRenderer::DrawToWindow(Rgba bg, int w, int h) {
  // Reads and clears the flag in one step, so an event that arrives while this frame is drawn
  // still marks the next one.
  const bool lost = window_lost_.exchange(false);
  // Only SDL's software renderer drawing to its window surface keeps the last frame's pixels.
  const bool keeps =
      partial_ && !plain_ && scaled_.enabled() && SDL_GetRenderTarget(renderer_) == nullptr;
  if (!keeps) {
    damage_.clear();
    window_kept_ = false;
    DrawCollected(bg, w, h);
    ++full_frames_;
    return;
  }
  DescribeDraws(w, h);
  // Patching needs the same window content, size and background as last time. A new background
  // colour changes bare pixels that belong to no draw, which the damage list cannot show.
  const bool same_window =
      window_kept_ && !lost && kept_w_ == w && kept_h_ == h && kept_bg_ == Bytes(bg);
  bool drawn = false;
  if (same_window) {
    const std::vector<RectInt> areas = DamagedAreas(prev_damage_, damage_, w, h);
    int64_t pixels = 0;
    for (const RectInt& r : areas) pixels += int64_t(r.w) * r.h;
    // Patches only below half of the window: at 540 x 960 that is fewer than 259200 pixels. With
    // no damage the sum is 0 and DrawAreas succeeds without painting anything.
    if (pixels * 2 < int64_t(w) * h) drawn = DrawAreas(bg, w, h, areas);
  }
  if (drawn) {
    ++partial_frames_;
  } else {
    // Also reached when DrawAreas stopped part way; the full draw paints over what it left.
    DrawCollected(bg, w, h);
    ++full_frames_;
  }
  window_kept_ = true;
  kept_w_ = w;
  kept_h_ = h;
  kept_bg_ = Bytes(bg);
}

// Draws the world alone, without the UI, for RenderCameraToRgb. The lists are swapped out and
// back, so a later CaptureScreenRgba still gets the last frame and not this one.
void SdlRenderer::DrawWorldFrame(const Scene& scene, const View& view, Rgba bg) {
  // Beside the kept last frame, which a capture may still need.
  std::vector<Draw> kept_draws;
  std::vector<PlannedDraw> kept_plan;
  std::swap(kept_draws, draws_);
  std::swap(kept_plan, plan_);
  CollectWorld(scene, view);
  DrawCollected(bg, view.w, view.h);
  std::swap(kept_draws, draws_);
  std::swap(kept_plan, plan_);
}

// Draws the last frame again from what was kept, without asking the scene, which may have changed
// or gone since.
void SdlRenderer::DrawLastFrame() {
  if (held_) {
    DrawHeld(last_w_, last_h_);
  } else {
    DrawCollected(last_bg_, last_w_, last_h_);
  }
}

// Without a camera the background is black and the world is left out, but the UI is still drawn.
// Without a scene only the background remains.
void SdlRenderer::DrawFrame(Engine& engine, int w, int h) {
  const Camera* camera = Camera::main(engine);
  const Rgba bg = camera ? camera->backgroundColor() : Rgba{0, 0, 0, 1};
  draws_.clear();
  plan_.clear();
  Scene* scene = engine.scene();
  if (scene) {
    if (camera) {
      CollectWorld(*scene,
                   View{camera->gameObject()->position(), camera->orthographicSize(), w, h});
    }
    if (ui_) {
      queue_.Clear();
      ui_->BuildDrawList(*scene, w, h, queue_);
      CollectQuads(queue_);
    }
  }
  // Kept for DrawLastFrame, which has to repeat this frame at the same size and colour.
  last_bg_ = bg;
  last_w_ = w;
  last_h_ = h;
  DrawToWindow(bg, w, h);
}

void SdlRenderer::Present() {
  SDL_RenderPresent(renderer_);
  ++presented_;
  if (frame_log_) {
    // Seconds on the steady clock, which has no fixed starting point: only the differences between
    // lines mean anything.
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::fprintf(frame_log_, "%.6f\n", now);
  }
}

bool SdlRenderer::HasUndrawnChanges(const Engine& /*engine*/) const {
  return Texture::ChangeCount() != drawn_changes_;
}

void SdlRenderer::Render(Engine& engine) {
  // Taken before the frame is built, so a texture changed while drawing still counts as undrawn.
  // That costs at most one frame too many instead of missing a change.
  drawn_changes_ = Texture::ChangeCount();
  int w = 0, h = 0;
  OutputSize(&w, &h);
  if (w <= 0 || h <= 0) return;
  // The kept last frame goes now, and with it what the cache let go of since it was drawn,
  // before this frame's textures are made (a scene change does not hold both scenes' at once).
  // What it drew stays described, for this frame to redraw only what differs.
  std::swap(prev_damage_, damage_);
  draws_.clear();
  plan_.clear();
  // The lists hold plain SDL texture pointers, so they are emptied before the retired textures are
  // freed.
  textures_.FreeRetired();
  held_ = false;
  if (plain_ && EnsureFrameTarget(w, h)) {
    SDL_SetRenderTarget(renderer_, frame_);
    DrawFrame(engine, w, h);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    // The window was painted through frame_, so the next direct frame must not patch it.
    window_kept_ = false;
  } else {
    DrawFrame(engine, w, h);
  }
  Present();
  drawn_ = true;
  scaled_.EndFrame();
  // Once in 120 rendered frames, about every two seconds at 60 Hz. Held frames do not count.
  if (++frames_drawn_ % 120 == 0) textures_.Sweep();
}

// Paints the still picture shown in place of the game, with the sprite centred at 80% of the
// shorter side. At 540 x 960 the side is 432 and the corner is (54, 264). Without the sprite only
// the background shows.
void SdlRenderer::DrawHeld(int w, int h) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 255, 245, 224, 255);  // the gallery's background
  SDL_RenderClear(renderer_);
  if (turn_phone_ && turn_phone_->texture) {
    if (SDL_Texture* t = textures_.Get(turn_phone_->texture)) {
      SDL_SetTextureColorMod(t, 255, 255, 255);
      SDL_SetTextureAlphaMod(t, 255);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      const float side = 0.8f * static_cast<float>(std::min(w, h));
      const SDL_FRect dst{(static_cast<float>(w) - side) / 2, (static_cast<float>(h) - side) / 2,
                          side, side};
      SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    }
  }
}

// Shows the held picture instead of the scene. The sprite is loaded once, and tried again on later
// calls while it is missing.
void SdlRenderer::RenderHeld(Engine& engine) {
  if (!turn_phone_ && engine.services().sprites)
    turn_phone_ = engine.services().sprites->Load(kTurnPhoneSprite);
  int w = 0, h = 0;
  OutputSize(&w, &h);
  if (w <= 0 || h <= 0) return;
  draws_.clear();
  plan_.clear();
  textures_.FreeRetired();
  // Makes captures repeat the held picture, since the lists are now empty. Clearing window_kept_
  // makes the next Render draw in full over it.
  held_ = true;
  window_kept_ = false;
  last_w_ = w;
  last_h_ = h;
  DrawHeld(w, h);
  Present();
  drawn_ = true;
}

void SdlRenderer::OnSceneUnloading(Engine& /*engine*/) {
  // The SDL textures stay alive until the next frame: the kept last frame draws them (by their
  // SDL textures only, so the UI's Textures can go now).
  textures_.Retire();
  // The stretched copies can go at once, unlike the textures they come from: a draw that needs one
  // has it made again.
  scaled_.Clear();
  window_lost_ = true;
  queue_.Clear();
}

// Draws the camera's world into a texture of its own and returns it as three bytes per pixel. On
// failure the result is empty and the reason is logged. The render target that was set before is
// restored.
std::vector<uint8_t> SdlRenderer::RenderCameraToRgb(const Camera& camera, int w, int h) {
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
    Log::Error("RenderCameraToRgb: bad size " + std::to_string(w) + "x" + std::to_string(h));
    return {};
  }
  const Scene* scene = camera.gameObject() ? camera.gameObject()->scene() : nullptr;
  if (!scene) {
    Log::Error("RenderCameraToRgb: no scene to render");
    return {};
  }
  SDL_Texture* target =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) {
    Log::Error(std::string("RenderCameraToRgb: ") + SDL_GetError());
    return {};
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, target);
  DrawWorldFrame(*scene, View{camera.gameObject()->position(), camera.orthographicSize(), w, h},
                 camera.backgroundColor());
  std::vector<uint8_t> top_first(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  // Reads from the current render target, so this must come before the previous one is set again.
  const int rc =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, top_first.data(), w * 3);
  SDL_SetRenderTarget(renderer_, previous);
  SDL_DestroyTexture(target);
  if (rc != 0) {
    Log::Error(std::string("RenderCameraToRgb: read back failed: ") + SDL_GetError());
    return {};
  }
  // Rows bottom-first, as the picture pixel arrays and EncodePngRgb have them.
  std::vector<uint8_t> out(top_first.size());
  const size_t row = static_cast<size_t>(w) * 3;
  for (int y = 0; y < h; ++y)
    std::copy_n(top_first.data() + static_cast<size_t>(h - 1 - y) * row, row,
                out.data() + static_cast<size_t>(y) * row);
  return out;
}

// Reads the pixels the window holds now, without drawing anything. The result is empty, with no
// log line, where the renderer does not keep them or while a target texture is set.
ScreenCapture SdlRenderer::ReadWindowRgba() {
  ScreenCapture shot;
  if (!scaled_.enabled() || SDL_GetRenderTarget(renderer_) != nullptr) return shot;
  int w = 0, h = 0;
  OutputSize(&w, &h);
  std::vector<Rgba32> top_first(static_cast<size_t>(w) * static_cast<size_t>(h));
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, top_first.data(), w * 4) !=
      0) {
    Log::Error(std::string("ReadWindowRgba: ") + SDL_GetError());
    return shot;
  }
  shot.width = w;
  shot.height = h;
  shot.pixels.resize(top_first.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Turns the rows over: row 0 of the result is the bottom row of the window.
      const Rgba32 p = top_first[static_cast<size_t>(h - 1 - y) * w + x];
      shot.pixels[static_cast<size_t>(y) * w + x] = {p.r, p.g, p.b, 255};
    }
  return shot;
}

// Draws the last frame again into a temporary texture and reads that, so it works with renderers
// whose window cannot be read back. It needs one earlier Render or RenderHeld that drew, for the
// size and the content.
ScreenCapture SdlRenderer::CaptureScreenRgba() {
  ScreenCapture shot;
  if (!drawn_) {
    Log::Error("CaptureScreenRgba: no frame drawn yet");
    return shot;
  }
  const int w = last_w_, h = last_h_;
  // A target only for this frame: made, drawn into, read and given back.
  SDL_Texture* target =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) {
    Log::Error(std::string("CaptureScreenRgba: ") + SDL_GetError());
    return shot;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  // With a target set, CopyTintedToWindow declines, so the capture cannot write into the window's
  // surface.
  SDL_SetRenderTarget(renderer_, target);
  DrawLastFrame();
  std::vector<Rgba32> top_first(static_cast<size_t>(w) * static_cast<size_t>(h));
  const int rc =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, top_first.data(), w * 4);
  SDL_SetRenderTarget(renderer_, previous);
  SDL_DestroyTexture(target);
  if (rc != 0) {
    Log::Error(std::string("CaptureScreenRgba: ") + SDL_GetError());
    return shot;
  }
  shot.width = w;
  shot.height = h;
  shot.pixels.resize(top_first.size());
  const size_t row = static_cast<size_t>(w);
  for (int y = 0; y < h; ++y) {
    const Rgba32* src = top_first.data() + static_cast<size_t>(h - 1 - y) * row;
    Rgba32* dst = shot.pixels.data() + static_cast<size_t>(y) * row;
    // Alpha is forced to 255: blending may leave other values in the target, and a screenshot has
    // to be opaque.
    for (size_t x = 0; x < row; ++x) dst[x] = {src[x].r, src[x].g, src[x].b, 255};
  }
  return shot;
}

}  // namespace vel
