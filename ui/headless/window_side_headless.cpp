// Without a window system there is no dialog to show: these entries keep the
// selector flow whole and change nothing; the browser is the shell's.
#include "ui/headless/window_side_headless.h"

#include "platform/shell.h"
#include "ui/window_side.h"

namespace {
WindowPixelPainter gWindowPainter = nullptr;
BrowserOpener gOpener = OpenWithShell;
}  // namespace

void SetWindowPixelPainter(WindowPixelPainter painter) { gWindowPainter = painter; }
void SetBrowserOpener(BrowserOpener opener) { gOpener = opener ? opener : OpenWithShell; }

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

void PaintWindowPixels(void* window, const Rect* rect, const uint8_t* rgb) {
  if (gWindowPainter) gWindowPainter(window, rect, rgb);
}

intptr_t OpenInUserBrowser(const char* target) { return gOpener(target); }
