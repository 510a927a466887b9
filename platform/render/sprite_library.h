// Sprite resources by name, from the built assets folder: "<assets>/sprites/<name>.png".
//
// Names come from scene data; a name that is not a plain resource name (letters, digits,
// '_', '-', '.'; no path separators, no "..") is refused like a missing one. A missing or
// undecodable resource logs one line and yields a visible placeholder (a magenta and white
// checkerboard), never a crash. Loaded sprites are cached and shared: treat their textures as
// read-only (Duplicate() the texture before painting into it).
//
// Who keeps the pixels: a sprite from Load is only drawn, so its texture gives its CPU copy
// back once the renderer has uploaded it (Texture::SetDrawnOnly; the file is decoded again
// should the renderer need it once more). What reads a sprite's pixels asks for them:
// LoadReadable keeps them (the brush reads its stamps' alpha), and LoadUncached gives a
// picture of its own that is not cached and goes with its last user (the line art, which the
// bucket's fill map reads, and the blank colour layer, which the brush and the bucket paint).
//
// The app's context owns the one library of the app and lends it to the engine's components
// (PlatformServices::sprites); tests make their own over a folder of their own.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/render/sprite.h"
#include "platform/storage/png_codec.h"

namespace vel {

class Engine;

class SpriteLibrary {
 public:
  explicit SpriteLibrary(std::string root = {}) : root_(std::move(root)) {}
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  // The folder that holds "sprites/"; set by the app at start (and by tests).
  void SetAssetsRoot(std::string root);
  const std::string& assetsRoot() const { return root_; }

  // The sprite named `name` (pivot centre, 100 texels per unit), or the placeholder; drawn only.
  SpritePtr Load(std::string_view name);
  // The same cached sprite, its pixels kept for a reader (also when Load gave it first).
  SpritePtr LoadReadable(std::string_view name);
  // A sprite of its own, decoded afresh, not cached, pixels kept; the placeholder as Load.
  SpritePtr LoadUncached(std::string_view name);
  bool Exists(std::string_view name) const;
  // The pixels of the resource `name` decoded afresh and not cached, for callers that keep only
  // a reduced copy of a large picture; nullopt (one log line) where Load gives the placeholder.
  std::optional<DecodedImage> DecodeUncached(std::string_view name) const;
  // The size of the resource `name` from its file's header, without decoding it; nullopt where
  // Load gives the placeholder.
  std::optional<std::pair<int, int>> ImageSize(std::string_view name) const;
  // The shared placeholder, also for code that needs "some" sprite.
  SpritePtr Placeholder();
  void ClearCache();
  // The CPU pixels the cache holds now (4 bytes each), and how many cached sprites hold them.
  size_t CachedPixelBytes(size_t* holding = nullptr) const;

 private:
  std::string root_;
  // A sprite from the file, or null (logged).
  SpritePtr Decode(std::string_view name) const;

  std::map<std::string, SpritePtr, std::less<>> cache_;
  SpritePtr placeholder_;
};

// The sprites lent to `engine`'s components; asserts that it has some (a scene that shows
// sprites runs on an engine given the app's services, or a test's).
SpriteLibrary& SpritesOf(const Engine& engine);

}  // namespace vel
