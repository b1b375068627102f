// The export progress dialog as the renderers see it.
#pragma once

#include <cstdint>

struct PluginGlobals;

void ShowProgressPercent(PluginGlobals* globals, int32_t done, int32_t total, int32_t pass);
bool IsProgressDialogOpen();
// Shows "Cancelling..." and sets the dialog's cancel request.
void ShowProgressCancelling(PluginGlobals* globals);
