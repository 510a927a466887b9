/*
 * Turns resource names into sprites by checking the name, building a path under the root and
 * reading the PNG there. Load reads only the file's header and gives the texture a loader that
 * decodes the pixels when they are wanted, while LoadUncached and DecodeUncached decode at once
 * through ReadSprite. Failures become logged reasons, and sprite-returning calls then hand out one
 * shared placeholder. Exists relies on that sharing: it recognises a cached failure by comparing
 * pointers with placeholder_.
 */
#include "platform/render/sprite_library.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/storage/png_codec.h"

namespace vel {
namespace {

// Sprite files are a few MiB at most; anything bigger is not one of ours.
constexpr std::uintmax_t kMaxSpriteFileBytes = 64u << 20;

// 64 texels in cells of 8 make a board of 8 x 8 squares. The cell size also serves the fallback
// pattern in Load, which has the sprite's own size instead.
constexpr int kPlaceholderSide = 64;
constexpr int kPlaceholderCell = 8;
// Not a plain resource name, so it can never be taken for a real sprite's.
constexpr const char* kPlaceholderName = "(placeholder)";

// Single dots pass, so "a.b" is a name, while "a..b" is refused. Slashes, backslashes and colons
// are not in the allowed set, so the name stays one path component under "sprites".
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (char ch : name) {
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
              ch == '_' || ch == '-' || ch == '.';
    if (!ok) return false;
  }
  return true;
}

// The name as it may appear in a log line: control and non-ASCII bytes as \xNN, and cut short.
std::string Printable(std::string_view name) {
  constexpr size_t kMaxShown = 80;
  std::string out;
  for (char ch : name.substr(0, kMaxShown)) {
    // Where char is signed, a byte such as 0xC3 would be negative and its shifted value would
    // index before kHex. As unsigned it gives 12 and 3, printed as \xc3.
    auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte < 0x7F) {
      out += ch;
    } else {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  // The limit counts bytes of the name, not of the output, where an escaped byte takes four
  // characters.
  if (name.size() > kMaxShown) out += "...";
  return out;
}

std::filesystem::path SpritePath(const std::string& root, std::string_view name) {
  // An empty root means the working folder.
  return std::filesystem::path(root) / "sprites" / (std::string(name) + ".png");
}

// The file's size if it is a regular file within the cap; otherwise the reason in *why.
std::optional<std::uintmax_t> CheckedFileSize(const std::filesystem::path& path, std::string* why) {
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined is reported like a
  // missing file.
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (why) *why = "no such file " + path.string();
    return std::nullopt;
  }
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    if (why) *why = "cannot read the size of " + path.string();
    return std::nullopt;
  }
  if (size > kMaxSpriteFileBytes) {
    if (why) *why = path.string() + " is " + std::to_string(size) + " bytes, over the cap";
    return std::nullopt;
  }
  return size;
}

// Returns the reason on failure, empty on success.
std::string ReadSprite(const std::filesystem::path& path, DecodedImage& image) {
  std::string why;
  std::optional<std::uintmax_t> size = CheckedFileSize(path, &why);
  if (!size) return why;
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot open " + path.string();
  // The size has passed the cap by now, so a huge file is refused before any memory is taken for
  // it.
  std::vector<uint8_t> bytes(static_cast<size_t>(*size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Catches a file that shrank after its size was taken; otherwise the decoder would see trailing
  // zero bytes.
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
    return "short read of " + path.string();
  }
  std::optional<DecodedImage> decoded = DecodePng(bytes, &why);
  if (!decoded) return path.string() + ": " + why;
  // The caller's image is written only on success.
  image = std::move(*decoded);
  return {};
}

// The width and height from a PNG file's header chunk, without decoding it; the reason in *why.
std::optional<std::pair<int, int>> HeaderSize(const std::filesystem::path& path, std::string* why) {
  // Only the check matters here, not the size: a file that ReadSprite would refuse for its length
  // is refused now as well. Unlike CheckedFileSize, this function needs a non-null why, since the
  // failures below write to it directly.
  if (!CheckedFileSize(path, why)) return std::nullopt;
  // The signature (8 bytes), then the header chunk: length, "IHDR", width, height (big-endian).
  uint8_t head[24] = {};
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(head), sizeof(head));
  static constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  // A file that failed to open also ends up here, with a count of 0, so the stream needs no check
  // of its own.
  if (in.gcount() != static_cast<std::streamsize>(sizeof(head)) ||
      std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
    *why = path.string() + " does not start as a PNG file";
    return std::nullopt;
  }
  // Each byte is widened to unsigned before the shift, since a byte of 128 or more shifted by 24
  // would not fit a signed int. Bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640.
  auto u32 = [&](int at) {
    return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) |
           (uint32_t{head[at + 2]} << 8) | uint32_t{head[at + 3]};
  };
  const uint32_t w = u32(16), h = u32(20);
  // Compared while still unsigned, so a value beyond the range of int is refused before the casts
  // below.
  if (w < 1 || h < 1 || w > uint32_t{Texture::kMaxSide} || h > uint32_t{Texture::kMaxSide}) {
    *why = path.string() + " is " + std::to_string(w) + " x " + std::to_string(h) +
           ", outside the sizes a texture may have";
    return std::nullopt;
  }
  return std::make_pair(static_cast<int>(w), static_cast<int>(h));
}

}  // namespace

