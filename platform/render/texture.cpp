/*
 * Holds a picture's pixels in main memory and tracks two things beside them: whether the array is
 * held right now, and which part the renderer has still to upload. Reads go through Pixels(),
 * which has a released array made again by the stored reloader, while whole writes replace the
 * array and drop that reloader. SetPixels and SetPixels32 leave the marking to the caller, who
 * follows them with Apply; Resize and LoadImage mark by themselves. The renderer collects the
 * marks with TakePendingUpload and may then call ReleaseAfterUpload.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/engine/log.h"
#include "platform/storage/png_codec.h"

namespace vel {
namespace {
// Bumped by every Apply that marks pixels, on any texture (see Texture::ChangeCount).
std::atomic<uint64_t> g_changes{0};

// Counting starts at 1, so 0 is not handed out as an id; the atomic step keeps ids distinct even
// when textures are made on several threads.
uint64_t NextId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

int ClampSide(int side, const char* what) {
  int clamped = std::clamp(side, 1, Texture::kMaxSide);
  if (clamped != side) {
    Log::Warning(std::string("Texture: ") + what + " " + std::to_string(side) + " clamped to " +
                 std::to_string(clamped));
  }
  return clamped;
}

}  // namespace

// The pixel count is taken from the members, so from the clamped sides. width_ and height_ must
// stay declared before pixels_, because members are initialised in declaration order.
Texture::Texture(int width, int height)
    : width_(ClampSide(width, "width")),
      height_(ClampSide(height, "height")),
      id_(NextId()),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_)) {}

Texture::Texture(const Texture& other)
    : width_(other.width_),
      height_(other.height_),
      id_(NextId()),
      pixels_(other.Pixels()),
      pending_full_(true) {}

Texture& Texture::operator=(const Texture& other) {
  if (this == &other) return *this;
  // Compared before the sides are overwritten; an assignment between equal sizes leaves the
  // generation as it was.
  if (width_ != other.width_ || height_ != other.height_) ++size_generation_;
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = other.Pixels();
  released_ = false;
  reload_ = nullptr;
  pending_rect_ = {};
  pending_full_ = true;
  return *this;
}

std::shared_ptr<Texture> Texture::CreateDeferred(int width, int height, Reloader reload) {
  // Built as 1 x 1 so that the constructor does not allocate the real size, which can reach 8192 *
  // 8192 = 67,108,864 pixels, just to have it cleared below.
  auto texture = std::make_shared<Texture>(1, 1);
  texture->width_ = ClampSide(width, "width");
  texture->height_ = ClampSide(height, "height");
  texture->pixels_.clear();
  texture->released_ = true;
  texture->reload_ = std::move(reload);
  return texture;
}

std::shared_ptr<Texture> Texture::Duplicate() const {
  return std::make_shared<Texture>(*this);
}

void Texture::SetDrawnOnly(Reloader reload) {
  reload_ = std::move(reload);
}

void Texture::KeepPixels() {
  RestorePixels();
  reload_ = nullptr;
}

void Texture::ReleaseAfterUpload() {
  if (!reload_ || released_) return;
  // Swapping with an empty vector frees the memory; clear() would keep the capacity.
  std::vector<Rgba32>().swap(pixels_);
  released_ = true;
}

void Texture::RestorePixels() const {
  if (!released_) return;
  released_ = false;
  std::optional<std::vector<Rgba32>> again = reload_ ? reload_() : std::nullopt;
  // A result of the wrong length is refused like nullopt, since readers index the array by width_
  // and height_.
  if (again && again->size() == pixelCount()) {
    pixels_ = std::move(*again);
  } else {
    Log::Error("Texture: the pixels of a " + std::to_string(width_) + " x " +
               std::to_string(height_) + " texture could not be made again; it is transparent");
    pixels_.assign(pixelCount(), Rgba32{});
  }
}

std::vector<Rgba32>& Texture::Pixels() const {
  if (released_) {
    Log::Warning("Texture: the pixels of a drawn-only " + std::to_string(width_) + " x " +
                 std::to_string(height_) +
                 " texture are read; decoded again (its reader should keep them)");
    RestorePixels();
  }
  return pixels_;
}

std::vector<Rgba> Texture::GetPixels() const {
  const std::vector<Rgba32>& px = Pixels();
  std::vector<Rgba> out(px.size());
  std::transform(px.begin(), px.end(), out.begin(), ToRgba);
  return out;
}

std::vector<Rgba32> Texture::GetPixels32() const {
  return Pixels();
}

Rgba32 Texture::GetPixel32(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // In a 4 x 3 texture, (9, 1) is clamped to (3, 1) and reads index 1 * 4 + 3 = 7.
  return Pixels()[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

Rgba Texture::GetPixel(int x, int y) const {
  return ToRgba(GetPixel32(x, y));
}

bool Texture::SetPixels32(std::span<const Rgba32> pixels) {
  if (pixels.size() != pixelCount()) {
    Log::Error("Texture::SetPixels32: " + std::to_string(pixels.size()) + " pixels for a " +
               std::to_string(width_) + " x " + std::to_string(height_) + " texture");
    return false;
  }
  // Written straight to pixels_ and not through Pixels(), so a released texture is not decoded
  // just to be overwritten.
  pixels_.assign(pixels.begin(), pixels.end());
  released_ = false;
  reload_ = nullptr;  // no longer the pixels it was made from
  return true;
}

bool Texture::SetPixels(std::span<const Rgba> pixels) {
  if (pixels.size() != pixelCount()) {
    Log::Error("Texture::SetPixels: " + std::to_string(pixels.size()) + " pixels for a " +
               std::to_string(width_) + " x " + std::to_string(height_) + " texture");
    return false;
  }
  // A released texture has an empty array here, and the transform below writes into elements that
  // must already exist.
  pixels_.resize(pixels.size());
  released_ = false;
  reload_ = nullptr;  // no longer the pixels it was made from
  std::transform(pixels.begin(), pixels.end(), pixels_.begin(), ToRgba32);
  return true;
}

uint64_t Texture::ChangeCount() {
  return g_changes.load(std::memory_order_relaxed);
}

void Texture::Apply() {
  g_changes.fetch_add(1, std::memory_order_relaxed);
  pending_full_ = true;
  pending_rect_ = {};
}

void Texture::Apply(const RectInt& changed) {
  if (changed.empty()) return;
  // Counted before the early return and the clipping, so a mark that adds nothing to the pending
  // area still raises the count.
  g_changes.fetch_add(1, std::memory_order_relaxed);
  if (pending_full_) return;
  pending_rect_ = RectInt::Union(pending_rect_, RectInt::Clip(changed, width_, height_));
}

void Texture::Resize(int width, int height) {
  width_ = ClampSide(width, "width");
  height_ = ClampSide(height, "height");
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Rgba32{});
  released_ = false;
  reload_ = nullptr;  // no longer the pixels it was made from
  ++size_generation_;
  Apply();
}

bool Texture::LoadImage(std::span<const uint8_t> png_bytes) {
  // DecodePng logs the one line of a failure.
  std::optional<DecodedImage> image = DecodePng(png_bytes);
  if (!image) return false;
  width_ = image->width;
  height_ = image->height;
  pixels_ = std::move(image->pixels);
  released_ = false;
  reload_ = nullptr;  // no longer the pixels it was made from
  ++size_generation_;
  Apply();
  return true;
}

std::vector<uint8_t> Texture::EncodeToPNG() const {
  return EncodePngRgba(Pixels(), width_, height_);
}

std::optional<Texture::Upload> Texture::TakePendingUpload() {
  std::optional<Upload> upload;
  if (pending_full_) {
    upload = Upload{RectInt{0, 0, width_, height_}, true};
  } else if (!pending_rect_.empty()) {
    upload = Upload{pending_rect_, false};
  }
  // Taking the marks clears them: a second call returns nullopt until something is marked again,
  // so the caller has to carry out the upload it was given.
  pending_full_ = false;
  pending_rect_ = {};
  return upload;
}

}  // namespace vel
