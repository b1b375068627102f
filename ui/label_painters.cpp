/*
 * Paints the dialog's captions. Each public painter picks a text, either the caption of the
 * control's label kind or the caller's own, and passes it with an alignment to one clipped drawing
 * routine. That routine repaints the background, clips to the control's rectangle and draws in the
 * enable-flag colour.
 */
#include "ui/label_painters.h"

#include "ui/control_state.h"
#include "ui/dialog_seam.h"
#include "ui/skin_layout.h"
#include "ui/skin_paint.h"

namespace {
// The captions sit two pixels higher than the middle, as DrawLabel's do.
constexpr int32_t kCaptionShift = -2;

void DrawClippedLabel(void* dc, int id, const char* text, int32_t alignment, PluginGlobals* globals) {
  SkinRect rect;
  SkinItemRect(id, &rect);
  // No context, or an empty or inverted rectangle, draws nothing, not even the background.
  if (!dc || rect.right <= rect.left || rect.bottom <= rect.top) return;
  PaintLabelBackground(dc, id);
  const int saved = SeamBeginClip(dc, &rect);
  // A zero from SeamBeginClip means no clip was set, so the text is skipped and there is no clip
  // to end.
  if (!saved) return;
  DrawControlText(&rect, alignment, text, kCaptionShift, LabelTextColour(globals, id), dc);
  SeamEndClip(dc, saved);
}

const char* CaptionOf(int id) {
  // An id outside the control state table asks for label kind -1 instead of indexing past the
  // table.
  return GetLabelText(id >= 0 && id < kControlStateCount ? GetControlStates()->labelKind[id] : -1);
}
}  // namespace

uint32_t LabelTextColour(PluginGlobals* globals, int id) {
  return IsControlEnabled(globals, id) ? kColourBlack : kColourDisabledText;
}

void DrawLabelLeft(void* dc, int id, PluginGlobals* globals) {
  DrawClippedLabel(dc, id, CaptionOf(id), AlignLeft, globals);
}

void DrawLabelCentred(void* dc, int id, PluginGlobals* globals) {
  DrawClippedLabel(dc, id, CaptionOf(id), AlignCentre, globals);
}

void DrawLabelRight(void* dc, int id, PluginGlobals* globals) {
  DrawClippedLabel(dc, id, CaptionOf(id), AlignRight, globals);
}

void DrawLabelText(void* dc, int id, const char* text, PluginGlobals* globals) {
  DrawClippedLabel(dc, id, text, AlignCentre, globals);
}