SpriteLibrary& SpritesOf(const Engine& engine) {
  SpriteLibrary* sprites = engine.services().sprites;
  assert(sprites && "the engine has no sprite library (PlatformServices::sprites)");
  return *sprites;
}

// Affects later lookups only. Sprites already cached stay cached, and their textures go on reading
// from the path they were made with.
void SpriteLibrary::SetAssetsRoot(std::string root) {
  root_ = std::move(root);
}

// Decodes the whole file at once and never touches the cache. Null stands for a failure already
// logged, and the log line promises the placeholder, so the caller has to supply it.
SpritePtr SpriteLibrary::Decode(std::string_view name) const {
  if (!IsPlainName(name)) {
    Log::Error("SpriteLibrary: refused sprite name \"" + Printable(name) +
               "\" (not a plain resource name); using the placeholder");
    return nullptr;
  }
  DecodedImage image;
  std::string why = ReadSprite(SpritePath(root_, name), image);
  if (!why.empty()) {
    Log::Error("SpriteLibrary: sprite \"" + std::string(name) + "\": " + why +
               "; using the placeholder");
    return nullptr;
  }
  auto texture = Texture::Create(image.width, image.height);
  texture->SetPixels32(image.pixels);
  return Sprite::Create(std::move(texture), {0.5f, 0.5f}, 100.0f, std::string(name));
}

SpritePtr SpriteLibrary::Load(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;

  // Only drawn: the size from the file's header now, the pixels decoded when the renderer first
  // uploads the sprite and given back once it has, and decoded again should it need them.
  SpritePtr sprite;
  std::string why;
  if (!IsPlainName(name)) {
    Log::Error("SpriteLibrary: refused sprite name \"" + Printable(name) +
               "\" (not a plain resource name); using the placeholder");
  } else if (std::optional<std::pair<int, int>> size = HeaderSize(SpritePath(root_, name), &why)) {
    const std::filesystem::path path = SpritePath(root_, name);
    const int w = size->first, h = size->second;
    // The loader captures the path and size by value and not the library, so it still works after
    // the root changes or the cache is cleared.
    auto texture = Texture::CreateDeferred(w, h, [path, w, h]() {
      DecodedImage image;
      const std::string failed = ReadSprite(path, image);
      // The texture's size was fixed from the header, so a file replaced since then by one of
      // another size cannot be used.
      if (failed.empty() && image.width == w && image.height == h) return std::move(image.pixels);
      // The header was sound but the picture is not: the placeholder's checkerboard, at the
      // sprite's size, so that it shows.
      Log::Error("SpriteLibrary: " + path.string() + ": " +
                 (failed.empty() ? std::string("its size changed") : failed) +
                 "; showing the placeholder's pattern");
      std::vector<Rgba32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
      // A cell is magenta when its column and row numbers add up to an even number: x 9, y 3 gives
      // 1 + 0, white; x 9, y 8 gives 1 + 1, magenta.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
              ((x / kPlaceholderCell) + (y / kPlaceholderCell)) % 2 == 0
                  ? Rgba32(255, 0, 255, 255)
                  : Rgba32(255, 255, 255, 255);
      return px;
    });
    sprite = Sprite::Create(std::move(texture), {0.5f, 0.5f}, 100.0f, std::string(name));
  } else {
    Log::Error("SpriteLibrary: sprite \"" + std::string(name) + "\": " + why +
               "; using the placeholder");
  }
  // A failure is cached too, so that it logs once per name rather than once per call.
  if (!sprite) sprite = Placeholder();
  // Refused names are stored as well. A file that is put right later is not picked up by Load
  // until ClearCache.
  cache_.emplace(std::string(name), sprite);
  return sprite;
}

