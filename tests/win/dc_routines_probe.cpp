// Under Wine: the device-context routines of the small dialogs. A bitmap
// file read into an image (or refused with its result code), a region
// halved by averaging, the bitmap selected into a context. Prints "dc_routines_probe: ok" or what failed.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "image/image_buffer.h"
#include "image/pixel_accessors.h"
#include "records/plugin_records.h"
#include "tests/win/probe_support.h"
#include "ui/win32/dc_routines.h"

namespace {
// A 24-bit bitmap file of width x height: red = 10 x, green = 20 y, blue 7.
bool WriteBitmapFile(const char* path, int width, int height) {
  // Each BMP row is padded to a multiple of 4 bytes: a width of 6 gives 18 bytes, rounded up to
  // 20.
  const int stride = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  // A positive height stores the rows bottom-up, which is why each row y is written at index
  // height - 1 - y.
  info.biHeight = height;  // rows from the bottom
  info.biPlanes = 1;
  info.biBitCount = 24;
  // The "BM" signature read as a little-endian WORD. The pixels start right after the two headers.
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + DWORD(stride * height);
  std::vector<uint8_t> rows(size_t(stride) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rows[size_t(height - 1 - y) * stride + size_t(x) * 3];
      // The bytes of a 24-bit pixel are stored blue, green, red.
      p[0] = 7;
      p[1] = uint8_t(20 * y);
      p[2] = uint8_t(10 * x);
    }
  FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  std::fwrite(&file, sizeof file, 1, out);
  std::fwrite(&info, sizeof info, 1, out);
  std::fwrite(rows.data(), 1, rows.size(), out);
  return std::fclose(out) == 0;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  PathRecord path{};
  std::snprintf(path.path, sizeof path.path, "%s\\probe.bmp", folder.c_str());
  // A 6 x 4 file, so pixel (5, 3) holds red 50, green 60 and blue 7.
  Expect(WriteBitmapFile(path.path, 6, 4), "write the bitmap file");

  ImageBuffer image{};
  AttachImageBuffer(&image, nullptr, nullptr);
  const struct {
    const PathRecord* path;
    ImageBuffer* image;
    int16_t result;
  } refusals[] = {{nullptr, &image, 1}, {&path, nullptr, 4}};
  for (const auto& r : refusals)
    Expect(LoadBitmapFile(r.path, r.image, 0) == r.result, "refusal " + std::to_string(r.result));
  PathRecord empty{};
  Expect(LoadBitmapFile(&empty, &image, 0) == 3, "an empty path gives 3");
  PathRecord missing{};
  std::snprintf(missing.path, sizeof missing.path, "%s\\none.bmp", folder.c_str());
  Expect(LoadBitmapFile(&missing, &image, 0) == 6, "a missing file gives 6");
  // The file loads, but no image is that wide.
  PathRecord wide{};
  std::snprintf(wide.path, sizeof wide.path, "%s\\wide.bmp", folder.c_str());
  // At 32768 pixels across, each row is 98304 bytes. The file is valid, and the loader answers 2
  // for a width no image can take.
  Expect(WriteBitmapFile(wide.path, 32768, 1), "write the wide bitmap file");
  Expect(LoadBitmapFile(&wide, &image, 0) == 2, "a bitmap wider than any image gives 2");

  Expect(LoadBitmapFile(&path, &image, 0) == 0, "the file loads");
  Expect(image.levelWidth[0] == 6 && image.levelHeight[0] == 4, "the image has the bitmap's size");
  int32_t r = 0, g = 0, b = 0, a = 0;
  GetPixelRgba8(5, 3, &image, 0, &r, &g, &b, &a);
  // Red 10 * 5 = 50 and green 20 * 3 = 60 come from the file. The alpha of 255 is set by the
  // loader.
  Expect(r == 50 && g == 60 && b == 7 && a == 255, "pixel (5, 3) is (50, 60, 7, 255)");
  FreeImageBuffer(&image);

  ImageBuffer scaled{};
  AttachImageBuffer(&scaled, nullptr, nullptr);
  // A limit of 3 pixels across halves the 6 x 4 bitmap to 3 x 2.
  Expect(LoadBitmapFile(&path, &scaled, 3) == 0, "a wide file loads scaled");
  Expect(scaled.levelWidth[0] == 3 && scaled.levelHeight[0] == 2, "scaled to fit 3 pixels across");
  FreeImageBuffer(&scaled);

  // Halving: pairs across average into the left half.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // A 4 x 1 bitmap compatible with the screen. The screen context is only needed to create it.
  HBITMAP picture = CreateCompatibleBitmap(screen, 4, 1);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, picture);
  Expect(GetSelectedBitmap(memory) == picture, "the selected bitmap");
  SetPixel(memory, 0, 0, RGB(10, 100, 200));
  SetPixel(memory, 1, 0, RGB(20, 50, 0));
  SetPixel(memory, 2, 0, RGB(255, 255, 255));
  SetPixel(memory, 3, 0, RGB(1, 1, 1));
  // Each pair across is averaged into the left half. (10, 100, 200) and (20, 50, 0) give (15, 75,
  // 100), and (255, 255, 255) and (1, 1, 1) give (128, 128, 128).
  HalveDcRegion(memory, WindowRect{0, 0, 4, 1}, true);
  Expect(GetPixel(memory, 0, 0) == RGB(15, 75, 100), "the first pair's average");
  Expect(GetPixel(memory, 1, 0) == RGB(128, 128, 128), "the second pair's average");
  // The original bitmap is selected back first, so that the picture is no longer selected when it
  // is deleted.
  SelectObject(memory, old);
  DeleteObject(picture);
  DeleteDC(memory);

  return FinishProbe("dc_routines_probe");
}
