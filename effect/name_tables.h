// Numbers and names of the enumerated effect settings (blend mode, shape,
// stripe kind, merge kind) and the keywords named after them. Names are
// module constants: the functions return pointers to them, "" when the
// value is out of range.
#pragma once

#include <cstdint>

constexpr int32_t kGlueModeCount = 62;
constexpr int32_t kShapeKindCount = 7;
constexpr int32_t kStripeKindCount = 4;
constexpr int32_t kMergeKindCount = 4;

const char* GlueModeName(int32_t mode);    // 1..62: "normal" .. "screendim"
const char* ShapeName(int32_t kind);       // 1..7: "circles" .. "points"
const char* StripeKindName(int32_t kind);  // 1..4: "a" .. "d"
const char* MergeKindName(int32_t kind);   // 1..4: "1" .. "4"

// Number of the named mode or shape, 0 when no name matches; letters
// compare without case (A to Z only), e.g. "Difference" gives 4.
int32_t FindGlueMode(const char* name);
int32_t FindShapeKind(const char* name);

// The setting keywords in order: shape name, "stripe_a".."stripe_d",
// "merge_1".."merge_4", the blend mode's name unless it is "normal";
// values out of range give no keyword. Returns how many were written to
// keywords (at most 4).
int32_t ListSettingKeywords(int32_t shape, int32_t stripeKind, int32_t merge, int32_t glue, const char* keywords[4]);
