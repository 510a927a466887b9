// The line-art checker, the threshold and the catalogue parser of tools/linecheck, on small
// pictures drawn here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/linecheck/catalog.h"
#include "tools/linecheck/line_art.h"

namespace vel::linecheck {
namespace {

// A small line art. Positions are x from the left, y from the top, like the probe points;
// pixels are stored bottom row first, as the checker expects.
struct Art {
  int w, h;
  std::vector<Rgba32> px;
  Art(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height) {}
  // Flips y, because the probes count rows from the top and the array starts at the bottom: in a
  // picture 24 high, y = 0 lands in stored row 23.
  Rgba32& At(int x, int y) { return px[static_cast<size_t>(h - 1 - y) * w + x]; }
  // The end coordinates are excluded, so y1 - y0 is the thickness of a bar.
  void Line(int x0, int y0, int x1, int y1) {  // fills [x0, x1) x [y0, y1) with line
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) At(x, y) = Rgba32(0, 0, 0, 255);
  }
  // Clears the same kind of half-open rectangle back to fully transparent, which the checker
  // treats as colourable.
  void Open(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) At(x, y) = Rgba32(0, 0, 0, 0);
  }
  // A square frame with 4 px walls around the open square [7, 17) x [7, 17).
  void Box() {
    // The four walls cover 3 to 20 in both directions, leaving 3 clear pixels on every side of a
    // 24 x 24 picture, and enclose 10 x 10 = 100 open pixels.
    Line(3, 3, 21, 7);
    Line(3, 17, 21, 21);
    Line(3, 7, 7, 17);
    Line(17, 7, 21, 17);
  }
};

// Limits scaled down to the drawings here: the 100 open pixels of Box count as one big region,
// above the 50 required, and the frame keeps clear of the margin of 2.
CheckRules SmallRules(int w = 24, int h = 24) {
  CheckRules r;
  r.width = w;
  r.height = h;
  r.margin = 2;
  r.min_big_regions = 1;
  r.big_region_pixels = 50;
  r.min_region_pixels = 4;
  return r;
}

std::vector<Issue> Check(const Art& art, std::vector<Probe> probes, const CheckRules& rules) {
  return CheckLineArt(art.px, art.w, art.h, probes, rules);
}

