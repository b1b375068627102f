// The arithmetic of window placement and of the small painters, kept apart
// from the window system so that it can be tested on its own.
#pragma once

#include <cstdint>

#include "sdk/host_interface.h"

// A system rectangle: left, top, right, bottom (right and bottom outside).
struct WindowRect {
  int32_t left, top, right, bottom;
};
struct WindowPoint {
  int32_t x, y;
};

// Host rectangles are int16 top, left, bottom, right.
WindowRect HostRectToRect(const Rect& host);
Rect RectToHostRect(const WindowRect& rect);

// Where CenterDialog puts a window of size w x h over its parent's client
// area (screen coordinates): centred across, a third down, moved left by the
// caption-button width (a third less without a system menu), and kept on a
// screen of screenWidth x screenHeight. clampAtZero keeps the corner on
// the screen at the left and top as well (the file dialogs).
WindowPoint ComputeCenteredOrigin(const WindowRect& parent, int32_t w, int32_t h, bool hasSystemMenu,
                                  int32_t captionButtonWidth, int32_t screenWidth, int32_t screenHeight,
                                  bool clampAtZero);

// The rectangles of an owner-drawn bitmap push button, in client
// coordinates: the frame, whose right and bottom edges lie on its right and
// bottom coordinates (the control's outermost pixels, as DrawBevelFrame
// draws them), the face that fills the frame, where the bitmap goes
// (centred, one pixel further right and down when pressed), the focus
// rectangle 4 pixels inside the control on every side. Painting is clipped
// to the control.
struct BitmapButtonLayout {
  WindowRect control;
  WindowRect frame;
  WindowRect face;
  WindowRect bitmap;
  WindowRect focus;
};
BitmapButtonLayout LayoutBitmapButton(const WindowRect& control, int32_t bitmapWidth, int32_t bitmapHeight,
                                      bool pressed);

// The direction, in whole degrees 0 to 359, of a point seen from a
// rectangle's centre (0 to the right, counted towards the bottom).
int32_t DirectionFromRectCentre(const WindowRect& rect, WindowPoint point);
