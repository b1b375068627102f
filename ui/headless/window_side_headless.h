// The window side without windows, as the tests watch it: a recorder of the
// pixels painted into windows and one in place of the browser.
#pragma once

#include <cstdint>

#include "sdk/host_interface.h"

// Without a painter nothing is painted.
typedef void (*WindowPixelPainter)(void* window, const Rect* rect, const uint8_t* rgb);
void SetWindowPixelPainter(WindowPixelPainter painter);
// Null restores the shell.
typedef intptr_t (*BrowserOpener)(const char* target);
void SetBrowserOpener(BrowserOpener opener);