// The rule name must match in full, while the text only has to occur somewhere in the message, so
// tests can quote the part that matters.
bool HasRule(const std::vector<Issue>& issues, const std::string& rule,
             const std::string& text = "") {
  for (const Issue& i : issues) {
    if (i.rule == rule && i.message.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(LineCheck, ClosedBoxPassesAndAOnePixelGapLeaks) {
  Art art(24, 24);
  art.Box();
  EXPECT_TRUE(Check(art, {{12, 12, "inside"}}, SmallRules()).empty());

  // The slit cuts all four rows of the wall, 3 to 6, at x = 12. The inside then joins the outside,
  // which costs the picture its only enclosed region and so raises two issues.
  art.Open(12, 3, 13, 7);  // a one-pixel slit through the top wall
  const std::vector<Issue> issues = Check(art, {{12, 12, "inside"}}, SmallRules());
  EXPECT_TRUE(HasRule(issues, "probe", "'inside' at (12, 12) is in the background"));
  EXPECT_TRUE(HasRule(issues, "regions", "only 0 enclosed region"));
}

TEST(LineCheck, WallsMeetingOnlyDiagonallyStillClose) {
  Art art(24, 24);
  art.Box();
  // The pixels beside that diagonal step, (7, 6) and (6, 7), are still wall, so a fill that moves
  // only sideways, up and down cannot get through. The second probe shows that the opened corner
  // itself belongs to the background.
  art.Open(3, 3, 7, 7);  // the corner block: inside (7, 7) now touches outside (6, 6) diagonally
  EXPECT_TRUE(Check(art, {{7, 7, "inside"}}, SmallRules()).empty());
  EXPECT_TRUE(HasRule(Check(art, {{6, 6, "corner"}}, SmallRules()), "probe", "background"));
}

TEST(LineCheck, ProbesMustNameDistinctEnclosedRegions) {
  Art art(24, 24);
  art.Box();
  const CheckRules rules = SmallRules();
  // Two probes may share a region when they carry the same label; the next check changes only the
  // second label and must fail.
  EXPECT_TRUE(Check(art, {{8, 8, "body"}, {15, 15, "body"}}, rules).empty());
  EXPECT_TRUE(HasRule(Check(art, {{8, 8, "body"}, {15, 15, "eye"}}, rules), "probe",
                      "same region as probe 'body'"));
  // x = 4 lies in the left wall, which covers columns 3 to 6, and x = 30 below lies beyond the 24
  // columns.
  EXPECT_TRUE(HasRule(Check(art, {{4, 10, "wall"}}, rules), "probe", "on a line"));
  EXPECT_TRUE(HasRule(Check(art, {{30, 10, "far"}}, rules), "probe", "outside the picture"));
}

TEST(LineCheck, LineWidth) {
  struct Case {
    const char* name;
    int thickness;  // horizontal bar of this many rows, or
    // A band of d holds 2d + 1 pixels in a full row: 3 for the thin one, 5 for the one that
    // passes. Measured across the slope it is narrower than that.
    int diagonal;   // a 45-degree band |x - y| <= diagonal
    bool thick_enough;
  };
  const Case cases[] = {
      {"2 px bar", 2, 0, false}, {"3 px bar", 3, 0, false},  {"4 px bar", 4, 0, true},
      {"6 px bar", 6, 0, true},  {"thin band", 0, 1, false}, {"4 px band", 0, 2, true},
  };
  CheckRules rules = SmallRules(30, 30);
  // Bars enclose nothing, so no big region is asked for.
  rules.min_big_regions = 0;
  for (const Case& c : cases) {
    Art art(30, 30);
    if (c.thickness > 0) art.Line(5, 10, 25, 10 + c.thickness);
    // Each case sets either thickness or diagonal; with diagonal 0 the loop does not run, and the
    // bar stays as drawn.
    for (int y = 5; y < 25 && c.diagonal > 0; ++y) {
      for (int x = 5; x < 25; ++x) {
        if (x - y <= c.diagonal && y - x <= c.diagonal) art.Line(x, y, x + 1, y + 1);
      }
    }
    // Looks at this rule alone, and in both directions: thin shapes must raise it and thick ones
    // must not.
    EXPECT_EQ(HasRule(Check(art, {}, rules), "line-width"), !c.thick_enough) << c.name;
  }
}

TEST(LineCheck, SoftEdgeWrongSizeAndMarginAreRejected) {
  Art art(24, 24);
  art.Box();
  // The pixel sits inside the top wall. Exactly one issue is expected, so a half-transparent pixel
  // must not also be reported as a gap or a thin line.
  art.At(10, 4) = Rgba32(0, 0, 0, 128);  // an antialiased pixel
  const std::vector<Issue> soft = Check(art, {}, SmallRules());
  // Stops the test on a wrong count, since the lines below index the first issue.
  ASSERT_EQ(soft.size(), 1u);
  EXPECT_EQ(soft[0].rule, "alpha");
  EXPECT_NE(soft[0].message.find("first at (10, 4)"), std::string::npos);

  // The rules ask for 24 x 25 while the art is 24 x 24. at() throws on an empty list, so a missing
  // issue fails the test instead of reading past the end.
  EXPECT_EQ(Check(art, {}, SmallRules(24, 25)).at(0).rule, "size");

  Art edge(24, 24);
  edge.Box();
  edge.Line(0, 8, 4, 14);  // touches the left column
  EXPECT_TRUE(HasRule(Check(edge, {}, SmallRules()), "margin"));
}

TEST(LineCheck, SpecksAreRejectedAndInkedAway) {
  Art art(24, 24);
  art.Box();
  // Thickens the top wall down to row 10, which gives the single open pixel at (11, 8) line on all
  // sides.
  art.Line(7, 7, 17, 11);
  art.Open(11, 8, 12, 9);  // one open pixel walled in: nobody can colour it
  EXPECT_TRUE(HasRule(Check(art, {}, SmallRules()), "regions", "speck of 1 open pixel"));

  // One pixel is below the minimum of 4, so it is filled. The 10 x 6 = 60 open pixels left
  // underneath still exceed the 50 of a big region, and the picture then passes whole.
  InkSpecks(art.px, art.w, art.h, SmallRules().min_region_pixels);
  EXPECT_EQ(art.At(11, 8).a, 255);
  EXPECT_TRUE(Check(art, {{12, 14, "inside"}}, SmallRules()).empty());
}

TEST(LineCheck, ThresholdCutsAtHalfGreyOverWhite) {
  struct Case {
    Rgba32 in;
    bool line;
  };
  // Black pixels place the cut exactly: over white, alpha 128 leaves a grey of 127 and becomes
  // line, while alpha 127 leaves 128 and is dropped.
  const Case cases[] = {
      {{0, 0, 0, 255}, true},        {{0, 0, 0, 128}, true},        {{0, 0, 0, 127}, false},
      {{0, 0, 0, 0}, false},         {{255, 255, 255, 255}, false}, {{100, 100, 100, 255}, true},
      {{200, 200, 200, 255}, false}, {{255, 0, 0, 255}, true},  // red is dark: luminance 76
      {{0, 0, 255, 255}, true},      {{255, 255, 0, 255}, false},
  };
  for (const Case& c : cases) {
    std::vector<Rgba32> px = {c.in};
    ThresholdLineArt(px);
    // The result must be opaque black or fully clear, with nothing between, as the alpha rule of
    // the checker demands.
    EXPECT_EQ(px[0], c.line ? Rgba32(0, 0, 0, 255) : Rgba32(0, 0, 0, 0))
        << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b) << "," << int(c.in.a);
  }
}

TEST(LineCheck, ThumbnailIsARoundedCardWithTheLines) {
  Art art(kLineArtWidth, kLineArtHeight);
  art.Line(400, 500, 624, 800);
  const std::vector<Rgba32> t = MakeThumbnail(art.px, art.w, art.h, 256, 321);
  ASSERT_EQ(t.size(), 256u * 321u);
  // Takes y from the top, like Art::At: the thumbnail has 321 rows stored bottom first, so y_top =
  // 0 reads row 320.
  const auto at = [&](int x, int y_top) { return t[static_cast<size_t>(320 - y_top) * 256 + x]; };
  EXPECT_EQ(at(0, 0).a, 0);                           // outside the rounded corner
  EXPECT_EQ(at(128, 5), Rgba32(255, 255, 255, 255));  // white card
  EXPECT_EQ(at(128, 160), Rgba32(0, 0, 0, 255));      // inside the black square
}

// A frame of 4 px walls around `cells` open squares of side `side`, side by side, parted by
// walls of `wall` px: so every region and every line width is known.
Art Cells(int cells, int side, int wall) {
  const int margin = 2;
  Art art(margin * 2 + wall + cells * (side + wall), margin * 2 + side + 2 * wall);
  art.Line(margin, margin, art.w - margin, art.h - margin);
  for (int i = 0; i < cells; ++i) {
    const int x = margin + wall + i * (side + wall);
    art.Open(x, margin + wall, x + side, margin + wall + side);
  }
  return art;
}

TEST(LineCheck, MeasuresColourableRegionsPocketsAndLineWidth) {
  // Three 40 x 40 cells (1600 px each) behind 12 px walls, and a 3 x 3 pocket.
  Art art = Cells(3, 40, 12);
  art.Open(6, 6, 9, 9);  // inside the outer wall: an enclosed pocket of 9 px
  const PictureStats s = MeasureLineArt(art.px, art.w, art.h);
  EXPECT_EQ(s.colourable_regions, 3);  // the pocket is below 0.1 % of the picture
  EXPECT_EQ(s.smallest_colourable, 1600);
  EXPECT_EQ(s.smallest_enclosed, 9);

  // Lines: the walls' width, for 12 px and for 5 px walls.
  for (int wall : {12, 5}) {
    const Art cells = Cells(2, 40, wall);
    const PictureStats plain = MeasureLineArt(cells.px, cells.w, cells.h);
    EXPECT_EQ(plain.line_width, wall);
    EXPECT_EQ(plain.smallest_enclosed, 1600);
  }
  Art empty(30, 30);
  EXPECT_EQ(MeasureLineArt(empty.px, empty.w, empty.h).line_width, 0);
  EXPECT_EQ(MeasureLineArt(art.px, art.w, art.h, false).line_width, -1) << "not measured";
  EXPECT_EQ(MeasureLineArt(empty.px, empty.w, empty.h).colourable_regions, 0);
}

TEST(LineCheck, SimpleRuleCountsRegionsSmallestAndLines) {
  struct Case {
    PictureStats stats;
    std::vector<std::string> errors;  // each expected issue's text; none: passes
  };
  const Case cases[] = {
      {{8, 8000, 300, 0, 0, 13}, {}},  // pockets (an eye's light dot) do not count
      {{9, 9000, 9000, 0, 0, 14}, {"9 colourable regions, at most 8"}},
      {{3, 7999, 7999, 5, 6, 14}, {"region of 7999 px at (5, 6)"}},
      {{3, 9000, 9000, 0, 0, 12}, {"outlines 12 px thick, at least 13"}},
      {{20, 100, 100, 0, 0, 4}, {"20 colourable", "region of 100", "outlines 4"}},
  };
  for (const Case& c : cases) {
    const std::vector<Issue> issues = CheckSimplePicture(c.stats);
    EXPECT_EQ(issues.size(), c.errors.size());
    for (const std::string& e : c.errors) EXPECT_TRUE(HasRule(issues, "simple", e)) << e;
  }
}

TEST(Catalog, ProbeFiles) {
  std::vector<std::string> errors;
  // The comment and the blank line yield no probe, and the leading space before 3 is accepted,
  // which leaves two entries.
  const std::vector<Probe> probes = ParseProbes("# eyes\n10 20 eye\n\n 3 4 body\n", &errors);
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[1].x, 3);
  EXPECT_EQ(probes[1].label, "body");

  // The first line has no label and the second has a letter for y; each adds one error to the list
  // that was empty until now.
  ParseProbes("10 20\n10 x eye\n", &errors);
  EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
}  // namespace vel::linecheck
