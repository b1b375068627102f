#include "sdk/rect16.h"

#include <algorithm>
#include <cmath>

namespace {
void Store(Rect* rect, int32_t top, int32_t left, int32_t bottom, int32_t right) {
  rect->top = static_cast<int16_t>(top);
  rect->left = static_cast<int16_t>(left);
  rect->bottom = static_cast<int16_t>(bottom);
  rect->right = static_cast<int16_t>(right);
}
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

void ClipRect16(Rect* rect, const Rect* limit) {
  Store(rect, std::max<int32_t>(rect->top, limit->top), std::max<int32_t>(rect->left, limit->left),
        std::min<int32_t>(rect->bottom, limit->bottom), std::min<int32_t>(rect->right, limit->right));
}

bool EqualRect16(const Rect* a, const Rect* b) {
  return a->top == b->top && a->left == b->left && a->bottom == b->bottom && a->right == b->right;
}

void ScaleRect16(Rect* rect, int32_t a, int32_t b) {
  if (b == 0) b = 1;
  Store(rect, rect->top * a / b, rect->left * a / b, rect->bottom * a / b, rect->right * a / b);
}

void OffsetRect16(Rect* rect, int32_t dh, int32_t dv) {
  if (!rect) return;
  Store(rect, rect->top + dv, rect->left + dh, rect->bottom + dv, rect->right + dh);
}

void InsetRect16(Rect* rect, int32_t dh, int32_t dv) {
  Store(rect, rect->top + dv, rect->left + dh, rect->bottom - dv, rect->right - dh);
}

void InsetRect16Safe(Rect* rect, int32_t dh, int32_t dv) {
  if (rect) InsetRect16(rect, dh, dv);
}

void CenterRect16On(Rect* rect, const Rect* other) {
  const int32_t w = Rect16Width(rect), h = Rect16Height(rect);
  const int32_t left = (other->left + other->right) / 2 - w / 2;
  const int32_t top = (other->top + other->bottom) / 2 - h / 2;
  Store(rect, top, left, top + h, left + w);
}

bool PointInRect16Inclusive(const Rect* rect, int32_t point) {
  const int32_t h = PointH(point), v = PointV(point);
  return rect->left <= h && h <= rect->right && rect->top <= v && v <= rect->bottom;
}

bool IntersectRect16(const Rect* a, const Rect* b, Rect* out) {
  Rect result = *a;
  ClipRect16(&result, b);
  if (IsRect16Empty(&result)) {
    Store(out, 0, 0, 0, 0);
    return false;
  }
  *out = result;
  return true;
}

void SetRect16Size(Rect* rect, int32_t width, int32_t height) {
  Store(rect, rect->top, rect->left, rect->top + height, rect->left + width);
}

void LimitRect16Size(const Rect* limit, Rect* rect) {
  const int32_t w = std::min(Rect16Width(rect), Rect16Width(limit));
  const int32_t h = std::min(Rect16Height(rect), Rect16Height(limit));
  SetRect16Size(rect, w, h);
}

void MoveRect16Inside(Rect* rect, const Rect* bounds) {
  if (rect->left < bounds->left) OffsetRect16(rect, bounds->left - rect->left, 0);
  if (rect->right > bounds->right) OffsetRect16(rect, bounds->right - rect->right, 0);
  if (rect->top < bounds->top) OffsetRect16(rect, 0, bounds->top - rect->top);
  if (rect->bottom > bounds->bottom) OffsetRect16(rect, 0, bounds->bottom - rect->bottom);
}

void UnionRect16(const Rect* rect, Rect* into) {
  Store(into, std::min<int32_t>(rect->top, into->top), std::min<int32_t>(rect->left, into->left),
        std::max<int32_t>(rect->bottom, into->bottom), std::max<int32_t>(rect->right, into->right));
}

void MoveRect16To(Rect* rect, int32_t point) {
  OffsetRect16(rect, PointH(point) - rect->left, PointV(point) - rect->top);
}

bool Rect16Exceeds(const Rect* rect, const Rect* bounds) {
  return rect->left < bounds->left || rect->top < bounds->top || rect->right > bounds->right ||
         rect->bottom > bounds->bottom;
}

int32_t DirectionFromCentre(const Rect* rect, int32_t point) {
  const double width = rect->right - rect->left, height = rect->bottom - rect->top;
  const double dx = (PointH(point) - (rect->left + rect->right) / 2.0) * height;
  const double dy = ((rect->top + rect->bottom) / 2.0 - PointV(point)) * width;
  if (dx == 0.0 && dy == 0.0) return 0;
  int32_t degrees = static_cast<int32_t>(std::atan2(dx, dy) * 180.0 / M_PI);
  if (degrees < 0) degrees += 360;
  return degrees % 360;
}
