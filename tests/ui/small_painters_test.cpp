// The dialog's small painters on the recording window system: the label
// variants, the toggle and the swatches, the white host rectangle, and the
// arithmetic beside them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "records/plugin_records.h"
#include "resources/resource_ids.h"
#include "tests/ui/dialog_test_support.h"
#include "ui/host_rect_fill.h"
#include "ui/label_painters.h"
#include "ui/preview_pixels.h"
#include "ui/skin_layout.h"
#include "ui/skin_paint.h"
#include "ui/toggle_swatch_paint.h"

namespace {
// Returns the first recorded draw of the given kind, or nullptr when the fake recorded none.
const FakeDraw* FindDraw(const char* what) {
  for (const FakeDraw& draw : Fake().draws)
    if (draw.what == what) return &draw;
  return nullptr;
}
}  // namespace

TEST(LabelPainters, AlignClipAndGreyOut) {
  OpenDialog d;
  int dc = 0;
  // Label Hue: 86..134 wide, "Hue" is 18 pixels in the fake's font.
  const struct {
    void (*draw)(void*, int, PluginGlobals*);
    int left;
  } variants[] = {{DrawLabelLeft, 86}, {DrawLabelCentred, 101}, {DrawLabelRight, 116}};
  for (const auto& v : variants) {
    Fake().draws.clear();
    v.draw(&dc, QB_IDC_LABEL_HUE, &d.globals);
    // Four draws in order: the clipped background bitmap, the clip to the label, the text, and the
    // unclip.
    ASSERT_EQ(Fake().draws.size(), 4u);
    EXPECT_EQ(Fake().draws[0].what, "bitmap");  // the background, under the label only
    EXPECT_TRUE(Fake().draws[0].clipped);
    const FakeDraw* clip = FindDraw("clip");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->rect.left, 86);
    EXPECT_EQ(clip->rect.right, 134);
    const FakeDraw* text = FindDraw("text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Hue");
    EXPECT_EQ(text->rect.left, v.left);
    EXPECT_EQ(text->id, static_cast<int>(kColourBlack));
    EXPECT_EQ(Fake().draws.back().what, "unclip");
  }
  // With the control marked disabled in the work record, the same text is drawn in the disabled
  // colour instead of black.
  d.work->controlEnabled[QB_IDC_LABEL_HUE] = 0;
  Fake().draws.clear();
  DrawLabelText(&dc, QB_IDC_LABEL_HUE, "abc", &d.globals);
  const FakeDraw* text = FindDraw("text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "abc");
  EXPECT_EQ(text->id, static_cast<int>(kColourDisabledText));
  // An id without a skin rectangle, or no context: nothing is drawn.
  Fake().draws.clear();
  // Id 150 has no skin rectangle and the second call has a null context. Neither call records
  // anything.
  DrawLabelRight(&dc, 150, &d.globals);
  DrawLabelLeft(nullptr, QB_IDC_LABEL_HUE, &d.globals);
  EXPECT_TRUE(Fake().draws.empty());
}

TEST(ToggleAndSwatch, FacesAndBevels) {
  ResetFake();
  int dc = 0;
  // The braces give top 10, left 20, bottom 30 and right 60. The expected face (left 21, bottom
  // 29) and the last column 59 and row 29 confirm this order.
  const SkinRect rect{10, 20, 30, 60};
  const struct {
    bool on;
    uint32_t face, lit, shaded;
  } cases[] = {{false, 0xDEDEDE, 0xF0F0F0, 0x808080}, {true, 0x8C8C8C, 0x808080, 0xF0F0F0}};
  for (const auto& c : cases) {
    Fake().draws.clear();
    DrawToggle(&dc, &rect, c.on);
    // Three draws: the face inside the frame, then the lit edges, then the shaded edges.
    ASSERT_EQ(Fake().draws.size(), 3u);
    EXPECT_EQ(Fake().draws[0].id, static_cast<int>(c.face)) << c.on;
    EXPECT_EQ(Fake().draws[0].rect.left, 21);
    EXPECT_EQ(Fake().draws[0].rect.bottom, 29);
    EXPECT_EQ(Fake().draws[1].id, static_cast<int>(c.lit)) << c.on;
    EXPECT_EQ(Fake().draws[2].id, static_cast<int>(c.shaded)) << c.on;
    // The shaded edges lie on the rectangle's last column and row.
    EXPECT_EQ(Fake().draws[2].points[1].x, 59);
    EXPECT_EQ(Fake().draws[2].points[1].y, 29);
  }
  Fake().draws.clear();
  // The swatch's first draw uses the colour with its top byte dropped: 0xFF123456 fills with
  // 0x123456.
  DrawColourSwatch(&dc, &rect, 0xFF123456);
  ASSERT_FALSE(Fake().draws.empty());
  EXPECT_EQ(Fake().draws[0].id, 0x123456);
  // Too small for a frame and a face: nothing.
  Fake().draws.clear();
  // A rectangle one pixel wide leaves no room inside the frame, so nothing is recorded.
  const SkinRect thin{0, 0, 1, 10};
  DrawToggle(&dc, &thin, true);
  EXPECT_TRUE(Fake().draws.empty());
}

