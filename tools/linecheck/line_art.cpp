// Line-art pixel work; the contract (pixel format, row order, rules) is in line_art.h.
#include "tools/linecheck/line_art.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace vel::linecheck {
namespace {

// IsLine reads alpha alone, so these two differ where it matters; the black of kOpen is never seen
// as ink.
constexpr Rgba32 kLine{0, 0, 0, 255};
constexpr Rgba32 kOpen{0, 0, 0, 0};

bool IsLine(Rgba32 p) {
  return p.a != 0;
}

// Expects y already counted from the top. Pixel rows are stored bottom-first, so callers pass h -
// 1 - y for a row index y.
std::string At(int x, int y_top) {
  return "(" + std::to_string(x) + ", " + std::to_string(y_top) + ")";
}

// One row of a disc: the columns first..last (inclusive) of the disc's d x d box.
struct DiscRow {
  // last < first marks a row with no cell yet; Disc uses that to set first only once.
  int first = 0;
  int last = -1;
};

// A disc of diameter d on the pixel grid: the cells of a d x d box whose centres lie within
// d / 2 of the box's centre. For d = 4 that is the 4 x 4 block without its corners.
std::vector<DiscRow> Disc(int d) {
  std::vector<DiscRow> rows(static_cast<size_t>(d));
  const double c = d / 2.0, r2 = c * c;
  for (int j = 0; j < d; ++j) {
    for (int i = 0; i < d; ++i) {
      const double dx = i + 0.5 - c, dy = j + 0.5 - c;
      // For d = 4, c is 2: the corner cell has dx = dy = -1.5, and 4.5 > 4 leaves it out, while
      // its neighbour gives 0.25 + 2.25 = 2.5 and is in. Row 0 is therefore columns 1..2.
      if (dx * dx + dy * dy <= r2 + 1e-9) {
        DiscRow& row = rows[static_cast<size_t>(j)];
        if (row.last < row.first) row.first = i;
        row.last = i;
      }
    }
  }
  return rows;
}

// Line pixels that no placement of the disc lying wholly on line pixels covers (a
// morphological opening, compared with the original), nor lie within two steps of one.
std::vector<bool> ThinLinePixels(std::span<const Rgba32> pixels, int w, int h, int d) {
  const std::vector<DiscRow> disc = Disc(d);
  // run[y * w + x]: how many line pixels follow in row y from x on, x included.
  std::vector<int> run(pixels.size(), 0);
  for (int y = 0; y < h; ++y) {
    int n = 0;
    // Going right to left lets each pixel extend the count of the one after it: line, line, open,
    // line becomes 2, 1, 0, 1. A whole disc row can then be tested with one lookup.
    for (int x = w - 1; x >= 0; --x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      n = IsLine(pixels[i]) ? n + 1 : 0;
      run[i] = n;
    }
  }
  // covered_diff: per row, +1 where a covered span starts and -1 after it ends.
  std::vector<int> covered_diff(static_cast<size_t>(w + 1) * h, 0);
  // Only placements wholly inside the picture are tried. When d exceeds w or h there are none,
  // nothing is covered, and every line pixel comes out thin.
  for (int y = 0; y + d <= h; ++y) {
    for (int x = 0; x + d <= w; ++x) {
      bool fits = true;
      for (int j = 0; j < d && fits; ++j) {
        const DiscRow& r = disc[static_cast<size_t>(j)];
        // For d = 4 the lowest disc row spans columns 1..2, so the run starting at x + 1 must be
        // at least 2 long.
        fits = run[static_cast<size_t>(y + j) * w + x + r.first] >= r.last - r.first + 1;
      }
      if (!fits) continue;
      for (int j = 0; j < d; ++j) {
        const DiscRow& r = disc[static_cast<size_t>(j)];
        // Rows here are w + 1 wide: a disc touching the right side puts its closing -1 at column
        // w, which would otherwise fall into the next row.
        const size_t row = static_cast<size_t>(y + j) * (w + 1);
        covered_diff[row + x + r.first] += 1;
        covered_diff[row + x + r.last + 1] -= 1;
      }
    }
  }
  std::vector<bool> covered(pixels.size(), false);
  for (int y = 0; y < h; ++y) {
    int cover = 0;
    for (int x = 0; x < w; ++x) {
      // The running sum counts the spans open at x. One span over columns 1..2 left +1 at 1 and -1
      // at 3, so the sum is 1, 1, 0 from column 1 on; overlapping spans simply add up.
      cover += covered_diff[static_cast<size_t>(y) * (w + 1) + x];
      covered[static_cast<size_t>(y) * w + x] = cover > 0;
    }
  }
  // A slanted edge, cut to whole pixels, steps unevenly, and where a white shape ends on a
  // line the line tapers to nothing; no disc reaches the last pixel or two of such a step or
  // taper although the line is wide. So a line pixel within two 4-neighbour steps of a
  // covered one counts as covered too: a stub of two pixels may stick out, three may not.
  std::vector<uint8_t> near(pixels.size(), 0);
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<uint8_t> grown(pixels.size(), 0);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * w + x;
        // The first pass grows from covered, the second from the first pass's result. Writing to a
        // separate buffer keeps each pass to one step; in place, a mark would run on along the
        // scan direction.
        const auto on = [&](size_t j) { return pass == 0 ? covered[j] : near[j] != 0; };
        grown[i] = on(i) || (x > 0 && on(i - 1)) || (x + 1 < w && on(i + 1)) ||
                   (y > 0 && on(i - w)) || (y + 1 < h && on(i + w));
      }
    }
    near.swap(grown);
  }
  std::vector<bool> thin(pixels.size(), false);
  // The growth also marks open pixels, so the line test is needed here again.
  for (size_t i = 0; i < pixels.size(); ++i) thin[i] = IsLine(pixels[i]) && near[i] == 0;
  return thin;
}

