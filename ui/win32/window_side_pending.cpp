// TEMPORARY: the window side of the Windows modules until the Win32 dialogs
// land in ui/win32/; it shows nothing, as the modules did so far, and opens
// the browser through the shell. Delete this file when they do.
#include "platform/shell.h"
#include "ui/window_side.h"

void RunMainDialog(PluginGlobals*) {}
void ClearMainDialogWindow() {}
void ClearOpenWindowFlags() {}
void ShowRefusalAlert(RefusalKind) {}
void ShowNotEnoughMemoryAlert() {}
void ShowAboutBox() {}
void ShowProgressPercent(PluginGlobals*, int32_t, int32_t, int32_t) {}
bool IsProgressDialogOpen() { return false; }
void ShowProgressCancelling(PluginGlobals*) {}
void SetWaitCursor() {}
void ResetArrowCursor() {}
void RepaintControlFrame(void*, int) {}
void DrawPreviewTileInDialog(PluginGlobals*, int32_t) {}
void PaintWindowPixels(void*, const Rect*, const uint8_t*) {}
intptr_t OpenInUserBrowser(const char* target) { return OpenWithShell(target); }
