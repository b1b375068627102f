// Operations on the host's int16 rectangle (top, left, bottom, right; right
// and bottom exclusive). They compute in 32 bits and store back as int16,
// each side held to the int16 range; divisions truncate toward zero.
//
// The same rules on the host's 32-bit rectangle (VRect) serve the areas
// derived from image coordinates that can pass the int16 range before they
// are clipped: a pan added to an image wider than 16383 pixels, a frame
// times a large reduction. Such an area is formed in 32 bits, clipped, and
// stored as int16 once.
#pragma once

#include <cstdint>

#include "sdk/host_interface.h"

bool IsRect16Empty(const Rect* rect);
void SetRect16(Rect* rect, int32_t left, int32_t top, int32_t right, int32_t bottom);
void AssignRect16(Rect* destination, const Rect* source);
void CopyRect16(const Rect* source, Rect* destination);
// The same operation under a second name.
void CopyRect16Twin(const Rect* source, Rect* destination);
void ClipRect16(Rect* rect, const Rect* limit);
bool EqualRect16(const Rect* a, const Rect* b);
void ScaleRect16(Rect* rect, int32_t a, int32_t b);
void OffsetRect16(Rect* rect, int32_t dh, int32_t dv);
void InsetRect16(Rect* rect, int32_t dh, int32_t dv);
void CenterRect16On(Rect* rect, const Rect* other);

void InsetRect16Safe(Rect* rect, int32_t dh, int32_t dv);
// point: horizontal in the high 16 bits, vertical in the low 16 bits.
bool PointInRect16Inclusive(const Rect* rect, int32_t point);
bool IntersectRect16(const Rect* a, const Rect* b, Rect* out);
void SetRect16Size(Rect* rect, int32_t width, int32_t height);
void LimitRect16Size(const Rect* limit, Rect* rect);
void MoveRect16Inside(Rect* rect, const Rect* bounds);
void UnionRect16(const Rect* rect, Rect* into);
void MoveRect16To(Rect* rect, int32_t point);
bool Rect16Exceeds(const Rect* rect, const Rect* bounds);
// Whole degrees 0..359 from the centre to the point, the horizontal offset
// scaled by the height and the vertical one by the width.
int32_t DirectionFromCentre(const Rect* rect, int32_t point);

inline int32_t Rect16Width(const Rect* rect) { return rect->right - rect->left; }
inline int32_t Rect16Height(const Rect* rect) { return rect->bottom - rect->top; }

VRect WidenRect16(const Rect* rect);
// Each side held to the int16 range: a side past it never wraps round into
// an inverted rectangle.
Rect NarrowRect32(const VRect* rect);
// Sums and products are held to the int32 range.
void ClipRect32(VRect* rect, const VRect* limit);
void ScaleRect32(VRect* rect, int32_t a, int32_t b);
void OffsetRect32(VRect* rect, int32_t dh, int32_t dv);
void SetRect32Size(VRect* rect, int32_t width, int32_t height);
void LimitRect32Size(const VRect* limit, VRect* rect);
void MoveRect32To(VRect* rect, int32_t left, int32_t top);
void CenterRect32On(VRect* rect, const VRect* other);

int32_t Rect32Width(const VRect* rect);
int32_t Rect32Height(const VRect* rect);
