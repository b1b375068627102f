/*
 * Checks the skin layout tables and the code built on them: the rectangle stored for each control
 * id, with the per-variant adjustments (buttons grow up and left, lists widen) and the different
 * sizes under the 32-bit variant. It also checks how LayoutMainDialog places the child windows on
 * the fake window system, the slider arithmetic in both directions (value to thumb position, press
 * position to value), and the label texts by index. The fakes come from dialog_test_support, and
 * VariantScope switches the variant for the rest of its test.
 */
#include "ui/skin_layout.h"

#include <gtest/gtest.h>

#include "resources/resource_ids.h"
#include "tests/ui/dialog_test_support.h"
#include "ui/skin_paint.h"

namespace {
// Reads the rectangle for one id and compares each edge separately, streaming the id so that a
// failing line names the control.
void ExpectRect(int id, int left, int top, int right, int bottom) {
  SkinRect rect;
  SkinItemRect(id, &rect);
  EXPECT_EQ(rect.left, left) << id;
  EXPECT_EQ(rect.top, top) << id;
  EXPECT_EQ(rect.right, right) << id;
  EXPECT_EQ(rect.bottom, bottom) << id;
}
}  // namespace

TEST(SkinLayout, StoredAndAdjustedRectangles) {
  // Id 0 gives the whole skin, 889 x 616, the same size the layout test expects for the client
  // area.
  ExpectRect(0, 0, 0, 889, 616);
  ExpectRect(QB_IDC_PREVIEW_FRAME, 330, 13, 876, 460);
  ExpectRect(QB_IDC_LOAD, 48, 469, 120, 500);  // buttons grow up and left
  ExpectRect(QB_IDC_OK, 803, 570, 875, 601);
  ExpectRect(QB_IDC_SHAPE, 145, 36, 279, 52);  // lists are wider
  ExpectRect(QB_IDC_ZOOM_FULL, 650, 469, 689, 488);
  ExpectRect(QB_IDC_LOGO, 9, 572, 41, 604);
  ExpectRect(QB_IDC_HUE, 145, 264, 280, 276);
  ExpectRect(QB_IDC_HUE_BOX, 286, 262, 310, 273);
  ExpectRect(QB_IDC_LABEL_OVERLAP, 86, 72, 134, 87);
  ExpectRect(QB_IDC_LABEL_HUE, 86, 264, 134, 280);
  ExpectRect(QB_IDC_FIRST_DOT, 312, 460, 324, 472);
  ExpectRect(QB_IDC_LAST_DOT, 428, 483, 440, 495);
  // Id 146 has no stored rectangle, so every edge comes back 0.
  ExpectRect(146, 0, 0, 0, 0);
  // From here on the 32-bit variant's rectangles apply. The buttons grow 2 pixels less up and left
  // (50 and 471 against 48 and 469), the list is 19 pixels narrower (260 against 279), and the
  // logo sits 2 pixels higher.
  VariantScope variant(ModuleVariant32);
  ExpectRect(QB_IDC_LOAD, 50, 471, 120, 500);
  ExpectRect(QB_IDC_OK, 805, 572, 875, 601);
  ExpectRect(QB_IDC_SHAPE, 145, 36, 260, 52);
  ExpectRect(QB_IDC_ZOOM_FULL, 650, 471, 689, 488);
  ExpectRect(QB_IDC_LOGO, 9, 570, 41, 602);
}

TEST(SkinLayout, LayoutMovesEveryWindowAndDropsListsDown) {
  ResetFake();
  // Laying out the fake dialog also records it as the main dialog window and sizes its client area
  // to the skin.
  LayoutMainDialog(FakeDialogWindow());
  EXPECT_EQ(GetMainDialogWindow(), FakeDialogWindow());
  EXPECT_EQ(Fake().clientWidth, 889);
  EXPECT_EQ(Fake().clientHeight, 616);
  // The glue list's bottom lies the skin's height (616) below row 422.
  EXPECT_EQ(Fake().placed[QB_IDC_GLUE].bottom, 422 + 616);
  EXPECT_EQ(Fake().placed[QB_IDC_GLUE].right, 279);
  EXPECT_EQ(Fake().placed[QB_IDC_SAVE].left, 128);
  // The layout still asks for a position for id 200, and the fake records every request it gets.
  EXPECT_EQ(Fake().placed.count(200), 1u);  // the window side skips ids it has no window for
  // Clears the main dialog window so that later tests do not find the fake dialog still set.
  SetMainDialogWindow(nullptr);
}

TEST(SkinLayout, SliderThumbAndDragArithmetic) {
  SkinRect slider;
  SkinItemRect(QB_IDC_OVERLAP, &slider);
  // The thumb travels from left + 1 (the minimum) to right - 14 (the maximum).
  EXPECT_EQ(SliderThumbX(&slider, 0, 0, 100), slider.left + 1);
  EXPECT_EQ(SliderThumbX(&slider, 100, 0, 100), slider.right - 14);
  // Halfway through 0..100 gives 60 pixels, which is half the travel between left + 1 and right -
  // 14.
  EXPECT_EQ(SliderThumbX(&slider, 50, 0, 100), slider.left + 1 + 60);
  EXPECT_EQ(SliderThumbX(&slider, 5, 5, 5), slider.left + 1);  // an empty range counts as 1
  const struct {
    int pressX, value;
  } drags[] = {{slider.left + 5, 0},
               {slider.left - 50, 0},
               {slider.right + 200, 100},
               {slider.left + 5 + 121, 100},
               {slider.left + 5 + 60, 49}};
  // Each press is passed 4 pixels to the left of pressX. Presses beyond either end clamp to 0 and
  // 100, 121 pixels along already gives 100, and 60 pixels along gives 49.
  for (const auto& d : drags) EXPECT_EQ(SliderValueAt(&slider, d.pressX - 4, 0, 100), d.value) << d.pressX;
}

TEST(SkinLayout, LabelTexts) {
  // Indices 0 and 21 lie outside the label table and give the placeholder text.
  EXPECT_STREQ(GetLabelText(2), "Stripes");
  EXPECT_STREQ(GetLabelText(18), "Stripe kind");
  EXPECT_STREQ(GetLabelText(20), "Choose gradient color  2.");
  EXPECT_STREQ(GetLabelText(0), "-undef string-");
  EXPECT_STREQ(GetLabelText(21), "-undef string-");
}
