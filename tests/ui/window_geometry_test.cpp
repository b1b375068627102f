#include "ui/window_geometry.h"

#include <gtest/gtest.h>

#include "records/window_side.h"
#include "ui/colour_values.h"
#include "ui/export_job.h"

TEST(WindowGeometry, ProgressPercentCoversEveryPassAndStaysInRange) {
  const struct {
    int32_t row, rows, pass, passes, percent;
  } cases[] = {
      {3, 10, 1, 2, 65},                                                     // 3 of 10 rows in the second of two passes
      {0, 10, 0, 1, 0},   {10, 10, 0, 1, 100},           {5, 0, 0, 0, 100},  // no rows: the divisor is 1
      {7, 10, 5, 2, 100},                                                    // a pass beyond the total
      {-4, 10, 0, 1, 0},  {2000000, 2000000, 1, 2, 100},                     // no int32 overflow
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComputeProgressPercent(c.row, c.rows, c.pass, c.passes), c.percent)
        << c.row << "/" << c.rows << " pass " << c.pass << "/" << c.passes;
  }
}

TEST(WindowGeometry, CentredAcrossAThirdDownAndKeptOnTheScreen) {
  const WindowRect parent{100, 50, 1100, 650};  // 1000 x 600
  const struct {
    int32_t w, h;
    bool systemMenu, clamp;
    int32_t x, y;
  } cases[] = {
      {400, 300, true, false, 100 + 300 - 18, 50 + 100},
      {400, 300, false, false, 100 + 300 - 12, 50 + 100},  // a third of the width less
      {1200, 900, true, false, 100 - 18, 50},              // larger than the parent: at its corner
      {2000, 1300, true, false, 0, 0},                     // larger than the screen: at 0
  };
  for (const auto& c : cases) {
    const WindowPoint at = ComputeCenteredOrigin(parent, c.w, c.h, c.systemMenu, 18, 1920, 1080, c.clamp);
    EXPECT_EQ(at.x, c.x) << c.w;
    EXPECT_EQ(at.y, c.y) << c.w;
  }
  const WindowPoint offScreen =
      ComputeCenteredOrigin(WindowRect{1500, 900, 2500, 1500}, 600, 400, true, 18, 1920, 1080, false);
  EXPECT_EQ(offScreen.x, 1920 - 600);  // past the screen's edge: moved back
  EXPECT_EQ(offScreen.y, 1080 - 400);
  const WindowPoint corner = ComputeCenteredOrigin(WindowRect{0, 0, 300, 200}, 300, 200, true, 18, 1920, 1080, true);
  EXPECT_EQ(corner.x, 0);  // the file dialogs stay on the screen
  EXPECT_EQ(ComputeCenteredOrigin(WindowRect{0, 0, 300, 200}, 300, 200, true, 18, 1920, 1080, false).x, -18);
}

TEST(WindowGeometry, BitmapButtonCentresPressesAndInsetsTheFocus) {
  const WindowRect control{10, 20, 50, 44};  // 40 x 24
  const BitmapButtonLayout plain = LayoutBitmapButton(control, 16, 16, false);
  EXPECT_EQ(plain.bitmap.left, 10 + (40 - 16 + 1) / 2);
  EXPECT_EQ(plain.bitmap.top, 20 + (24 - 16 + 1) / 2);
  EXPECT_EQ(plain.bitmap.right - plain.bitmap.left, 16);
  const BitmapButtonLayout pressed = LayoutBitmapButton(control, 16, 16, true);
  EXPECT_EQ(pressed.bitmap.left, plain.bitmap.left + 1);
  EXPECT_EQ(pressed.bitmap.top, plain.bitmap.top + 1);
  // 4 pixels inside the control on every side: its last column and row are 49 and 43.
  EXPECT_EQ(plain.focus.left, 14);
  EXPECT_EQ(plain.focus.top, 24);
  EXPECT_EQ(plain.focus.right, 46);
  EXPECT_EQ(plain.focus.bottom, 40);
  // The frame's right and bottom edges on the control's last column and row,
  // the face filling everything inside them.
  EXPECT_EQ(plain.frame.left, 10);
  EXPECT_EQ(plain.frame.top, 20);
  EXPECT_EQ(plain.frame.right, 49);
  EXPECT_EQ(plain.frame.bottom, 43);
  EXPECT_EQ(plain.face.left, 11);
  EXPECT_EQ(plain.face.top, 21);
  EXPECT_EQ(plain.face.right, 49);
  EXPECT_EQ(plain.face.bottom, 43);
  // A larger bitmap starts left of and above the control, which clips it.
  const BitmapButtonLayout large = LayoutBitmapButton(control, 61, 35, false);
  EXPECT_EQ(large.bitmap.left, 10 - 10);
  EXPECT_EQ(large.bitmap.top, 20 - 5);
  EXPECT_EQ(large.control.left, 10);
}

TEST(WindowGeometry, RectanglesConvertBothWays) {
  const Rect host{1, 2, 30, 40};
  const WindowRect rect = HostRectToRect(host);
  EXPECT_EQ(rect.left, 2);
  EXPECT_EQ(rect.top, 1);
  EXPECT_EQ(rect.right, 40);
  EXPECT_EQ(rect.bottom, 30);
  const Rect back = RectToHostRect(rect);
  EXPECT_EQ(back.top, 1);
  EXPECT_EQ(back.right, 40);
}

TEST(WindowGeometry, DirectionsFromTheCentre) {
  const WindowRect rect{0, 0, 100, 100};
  EXPECT_EQ(DirectionFromRectCentre(rect, {90, 50}), 0);
  EXPECT_EQ(DirectionFromRectCentre(rect, {50, 90}), 90);
  EXPECT_EQ(DirectionFromRectCentre(rect, {10, 50}), 180);
  EXPECT_EQ(DirectionFromRectCentre(rect, {50, 10}), 270);
}

TEST(ColourValues, SystemColoursCarryTheHighBytes) {
  EXPECT_EQ(ColourToSystemColour(RgbColour16{0xFF00, 0x8012, 0x0100}), 0x0001'80FFu);
  const RgbColour16 back = SystemColourToColour(0x0001'80FFu);
  EXPECT_EQ(back.red, 0xFF00);
  EXPECT_EQ(back.green, 0x8000);
  EXPECT_EQ(back.blue, 0x0100);
  uint32_t pixels[6] = {};
  PutOpaquePixel(pixels, 3, 1, 2, 0x11, 0x22, 0x33);
  EXPECT_EQ(pixels[5], 0x112233FFu);
  EXPECT_EQ(AveragePixelPair(0xFF000102u, 0x01FF0103u), 0x807F0102u);
}