// Collects the places of one rule's failures for a message: count, first place, extent.
class Places {
 public:
  void Add(int x, int y_top) {
    // The first place seeds the extent too; starting from the zeros below would stretch every
    // range to 0. Callers scan from the bottom row up, so "first" is the lowest place, and the
    // leftmost within its row.
    if (count_ == 0) {
      first_x_ = min_x_ = max_x_ = x;
      first_y_ = min_y_ = max_y_ = y_top;
    }
    ++count_;
    min_x_ = std::min(min_x_, x);
    max_x_ = std::max(max_x_, x);
    min_y_ = std::min(min_y_, y_top);
    max_y_ = std::max(max_y_, y_top);
  }
  int count() const { return count_; }
  // Means something only after at least one Add, so callers test count() first.
  std::string Describe() const {
    return std::to_string(count_) + " pixel(s), first at " + At(first_x_, first_y_) +
           ", all within x " + std::to_string(min_x_) + ".." + std::to_string(max_x_) + ", y " +
           std::to_string(min_y_) + ".." + std::to_string(max_y_);
  }

 private:
  int count_ = 0;
  int first_x_ = 0, first_y_ = 0, min_x_ = 0, max_x_ = 0, min_y_ = 0, max_y_ = 0;
};

}  // namespace

void ThresholdLineArt(std::span<Rgba32> pixels) {
  for (Rgba32& p : pixels) {
    // Luminance times 1000 (Rec. 601 weights), composed over white with alpha a / 255.
    const int64_t lum = 299 * p.r + 587 * p.g + 114 * p.b;
    // Both sides stay in whole numbers, at most 255000 * 255. Opaque grey 127 becomes line and 128
    // open; black with alpha 128 gives 32,385,000, below the limit of 32,640,000, and becomes
    // line, while alpha 127 hits the limit exactly and becomes open.
    const int64_t over_white = lum * p.a + 255'000 * (255 - p.a);  // luminance * 1000 * 255
    p = over_white < int64_t{128'000} * 255 ? kLine : kOpen;
  }
}

// Fills small enclosed regions with line. The regions are found once, before any pixel changes,
// and filling one leaves the others as they were. The limit matches CheckLineArt's: a region of
// exactly min_region_pixels stays open, and one that reaches the picture's edge stays whatever its
// size.
void InkSpecks(std::span<Rgba32> pixels, int w, int h, int min_region_pixels) {
  const RegionMap map = FindRegions(pixels, w, h);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const int id = map.label[i];
    if (id < 0) continue;
    const RegionInfo& r = map.regions[static_cast<size_t>(id)];
    if (!r.touches_edge && r.pixels < min_region_pixels) pixels[i] = kLine;
  }
}

