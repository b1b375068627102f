// The main dialog as the rest of the plug-in sees it.
#pragma once

struct PluginGlobals;

// Runs the modal dialog: OK leaves the result 0, Cancel puts back the opening
// settings and sets -128.
void RunMainDialog(PluginGlobals* globals);
// Forgets the module-wide main dialog window.
void ClearMainDialogWindow();
// Clears the open flags of the auxiliary windows and the info window handle.
void ClearOpenWindowFlags();
