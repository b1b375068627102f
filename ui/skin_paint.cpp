/*
 * Draws the main dialog's skin and its owner-painted controls through the dialog seam, placing
 * each one by SkinItemRect. PaintControl hands an id to the painter for its kind. RepaintControl,
 * RedrawPreviewPane and DrawPreviewTileRows open and close a drawing context of their own, while
 * the other painters use the one they are given. Both preview paths centre the host's output tile
 * in the preview frame control. A file-local cursor state remembers the last cursor shown.
 */
#include "ui/skin_paint.h"

#include <algorithm>

#include "records/plugin_records.h"
#include "render/preview_tiles.h"
#include "resources/resource_ids.h"
#include "ui/control_state.h"
#include "ui/control_table.h"
#include "ui/label_painters.h"
#include "ui/main_dialog_model.h"
#include "ui/memory_dots.h"
#include "ui/preview_pixels.h"
#include "ui/skin_layout.h"

namespace {
// Last cursor shown through ShowCursorState; starts as the arrow.
DialogCursor gCursorState = CursorArrow;

// The 96-pixel thumbnail control leaves an 88-pixel square for the picture after 4 pixels on each
// side.
constexpr int32_t kDotThumbnailInset = 4;
constexpr int32_t kDotThumbnailSide = 88;
// The sunken frame around the running preview.
constexpr uint32_t kBevelShadow = 0x808080;
constexpr uint32_t kBevelLight = 0xFFFFFF;

SkinRect ItemRect(int id) {
  SkinRect rect;
  SkinItemRect(id, &rect);
  return rect;
}

SkinRect InsetSkinRect(SkinRect rect, int32_t by) {
  return SkinRect{rect.top + by, rect.left + by, rect.bottom - by, rect.right - by};
}

void ShowCursorState(DialogCursor cursor) {
  SeamShowCursor(cursor);
  gCursorState = cursor;
}
}  // namespace

void LayoutMainDialog(void* dialog) {
  SetMainDialogWindow(dialog);
  SeamSizeDialogClient(dialog, kSkinWidth, kSkinHeight);
  // Ids 1..200 go beyond the table's 0..145; the extra ids get a zero rectangle from SkinItemRect.
  for (int id = 1; id <= 200; ++id) LayoutControl(dialog, id);
}

void LayoutControl(void* dialog, int id) {
  SkinRect rect;
  SkinItemRect(id, &rect);
  // A list's window also covers its dropped list, 616 pixels down from its top.
  if (IsListKindControl(id)) rect.bottom = rect.top + kDroppedListHeight;
  SeamMoveControl(dialog, id, &rect);
}

void PaintDialogBackground(void*, void* dc, bool whiteFill) {
  if (!dc) return;
  const SkinRect client = ItemRect(0);
  if (whiteFill) SeamFillRect(dc, &client, kColourWhite, nullptr);
  SeamDrawBitmap(dc, QB_BMP_SKIN, 0, 0, nullptr);
}

void PaintControl(int id, void* dialog, void* dc, PluginGlobals* globals) {
  if (!dc || !globals) return;
  if (id == QB_IDC_ZOOM_FULL) return;  // a system button
  if (id == QB_IDC_PRESET_NAME) return DrawPresetNameLabel(dc, id, globals);
  if (id == QB_IDC_DOT_THUMBNAIL) return DrawDotThumbnail(dialog, dc, id, globals);
  // Any kind not listed here draws nothing.
  switch (GetControlKind(id)) {
    case KindSlider:
      return DrawSlider(dc, id, globals);
    case KindLabel:
      return DrawLabel(dc, id, globals);
    case KindMemoryDot:
      // The control's value serves as the dot's flags; DrawMemoryDot reads its 2 bit.
      return DrawMemoryDot(dc, id, GetControlValue(id), globals);
    default:
      return;
  }
}

void RepaintAllControls(void* dialog, void* dc, PluginGlobals* globals) {
  for (int id = 0; id < kControlStateCount; ++id) PaintControl(id, dialog, dc, globals);
}

void RepaintControl(void* dialog, int id) {
  PluginGlobals* globals = GetDialogGlobals();
  // Globals come from the dialog record; without them, a window or a context, nothing is drawn.
  if (!dialog || !globals) return;
  void* dc = SeamBeginDrawing(dialog);
  if (!dc) return;
  PaintControl(id, dialog, dc, globals);
  SeamEndDrawing(dialog, dc);
}

void PaintLabelBackground(void* dc, int id) {
  const SkinRect rect = ItemRect(id);
  SeamDrawBitmap(dc, QB_BMP_SKIN, 0, 0, &rect);
}

