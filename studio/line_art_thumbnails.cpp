#include "studio/line_art_thumbnails.h"

#include "platform/render/sprite_library.h"
#include "platform/render/texture.h"
#include "studio/thumbnail_cache.h"

namespace vel {

SpritePtr LineArtThumbnails::Get(const std::string& pictureName, bool* made) {
  if (made) *made = false;
  if (auto it = cache_.find(pictureName); it != cache_.end()) return it->second;
  if (made) *made = true;
  const std::string resource = pictureName + "lineArt";
  SpritePtr sprite;
  if (std::optional<DecodedImage> full = SpriteLibrary::Instance().DecodeUncached(resource)) {
    const DecodedImage reduced = ThumbnailCache::Reduce(full->pixels, full->width, full->height);
    if (!reduced.pixels.empty()) {
      auto texture = Texture::Create(reduced.width, reduced.height);
      if (texture->SetPixels32(reduced.pixels)) {
        texture->Apply();
        sprite = Sprite::Create(std::move(texture), {0.5f, 0.5f}, 100.0f, resource);
      }
    }
  }
  if (!sprite) sprite = SpriteLibrary::Instance().Placeholder();
  cache_.emplace(pictureName, sprite);
  return sprite;
}

}  // namespace vel
