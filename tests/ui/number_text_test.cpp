/*
 * Checks the text helpers behind the number boxes. ParseDecimalNumber reads only an optional sign,
 * digits and one decimal point from the start. SaturateToInt32 clamps, truncates toward zero and
 * turns NaN into 0. FormatEditNumber shows fractions only in the 64-bit module variant.
 */
#include "ui/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/ui/dialog_test_support.h"

TEST(NumberText, PlainDecimalsOnly) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"150", 150},  {"42abc", 42}, {"-5", -5}, {"+7", 7},  {" 12", 12},       {"3.5.2", 3.5},
               {".25", 0.25}, {"", 0},       {"abc", 0}, {"nan", 0}, {"inf", 0},        {"-infinity", 0},
               {"0x10", 0},   {"1e5", 1},    {"--3", 0}, {"007", 7}, {"99.999", 99.999}};
  // Parsing stops at the first character outside that form, so "1e5" gives 1 and "3.5.2" gives
  // 3.5. Words such as "nan" and "inf", hex and a doubled sign all give 0.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseDecimalNumber(c.text), c.value) << c.text;
  EXPECT_EQ(ParseDecimalNumber(nullptr), 0.0);
  // Hundreds of digits stay finite.
  EXPECT_TRUE(std::isfinite(ParseDecimalNumber(std::string(255, '9').c_str())));
}

TEST(NumberText, SaturatesToInt32) {
  EXPECT_EQ(SaturateToInt32(1e20), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(SaturateToInt32(-1e20), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(SaturateToInt32(std::nan("")), 0);
  EXPECT_EQ(SaturateToInt32(-7.9), -7);
}

TEST(NumberText, BoxTextByModule) {
  char text[32];
  FormatEditNumber(text, sizeof text, 37);
  EXPECT_STREQ(text, "37");
  FormatEditNumber(text, sizeof text, 37.5);
  EXPECT_STREQ(text, "37.5");
  VariantScope variant(ModuleVariant32);
  FormatEditNumber(text, sizeof text, 37.9);
  EXPECT_STREQ(text, "37");
}
