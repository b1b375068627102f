// Filling a host rectangle on the dialog's surface.
#pragma once

#include "sdk/host_interface.h"

// Fills rect white on a drawing context of the dialog; nothing without one.
void FillHostRectWhite(void* dc, const Rect* rect);
