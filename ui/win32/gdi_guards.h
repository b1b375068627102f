// Guards for the device contexts and GDI objects the dialog's painting
// takes: each gives back or deletes what it holds when it goes out of scope.
#pragma once

#include <windows.h>

// Releases a memory device context: when it exists, selects `object` back in
// and deletes the object that replaces (when one is given), then deletes the
// context.
void ReleaseMemoryDc(HDC dc, HGDIOBJ object);

// GetDC / ReleaseDC of a window.
struct WindowDcGuard {
  HWND window;
  HDC dc;
  explicit WindowDcGuard(HWND w) : window(w), dc(w ? GetDC(w) : nullptr) {}
  ~WindowDcGuard() {
    if (dc) ReleaseDC(window, dc);
  }
  WindowDcGuard(const WindowDcGuard&) = delete;
  WindowDcGuard& operator=(const WindowDcGuard&) = delete;
};

// A memory context compatible with dc with `picture` selected into it; the
// guard owns the picture: the release selects the context's own object back
// and so deletes the picture with the context.
struct MemoryDcGuard {
  HDC dc;
  HGDIOBJ picture;
  HGDIOBJ original = nullptr;
  MemoryDcGuard(HDC compatible, HGDIOBJ p) : dc(p ? CreateCompatibleDC(compatible) : nullptr), picture(p) {
    if (dc) original = SelectObject(dc, picture);
  }
  ~MemoryDcGuard() {
    ReleaseMemoryDc(dc, original);
    if (!original && picture) DeleteObject(picture);
  }
  MemoryDcGuard(const MemoryDcGuard&) = delete;
  MemoryDcGuard& operator=(const MemoryDcGuard&) = delete;
};

// A GDI object (bitmap, brush, pen, font) that is deleted at the end.
struct GdiObjectGuard {
  HGDIOBJ object;
  explicit GdiObjectGuard(HGDIOBJ o) : object(o) {}
  ~GdiObjectGuard() {
    if (object) DeleteObject(object);
  }
  GdiObjectGuard(const GdiObjectGuard&) = delete;
  GdiObjectGuard& operator=(const GdiObjectGuard&) = delete;
};

// An object selected into a context for a while.
struct SelectGuard {
  HDC dc;
  HGDIOBJ previous;
  SelectGuard(HDC d, HGDIOBJ object) : dc(d), previous(d && object ? SelectObject(d, object) : nullptr) {}
  ~SelectGuard() {
    if (previous) SelectObject(dc, previous);
  }
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;
};

// The context's state (clipping, colours, modes) saved and restored.
struct SavedDcGuard {
  HDC dc;
  int saved;
  explicit SavedDcGuard(HDC d) : dc(d), saved(d ? SaveDC(d) : 0) {}
  ~SavedDcGuard() {
    if (saved) RestoreDC(dc, saved);
  }
  SavedDcGuard(const SavedDcGuard&) = delete;
  SavedDcGuard& operator=(const SavedDcGuard&) = delete;
};

// An icon of one's own (LoadImage without LR_SHARED), destroyed at the end.
struct IconGuard {
  HICON icon;
  explicit IconGuard(HICON i) : icon(i) {}
  ~IconGuard() {
    if (icon) DestroyIcon(icon);
  }
  IconGuard(const IconGuard&) = delete;
  IconGuard& operator=(const IconGuard&) = delete;
};
