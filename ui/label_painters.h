// Caption painters over DrawControlText for the dialog's painted labels:
// each shows the background under the control again, draws inside the
// control's rectangle only, black, or grey when the control's enable flag is
// clear.
#pragma once

#include <cstdint>

struct PluginGlobals;

// Black for an enabled control, grey for a disabled one.
uint32_t LabelTextColour(PluginGlobals* globals, int id);

// The caption of the control's label kind, left-aligned, centred or
// right-aligned in its rectangle.
void DrawLabelLeft(void* dc, int id, PluginGlobals* globals);
void DrawLabelCentred(void* dc, int id, PluginGlobals* globals);
void DrawLabelRight(void* dc, int id, PluginGlobals* globals);
// A text of the caller's, centred in the control's rectangle.
void DrawLabelText(void* dc, int id, const char* text, PluginGlobals* globals);
