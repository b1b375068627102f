// The secondary dialogs that the main dialog's commands open (about box,
// info picture, progress dialog, refusal alerts) come with the dialog
// commands; until then these Windows entries show nothing.
#include "ui/alerts.h"
#include "ui/dialog_seam.h"
#include "ui/main_dialog.h"
#include "ui/progress_dialog.h"

void ShowRefusalAlert(RefusalKind) {}
void ShowAboutBox() {}
void ShowInfoBox() {}
void CloseAuxiliaryWindows() {}
void ClearOpenWindowFlags() {}
void ShowProgressPercent(PluginGlobals*, int32_t, int32_t, int32_t) {}
bool IsProgressDialogOpen() { return false; }
void ShowProgressCancelling(PluginGlobals*) {}
