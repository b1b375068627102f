/*
 * Rectangle helpers that widen a 16-bit Rect to a VRect, apply a 32-bit rule whose sums are formed
 * in 64 bits and held to the int32 range, then narrow it back with each side held to int16, so
 * overflow saturates instead of wrapping. Through32 is the shared widen, rule, narrow path.
 * SetRect16, InsetRect16 and UnionRect16 skip it, compute in int32 and store through Store. Points
 * arrive packed in one int32 and are split by PointH and PointV.
 */
#include "sdk/rect16.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// Saturates rather than wraps: 40000 becomes 32767 and -40000 becomes -32768.
int16_t Hold16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }
int32_t Hold32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Arguments run top, left, bottom, right, unlike SetRect16's left, top, right, bottom.
void Store(Rect* rect, int32_t top, int32_t left, int32_t bottom, int32_t right) {
  rect->top = Hold16(top);
  rect->left = Hold16(left);
  rect->bottom = Hold16(bottom);
  rect->right = Hold16(right);
}
void Store32(VRect* rect, int64_t top, int64_t left, int64_t bottom, int64_t right) {
  *rect = VRect{Hold32(top), Hold32(left), Hold32(bottom), Hold32(right)};
}
// A 16-bit rectangle through one of the 32-bit rules, stored back once.
template <typename Rule>
void Through32(Rect* rect, Rule rule) {
  // The rule works on int32 sides, so values past the int16 range stay exact until NarrowRect32
  // holds them once at the end.
  VRect wide = WidenRect16(rect);
  rule(&wide);
  *rect = NarrowRect32(&wide);
}
// The high half is read as signed 16 bits: point 0x0005FFFE gives h 5 and v -2.
int32_t PointH(int32_t point) { return static_cast<int16_t>(static_cast<uint32_t>(point) >> 16); }
int32_t PointV(int32_t point) { return static_cast<int16_t>(point & 0xFFFF); }
}  // namespace

bool IsRect16Empty(const Rect* rect) { return rect->right <= rect->left || rect->bottom <= rect->top; }

void SetRect16(Rect* rect, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!rect) return;
  Store(rect, top, left, bottom, right);
}

void AssignRect16(Rect* destination, const Rect* source) { *destination = *source; }
void CopyRect16(const Rect* source, Rect* destination) { *destination = *source; }
void CopyRect16Twin(const Rect* source, Rect* destination) { CopyRect16(source, destination); }

// Disjoint rectangles leave right below left or bottom below top; IntersectRect16 tests for that.
void ClipRect16(Rect* rect, const Rect* limit) {
  const VRect wideLimit = WidenRect16(limit);
  Through32(rect, [&](VRect* wide) { ClipRect32(wide, &wideLimit); });
}

bool EqualRect16(const Rect* a, const Rect* b) {
  return a->top == b->top && a->left == b->left && a->bottom == b->bottom && a->right == b->right;
}

void ScaleRect16(Rect* rect, int32_t a, int32_t b) {
  Through32(rect, [=](VRect* wide) { ScaleRect32(wide, a, b); });
}

void OffsetRect16(Rect* rect, int32_t dh, int32_t dv) {
  if (!rect) return;
  Through32(rect, [=](VRect* wide) { OffsetRect32(wide, dh, dv); });
}

void InsetRect16(Rect* rect, int32_t dh, int32_t dv) {
  // Insetting by more than half a side inverts the rectangle: 0..10 inset by 6 gives left 6, right
  // 4.
  Store(rect, rect->top + dv, rect->left + dh, rect->bottom - dv, rect->right - dh);
}

void InsetRect16Safe(Rect* rect, int32_t dh, int32_t dv) {
  if (rect) InsetRect16(rect, dh, dv);
}

void CenterRect16On(Rect* rect, const Rect* other) {
  const VRect wideOther = WidenRect16(other);
  Through32(rect, [&](VRect* wide) { CenterRect32On(wide, &wideOther); });
}

bool PointInRect16Inclusive(const Rect* rect, int32_t point) {
  const int32_t h = PointH(point), v = PointV(point);
  return rect->left <= h && h <= rect->right && rect->top <= v && v <= rect->bottom;
}

bool IntersectRect16(const Rect* a, const Rect* b, Rect* out) {
  Rect result = *a;
  ClipRect16(&result, b);
  if (IsRect16Empty(&result)) {
    // When the clip is empty, out is set to all zeros rather than to the inverted clip.
    Store(out, 0, 0, 0, 0);
    return false;
  }
  *out = result;
  return true;
}

void SetRect16Size(Rect* rect, int32_t width, int32_t height) {
  Through32(rect, [=](VRect* wide) { SetRect32Size(wide, width, height); });
}

void LimitRect16Size(const Rect* limit, Rect* rect) {
  const VRect wideLimit = WidenRect16(limit);
  Through32(rect, [&](VRect* wide) { LimitRect32Size(&wideLimit, wide); });
}