// Flood-fills each open region in turn. A region's id is its index in map.regions, and line pixels
// keep the label -1. Only the four side neighbours connect, so open pixels that meet at a corner
// are apart and a one-pixel diagonal line is enough to separate two regions.
RegionMap FindRegions(std::span<const Rgba32> pixels, int w, int h) {
  assert(pixels.size() == static_cast<size_t>(w) * h && "FindRegions: pixel count != w * h");
  RegionMap map;
  map.label.assign(pixels.size(), -1);
  std::vector<int> queue;
  for (size_t start = 0; start < pixels.size(); ++start) {
    if (IsLine(pixels[start]) || map.label[start] != -1) continue;
    const int id = static_cast<int>(map.regions.size());
    RegionInfo info;
    // The scan meets a region first at its lowest row, leftmost pixel; the row is turned into a y
    // from the top for messages.
    info.first_x = static_cast<int>(start % w);
    info.first_y = h - 1 - static_cast<int>(start / w);
    queue.assign(1, static_cast<int>(start));
    map.label[start] = id;
    // The queue grows while it is walked, so it is read by index and the value copied: push_back
    // may move the storage.
    for (size_t q = 0; q < queue.size(); ++q) {
      const int i = queue[q];
      const int x = i % w, y = i / w;
      ++info.pixels;
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) info.touches_edge = true;
      const int next[4][2] = {{x, y - 1}, {x, y + 1}, {x + 1, y}, {x - 1, y}};
      for (const auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
        const size_t j = static_cast<size_t>(n[1]) * w + n[0];
        if (IsLine(pixels[j]) || map.label[j] != -1) continue;
        // Labelled when queued, not when visited; otherwise a pixel with several queued neighbours
        // would enter more than once and be counted again.
        map.label[j] = id;
        queue.push_back(static_cast<int>(j));
      }
    }
    map.regions.push_back(info);
  }
  return map;
}

