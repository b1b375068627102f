// What the Windows files of the dialogs share.
#pragma once

#include <windows.h>

// Keeps an icon that a button of the open main dialog shows; the icons are
// destroyed when the dialog has ended.
void KeepDialogIcon(HICON icon);

// Runs a dialog template of the module modally with the given owner, inside
// the module's activation context.
INT_PTR RunModuleDialog(const char* templateName, HWND owner, DLGPROC procedure, LPARAM parameter);
