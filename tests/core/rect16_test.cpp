#include "sdk/rect16.h"

#include <gtest/gtest.h>

namespace {
Rect MakeRect(int top, int left, int bottom, int right) {
  Rect r;
  SetRect16(&r, left, top, right, bottom);
  return r;
}

void ExpectRect(const Rect& r, int top, int left, int bottom, int right) {
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.bottom, bottom);
  EXPECT_EQ(r.right, right);
}
}  // namespace

TEST(Rect16, EmptinessAndEquality) {
  EXPECT_TRUE(IsRect16Empty(&(const Rect&)MakeRect(0, 0, 0, 5)));
  EXPECT_TRUE(IsRect16Empty(&(const Rect&)MakeRect(0, 5, 5, 5)));
  EXPECT_FALSE(IsRect16Empty(&(const Rect&)MakeRect(0, 0, 1, 1)));
  Rect a = MakeRect(1, 2, 3, 4), b = a;
  EXPECT_TRUE(EqualRect16(&a, &b));
  b.right = 5;
  EXPECT_FALSE(EqualRect16(&a, &b));
  SetRect16(nullptr, 1, 2, 3, 4);  // no rect: nothing happens
  OffsetRect16(nullptr, 1, 1);
  InsetRect16Safe(nullptr, 1, 1);
}

TEST(Rect16, ScaleTruncatesAndTreatsZeroDivisorAsOne) {
  Rect r = MakeRect(-7, 3, 10, 21);
  ScaleRect16(&r, 1, 2);
  ExpectRect(r, -3, 1, 5, 10);  // toward zero
  r = MakeRect(1, 2, 3, 4);
  ScaleRect16(&r, 3, 0);
  ExpectRect(r, 3, 6, 9, 12);
}

TEST(Rect16, CenterOddOnEven) {
  Rect r = MakeRect(0, 0, 1, 3);
  Rect other = MakeRect(0, 0, 0, 10);
  CenterRect16On(&r, &other);
  EXPECT_EQ(r.left, 4);
  EXPECT_EQ(r.right, 7);
}

TEST(Rect16, ClipIntersectUnionInset) {
  Rect r = MakeRect(-5, -5, 50, 50);
  Rect limit = MakeRect(0, 0, 20, 30);
  ClipRect16(&r, &limit);
  ExpectRect(r, 0, 0, 20, 30);

  Rect out = MakeRect(9, 9, 9, 9);
  Rect far = MakeRect(100, 100, 110, 110);
  EXPECT_FALSE(IntersectRect16(&limit, &far, &out));
  ExpectRect(out, 0, 0, 0, 0);
  Rect overlapping = MakeRect(10, 10, 40, 40);
  EXPECT_TRUE(IntersectRect16(&limit, &overlapping, &out));
  ExpectRect(out, 10, 10, 20, 30);

  UnionRect16(&far, &out);
  ExpectRect(out, 10, 10, 110, 110);
  InsetRect16(&out, 2, 3);
  ExpectRect(out, 13, 12, 107, 108);
}

TEST(Rect16, PointsSizesAndMoves) {
  Rect r = MakeRect(10, 20, 30, 40);
  auto pack = [](int h, int v) { return static_cast<int32_t>((static_cast<uint32_t>(h) << 16) | (v & 0xFFFF)); };
  EXPECT_TRUE(PointInRect16Inclusive(&r, pack(40, 30)));  // both ends included
  EXPECT_FALSE(PointInRect16Inclusive(&r, pack(41, 30)));

  MoveRect16To(&r, pack(0, 5));
  ExpectRect(r, 5, 0, 25, 20);
  SetRect16Size(&r, 7, 8);
  ExpectRect(r, 5, 0, 13, 7);

  Rect limit = MakeRect(0, 0, 4, 5);
  LimitRect16Size(&limit, &r);
  ExpectRect(r, 5, 0, 9, 5);

  Rect bounds = MakeRect(0, 0, 8, 100);
  EXPECT_TRUE(Rect16Exceeds(&r, &bounds));
  MoveRect16Inside(&r, &bounds);
  ExpectRect(r, 4, 0, 8, 5);
  EXPECT_FALSE(Rect16Exceeds(&r, &bounds));
}

// Areas past 16 bits: a 30000-wide filter rectangle moved by a pan of 29458,
// a 542-wide frame times a reduction of 61. Formed in 32 bits and clipped,
// they store as int16 unchanged; a side still past the int16 range is held
// at its end, never wrapped round into an inverted rectangle.
TEST(Rect16, WideAreasAreFormedIn32BitsAndHeldWhenStored) {
  const Rect filter = MakeRect(0, 0, 64, 30000);
  const VRect wideFilter = WidenRect16(&filter);
  VRect tile = wideFilter;
  OffsetRect32(&tile, 29458, 0);
  EXPECT_EQ(tile.right, 59458);
  ClipRect32(&tile, &wideFilter);
  Rect stored = NarrowRect32(&tile);
  ExpectRect(stored, 0, 29458, 64, 30000);

  VRect view{0, 0, 443, 542};
  ScaleRect32(&view, 61, 1);
  EXPECT_EQ(view.right, 33062);
  CenterRect32On(&view, &wideFilter);
  EXPECT_EQ(view.left, 15000 - 16531);
  stored = NarrowRect32(&view);
  EXPECT_EQ(stored.right, 31531);

  Rect moved = filter;  // the same move in 16 bits holds the right side
  OffsetRect16(&moved, 29458, 0);
  ExpectRect(moved, 0, 29458, 64, 32767);
  Rect scaled = MakeRect(-20000, 0, 20000, 1);
  ScaleRect16(&scaled, 2, 1);
  ExpectRect(scaled, -32768, 0, 32767, 2);

  VRect far{0, INT32_MAX - 5, 1, INT32_MAX};  // sums past int32 are held too
  OffsetRect32(&far, 10, 0);
  EXPECT_EQ(far.right, INT32_MAX);
  EXPECT_EQ(Rect32Width(&far), 0);
}