// Runs the rules in order and gathers their failures. A wrong size or a soft alpha ends the check
// at once, because the later rules index by w and h and take each pixel as plainly line or open.
// The remaining rules all run, so one call can report thin lines, margin, regions and probes
// together.
std::vector<Issue> CheckLineArt(std::span<const Rgba32> pixels, int w, int h,
                                std::span<const Probe> probes, const CheckRules& rules) {
  std::vector<Issue> issues;
  if (w != rules.width || h != rules.height ||
      pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
    issues.push_back({"size", "the picture is " + std::to_string(w) + " x " + std::to_string(h) +
                                  ", it must be " + std::to_string(rules.width) + " x " +
                                  std::to_string(rules.height)});
    return issues;
  }

  Places soft;
  for (size_t i = 0; i < pixels.size(); ++i) {
    // IsLine takes any alpha above 0 as line, so a soft edge would make lines look wider and
    // regions smaller than they are.
    if (pixels[i].a != 0 && pixels[i].a != 255) {
      soft.Add(static_cast<int>(i % w), h - 1 - static_cast<int>(i / w));
    }
  }
  if (soft.count() > 0) {
    issues.push_back(
        {"alpha", "alpha other than 0 or 255 (a soft or antialiased edge) at " + soft.Describe()});
    return issues;
  }

  const std::vector<bool> thin = ThinLinePixels(pixels, w, h, rules.min_line_width);
  Places thin_places;
  for (size_t i = 0; i < thin.size(); ++i) {
    if (thin[i]) thin_places.Add(static_cast<int>(i % w), h - 1 - static_cast<int>(i / w));
  }
  if (thin_places.count() > 0) {
    issues.push_back({"line-width", "line thinner than " + std::to_string(rules.min_line_width) +
                                        " px (or a speck or spur) at " + thin_places.Describe()});
  }

  Places margin_places;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // With a margin of 2 and a width of 10, columns 0, 1, 8 and 9 are in the margin.
      const bool in_margin =
          x < rules.margin || y < rules.margin || x >= w - rules.margin || y >= h - rules.margin;
      if (in_margin && IsLine(pixels[static_cast<size_t>(y) * w + x])) {
        margin_places.Add(x, h - 1 - y);
      }
    }
  }
  if (margin_places.count() > 0) {
    issues.push_back({"margin", "lines in the outer " + std::to_string(rules.margin) +
                                    " px, which must stay open, at " + margin_places.Describe()});
  }

  const RegionMap map = FindRegions(pixels, w, h);
  int big = 0;
  for (const RegionInfo& r : map.regions) {
    // A region at the edge is background: it counts neither as a big region nor as a speck.
    if (r.touches_edge) continue;
    if (r.pixels >= rules.big_region_pixels) ++big;
    if (r.pixels < rules.min_region_pixels) {
      issues.push_back({"regions", "an enclosed speck of " + std::to_string(r.pixels) +
                                       " open pixel(s), too small to colour, at " +
                                       At(r.first_x, r.first_y)});
    }
  }
  if (big < rules.min_big_regions) {
    issues.push_back({"regions", "only " + std::to_string(big) + " enclosed region(s) of " +
                                     std::to_string(rules.big_region_pixels) +
                                     " px or more, at least " +
                                     std::to_string(rules.min_big_regions) + " wanted"});
  }

  // The first accepted probe of each region, which later ones are compared with. The pointers
  // refer into the caller's probes.
  std::map<int, const Probe*> probe_of_region;
  for (const Probe& p : probes) {
    const std::string name = "probe '" + p.label + "' at " + At(p.x, p.y);
    if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) {
      issues.push_back({"probe", name + " is outside the picture"});
      continue;
    }
    // Probe y counts from the top, so y = 0 is the last stored row, h - 1. The bounds test above
    // must come first, or the index could leave the label array.
    const size_t i = static_cast<size_t>(h - 1 - p.y) * w + p.x;
    const int region = map.label[i];
    if (region < 0) {
      issues.push_back({"probe", name + " is on a line, not in a region"});
      continue;
    }
    if (map.regions[static_cast<size_t>(region)].touches_edge) {
      issues.push_back({"probe", name + " is in the background: its region leaks to the "
                                        "picture's edge through a gap in the lines"});
      continue;
    }
    auto [it, inserted] = probe_of_region.emplace(region, &p);
    // Several probes may share a region if their labels agree; only a different label shows that
    // two areas have run together.
    if (!inserted && it->second->label != p.label) {
      issues.push_back({"probe", name + " is in the same region as probe '" + it->second->label +
                                     "' at " + At(it->second->x, it->second->y) +
                                     ": a gap joins two regions that should be apart"});
    }
  }
  return issues;
}