SpritePtr SpriteLibrary::LoadReadable(std::string_view name) {
  SpritePtr sprite = Load(name);
  // The texture is shared through the cache, so this applies to everyone holding the sprite, not
  // just this caller.
  if (sprite && sprite->texture) sprite->texture->KeepPixels();
  return sprite;
}

SpritePtr SpriteLibrary::LoadUncached(std::string_view name) {
  // The cache is neither read nor filled, so two successful calls for one name give two separate
  // textures.
  SpritePtr sprite = Decode(name);
  return sprite ? sprite : Placeholder();
}

bool SpriteLibrary::Exists(std::string_view name) const {
  if (!IsPlainName(name)) return false;
  // A name cached as the placeholder does not count as existing; the file is looked at again. That
  // look covers only its kind and size, so a file that is not a PNG still counts.
  if (auto it = cache_.find(name); it != cache_.end() && it->second != placeholder_) return true;
  return CheckedFileSize(SpritePath(root_, name), nullptr).has_value();
}

std::optional<DecodedImage> SpriteLibrary::DecodeUncached(std::string_view name) const {
  if (!IsPlainName(name)) {
    Log::Error("SpriteLibrary: refused sprite name \"" + Printable(name) +
               "\" (not a plain resource name)");
    return std::nullopt;
  }
  DecodedImage image;
  const std::string why = ReadSprite(SpritePath(root_, name), image);
  if (!why.empty()) {
    Log::Error("SpriteLibrary: sprite \"" + std::string(name) + "\": " + why);
    return std::nullopt;
  }
  return image;
}

std::optional<std::pair<int, int>> SpriteLibrary::ImageSize(std::string_view name) const {
  if (!IsPlainName(name)) {
    Log::Error("SpriteLibrary: refused sprite name \"" + Printable(name) +
               "\" (not a plain resource name)");
    return std::nullopt;
  }
  std::string why;
  // Reads the header anew on each call, even for a cached sprite. A file with a sound header but
  // broken picture data still has a size here.
  std::optional<std::pair<int, int>> size = HeaderSize(SpritePath(root_, name), &why);
  if (!size) Log::Error("SpriteLibrary: sprite \"" + std::string(name) + "\": " + why);
  return size;
}

SpritePtr SpriteLibrary::Placeholder() {
  // Made on first use and kept from then on, so that comparing pointers is enough to tell a failed
  // sprite from a loaded one.
  if (!placeholder_) {
    auto texture = Texture::Create(kPlaceholderSide, kPlaceholderSide);
    Rgba32* px = texture->data();
    for (int y = 0; y < kPlaceholderSide; ++y) {
      for (int x = 0; x < kPlaceholderSide; ++x) {
        bool magenta = ((x / kPlaceholderCell) + (y / kPlaceholderCell)) % 2 == 0;
        px[y * kPlaceholderSide + x] =
            magenta ? Rgba32(255, 0, 255, 255) : Rgba32(255, 255, 255, 255);
      }
    }
    placeholder_ = Sprite::Create(std::move(texture), {0.5f, 0.5f}, 100.0f, kPlaceholderName);
  }
  return placeholder_;
}

size_t SpriteLibrary::CachedPixelBytes(size_t* holding) const {
  size_t sum = 0, count = 0;
  for (const auto& [name, sprite] : cache_) {
    // Deferred textures not yet decoded, or whose pixels were given back, add nothing. One of 512
    // x 256 that holds its pixels adds 131072 * 4 = 524288 bytes.
    if (!sprite || !sprite->texture || !sprite->texture->hasPixels()) continue;
    sum += sprite->texture->pixelCount() * sizeof(Rgba32);
    ++count;
  }
  if (holding) *holding = count;
  return sum;
}

void SpriteLibrary::ClearCache() {
  // Sprites still held elsewhere live on through their shared pointers, but the next Load of the
  // same name makes a new one. placeholder_ stays, so earlier and later failures share the same
  // sprite.
  cache_.clear();
}

}  // namespace vel
