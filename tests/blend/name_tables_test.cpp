/*
 * Checks the lookup between setting numbers and their names. Each name function maps a 1-based
 * value to its text and gives an empty string outside its range. Each find function maps a name
 * back to its number, folding ASCII case, and gives 0 when no name matches. ListSettingKeywords
 * gathers the names of one set of settings as keywords.
 */
#include <gtest/gtest.h>

#include <string>

#include "effect/name_tables.h"

namespace {

TEST(NameTables, NamesInOrderAndEmptyOutOfRange) {
  // Each case pairs a name function with a value and the text expected; 0 and one past the last
  // value must give an empty string.
  const struct {
    const char* (*name)(int32_t);
    int32_t value;
    const char* want;
  } cases[] = {
      {GlueModeName, 1, "normal"},
      {GlueModeName, 2, "procedural +"},
      {GlueModeName, 26, "hard diff"},
      {GlueModeName, 48, "north"},
      {GlueModeName, 62, "screendim"},
      {GlueModeName, 0, ""},
      {GlueModeName, 63, ""},
      {ShapeName, 1, "circles"},
      {ShapeName, 5, "TVs"},
      {ShapeName, 7, "points"},
      {ShapeName, 0, ""},
      {ShapeName, 8, ""},
      {StripeKindName, 1, "a"},
      {StripeKindName, 4, "d"},
      {StripeKindName, 5, ""},
      {MergeKindName, 3, "3"},
      {MergeKindName, 0, ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.name(c.value), c.want) << c.value;
  // All 62 glue modes have a name, so the table has no gap between 1 and 62.
  for (int32_t n = 1; n <= 62; ++n) EXPECT_STRNE(GlueModeName(n), "") << n;
}

TEST(NameTables, FindByNameFoldsAsciiCaseOnly) {
  EXPECT_EQ(FindGlueMode("difference"), 4);
  EXPECT_EQ(FindGlueMode("DIFFERENCE"), 4);
  EXPECT_EQ(FindGlueMode("Procedural -"), 3);
  EXPECT_EQ(FindGlueMode("screendim"), 62);
  EXPECT_EQ(FindGlueMode("differenc"), 0);
  EXPECT_EQ(FindGlueMode(""), 0);
  EXPECT_EQ(FindGlueMode(nullptr), 0);
  EXPECT_EQ(FindShapeKind("tvs"), 5);
  EXPECT_EQ(FindShapeKind("Fleurons"), 6);
  EXPECT_EQ(FindShapeKind("hexagons"), 0);
  // Every name finds its own number again, which also shows that no two of the 62 names are equal
  // once case is folded.
  for (int32_t n = 1; n <= 62; ++n) EXPECT_EQ(FindGlueMode(GlueModeName(n)), n);
}

std::string Keywords(int32_t shape, int32_t stripeKind, int32_t merge, int32_t glue) {
  // Room for four keywords, one per setting passed.
  const char* words[4];
  const int32_t count = ListSettingKeywords(shape, stripeKind, merge, glue, words);
  std::string joined;
  // Joins the keywords with "|" in the order ListSettingKeywords wrote them.
  for (int32_t n = 0; n < count; ++n) joined += (n ? "|" : "") + std::string(words[n]);
  return joined;
}

TEST(NameTables, SettingKeywords) {
  EXPECT_EQ(Keywords(1, 1, 1, 1), "circles|stripe_a|merge_1");  // "normal" is never a keyword
  EXPECT_EQ(Keywords(7, 4, 4, 62), "points|stripe_d|merge_4|screendim");
  EXPECT_EQ(Keywords(2, 2, 3, 0), "diamonds|stripe_b|merge_3");
  EXPECT_EQ(Keywords(2, 2, 3, 63), "diamonds|stripe_b|merge_3");
  // Out-of-range shape, stripe kind and merge values drop out, leaving only the glue mode's
  // keyword.
  EXPECT_EQ(Keywords(0, 5, 0, 4), "difference");
}

}  // namespace
