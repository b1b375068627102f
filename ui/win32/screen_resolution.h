// The vertical resolution of the screen a window is on.
#pragma once

#include <windows.h>

// LOGPIXELSY of the window's context; 96 when it is below 10 or there is no
// context.
int QueryWindowResolution(HWND window);
