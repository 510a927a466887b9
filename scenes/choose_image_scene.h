// The gallery scene "ChooseImage": the four tabs (arts, My Studio, settings, more apps) in a
// bar at the bottom, the pack list built from the picture catalogue, the age menu, the help
// panel, the scene's dialog and a loading indicator. ChooseImage, Configs and MyStudio share
// the object "Gallery".
#pragma once

#include <string>
#include <vector>

#include "session/picture_catalog.h"

namespace vel {

class Scene;
struct AppContext;

inline constexpr const char* kChooseImageSceneName = "ChooseImage";

// Reads the picture catalogue (session/picture_catalog.h) under `assetsRoot`, each problem
// logged; without it, the free group holds the default picture alone.
PictureCatalog LoadPictureCatalog(const std::string& assetsRoot);

void BuildChooseImageScene(Scene& scene, AppContext& ctx);

}  // namespace vel
