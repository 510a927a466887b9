/*
 * Returns one sprite per picture name from a map, filling it on first request from the small
 * resource, else from the full one decoded and reduced, else with the library's placeholder.
 */
#include "studio/line_art_thumbnails.h"

#include "platform/render/sprite_library.h"
#include "platform/render/texture.h"
#include "store/thumbnail_cache.h"

namespace vel {

SpritePtr LineArtThumbnails::Get(SpriteLibrary& library, const std::string& pictureName,
                                 bool* made) {
  if (made) *made = false;
  if (auto it = cache_.find(pictureName); it != cache_.end()) return it->second;
  if (made) *made = true;
  const std::string small = pictureName + kSmallSuffix;
  if (library.Exists(small)) {
    SpritePtr sprite = library.Load(small);
    cache_.emplace(pictureName, sprite);
    return sprite;
  }
  const std::string resource = pictureName + "lineArt";
  SpritePtr sprite;
  if (std::optional<DecodedImage> full = library.DecodeUncached(resource)) {
    const DecodedImage reduced = ThumbnailCache::Reduce(full->pixels, full->width, full->height);
    if (!reduced.pixels.empty()) {
      auto texture = Texture::Create(reduced.width, reduced.height);
      if (texture->SetPixels32(reduced.pixels)) {
        texture->Apply();
        sprite = Sprite::Create(std::move(texture), {0.5f, 0.5f}, 100.0f, resource);
      }
    }
  }
  // Every failed step above leaves the sprite null and ends here. The placeholder is cached like a
  // real result, so a name that cannot be read is not decoded again on each request.
  if (!sprite) sprite = library.Placeholder();
  cache_.emplace(pictureName, sprite);
  return sprite;
}

}  // namespace vel
