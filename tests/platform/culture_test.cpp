/*
 * Checks the Portuguese month names and upper-casing used for date text, and the seeded integer
 * generator, by comparing results with fixed tables and replayed draws.
 */
#include "platform/services/culture.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/services/random.h"

namespace vel {
namespace {

TEST(CultureTest, MonthNamesPtBr) {
  const char* expected[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                            "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(MonthNamePtBr(m), expected[m - 1]) << m;
  // Capturing starts after the valid months, so the count of two errors is one each for 0 and 13.
  LogCapture log;
  EXPECT_EQ(MonthNamePtBr(0), "");
  EXPECT_EQ(MonthNamePtBr(13), "");
  EXPECT_EQ(log.Count(LogLevel::kError), 2);
}

TEST(CultureTest, UpperCasingKeepsPortugueseLetters) {
  // Accented capitals sit 0x20 below their small letters, but that step would turn ÷ (U+00F7) into
  // × (U+00D7) and ÿ (U+00FF) into ß (U+00DF).
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {" março de 2021", " MARÇO DE 2021"},
      {"áàâãéêíóôõúüç", "ÁÀÂÃÉÊÍÓÔÕÚÜÇ"},
      {"JÁ Está", "JÁ ESTÁ"},
      {"÷ and ÿ stay", "÷ AND ÿ STAY"},  // no upper-case pair in the same block
      {"\xC3", "\xC3"},                  // a truncated sequence is copied as it is
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToUpperPtBr(c.in), c.out) << c.in;
  EXPECT_EQ(ToUpperPtBr(" " + MonthNamePtBr(12) + " de 2020"), " DEZEMBRO DE 2020");
}

TEST(RandomTest, RangeExcludesItsUpperBoundAndSeedsRepeat) {
  RandomNumbers random(7);
  bool seen[9] = {};
  std::vector<int> first;
  for (int i = 0; i < 500; ++i) {
    const int v = random.Range(0, 9);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 9);
    seen[v] = true;
    if (i < 20) first.push_back(v);
  }
  for (bool s : seen) EXPECT_TRUE(s);
  // Reseeding must restart the sequence exactly as construction with 7 did, whatever was drawn
  // since.
  random.Seed(7);
  for (int v : first) EXPECT_EQ(random.Range(0, 9), v);
  // An empty or reversed range yields its lower bound.
  EXPECT_EQ(random.Range(4, 4), 4);
  EXPECT_EQ(random.Range(5, 2), 5);
}

}  // namespace
}  // namespace vel
