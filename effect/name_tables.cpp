/*
 * Converts the 1-based numbers of enumerated effect settings to fixed names and back. NameOf maps
 * number n to entry n − 1 of a table. FindName scans a table with ASCII case folding and returns
 * position + 1, or 0 when nothing matches. ListSettingKeywords collects the non-empty names of
 * four settings into the caller's array.
 */
#include "effect/name_tables.h"

namespace {

// Position + 1 is the mode number, so inserting or reordering entries renumbers every later mode.
const char* const kGlueModeNames[kGlueModeCount] = {
    "normal",     "procedural +", "procedural -", "difference",  "lighten",    "darken",     "add",
    "subtract",   "multiply",     "screen",       "hard light",  "overlay",    "superlay",   "exclusion",
    "color",      "luminance",    "linear light", "pin light",   "spin light", "vivid a",    "vivid b",
    "saturation", "hue",          "similarity",   "cross",       "hard diff",  "soft light", "bright",
    "dim",        "dodge",        "burn",         "ace",         "king",       "queen",      "jack",
    "and",        "or",           "xor",          "multibright", "hot",        "cold",       "wet",
    "dry",        "up",           "down",         "wax",         "wane",       "north",      "south",
    "east",       "west",         "hard mix",     "frontal",     "parietal",   "temporal",   "occipital",
    "limbic",     "dextrous",     "sinister",     "anterior",    "posterior",  "screendim",
};

const char* const kShapeNames[kShapeKindCount] = {"circles", "diamonds", "squares", "octagons",
                                                  "TVs",     "fleurons", "points"};
const char* const kStripeKindNames[kStripeKindCount] = {"a", "b", "c", "d"};
const char* const kMergeKindNames[kMergeKindCount] = {"1", "2", "3", "4"};
const char* const kStripeKeywords[kStripeKindCount] = {"stripe_a", "stripe_b", "stripe_c", "stripe_d"};
const char* const kMergeKeywords[kMergeKindCount] = {"merge_1", "merge_2", "merge_3", "merge_4"};

// 0, negatives and values above count give "" rather than null, so callers can test the first
// character.
const char* NameOf(const char* const* names, int32_t count, int32_t value) {
  return value >= 1 && value <= count ? names[value - 1] : "";
}

// Only A–Z fold; every other byte compares exactly.
char FoldAsciiCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (FoldAsciiCase(*a) != FoldAsciiCase(*b)) return false;
  }
  // True only when both strings end together, so "dark" does not match "darken".
  return *a == *b;
}

int32_t FindName(const char* const* names, int32_t count, const char* name) {
  if (name == nullptr) return 0;
  for (int32_t n = 0; n < count; ++n) {
    // The first match wins.
    if (EqualIgnoringCase(names[n], name)) return n + 1;
  }
  return 0;
}

}  // namespace

const char* GlueModeName(int32_t mode) { return NameOf(kGlueModeNames, kGlueModeCount, mode); }
const char* ShapeName(int32_t kind) { return NameOf(kShapeNames, kShapeKindCount, kind); }
const char* StripeKindName(int32_t kind) { return NameOf(kStripeKindNames, kStripeKindCount, kind); }
const char* MergeKindName(int32_t kind) { return NameOf(kMergeKindNames, kMergeKindCount, kind); }

int32_t FindGlueMode(const char* name) { return FindName(kGlueModeNames, kGlueModeCount, name); }
int32_t FindShapeKind(const char* name) { return FindName(kShapeNames, kShapeKindCount, name); }

int32_t ListSettingKeywords(int32_t shape, int32_t stripeKind, int32_t merge, int32_t glue, const char* keywords[4]) {
  const char* candidates[4] = {ShapeName(shape), NameOf(kStripeKeywords, kStripeKindCount, stripeKind),
                               NameOf(kMergeKeywords, kMergeKindCount, merge), glue == 1 ? "" : GlueModeName(glue)};
  int32_t count = 0;
  for (const char* keyword : candidates) {
    // Empty names are skipped, so the written keywords are packed from index 0. Example: shape 2,
    // stripe 0, merge 3 and glue 1 give "diamonds" and "merge_3", count 2.
    if (*keyword != '\0') keywords[count++] = keyword;
  }
  return count;
}
