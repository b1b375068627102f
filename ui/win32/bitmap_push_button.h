// The 32-bit module's painter of owner-drawn push buttons that show a bitmap
// resource instead of text. Its dialog's draw-item handling never reaches it:
// the module's buttons are icon buttons.
#pragma once

#include <windows.h>

#if !defined(_WIN64)
void DrawBitmapPushButton(HWND dialog, int controlId, const DRAWITEMSTRUCT* item);
#endif