// Measures regions and outline width without judging them; CheckSimplePicture applies the limits
// to the result.
PictureStats MeasureLineArt(std::span<const Rgba32> pixels, int w, int h) {
  assert(pixels.size() == static_cast<size_t>(w) * h && "MeasureLineArt: pixel count != w * h");
  PictureStats stats;
  const RegionMap map = FindRegions(pixels, w, h);
  const auto colourable =
      static_cast<int>(std::ceil(kColourableShare * static_cast<double>(w) * h));
  for (const RegionInfo& r : map.regions) {
    if (r.touches_edge) continue;
    // A region has at least one pixel, so 0 can stand for "none seen yet". The same holds for
    // smallest_colourable below.
    if (stats.smallest_enclosed == 0 || r.pixels < stats.smallest_enclosed) {
      stats.smallest_enclosed = r.pixels;
    }
    if (r.pixels < colourable) continue;
    ++stats.colourable_regions;
    // The strict comparison keeps the first region found when two are equally small, so the
    // reported place goes with the size.
    if (stats.smallest_colourable == 0 || r.pixels < stats.smallest_colourable) {
      stats.smallest_colourable = r.pixels;
      stats.smallest_x = r.first_x;
      stats.smallest_y = r.first_y;
    }
  }
  int64_t line_pixels = 0;
  for (const Rgba32& p : pixels) line_pixels += IsLine(p) ? 1 : 0;
  // With no line pixels every diameter would pass (0 thin out of 0) and the search would report
  // 64.
  if (line_pixels == 0) return stats;
  // A wider disc leaves more line pixels thin, so the widest diameter that passes is found by
  // halving the range [1, 64].
  const auto passes = [&](int d) {
    const std::vector<bool> thin = ThinLinePixels(pixels, w, h, d);
    const auto thin_count = static_cast<int64_t>(std::count(thin.begin(), thin.end(), true));
    return static_cast<double>(thin_count) <= kThinLineShare * static_cast<double>(line_pixels);
  };
  // 65 is taken as failing without a try, which caps the result at 64. If 10 is the widest that
  // passes, the tries are 32, 16, 8, 12, 10 and 11, ending with good = 10 and bad = 11. A disc of
  // 1 covers every line pixel, so the result is at least 1.
  int good = 0, bad = 65;  // passes(good) holds (0 trivially); passes(bad) does not
  while (bad - good > 1) {
    const int mid = (good + bad) / 2;
    (passes(mid) ? good : bad) = mid;
  }
  stats.line_width = good;
  return stats;
}

std::vector<Issue> CheckSimplePicture(const PictureStats& stats, const SimpleRules& rules) {
  std::vector<Issue> issues;
  if (stats.colourable_regions > rules.max_regions) {
    issues.push_back({"simple", std::to_string(stats.colourable_regions) +
                                    " colourable regions, at most " +
                                    std::to_string(rules.max_regions) + " allowed"});
  }
  // 0 means the picture has no colourable region, so there is no size to judge.
  if (stats.smallest_colourable > 0 && stats.smallest_colourable < rules.min_region_pixels) {
    issues.push_back(
        {"simple", "a colourable region of " + std::to_string(stats.smallest_colourable) +
                       " px at " + At(stats.smallest_x, stats.smallest_y) +
                       ", each must have at least " + std::to_string(rules.min_region_pixels)});
  }
  if (stats.line_width < rules.min_line_width) {
    issues.push_back({"simple", "outlines " + std::to_string(stats.line_width) +
                                    " px thick, at least " + std::to_string(rules.min_line_width) +
                                    " wanted"});
  }
  return issues;
}

// Paints the region map for viewing: lines black, background pale pink, enclosed specks magenta,
// and other regions a hue taken from their id. Rows keep the order of the input.
std::vector<Rgba32> RegionsPicture(std::span<const Rgba32> pixels, int w, int h) {
  const RegionMap map = FindRegions(pixels, w, h);
  // The speck limit comes from the default rules, not from any the caller may have given
  // CheckLineArt.
  const CheckRules rules;
  std::vector<Rgba32> out(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    const int id = map.label[i];
    if (id < 0) {
      out[i] = kLine;
      continue;
    }
    const RegionInfo& r = map.regions[static_cast<size_t>(id)];
    if (r.touches_edge) {
      out[i] = Rgba32(255, 205, 205, 255);
    } else if (r.pixels < rules.min_region_pixels) {
      out[i] = Rgba32(255, 0, 255, 255);
    } else {
      // Hues a golden angle apart, so that neighbouring regions differ clearly.
      const double hue = std::fmod(id * 0.6180339887, 1.0) * 6.0;
      // The whole part of hue picks one of six sectors and f is the way through it. Region 1 has
      // hue 3.708, so case 3 with down = 0.292 gives the blue (110, 151, 250).
      const double f = hue - std::floor(hue);
      // Channels stay within 110..250, so no region can be mistaken for a black line or a magenta
      // speck.
      const auto v = [](double c) { return static_cast<uint8_t>(std::lround(110 + 140 * c)); };
      const double up = f, down = 1.0 - f;
      switch (static_cast<int>(hue)) {
        case 0:
          out[i] = Rgba32(v(1), v(up), v(0), 255);
          break;
        case 1:
          out[i] = Rgba32(v(down), v(1), v(0), 255);
          break;
        case 2:
          out[i] = Rgba32(v(0), v(1), v(up), 255);
          break;
        case 3:
          out[i] = Rgba32(v(0), v(down), v(1), 255);
          break;
        case 4:
          out[i] = Rgba32(v(up), v(0), v(1), 255);
          break;
        // Sector 5, the last one, from magenta back to red.
        default:
          out[i] = Rgba32(v(1), v(0), v(down), 255);
          break;
      }
    }
  }
  return out;
}

