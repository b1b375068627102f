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
