// Every gallery group's pictures can be coloured and kept: for the first picture of the
// pictures for the youngest and the last (most detailed) picture of each of the seven packs,
// as the built catalogue lists them, the whole app opens the painting screen on it, a tap of
// the bucket at the deepest point of its largest enclosed region fills that region and only
// that region, and Yes on the Back question saves the colour layer as picture 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/sprite_renderer.h"
#include "platform/storage/png_codec.h"
#include "scenes/choose_image_scene.h"
#include "store/saved_pictures.h"
#include "tests/support/app_driver.h"
#include "tools/linecheck/line_art.h"

namespace vel {
namespace {

std::string ReadAsset(const std::string& relative) {
  std::ifstream in(std::string(VELURIM_ASSETS_DIR) + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The pictures to open: the first for the youngest, then the last of each pack.
std::vector<std::string> OnePicturePerGroup() {
  const PictureCatalog catalog = ParsePictureCatalog(ReadAsset("pictures.txt"));
  std::vector<std::string> names;
  if (!catalog.free.empty()) names.push_back(catalog.free.front());
  for (const std::vector<std::string>& pack : catalog.packs) {
    if (!pack.empty()) names.push_back(pack.back());
  }
  return names;
}

// The largest enclosed region of a line art and its deepest pixel (the farthest from any
// other region or line, in chessboard steps), y from the top.
struct Target {
  int region = -1;
  int x = 0, y_top = 0;
  int second = -1;  // the next largest enclosed region, which the fill must leave alone
};

Target LargestRegion(const linecheck::RegionMap& map, int w, int h) {
  Target t;
  int best = 0, next = 0;
  for (size_t r = 0; r < map.regions.size(); ++r) {
    const linecheck::RegionInfo& info = map.regions[r];
    if (info.touches_edge) continue;
    if (info.pixels > best) {
      t.second = t.region;
      next = best;
      best = info.pixels;
      t.region = static_cast<int>(r);
    } else if (info.pixels > next) {
      next = info.pixels;
      t.second = static_cast<int>(r);
    }
  }
  // Two passes of a chessboard distance transform over the region's pixels.
  std::vector<int> depth(map.label.size(), 0);
  const auto in = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h &&
           map.label[static_cast<size_t>(y) * w + x] == t.region;
  };
  const auto at = [&](int x, int y) -> int& { return depth[static_cast<size_t>(y) * w + x]; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!in(x, y)) continue;
      int d = 1 << 20;
      for (auto [dx, dy] : {std::pair{-1, 0}, {0, -1}, {-1, -1}, {1, -1}})
        d = std::min(d, in(x + dx, y + dy) ? at(x + dx, y + dy) : 0);
      at(x, y) = d + 1;
    }
  }
  int deepest = 0;
  for (int y = h - 1; y >= 0; --y) {
    for (int x = w - 1; x >= 0; --x) {
      if (!in(x, y)) continue;
      int d = at(x, y);
      for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {-1, 1}})
        d = std::min(d, (in(x + dx, y + dy) ? at(x + dx, y + dy) : 0) + 1);
      at(x, y) = d;
      if (d > deepest) {
        deepest = d;
        t.x = x;
        t.y_top = h - 1 - y;
      }
    }
  }
  return t;
}

TEST(PackPicturesE2E, APictureOfEachGroupFillsItsLargestRegionAndIsSaved) {
  const std::vector<std::string> names = OnePicturePerGroup();
  ASSERT_EQ(names.size(), 8u) << "the free group and seven packs";
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string png = ReadAsset("sprites/" + name + "lineArt.png");
    const auto art = DecodePng(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
    ASSERT_TRUE(art) << "the line art is built";
    const linecheck::RegionMap map = linecheck::FindRegions(art->pixels, art->width, art->height);
    const Target target = LargestRegion(map, art->width, art->height);
    ASSERT_GE(target.region, 0);

    AppDriver::Options o;
    o.settings.currentInterfaceType = interfaceType::complex;  // the bucket is the tool
    o.paint.currentSelectedImage = name;
    o.settings.hasSeenZoomTutorial = true;
    o.scene = "Paint";
    AppDriver app(o);
    ASSERT_TRUE(app.ok());
    auto* colour = app.Get<SpriteRenderer>("Picture/ColourLayer");
    ASSERT_NE(colour, nullptr);
    ASSERT_EQ(colour->sprite()->texture->width(), art->width);
    ASSERT_EQ(colour->sprite()->texture->height(), art->height);

    const Vec2 a = app.ScreenPointOf("Picture/PointTopLeft");
    const Vec2 b = app.ScreenPointOf("Picture/PointRight");
    const Vec2 c = app.ScreenPointOf("Picture/PointBottom");
    const float u = (target.x + 0.5f) / static_cast<float>(art->width);
    const float v = (target.y_top + 0.5f) / static_cast<float>(art->height);
    app.Click({a.x + (b.x - a.x) * u, a.y + (c.y - a.y) * v});
    app.Frames(2);

    const std::vector<Rgba32> layer = colour->sprite()->texture->GetPixels32();
    const Rgba32 blank(255, 255, 255, 255);
    int64_t filled = 0, region = 0, other_changed = 0;
    for (size_t i = 0; i < layer.size(); ++i) {
      if (map.label[i] == target.region) {
        ++region;
        filled += layer[i] != blank ? 1 : 0;
      } else if (map.label[i] == target.second) {
        other_changed += layer[i] != blank ? 1 : 0;
      }
    }
    EXPECT_EQ(filled, region) << "the whole largest region is coloured";
    EXPECT_EQ(other_changed, 0) << "the next region is left white";

    app.ClickObject("Canvas/TopBar/ExitButton");
    ASSERT_TRUE(app.Find("DialogCanvas/AlertModal")->activeInHierarchy());
    app.ClickObject("DialogCanvas/AlertModal/Panel/YesButton");
    app.Seconds(0.3);
    ASSERT_TRUE(app.app().dataFolder().Exists("1.png"));
    EXPECT_EQ(app.app().prefs().GetString("originalImage1"), name);
    const auto saved = DecodePng(*app.app().dataFolder().Read("1.png"));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->pixels == layer) << "the file holds the coloured layer";
  }
}

}  // namespace
}  // namespace vel
