/*
 * Checks that the number parsers take a text only if all of it is one finite decimal number, with
 * no spaces, leading plus, hex or trailing characters.
 */
#include "platform/engine/parse_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vel {
namespace {

TEST(ParseNumberTest, AcceptsOnlyAWholeFiniteDecimal) {
  struct Case {
    std::string text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"12", 12},       {"-0.5", -0.5}, {"0.016", 0.016}, {".5", 0.5},   {"1e3", 1000},
      {"2.5E-1", 0.25}, {"", {}},       {" 1", {}},       {"1 ", {}},    {"+1", {}},
      {"1x", {}},       {"0x10", {}},   {"inf", {}},      {"nan", {}},   {"1e999", {}},
      {"-", {}},        {"1e", {}},     {"1,5", {}},      {"1.2.3", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    // A sentinel that no case parses to, so a failed parse that still wrote to its output would
    // show up in the second check.
    double v = -7;
    EXPECT_EQ(ParseFiniteDouble(c.text, &v), c.value.has_value());
    EXPECT_DOUBLE_EQ(v, c.value.value_or(-7));  // untouched on failure
  }
  float f = 0;
  EXPECT_TRUE(ParseFiniteFloat("0.25", &f));
  EXPECT_FLOAT_EQ(f, 0.25f);
  EXPECT_FALSE(ParseFiniteFloat("1e300", &f));  // finite as a double, not as a float
}

}  // namespace
}  // namespace vel