void DrawControlText(const SkinRect* rect, int32_t alignment, const char* text, int32_t shift, uint32_t colour,
                     void* dc) {
  if (!dc || !text || !*text) return;
  SkinRect box = *rect;
  box.bottom -= 2;
  // Drops 2 pixels off the bottom, then shifts down by shift plus half the height beyond a
  // 14-pixel line. A 16-tall label at top 41 with shift -2 gets a text box of 39..53.
  const int32_t down = shift + (box.bottom - box.top - 14) / 2;
  box.top += down;
  box.bottom += down;
  const int32_t free = (box.right - box.left) - SeamMeasureText(dc, text);
  // Right alignment moves the box by all the spare width and centring by half of it: 30 pixels of
  // text in a 48-wide label moves 18 to the right.
  const int32_t right = alignment == AlignRight ? free : alignment == AlignCentre ? free / 2 : 0;
  box.left += right;
  box.right += right;
  SeamDrawText(dc, &box, text, colour);
}

void DrawLabel(void* dc, int id, PluginGlobals* globals) {
  // Redrawing the skin first covers the previous caption.
  PaintLabelBackground(dc, id);
  const SkinRect rect = ItemRect(id);
  DrawControlText(&rect, AlignRight, GetLabelText(GetControlStates()->labelKind[id]), -2, LabelTextColour(globals, id),
                  dc);
}

void DrawPresetNameLabel(void* dc, int id, PluginGlobals* globals) {
  PaintLabelBackground(dc, QB_IDC_PRESET_NAME);
  SkinRect rect = ItemRect(QB_IDC_PRESET_NAME);
  // A long name stays inside its label instead of running over the buttons.
  const int saved = SeamBeginClip(dc, &rect);
  // Without a clip the background is painted but no name is drawn, and SeamEndClip is skipped.
  if (!saved) return;
  rect.left += 1;
  DrawControlText(&rect, AlignCentre, GetParameterBlock(globals)->presetName, -2, kColourBlack, dc);
  SeamEndClip(dc, saved);
}

void DrawSlider(void* dc, int id, PluginGlobals* globals) {
  const ControlStateTable* states = GetControlStates();
  const SkinRect rect = ItemRect(id);
  // A disabled slider draws nothing here, not even its track.
  if (!IsControlEnabled(globals, id)) return;
  if (states->trackBitmap[id] > 0) SeamDrawBitmap(dc, states->trackBitmap[id], rect.left, rect.top, nullptr);
  const int32_t x = SliderThumbX(&rect, states->value[id], states->minimum[id], states->maximum[id]);
  SeamDrawBitmap(dc, QB_BMP_SLIDER_THUMB, x, rect.top + 1, nullptr);
}

void DrawMemoryDot(void* dc, int id, int32_t flags, PluginGlobals* globals) {
  bool holds;
  int index;
  // Controls that map to no dot are skipped; index picks the dot's state and kept flag.
  if (!FindDotByControl(globals, id, &holds, &index)) return;
  const WorkBlock* work = GetWorkBlock(globals);
  const int bitmap = GetMemoryDotBitmap(work->dotStates[index], work->dotKept[index], (flags & 2) != 0);
  const SkinRect rect = ItemRect(id);
  SeamDrawBitmap(dc, bitmap, rect.left, rect.top + 2, nullptr);
}

void DrawDotThumbnail(void* dialog, void* dc, int id, PluginGlobals* globals) {
  const SkinRect rect = ItemRect(QB_IDC_DOT_THUMBNAIL);
  SeamDrawBitmap(dc, QB_BMP_DOT_THUMBNAIL_FRAME, rect.left, rect.top, nullptr);
  const ImageBuffer* thumbnail = &GetWorkBlock(globals)->dotThumbnail;
  if (!thumbnail->tiles) return;
  Rect inside;
  // Rect holds 16-bit coordinates, hence the casts.
  inside.top = static_cast<int16_t>(rect.top + kDotThumbnailInset);
  inside.left = static_cast<int16_t>(rect.left + kDotThumbnailInset);
  inside.bottom = static_cast<int16_t>(inside.top + kDotThumbnailSide);
  inside.right = static_cast<int16_t>(inside.left + kDotThumbnailSide);
  DrawImageBufferScaled(dialog, &inside, thumbnail, 0, 0, 1, globals, dc);
}

void DrawPreviewPane(PluginGlobals* globals, void* dialog, void* dc, bool whiteMargin) {
  if (!dc || !CanDrawPreview(globals)) return;
  const SkinRect control = ItemRect(QB_IDC_PREVIEW_FRAME);
  const SkinRect frame = InsetSkinRect(control, 2);
  // A closed five-point outline one pixel outside the frame, which is the control inset by 2; its
  // right and bottom lines run on frame.right and frame.bottom.
  const SkinPoint outline[] = {{frame.left - 1, frame.top - 1},
                               {frame.right, frame.top - 1},
                               {frame.right, frame.bottom},
                               {frame.left - 1, frame.bottom},
                               {frame.left - 1, frame.top - 1}};
  SeamDrawLines(dc, outline, 5, kColourBlack);
  const PSPixelMap map = DescribeOutputTile(globals);
  // Centred in the whole control, not in the inset frame.
  const SkinRect image = CentreInRect(&control, map.bounds.right - map.bounds.left, map.bounds.bottom - map.bounds.top);
  DisplayPreviewPixels(globals, &map, &map.bounds, image.top, image.left, dc);
  // The image rectangle is left out, so only the margin around the tile turns white.
  if (whiteMargin) SeamFillRect(dc, &frame, kColourWhite, &image);
}