void MoveRect16Inside(Rect* rect, const Rect* bounds) {
  // The right test runs after the left one and wins when the rectangle is wider than bounds:
  // 0..100 in 10..50 moves to 10..110, then to -50..50.
  if (rect->left < bounds->left) OffsetRect16(rect, bounds->left - rect->left, 0);
  if (rect->right > bounds->right) OffsetRect16(rect, bounds->right - rect->right, 0);
  if (rect->top < bounds->top) OffsetRect16(rect, 0, bounds->top - rect->top);
  if (rect->bottom > bounds->bottom) OffsetRect16(rect, 0, bounds->bottom - rect->bottom);
}

void UnionRect16(const Rect* rect, Rect* into) {
  // Takes the sides of both rectangles as they are, with no test for an empty one.
  Store(into, std::min<int32_t>(rect->top, into->top), std::min<int32_t>(rect->left, into->left),
        std::max<int32_t>(rect->bottom, into->bottom), std::max<int32_t>(rect->right, into->right));
}

void MoveRect16To(Rect* rect, int32_t point) {
  Through32(rect, [=](VRect* wide) { MoveRect32To(wide, PointH(point), PointV(point)); });
}

bool Rect16Exceeds(const Rect* rect, const Rect* bounds) {
  return rect->left < bounds->left || rect->top < bounds->top || rect->right > bounds->right ||
         rect->bottom > bounds->bottom;
}

int32_t DirectionFromCentre(const Rect* rect, int32_t point) {
  const double width = rect->right - rect->left, height = rect->bottom - rect->top;
  // atan2(dx, dy) with dy positive above the centre gives 0 upward and 90 to the right; in rect
  // 0,0,100,100 the point (100,50) gives 90 and (0,50) gives -90, stored as 270.
  const double dx = (PointH(point) - (rect->left + rect->right) / 2.0) * height;
  const double dy = ((rect->top + rect->bottom) / 2.0 - PointV(point)) * width;
  if (dx == 0.0 && dy == 0.0) return 0;
  // The cast truncates toward zero, so 89.9 degrees becomes 89.
  int32_t degrees = static_cast<int32_t>(std::atan2(dx, dy) * 180.0 / M_PI);
  if (degrees < 0) degrees += 360;
  return degrees % 360;
}

// The difference is taken in 64 bits, so left INT32_MIN and right INT32_MAX give INT32_MAX instead
// of wrapping.
int32_t Rect32Width(const VRect* rect) { return Hold32(int64_t{rect->right} - rect->left); }
int32_t Rect32Height(const VRect* rect) { return Hold32(int64_t{rect->bottom} - rect->top); }

VRect WidenRect16(const Rect* rect) { return VRect{rect->top, rect->left, rect->bottom, rect->right}; }

Rect NarrowRect32(const VRect* rect) {
  Rect narrow;
  Store(&narrow, rect->top, rect->left, rect->bottom, rect->right);
  return narrow;
}

void ClipRect32(VRect* rect, const VRect* limit) {
  Store32(rect, std::max(rect->top, limit->top), std::max(rect->left, limit->left),
          std::min(rect->bottom, limit->bottom), std::min(rect->right, limit->right));
}

void ScaleRect32(VRect* rect, int32_t a, int32_t b) {
  // b == 0 divides by 1, scaling by a alone; the products are int64, and e.g. top -3 with a 1 and
  // b 2 gives -1.
  const int64_t by = a, over = b == 0 ? 1 : b;
  Store32(rect, rect->top * by / over, rect->left * by / over, rect->bottom * by / over, rect->right * by / over);
}

void OffsetRect32(VRect* rect, int32_t dh, int32_t dv) {
  Store32(rect, int64_t{rect->top} + dv, int64_t{rect->left} + dh, int64_t{rect->bottom} + dv,
          int64_t{rect->right} + dh);
}

void SetRect32Size(VRect* rect, int32_t width, int32_t height) {
  Store32(rect, rect->top, rect->left, int64_t{rect->top} + height, int64_t{rect->left} + width);
}

void LimitRect32Size(const VRect* limit, VRect* rect) {
  // Keeps the top-left corner and can only shrink each dimension to the limit's.
  SetRect32Size(rect, std::min(Rect32Width(rect), Rect32Width(limit)),
                std::min(Rect32Height(rect), Rect32Height(limit)));
}

void MoveRect32To(VRect* rect, int32_t left, int32_t top) {
  // Keeps width and height and moves the top-left corner to the given point.
  Store32(rect, top, left, int64_t{top} + Rect32Height(rect), int64_t{left} + Rect32Width(rect));
}

void CenterRect32On(VRect* rect, const VRect* other) {
  const int64_t w = Rect32Width(rect), h = Rect32Height(rect);
  // Example: other spans left 0 to right 11 and w is 4, so 11 / 2 = 5, minus 2 gives left 3 and
  // right 7.
  const int64_t left = (int64_t{other->left} + other->right) / 2 - w / 2;
  const int64_t top = (int64_t{other->top} + other->bottom) / 2 - h / 2;
  Store32(rect, top, left, top + h, left + w);
}
