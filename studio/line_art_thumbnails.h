// The line art drawn over My Studio's thumbnails, at thumbnail size.
//
// A thumbnail shows the picture's colour layer, reduced (ThumbnailCache), with its line art
// laid over it. The full line-art resources are 1024 x 1285 (5 MB decoded each, tens of
// milliseconds to decode), and the sprite library would keep every one it ever loaded. So the
// line art of a thumbnail is the resource <name> + "lineArtSmall", which the asset build makes
// by the same reduction as the colour layer's (a few hundred microseconds to decode); when a
// picture has none, the full resource is decoded once, reduced (ThumbnailCache::Reduce) and
// dropped. Either way one sprite per line-art name is kept, for as long as this object lives.
#pragma once

#include <map>
#include <string>

#include "platform/render/sprite.h"

namespace vel {

class SpriteLibrary;

class LineArtThumbnails {
 public:
  static constexpr const char* kSmallSuffix = "lineArtSmall";

  // The reduced line art of the picture named `pictureName`, made on first use from
  // `library`; the library's placeholder when neither resource can be read (logged once).
  // *made, when given, tells whether it was loaded now.
  SpritePtr Get(SpriteLibrary& library, const std::string& pictureName, bool* made = nullptr);
  bool Has(const std::string& pictureName) const { return cache_.count(pictureName) > 0; }
  size_t size() const { return cache_.size(); }

 private:
  std::map<std::string, SpritePtr> cache_;
};

}  // namespace vel