TEST(ToggleAndSwatch, GradientColoursFromTheSettings) {
  OpenDialog d;
  // Gradient colour 0 is built from values 0..2 and colour 1 from values 3..5. Each value is
  // clamped to 0..255 and the first lands in the lowest byte. So 245, 240, 222 become 0xDEF0F5,
  // and -4, 99, 300 become 0, 0x63, 0xFF, giving 0xFF6300. Indices 2 and -1 give 0.
  const int16_t values[6] = {245, 240, 222, -4, 99, 300};
  for (int i = 0; i < 6; ++i) SetSlotInt16(&d.block, Slot::gradientColours, i, values[i]);
  const struct {
    int which;
    uint32_t colour;
  } cases[] = {{0, 0xDEF0F5}, {1, 0xFF6300}, {2, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(GradientColour(&d.globals, c.which), c.colour) << c.which;
}

TEST(DialogSmallRoutines, ResolutionWhiteRectAndRowBounds) {
  // Reported resolutions below 10 (including 0 and negatives) fall back to 96. From 10 up they are
  // used as they are.
  const struct { int32_t reported, used; } resolutions[] = {{-5, 96}, {0, 96}, {9, 96}, {10, 10}, {96, 96}, {144, 144}};
  for (const auto& r : resolutions) EXPECT_EQ(UsableResolution(r.reported), r.used) << r.reported;

  ResetFake();
  int dc = 0;
  const Rect host{5, 6, 7, 8};
  // The host rectangle's braces give top 5, left 6, bottom 7 and right 8. The second call has no
  // context, so the fill is recorded exactly once.
  FillHostRectWhite(&dc, &host);
  FillHostRectWhite(nullptr, &host);
  ASSERT_EQ(Fake().draws.size(), 1u);
  EXPECT_EQ(Fake().draws[0].id, static_cast<int>(kColourWhite));
  EXPECT_EQ(Fake().draws[0].rect.top, 5);
  EXPECT_EQ(Fake().draws[0].rect.left, 6);
  EXPECT_EQ(Fake().draws[0].rect.bottom, 7);
  EXPECT_EQ(Fake().draws[0].rect.right, 8);

  OpenDialog d;
  // Setting the work-area row bounds copies firstRow and lastRow into both the mask rows and the
  // input rows.
  d.globals.firstRow = 12;
  d.globals.lastRow = 40;
  SetWorkAreaRowBounds(&d.globals);
  EXPECT_EQ(d.globals.maskFirstRow, 12);
  EXPECT_EQ(d.globals.inFirstRow, 12);
  EXPECT_EQ(d.globals.maskLastRow, 40);
  EXPECT_EQ(d.globals.inLastRow, 40);
}

TEST(LabelPainters, ALongPresetNameStaysInItsLabel) {
  OpenDialog d;
  int dc = 0;
  // snprintf cuts the 120-character name to the size of presetName, leaving it NUL-terminated.
  std::string name(120, 'W');
  std::snprintf(d.block.presetName, sizeof d.block.presetName, "%s", name.c_str());
  Fake().draws.clear();
  DrawPresetNameLabel(&dc, QB_IDC_PRESET_NAME, &d.globals);
  // The overlong name is still drawn only between the clip to the label's 465..876 span and the
  // unclip.
  ASSERT_EQ(Fake().draws.size(), 4u);
  EXPECT_EQ(Fake().draws[1].what, "clip");
  EXPECT_EQ(Fake().draws[1].rect.left, 465);
  EXPECT_EQ(Fake().draws[1].rect.right, 876);
  EXPECT_EQ(Fake().draws[2].what, "text");
  EXPECT_EQ(Fake().draws[3].what, "unclip");
}
