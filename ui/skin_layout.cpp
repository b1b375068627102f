/*
 * Holds the main dialog's layout as a compile-time table of skin rectangles indexed by control id,
 * and answers rectangle, caption and slider queries from it. MakeSkinTable fills the table through
 * Place. SkinItemRect copies an entry out and adds the per-module adjustments; ids that are never
 * placed come out as an all-zero rectangle. SliderThumbX and SliderValueAt are near inverses over
 * the same slider rectangle, so painting and dragging agree on where a value sits.
 */
#include "ui/skin_layout.h"

#include <algorithm>

#include "sdk/module_variant.h"
#include "resources/resource_ids.h"
#include "ui/control_table.h"

namespace {
// Value-initialised, so every id that MakeSkinTable never places stays 0,0,0,0.
struct SkinTable {
  SkinRect rects[kSkinEntryCount];
};

// Takes left, top, right, bottom but stores them in SkinRect's top, left, bottom, right order.
constexpr void Place(SkinTable& table, int id, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  table.rects[id] = SkinRect{top, left, bottom, right};
}

// The stored rectangles, as the skin picture was drawn for them.
constexpr SkinTable MakeSkinTable() {
  SkinTable table{};
  Place(table, 0, 0, 0, kSkinWidth, kSkinHeight);
  Place(table, QB_IDC_PREVIEW_FRAME, 330, 13, 876, 460);
  Place(table, QB_IDC_SHAPE, 145, 36, 260, 52);
  Place(table, QB_IDC_STRIPE_KIND, 145, 350, 260, 366);
  Place(table, QB_IDC_MERGE, 145, 386, 260, 402);
  Place(table, QB_IDC_GLUE, 145, 422, 260, 440);

  const int sliders[] = {QB_IDC_OVERLAP, QB_IDC_SOFTNESS, QB_IDC_WARPING, QB_IDC_COMPLEXITY, QB_IDC_ZOOM,
                         QB_IDC_COLOR,   QB_IDC_HUE,      QB_IDC_STRIPES, QB_IDC_DOUBLURE};
  const int sliderTops[] = {72, 101, 130, 160, 190, 237, 264, 291, 320};
  const int boxes[] = {QB_IDC_OVERLAP_BOX,    QB_IDC_SOFTNESS_BOX, QB_IDC_WARPING_BOX,
                       QB_IDC_COMPLEXITY_BOX, QB_IDC_ZOOM_BOX,     QB_IDC_COLOR_BOX,
                       QB_IDC_HUE_BOX,        QB_IDC_STRIPES_BOX,  QB_IDC_DOUBLURE_BOX};
  const int boxTops[] = {71, 100, 129, 159, 189, 235, 262, 289, 318};
  // Sliders and boxes pair by index. Each slider is 135 x 12, and its value box sits 6 pixels to
  // the right, 24 x 11, one or two pixels higher.
  for (int i = 0; i < 9; ++i) {
    Place(table, sliders[i], 145, sliderTops[i], 280, sliderTops[i] + 12);
    Place(table, boxes[i], 286, boxTops[i], 310, boxTops[i] + 11);
  }

  const int labels[] = {QB_IDC_LABEL_SHAPE,      QB_IDC_LABEL_OVERLAP,  QB_IDC_LABEL_SOFTNESS,    QB_IDC_LABEL_WARPING,
                        QB_IDC_LABEL_COMPLEXITY, QB_IDC_LABEL_ZOOM,     QB_IDC_LABEL_COLOR,       QB_IDC_LABEL_HUE,
                        QB_IDC_LABEL_STRIPES,    QB_IDC_LABEL_DOUBLURE, QB_IDC_LABEL_STRIPE_KIND, QB_IDC_LABEL_MERGE,
                        QB_IDC_LABEL_GLUE};
  const int labelTops[] = {41, 72, 101, 130, 160, 190, 237, 264, 291, 320, 354, 390, 426};
  for (int i = 0; i < 13; ++i) {
    // All labels span x 86..134, so right-aligned captions end at 134; these three are 15 tall
    // instead of 16.
    const bool shorter =
        labels[i] == QB_IDC_LABEL_OVERLAP || labels[i] == QB_IDC_LABEL_STRIPES || labels[i] == QB_IDC_LABEL_SOFTNESS;
    Place(table, labels[i], 86, labelTops[i], 134, labelTops[i] + (shorter ? 15 : 16));
  }

  Place(table, QB_IDC_NEXT_GLUE, 286, 425, 301, 439);
  const int buttonRows[3][3] = {{QB_IDC_LOAD, QB_IDC_SAVE, QB_IDC_RANDOM_SEED},
                                {QB_IDC_RANDOMIZE, QB_IDC_DICE_THIRD, QB_IDC_DICE_TENTH},
                                {QB_IDC_UNDO, QB_IDC_RESET, QB_IDC_PSD}};
  const int rowTops[] = {471, 521, 572};
  const int columnLefts[] = {50, 130, 209};
  // A 3 x 3 grid of 70 x 29 buttons; row 1, column 2 spans x 209..279 and y 521..550.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      Place(table, buttonRows[row][column], columnLefts[column], rowTops[row], columnLefts[column] + 70,
            rowTops[row] + 29);
    }
  Place(table, QB_IDC_LOGO, 9, 572, 41, 604);
  Place(table, QB_IDC_CANCEL, 465, 572, 535, 601);
  Place(table, QB_IDC_OK, 805, 572, 875, 601);
  Place(table, QB_IDC_INFO, 465, 471, 487, 493);
  Place(table, QB_IDC_ZOOM_OUT, 630, 473, 644, 487);
  Place(table, QB_IDC_ZOOM_FULL, 650, 471, 689, 488);
  Place(table, QB_IDC_ZOOM_IN, 695, 473, 708, 487);
  Place(table, QB_IDC_PRESETS_PAGE, 862, 471, 876, 485);
  Place(table, QB_IDC_PRESET_NAME, 465, 518, 876, 537);
  Place(table, QB_IDC_DOT_THUMBNAIL, 330, 471, 426, 567);

  // The memory dots run in an arc along the thumbnail, 121 at the top left.
  const int dotCorners[25][2] = {{312, 460}, {316, 472}, {316, 484}, {312, 497}, {308, 510}, {304, 523}, {304, 536},
                                 {308, 548}, {315, 559}, {323, 569}, {334, 577}, {346, 586}, {359, 592}, {374, 596},
                                 {389, 596}, {403, 592}, {416, 586}, {428, 577}, {437, 565}, {443, 552}, {447, 537},
                                 {447, 522}, {443, 508}, {437, 495}, {428, 483}};
  // Dot i takes id QB_IDC_FIRST_DOT + i as a 12 x 12 square at its corner, so the 25 dot ids must
  // be consecutive.
  for (int i = 0; i < 25; ++i) {
    Place(table, QB_IDC_FIRST_DOT + i, dotCorners[i][0], dotCorners[i][1], dotCorners[i][0] + 12,
          dotCorners[i][1] + 12);
  }
  return table;
}

