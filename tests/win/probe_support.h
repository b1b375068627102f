// What the Windows test programs share: a failure count with its messages,
// the closing line, and a canvas of 32-bit pixels to paint into. Each
// program prints "NAME: ok" or its failures and exits 0 or 1.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

inline int gProbeFailures = 0;

inline void Expect(bool ok, const std::string& what) {
  if (ok) return;
  std::printf("FAIL %s\n", what.c_str());
  ++gProbeFailures;
}

// The closing line and the program's exit status.
inline int FinishProbe(const char* name) {
  if (gProbeFailures) {
    std::printf("%s: %d failed\n", name, gProbeFailures);
  } else {
    std::printf("%s: ok\n", name);
  }
  return gProbeFailures ? 1 : 0;
}

// A top-down 32-bit DIB section; its pixels (0x00RRGGBB) in *pixels.
inline HBITMAP CreateTopDownDib(int width, int height, uint32_t** pixels) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  *pixels = static_cast<uint32_t*>(bits);
  return bitmap;
}

// A top-down 32-bit DIB section of every pixel `fill` (0x00RRGGBB), selected
// into a memory context.
struct ProbeCanvas {
  int width, height;
  uint32_t* pixels = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = nullptr;
  HGDIOBJ original = nullptr;
  ProbeCanvas(int w, int h, uint32_t fill) : width(w), height(h) {
    bitmap = CreateTopDownDib(width, height, &pixels);
    if (dc && bitmap) original = SelectObject(dc, bitmap);
    for (size_t i = 0; pixels && i < size_t(width) * height; ++i) pixels[i] = fill;
  }
  ~ProbeCanvas() {
    if (original) SelectObject(dc, original);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
  }
  ProbeCanvas(const ProbeCanvas&) = delete;
  ProbeCanvas& operator=(const ProbeCanvas&) = delete;
  // As 0x00RRGGBB.
  uint32_t At(int x, int y) const {
    GdiFlush();
    return pixels[size_t(y) * width + x] & 0xFFFFFF;
  }
};
