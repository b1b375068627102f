// Painting the main dialog's own controls (sliders, labels, the preset
// name, memory dots, the dot thumbnail, the preview frame) onto its surface,
// and the cursor state.
#pragma once

#include <cstdint>

#include "ui/dialog_seam.h"

struct PluginGlobals;

// Moves the dialog's windows onto their skin rectangles and records the
// dialog as the main dialog window.
void LayoutMainDialog(void* dialog);
// The layout of one control.
void LayoutControl(void* dialog, int id);
void PaintDialogBackground(void* dialog, void* dc, bool whiteFill);
void PaintControl(int id, void* dialog, void* dc, PluginGlobals* globals);
void RepaintAllControls(void* dialog, void* dc, PluginGlobals* globals);
// PaintControl on a drawing context of its own; nothing without a window.
void RepaintControl(void* dialog, int id);
void PaintLabelBackground(void* dc, int id);
void DrawLabel(void* dc, int id, PluginGlobals* globals);
void DrawPresetNameLabel(void* dc, int id, PluginGlobals* globals);
void DrawSlider(void* dc, int id, PluginGlobals* globals);
void DrawMemoryDot(void* dc, int id, int32_t flags, PluginGlobals* globals);
void DrawDotThumbnail(void* dialog, void* dc, int id, PluginGlobals* globals);
// The outline, the host's output tile centred in control 18, and with
// whiteMargin the frame around the tile filled white. Nothing without a
// drawing context.
void DrawPreviewPane(PluginGlobals* globals, void* dialog, void* dc, bool whiteMargin);
// DrawPreviewPane on a drawing context of its own.
void RedrawPreviewPane(PluginGlobals* globals, void* dialog, bool whiteMargin);
// The running preview's drawing of its tile (row 0 also clears the frame and
// draws the bevel).
void DrawPreviewTileRows(PluginGlobals* globals, void* dialog, int32_t row);

enum TextAlignment : int32_t { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };
void DrawControlText(const SkinRect* rect, int32_t alignment, const char* text, int32_t shift, uint32_t colour,
                     void* dc);
// Left and top edges in first & mask, right and bottom edges in second & mask.
void DrawBevelFrame(void* dc, const SkinRect* rect, uint32_t first, uint32_t second, uint32_t mask);
// The right and bottom edges of rect in one colour.
void DrawRightBottomEdges(void* dc, const SkinRect* rect, uint32_t colour);
// The percent bar: black outline, black over the first percent of the width.
void DrawPercentBar(void* dc, const SkinRect* rect, int32_t percent);

// Cursors: the state records the last one set (0 arrow, 1 hand, 2 grab, 4 wait).
DialogCursor GetCursorState();
void SetGrabCursor();
void SetHandCursor();
void SetDialogWaitCursor();  // what the window side's SetWaitCursor does
void RestoreArrowCursor();   // only when another cursor is set; ResetArrowCursor does the same
