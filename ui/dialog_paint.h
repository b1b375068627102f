// Repainting parts of the main dialog.
#pragma once

struct PluginGlobals;

// Repaints the frame of a control of the main dialog (nothing without one).
void RepaintControlFrame(void* window, int controlId);

// Asks for the whole dialog to be painted again (nothing without one).
void RequestDialogRepaint(void* window);
// The batch re-render shows each preset it loads: the settings go into the
// controls and come back from them, the preview is rendered and the dialog
// painted again. Without a window only the preview is rendered.
void ShowLoadedPresetInDialog(void* window, PluginGlobals* globals);