// Shrinks line art to a grey card with rounded, softened corners. Each output pixel averages the
// block of source pixels beneath it, and its alpha comes from its distance to the card's edge.
std::vector<Rgba32> MakeThumbnail(std::span<const Rgba32> pixels, int w, int h, int out_w,
                                  int out_h) {
  assert(pixels.size() == static_cast<size_t>(w) * h && "MakeThumbnail: pixel count != w * h");
  assert(out_w > 0 && out_h > 0 && out_w <= w && out_h <= h && "MakeThumbnail: bad size");
  std::vector<Rgba32> out(static_cast<size_t>(out_w) * out_h);
  const double radius = out_w * 0.09;
  for (int oy = 0; oy < out_h; ++oy) {
    const int y0 = static_cast<int>(static_cast<int64_t>(oy) * h / out_h);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(oy + 1) * h / out_h));
    for (int ox = 0; ox < out_w; ++ox) {
      // Neighbouring blocks share their bounds, so no source column is skipped or counted twice:
      // 10 columns into 4 gives 0..1, 2..4, 5..6 and 7..9. The product is taken in 64 bits so that
      // it cannot overflow int.
      const int x0 = static_cast<int>(static_cast<int64_t>(ox) * w / out_w);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(ox + 1) * w / out_w));
      int64_t ink = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) ink += pixels[static_cast<size_t>(y) * w + x].a;
      }
      const int area = (x1 - x0) * (y1 - y0);
      // Alpha serves as ink, and area / 2 rounds to nearest: a 2 x 2 block with two line pixels
      // has ink 510, (510 + 2) / 4 = 128, so grey is 127.
      const auto grey = static_cast<uint8_t>(255 - (ink + area / 2) / area);
      // Distance from the pixel's centre to the rounded card's edge (negative inside).
      const double px = ox + 0.5, py = oy + 0.5;
      // qx and qy measure how far the point lies beyond the inner box, which is the card shrunk by
      // radius. Both are above 0 only near a corner, which makes the corner round. On a 100 x 100
      // card the radius is 9: the corner pixel has 8.5 for both, dist is about 3, and it is fully
      // clear.
      const double qx = std::max(std::abs(px - out_w / 2.0) - (out_w / 2.0 - radius), 0.0);
      const double qy = std::max(std::abs(py - out_h / 2.0) - (out_h / 2.0 - radius), 0.0);
      const double dist = std::sqrt(qx * qx + qy * qy) - radius;
      // Coverage falls from 1 to 0 over one pixel across the edge: 1 at dist -0.5, a half at 0,
      // none from 0.5 on.
      const double cover = std::clamp(0.5 - dist, 0.0, 1.0);
      out[static_cast<size_t>(oy) * out_w + ox] =
          Rgba32(grey, grey, grey, static_cast<uint8_t>(std::lround(cover * 255.0)));
    }
  }
  return out;
}

}  // namespace vel::linecheck
