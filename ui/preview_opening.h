// The dialog's first preview, set up when the dialog opens.
#pragma once

struct PluginGlobals;

// The preview frame from control 18, the reduction that fits the image, its
// tile and first render. A host that fails the tile gets a dialog without a
// preview: the preview-possible flag is cleared and the result code is set
// back to no error.
void OpenDialogPreview(void* dialog, PluginGlobals* globals);