constexpr SkinTable kSkinTable = MakeSkinTable();
}  // namespace

void SkinItemRect(int id, SkinRect* rect) {
  // Out-of-range ids get a zero rectangle instead of reading past the table.
  if (id < 0 || id >= kSkinEntryCount) {
    *rect = SkinRect{0, 0, 0, 0};
    return;
  }
  *rect = kSkinTable.rects[id];
  // The 32-bit module moves only the logo, 2 pixels up; the adjustments below apply to the other
  // variant.
  if (GetModuleVariant() == ModuleVariant32) {
    if (id == QB_IDC_LOGO) rect->top -= 2, rect->bottom -= 2;
    return;
  }
  const ControlKind kind = GetControlKind(id);
  // Buttons move their top and left by 2 while keeping right and bottom, so they grow; lists widen
  // by 19.
  if (kind == KindPushButton || kind == KindIconButton) {
    rect->top -= 2;
    rect->left -= 2;
  } else if (id == QB_IDC_ZOOM_FULL) {
    rect->top -= 2;
  } else if (kind == KindDropDownList) {
    rect->right += 19;
  }
}

const char* GetLabelText(int32_t labelKind) {
  static const char* const kTexts[] = {"E",
                                       "Stripes",
                                       "Overlap",
                                       "#1",
                                       "*Gamma",
                                       "Shape",
                                       "Warping",
                                       "Preview",
                                       "Glue",
                                       "random settings",
                                       "Softness",
                                       "Doublure",
                                       "Color",
                                       "Zoom",
                                       "Complexity",
                                       "Hue",
                                       "Merge",
                                       "Stripe kind",
                                       "Choose gradient color  1.",
                                       "Choose gradient color  2."};
  // Kind 1 gives "E" and kind 20 the second gradient prompt; 0 and anything above 20 give the
  // fallback.
  if (labelKind < 1 || labelKind > 20) return "-undef string-";
  return kTexts[labelKind - 1];
}

int32_t SliderThumbX(const SkinRect* slider, int32_t value, int32_t minimum, int32_t maximum) {
  // At least 1, so equal minimum and maximum never divide by zero.
  const int32_t range = std::max(maximum - minimum, 1);
  const int32_t width = slider->right - slider->left;
  // The thumb travels width - 15 pixels from left + 1. A 145..280 slider over 0..100 puts value 50
  // at 146 + 50 * 120 / 100 = 206.
  return slider->left + 1 + (value - minimum) * (width - 15) / range;
}

int32_t SliderValueAt(const SkinRect* slider, int32_t x, int32_t minimum, int32_t maximum) {
  const int32_t range = std::max(maximum - minimum, 1);
  // Travel is width - 14, so x 206 on that slider reads back as 0 + 60 * 100 / 121 = 49; the clamp
  // keeps clicks past either end in range.
  const int32_t travel = std::max(slider->right - slider->left - 14, 1);
  const int32_t value = minimum + (x - slider->left - 1) * range / travel;
  return std::clamp(value, minimum, maximum);
}

SkinRect CentreInRect(const SkinRect* rect, int32_t width, int32_t height) {
  // Halving truncates: a 400-wide image in the 330..876 preview frame gets left (330 + 876 - 400)
  // / 2 = 403.
  const int32_t left = (rect->left + rect->right - width) / 2;
  const int32_t top = (rect->top + rect->bottom - height) / 2;
  return SkinRect{top, left, top + height, left + width};
}

bool SkinRectContains(const SkinRect* rect, int32_t x, int32_t y) {
  return x >= rect->left && x < rect->right && y >= rect->top && y < rect->bottom;
}

int32_t UsableResolution(int32_t dotsPerInch) { return dotsPerInch < 10 ? 96 : dotsPerInch; }
