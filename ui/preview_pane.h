// Drawing the host's preview tile into the dialog's preview control.
#pragma once

#include <cstdint>

struct PluginGlobals;

void DrawPreviewTileInDialog(PluginGlobals* globals, int32_t row);
