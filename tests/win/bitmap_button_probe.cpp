// Under Wine: the 32-bit module's bitmap-button painter, built here for 64
// bits, paints a button in each state into a memory context; every pixel of
// the canvas is then compared with what the button must look like: the
// bevelled frame on the control's outermost pixels, the face inside it, the
// bitmap centred (one pixel further right and down when pressed), the focus
// rectangle 4 pixels inside, nothing outside the control. Prints
// "bitmap_button_probe: ok" or what failed.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/win/probe_support.h"
#include "ui/win32/bitmap_push_button.h"

namespace {
constexpr int kCanvasWidth = 160, kCanvasHeight = 80;
constexpr uint32_t kUntouched = 0x123456;  // none of the painter's colours
constexpr uint32_t kLight = 0xF0F0F0, kDark = 0x808080, kGrey = 0x8C8C8C, kFace = 0xDEDEDE;

// The button's picture: every pixel its own colour, none of the painter's.
uint32_t PicturePixel(int x, int y) { return uint32_t(0x200000 + (x << 8) + 4 * y + 1); }

HBITMAP MakePicture(int width, int height) {
  uint32_t* pixels = nullptr;
  HBITMAP picture = CreateTopDownDib(width, height, &pixels);
  if (!picture) return nullptr;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[y * width + x] = PicturePixel(x, y);
  GdiFlush();
  return picture;
}

struct Case {
  const char* name;
  UINT state;
  int pictureWidth, pictureHeight;  // 0: no bitmap resource
  WindowRect control;
};

// What the pixel at (x, y) must be; onFocus: it lies on the focus
// rectangle, which inverts some of what is under it.
uint32_t Expected(const Case& c, int x, int y, bool* onFocus) {
  const WindowRect& r = c.control;
  *onFocus = false;
  if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return kUntouched;
  const bool pressed = c.state & ODS_SELECTED;
  const int width = r.right - r.left, height = r.bottom - r.top;
  const int px = r.left + (pressed ? 1 : 0) + (width - c.pictureWidth + 1) / 2;
  const int py = r.top + (pressed ? 1 : 0) + (height - c.pictureHeight + 1) / 2;
  if (x >= px && x < px + c.pictureWidth && y >= py && y < py + c.pictureHeight) return PicturePixel(x - px, y - py);
  const int right = r.right - 1, bottom = r.bottom - 1;
  if (c.state & ODS_FOCUS) {
    const bool across = (y == r.top + 4 || y == bottom - 4) && x >= r.left + 4 && x <= right - 4;
    const bool down = (x == r.left + 4 || x == right - 4) && y >= r.top + 4 && y <= bottom - 4;
    *onFocus = across || down;
  }
  // The bevel: top and left edges (with the top-right and bottom-left
  // corners) in the first colour, right and bottom edges in the second.
  const bool disabled = c.state & ODS_DISABLED;
  const uint32_t first = disabled ? kGrey : pressed ? kDark : kLight;
  const uint32_t second = disabled ? kGrey : pressed ? kLight : kDark;
  if (x == r.left || y == r.top) return first;
  if (x == right || y == bottom) return second;
  return kFace;
}

void CheckCase(const Case& c) {
  ProbeCanvas canvas(kCanvasWidth, kCanvasHeight, kUntouched);
  if (!canvas.pixels || !canvas.original) return Expect(false, std::string(c.name) + ": a canvas");
  HBITMAP picture = c.pictureWidth ? MakePicture(c.pictureWidth, c.pictureHeight) : nullptr;
  if (c.pictureWidth && !picture) return Expect(false, std::string(c.name) + ": a bitmap");
  PaintBitmapPushButton(canvas.dc, c.control, picture, c.state);
  int wrong = 0, inverted[4] = {};
  std::string first;
  for (int y = 0; y < kCanvasHeight; ++y)
    for (int x = 0; x < kCanvasWidth; ++x) {
      bool onFocus = false;
      const uint32_t want = Expected(c, x, y, &onFocus), got = canvas.At(x, y);
      if (onFocus && got == (~want & 0xFFFFFF)) {
        const WindowRect& r = c.control;
        ++inverted[y == r.top + 4 ? 0 : y == r.bottom - 5 ? 1 : x == r.left + 4 ? 2 : 3];
        continue;
      }
      if (got == want) continue;
      if (!wrong++) {
        char text[96];
        std::snprintf(text, sizeof text, " (first at %d, %d: %06X, not %06X)", x, y, unsigned(got), unsigned(want));
        first = text;
      }
    }
  Expect(!wrong, std::string(c.name) + ": " + std::to_string(wrong) + " pixels differ" + first);
  if (c.state & ODS_FOCUS) {
    Expect(inverted[0] && inverted[1] && inverted[2] && inverted[3],
           std::string(c.name) + ": the focus rectangle shows on all four sides");
  }
}
}  // namespace

int main() {
  const WindowRect button{20, 10, 120, 50};  // 100 x 40
  const Case cases[] = {
      {"enabled", 0, 24, 12, button},
      {"pressed", ODS_SELECTED, 24, 12, button},
      {"focused", ODS_FOCUS, 24, 12, button},
      {"pressed and focused", ODS_SELECTED | ODS_FOCUS, 24, 12, button},
      {"disabled", ODS_DISABLED, 24, 12, button},
      {"missing bitmap", ODS_FOCUS, 0, 0, button},
      {"an odd-sized bitmap", 0, 23, 11, WindowRect{30, 20, 61, 44}},
      // Larger than the control: centred with negative offsets, clipped.
      {"a larger bitmap", 0, 61, 35, WindowRect{40, 20, 80, 40}},
  };
  for (const Case& c : cases) CheckCase(c);
  return FinishProbe("bitmap_button_probe");
}
