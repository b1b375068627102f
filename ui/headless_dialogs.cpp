// Without a window system there is no dialog to show: these entries keep the
// selector flow whole and change nothing.
#include "ui/alerts.h"
#include "ui/cursors.h"
#include "ui/dialog_paint.h"
#include "ui/main_dialog.h"
#include "ui/preview_pane.h"
#include "ui/progress_dialog.h"

void RunMainDialog(PluginGlobals*) {}
void ClearMainDialogWindow() {}
void ClearOpenWindowFlags() {}
void ShowRefusalAlert(RefusalKind) {}
void ShowNotEnoughMemoryAlert() {}
void ShowAboutBox() {}
void ShowProgressPercent(PluginGlobals*, int32_t, int32_t, int32_t) {}
void DrawPreviewTileInDialog(PluginGlobals*, int32_t) {}
void SetWaitCursor() {}
void ResetArrowCursor() {}
void RepaintControlFrame(void*, int) {}
bool IsProgressDialogOpen() { return false; }
void ShowProgressCancelling(PluginGlobals*) {}
