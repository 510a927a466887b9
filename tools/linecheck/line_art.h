// Line-art pixel work for the asset build: turning a rendered drawing into hard-edged line
// art, checking that a line art can be coloured with the paint bucket, and making a gallery
// thumbnail from it.
//
// Pixels are Rgba32, row-major, row 0 the BOTTOM row (as DecodePng delivers them), index
// y * width + x. Positions that people write (probe points, messages) count y from the TOP
// row, like a drawing program: row = height - 1 - y.
//
// A line art is black lines on transparent: a line pixel is (0, 0, 0, 255), an open pixel
// (0, 0, 0, 0). The bucket fills the 4-connected open pixels around its seed, so a diagonal
// step never crosses a line, and it never fills row 0 or column 0.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/color.h"

namespace vel::linecheck {

inline constexpr int kLineArtWidth = 1024;
inline constexpr int kLineArtHeight = 1285;

// Rewrites a rendered drawing as hard-edged line art, in place. Each pixel is composed over
// white; where the result is darker than half grey (luminance below 128) it becomes a line
// pixel, everywhere else an open pixel. So a drawing may hide what lies behind a shape by
// filling that shape with white, and antialiased edges are cut at half coverage.
void ThresholdLineArt(std::span<Rgba32> pixels);

// Turns every enclosed region smaller than min_region_pixels into line pixels: the pockets
// left where two lines meet at a sharp angle, which nobody could colour. Run after
// ThresholdLineArt; the pixels must be line art.
void InkSpecks(std::span<Rgba32> pixels, int width, int height, int min_region_pixels);

// A point that must lie in an enclosed region: x from the left, y from the TOP, in pixels.
// Probes with different labels must lie in different regions; probes may share a label to
// say that they mark one region.
struct Probe {
  int x = 0;
  int y = 0;
  std::string label;
};

struct CheckRules {
  int width = kLineArtWidth;
  int height = kLineArtHeight;
  // Lines must hold a disc of this diameter at every line pixel (see CheckLineArt).
  int min_line_width = 4;
  // Rows and columns at each edge that must be wholly transparent. Covers the rows that the
  // bucket cannot seed (the bottom four) and the column it never fills (the left one).
  int margin = 8;
  // At least this many enclosed regions of at least big_region_pixels each.
  int min_big_regions = 3;
  int big_region_pixels = 2000;
  // An enclosed region smaller than this is a speck nobody can aim at: an error.
  int min_region_pixels = 24;
};

struct Issue {
  std::string rule;     // short rule name: "size", "alpha", "line-width", ...
  std::string message;  // what is wrong and where (x, y from the top)
};

// Checks a line art against the rules, in this order; the size and alpha rules stop the
// check when they fail, the others are all reported:
//   size        exactly rules.width x rules.height.
//   alpha       every alpha is 0 or 255 (no antialiased edge, no half-transparent line).
//   line-width  every line pixel is covered by a disc of rules.min_line_width pixels (for 4:
//               a 4 x 4 block without its corners) lying wholly on line pixels, or lies
//               within two 4-neighbour steps of a covered pixel (the corners of a slanted
//               edge, the tip of a tapering join). A line thinner than that across, a spur of
//               three pixels or more, or a speck fails.
//   margin      the outer rules.margin rows and columns are all open.
//   regions     open pixels form 4-connected regions; regions touching the picture's edge
//               are the background, all others are enclosed. Enough big enclosed regions,
//               no enclosed speck below rules.min_region_pixels.
//   probe       each probe is inside the picture, on an open pixel, in an enclosed region,
//               and probes with different labels are in different regions.
// An empty result means the line art passes.
std::vector<Issue> CheckLineArt(std::span<const Rgba32> pixels, int width, int height,
                                std::span<const Probe> probes, const CheckRules& rules = {});

// The open regions of a line art, 4-connected. label[i] is -1 for a line pixel, otherwise
// the region's index; regions[k] tells whether region k touches the edge and its size.
struct RegionInfo {
  bool touches_edge = false;
  int pixels = 0;
  int first_x = 0, first_y = 0;  // one pixel of the region, y from the top
};
struct RegionMap {
  std::vector<int> label;
  std::vector<RegionInfo> regions;
};
RegionMap FindRegions(std::span<const Rgba32> pixels, int width, int height);

// What the line check reports for each picture: the regions a child can colour and how thick
// the outlines are.
//   colourable_regions   enclosed regions of at least kColourableShare of the picture (the
//                        background, which touches the edge, never counts)
//   smallest_colourable  pixels of the smallest of them; 0 when there is none
//   smallest_enclosed    pixels of the smallest enclosed region of any size (a pocket below
//                        the colourable share, such as the light dot in an eye, counts here);
//                        0 when there is none
//   line_width           the outline thickness: the widest disc diameter (see CheckLineArt's
//                        line-width rule) that leaves at most kThinLineShare of the line
//                        pixels thin; 0 for a picture without lines
inline constexpr double kColourableShare = 0.001;
inline constexpr double kThinLineShare = 0.01;
struct PictureStats {
  int colourable_regions = 0;
  int smallest_colourable = 0;
  int smallest_enclosed = 0;
  int smallest_x = 0, smallest_y = 0;  // a pixel of the smallest colourable region, y from top
  int line_width = 0;
};
PictureStats MeasureLineArt(std::span<const Rgba32> pixels, int width, int height);

// The rule for the pictures of the youngest (the catalogue's "simple" pictures, which open the
// gallery's free group): one subject in a few large regions with thick outlines.
struct SimpleRules {
  int max_regions = 8;           // colourable regions
  int min_region_pixels = 8000;  // the smallest colourable region
  // The thickest outlines of the pictures before this rule (14 px strokes) measure 13.
  int min_line_width = 13;
};
// The issues of a picture measured as `stats` under the simple rule (rule "simple"); empty
// when it passes.
std::vector<Issue> CheckSimplePicture(const PictureStats& stats, const SimpleRules& rules = {});

// A view of the regions for people: lines black, background pale red, enclosed regions in
// pastel colours, enclosed specks magenta. Same size and row order as the input.
std::vector<Rgba32> RegionsPicture(std::span<const Rgba32> pixels, int width, int height);

// A gallery thumbnail: the line art, box-filtered down to out_width x out_height, on a white
// card with rounded corners (antialiased; transparent outside the card).
std::vector<Rgba32> MakeThumbnail(std::span<const Rgba32> pixels, int width, int height,
                                  int out_width, int out_height);

}  // namespace vel::linecheck
