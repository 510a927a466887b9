// The line art drawn over My Studio's thumbnails, reduced like them.
//
// A thumbnail shows the picture's colour layer with its line art laid over it. The line-art
// resources are full size (1024 x 1285, 5 MB decoded each); the sprite library would keep
// every one it ever loaded. This keeps, per line-art name, only the resource reduced to
// thumbnail size (ThumbnailCache::Reduce, the same reduction as the colour layer, so the two
// cover each other exactly), decoded once on first use; the full pixels are dropped at once.
#pragma once

#include <map>
#include <string>

#include "platform/render/sprite.h"

namespace vel {

class LineArtThumbnails {
 public:
  // The reduced line art of the picture named `pictureName` (the resource pictureName +
  // "lineArt"), made on first use; the sprite library's placeholder when the resource is
  // missing or unreadable (logged once). *made, when given, tells whether it was decoded now.
  SpritePtr Get(const std::string& pictureName, bool* made = nullptr);
  bool Has(const std::string& pictureName) const { return cache_.count(pictureName) > 0; }
  size_t size() const { return cache_.size(); }

 private:
  std::map<std::string, SpritePtr> cache_;
};

}  // namespace vel
