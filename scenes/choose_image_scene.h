// The gallery scene "ChooseImage": the four tabs (arts, My Studio, settings, more apps) in a
// bar at the bottom, the pack list built from the picture catalogue, the age menu, the help
// panel, the scene's dialog and a loading indicator. ChooseImage, Configs and MyStudio share
// the object "Gallery".
#pragma once

#include <string>
#include <vector>

namespace vel {

class Scene;
struct AppContext;

inline constexpr const char* kChooseImageSceneName = "ChooseImage";

// The picture catalogue (assets/pictures.txt): the free group (its "simple" pictures for the
// youngest first, then the "free" line's), the limited groups and the seven packs, each a list
// of picture names. Names that are not plain resource names
// (lower-case a-z and 0-9) are left out with a log line.
struct PictureCatalog {
  std::vector<std::string> free;
  std::vector<std::vector<std::string>> limited;
  std::vector<std::vector<std::string>> packs = std::vector<std::vector<std::string>>(7);
};
PictureCatalog ParsePictureCatalog(const std::string& text);
// Reads the catalogue under the assets root; without it, the free group holds the default
// picture alone.
PictureCatalog LoadPictureCatalog(const std::string& assetsRoot);

void BuildChooseImageScene(Scene& scene, AppContext& ctx);

}  // namespace vel
