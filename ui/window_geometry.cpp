/*
 * Converts between the host's int16 top-left-bottom-right rectangles and int32
 * left-top-right-bottom ones, and works out dialog placement, bitmap-button rectangles and a
 * point's angle around a rectangle's centre. No function keeps state or touches the window system,
 * so they can be called in any order.
 */
#include "ui/window_geometry.h"

#include <algorithm>
#include <cmath>

WindowRect HostRectToRect(const Rect& host) { return WindowRect{host.left, host.top, host.right, host.bottom}; }

Rect RectToHostRect(const WindowRect& rect) {
  return Rect{int16_t(rect.top), int16_t(rect.left), int16_t(rect.bottom), int16_t(rect.right)};
}

WindowPoint ComputeCenteredOrigin(const WindowRect& parent, int32_t w, int32_t h, bool hasSystemMenu,
                                  int32_t captionButtonWidth, int32_t screenWidth, int32_t screenHeight,
                                  bool clampAtZero) {
  // With a caption-button width of 18, the shift is 18 with a system menu and 18 - 6 = 12 without.
  const int32_t shift = hasSystemMenu ? captionButtonWidth : captionButtonWidth - captionButtonWidth / 3;
  WindowPoint at;
  // A parent narrower than the window gives a zero margin, so the window starts at the parent's
  // left edge less the shift.
  at.x = parent.left + std::max(0, parent.right - parent.left - w) / 2 - shift;
  at.y = parent.top + std::max(0, parent.bottom - parent.top - h) / 3;
  // Pulls the window back so its far edge is on the screen, but never to a negative coordinate.
  if (at.x + w > screenWidth) at.x = std::max(screenWidth - w, 0);
  if (at.y + h > screenHeight) at.y = std::max(screenHeight - h, 0);
  if (clampAtZero) {
    at.x = std::max(at.x, 0);
    at.y = std::max(at.y, 0);
  }
  return at;
}

BitmapButtonLayout LayoutBitmapButton(const WindowRect& control, int32_t bitmapWidth, int32_t bitmapHeight,
                                      bool pressed) {
  BitmapButtonLayout layout;
  layout.control = control;
  layout.frame = WindowRect{control.left, control.top, control.right - 1, control.bottom - 1};
  layout.face = WindowRect{control.left + 1, control.top + 1, control.right - 1, control.bottom - 1};
  const int32_t width = control.right - control.left, height = control.bottom - control.top;
  const int32_t press = pressed ? 1 : 0;
  // Adding 1 rounds an odd leftover up: a control 21 wide with a 16-wide bitmap gives an offset of
  // (21 - 16 + 1) / 2 = 3.
  const int32_t left = control.left + press + (width - bitmapWidth + 1) / 2;
  const int32_t top = control.top + press + (height - bitmapHeight + 1) / 2;
  layout.bitmap = WindowRect{left, top, left + bitmapWidth, top + bitmapHeight};
  layout.focus = WindowRect{control.left + 4, control.top + 4, control.right - 4, control.bottom - 4};
  return layout;
}

int32_t DirectionFromRectCentre(const WindowRect& rect, WindowPoint point) {
  // Dividing by 2.0 keeps the half pixel of an odd-sized rectangle's centre.
  const double dx = point.x - (rect.left + rect.right) / 2.0;
  const double dy = point.y - (rect.top + rect.bottom) / 2.0;
  int32_t degrees = int32_t(std::floor(std::atan2(dy, dx) * 180.0 / 3.14159265358979323846));
  // Points above the centre give negative angles, so -90 becomes 270.
  if (degrees < 0) degrees += 360;
  return degrees % 360;
}
