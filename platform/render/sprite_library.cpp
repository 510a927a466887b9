#include "platform/render/sprite_library.h"

#include <cassert>
#include <cstdint>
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

constexpr int kPlaceholderSide = 64;
constexpr int kPlaceholderCell = 8;
// Not a plain resource name, so it can never be taken for a real sprite's.
constexpr const char* kPlaceholderName = "(placeholder)";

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
  std::vector<uint8_t> bytes(static_cast<size_t>(*size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
    return "short read of " + path.string();
  }
  std::optional<DecodedImage> decoded = DecodePng(bytes, &why);
  if (!decoded) return path.string() + ": " + why;
  image = std::move(*decoded);
  return {};
}

}  // namespace

SpriteLibrary& SpritesOf(const Engine& engine) {
  SpriteLibrary* sprites = engine.services().sprites;
  assert(sprites && "the engine has no sprite library (PlatformServices::sprites)");
  return *sprites;
}

void SpriteLibrary::SetAssetsRoot(std::string root) {
  root_ = std::move(root);
}

SpritePtr SpriteLibrary::Load(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;

  SpritePtr sprite;
  if (!IsPlainName(name)) {
    Log::Error("SpriteLibrary: refused sprite name \"" + Printable(name) +
               "\" (not a plain resource name); using the placeholder");
  } else {
    DecodedImage image;
    std::string why = ReadSprite(SpritePath(root_, name), image);
    if (why.empty()) {
      auto texture = Texture::Create(image.width, image.height);
      texture->SetPixels32(image.pixels);
      sprite = Sprite::Create(std::move(texture), {0.5f, 0.5f}, 100.0f, std::string(name));
    } else {
      Log::Error("SpriteLibrary: sprite \"" + std::string(name) + "\": " + why +
                 "; using the placeholder");
    }
  }
  // A failure is cached too, so that it logs once per name rather than once per call.
  if (!sprite) sprite = Placeholder();
  cache_.emplace(std::string(name), sprite);
  return sprite;
}

bool SpriteLibrary::Exists(std::string_view name) const {
  if (!IsPlainName(name)) return false;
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

SpritePtr SpriteLibrary::Placeholder() {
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

void SpriteLibrary::ClearCache() {
  cache_.clear();
}

}  // namespace vel
