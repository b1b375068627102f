// Without a window system the file dialogs ask an answerer instead of the
// user; tests put one in place. Without one every file dialog is dismissed.
#pragma once

#include <cstdint>

// file: in, the default name; out, the full path chosen. True for OK.
typedef bool (*FileDialogAnswerer)(char* file, int32_t type, const char* title, bool forSave);
void SetFileDialogAnswerer(FileDialogAnswerer answerer);
