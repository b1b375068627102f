// The 32-bit module's painter of owner-drawn push buttons that show a bitmap
// resource instead of text. Its dialog's draw-item handling never reaches it:
// the module's buttons are icon buttons. The 64-bit module does not carry it;
// a 64-bit test program does, to run it.
#pragma once

#include <windows.h>

#include "ui/window_geometry.h"

// Paints the button of a control in the dialog's device context, with the
// bitmap that the control table names for it.
void DrawBitmapPushButton(HWND dialog, int controlId, const DRAWITEMSTRUCT* item);
// Paints a button over the rectangle `control` of dc in the item state
// (ODS_ flags) of a draw-item record: the face, the bitmap (or none; it is
// deleted here) and the focus rectangle, all clipped to the control.
void PaintBitmapPushButton(HDC dc, const WindowRect& control, HBITMAP picture, UINT itemState);
