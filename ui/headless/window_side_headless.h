// The window side without windows, as the tests watch it: a recorder of the
// pixels painted into windows, one in place of the browser, and an answerer
// in place of the user of the file dialogs.
#pragma once

#include <cstdint>

#include "sdk/host_interface.h"

// Without a painter nothing is painted.
typedef void (*WindowPixelPainter)(void* window, const Rect* rect, const uint8_t* rgb);
void SetWindowPixelPainter(WindowPixelPainter painter);
// Null restores the shell.
typedef intptr_t (*BrowserOpener)(const char* target);
void SetBrowserOpener(BrowserOpener opener);
// The file dialogs ask the answerer instead of the user; without one every
// file dialog is dismissed. file: in, the default name; out, the full path
// chosen. True for OK.
typedef bool (*FileDialogAnswerer)(char* file, int32_t type, const char* title, bool forSave);
void SetFileDialogAnswerer(FileDialogAnswerer answerer);
