// The window side of the batch re-render: the dialog follows each preset.
#include <windows.h>

#include "records/window_side.h"
#include "render/preview_tiles.h"
#include "ui/control_state.h"
#include "ui/dialog_seam.h"
#include "ui/skin_paint.h"

void RequestDialogRepaint(void* window) {
  if (window) InvalidateRect(static_cast<HWND>(window), nullptr, FALSE);
}

void ShowLoadedPresetInDialog(void* window, PluginGlobals* globals) {
  if (window) {
    ShowSettingsInControls(window, globals);
    // Reading the controls back right after filling them leaves globals holding the values as the
    // controls show them.
    ReadSettingsFromControls(window, globals);
  }
  // The preview renders even without a window, so a windowless batch still gets each preset's
  // preview; only the repaint steps below need the window.
  RenderPreview(globals);
  if (!window) return;
  if (void* dc = SeamBeginDrawing(window)) {
    RepaintAllControls(window, dc, globals);
    SeamEndDrawing(window, dc);
  }
  RedrawPreviewPane(globals, window, true);
}