void RedrawPreviewPane(PluginGlobals* globals, void* dialog, bool whiteMargin) {
  if (!dialog || !CanDrawPreview(globals)) return;
  void* dc = SeamBeginDrawing(dialog);
  if (!dc) return;
  DrawPreviewPane(globals, dialog, dc, whiteMargin);
  SeamEndDrawing(dialog, dc);
}

void DrawPreviewTileRows(PluginGlobals* globals, void* dialog, int32_t row) {
  if (!dialog || !CanDrawPreview(globals)) return;
  void* dc = SeamBeginDrawing(dialog);
  if (!dc) return;
  const SkinRect control = ItemRect(QB_IDC_PREVIEW_FRAME);
  SkinRect frame = InsetSkinRect(control, 2);
  // Only row 0 clears the frame and draws the bevel; later rows redraw the tile over the existing
  // margin.
  if (row == 0) SeamFillRect(dc, &frame, kColourWhite, nullptr);
  // Moving the top-left out by one puts the bevel on the pixels just outside the frame, as
  // DrawPreviewPane's outline does.
  frame.left -= 1;
  frame.top -= 1;
  if (row == 0) DrawBevelFrame(dc, &frame, kBevelShadow, kBevelLight, 0xFFFFFF);
  const PSPixelMap map = DescribeOutputTile(globals);
  const SkinRect image = CentreInRect(&control, map.bounds.right - map.bounds.left, map.bounds.bottom - map.bounds.top);
  DisplayPreviewPixels(globals, &map, &map.bounds, image.top, image.left, dc);
  SeamEndDrawing(dialog, dc);
}

void DrawBevelFrame(void* dc, const SkinRect* rect, uint32_t first, uint32_t second, uint32_t mask) {
  if (!dc) return;
  // Left edge up from the bottom-left corner, then the top edge, ending one
  // pixel further down so the corner joins the right edge.
  const SkinPoint lit[] = {
      {rect->left, rect->bottom}, {rect->left, rect->top}, {rect->right, rect->top}, {rect->right, rect->top + 1}};
  const SkinPoint shaded[] = {{rect->right, rect->top + 1}, {rect->right, rect->bottom}, {rect->left, rect->bottom}};
  // Both colours are masked; DrawPreviewTileRows and DrawFramedFace pass 0xFFFFFF, keeping only
  // the colour bytes.
  SeamDrawLines(dc, lit, 4, first & mask);
  SeamDrawLines(dc, shaded, 3, second & mask);
}

void DrawRightBottomEdges(void* dc, const SkinRect* rect, uint32_t colour) {
  if (!dc) return;
  // Unlike DrawBevelFrame, these edges lie on right - 1 and bottom - 1, inside the half-open
  // rectangle, and the bottom line runs on to left - 1.
  const SkinPoint edges[] = {
      {rect->right - 1, rect->top}, {rect->right - 1, rect->bottom - 1}, {rect->left - 1, rect->bottom - 1}};
  SeamDrawLines(dc, edges, 3, colour);
}

void DrawPercentBar(void* dc, const SkinRect* rect, int32_t percent) {
  if (!dc) return;
  const int32_t v = std::clamp(percent, 0, 100);
  SkinRect filled = *rect;
  // The width truncates: 37 percent of a 200-wide bar fills 74 pixels.
  filled.right = rect->left + (rect->right - rect->left) * v / 100;
  // White goes first, so a smaller percent than before leaves no black behind.
  SeamFillRect(dc, rect, kColourWhite, nullptr);
  SeamFillRect(dc, &filled, kColourBlack, nullptr);
  const SkinPoint outline[] = {{rect->left, rect->top},
                               {rect->right - 1, rect->top},
                               {rect->right - 1, rect->bottom - 1},
                               {rect->left, rect->bottom - 1},
                               {rect->left, rect->top}};
  SeamDrawLines(dc, outline, 5, kColourBlack);
}

DialogCursor GetCursorState() { return gCursorState; }
void SetGrabCursor() { ShowCursorState(CursorGrab); }
void SetHandCursor() { ShowCursorState(CursorHand); }
void SetDialogWaitCursor() { ShowCursorState(CursorWait); }
void RestoreArrowCursor() {
  // Skips the seam call when the arrow is already the recorded cursor.
  if (gCursorState != CursorArrow) ShowCursorState(CursorArrow);
}
