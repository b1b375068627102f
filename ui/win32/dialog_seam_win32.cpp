// The window system's side of the dialog seam: each function is the Win32
// call the seam names, with a guard for every context and GDI object.
#include <windows.h>

#include "platform/module_instance.h"
#include "resources/resource_ids.h"
#include "ui/dialog_seam.h"
#include "ui/win32/gdi_guards.h"
#include "ui/win32/module_cursors.h"
#include "ui/win32/small_dialogs_shared.h"
#include "ui/win32/win32_dialog_support.h"

namespace {

HWND Window(void* dialog) { return static_cast<HWND>(dialog); }
HDC Dc(void* dc) { return static_cast<HDC>(dc); }
// The module handle that resource loads use.
HINSTANCE Module() { return static_cast<HINSTANCE>(QueryModuleInstance()); }

// Copies a SkinRect into a Win32 RECT field by field for the GDI calls.
RECT ToRect(const SkinRect* r) { return RECT{r->left, r->top, r->right, r->bottom}; }

// The dialog's font: Arial at 8 points for a fixed 96 dots per inch.
HFONT CreateDialogFont() {
  // Makes a new font on each call; each caller holds it in a GdiObjectGuard so it is deleted after
  // use.
  return CreateFontA(-MulDiv(8, 96, 72), 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 1,
                     "Arial");
}

}  // namespace

// Selects object back into dc, deletes whatever it displaces, then deletes the context.
// LoadBitmapFile passes the original object, so the displaced bitmap is deleted. A null object
// deletes only the context.
void ReleaseMemoryDc(HDC dc, HGDIOBJ object) {
  if (!dc) return;
  if (object) {
    HGDIOBJ replaced = SelectObject(dc, object);
    if (replaced) DeleteObject(replaced);
  }
  DeleteDC(dc);
}

void SeamSetText(void* dialog, int id, const char* text) { SetDlgItemTextA(Window(dialog), id, text); }

int SeamGetText(void* dialog, int id, char* buffer, int size) {
  // A non-positive size touches nothing. Otherwise the buffer starts empty, so a missing control
  // yields an empty string and 0.
  if (size <= 0) return 0;
  buffer[0] = '\0';
  if (!GetDlgItem(Window(dialog), id)) return 0;
  return static_cast<int>(GetDlgItemTextA(Window(dialog), id, buffer, size));
}

void SeamAddListItem(void* dialog, int id, const char* text) {
  SendDlgItemMessageA(Window(dialog), id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void SeamSetListSelection(void* dialog, int id, int index) {
  SendDlgItemMessageA(Window(dialog), id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int SeamGetListSelection(void* dialog, int id) {
  LRESULT index = SendDlgItemMessageA(Window(dialog), id, CB_GETCURSEL, 0, 0);
  // CB_ERR, the reply when nothing is selected, becomes -1.
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

void SeamEnableWindow(void* dialog, int id, bool enabled) {
  if (HWND control = GetDlgItem(Window(dialog), id)) EnableWindow(control, enabled);
}

void SeamPassFocusOn(void* dialog, int id) {
  HWND control = GetDlgItem(Window(dialog), id);
  // Acts only when this control holds the focus; otherwise the focus stays where it is.
  if (!control || GetFocus() != control) return;
  // Plain SetFocus, not WM_NEXTDLGCTL: that one would also make a push button
  // receiving the focus the default, and Enter would press it instead of OK.
  HWND next = GetNextDlgTabItem(Window(dialog), control, FALSE);
  // When the control is the only tab stop, GetNextDlgTabItem can return the control itself; the
  // dialog then takes the focus.
  SetFocus(next && next != control ? next : Window(dialog));
}

void SeamSetButtonIcon(void* dialog, int id, int iconId) {
  HWND button = GetDlgItem(Window(dialog), id);
  if (!button) return;
  // Loaded at the icon's own size; the run's icon list destroys it after the dialog.
  HICON icon = static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(iconId), IMAGE_ICON, 0, 0, 0));
  if (icon) {
    KeepDialogIcon(icon);
    SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
  }
  // The text is cleared even when the icon failed to load.
  SetWindowTextA(button, "");
}

void SeamSelectAllAndFocus(void* dialog, int id) {
  HWND box = GetDlgItem(Window(dialog), id);
  if (!box) return;
  // A selection from 0 to -1 selects all of the text.
  SendMessageA(box, EM_SETSEL, 0, -1);
  SetFocus(box);
}

void SeamSizeDialogClient(void* dialog, int width, int height) {
  RECT window{}, client{};
  GetWindowRect(Window(dialog), &window);
  GetClientRect(Window(dialog), &client);
  // The client rectangle starts at 0, 0, so client.right is the client width. For example, a
  // window 316 wide with a client 300 wide has a 16-pixel frame, so asking for 400 sets the window
  // to 416.
  const int frameWidth = (window.right - window.left) - client.right;
  const int frameHeight = (window.bottom - window.top) - client.bottom;
  SetWindowPos(Window(dialog), nullptr, 0, 0, width + frameWidth, height + frameHeight,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void SeamMoveControl(void* dialog, int id, const SkinRect* rect) {
  HWND control = GetDlgItem(Window(dialog), id);
  if (!control) return;
  // The control's own border: where its client area starts inside its window.
  RECT window{}, client{};
  GetWindowRect(control, &window);
  GetClientRect(control, &client);
  POINT origin{0, 0};
  ClientToScreen(control, &origin);
  // Measures the border on each side. For example, a window left of 100 with client origin 102
  // gives borderLeft 2. A window 120 wide with a client 114 wide then gives borderRight 4. A
  // target of left 10, right 60 becomes x 8, width 56.
  const int borderLeft = origin.x - window.left, borderTop = origin.y - window.top;
  const int borderRight = (window.right - window.left) - client.right - borderLeft;
  const int borderBottom = (window.bottom - window.top) - client.bottom - borderTop;
  // Sized so the control's client area, not its window, covers rect. SWP_NOREDRAW leaves the
  // repaint to the caller.
  SetWindowPos(control, nullptr, rect->left - borderLeft, rect->top - borderTop,
               rect->right - rect->left + borderLeft + borderRight, rect->bottom - rect->top + borderTop + borderBottom,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void SeamEndDialog(void* dialog, int result) { EndDialog(Window(dialog), result); }

void SeamCaptureMouse(void* dialog) { SetCapture(Window(dialog)); }

// ReleaseCapture acts on the calling thread's capture, so the dialog argument is not needed.
void SeamReleaseMouse(void*) { ReleaseCapture(); }

void SeamPostMouseMove(void* dialog, uintptr_t wParam, intptr_t lParam) {
  PostMessageA(Window(dialog), WM_MOUSEMOVE, wParam, lParam);
}

// Posted rather than sent, so the command runs after the current message handler returns.
void SeamPostCommand(void* dialog, int id) { PostMessageA(Window(dialog), WM_COMMAND, MAKEWPARAM(id, 0), 0); }

void SeamSetTimer(void* dialog, int timerId, int milliseconds) {
  SetTimer(Window(dialog), static_cast<UINT_PTR>(timerId), static_cast<UINT>(milliseconds), nullptr);
}

void SeamKillTimer(void* dialog, int timerId) { KillTimer(Window(dialog), static_cast<UINT_PTR>(timerId)); }

void SeamShowCursor(DialogCursor cursor) {
  // Hand and grab come from the module's own cursors through SetModuleCursor; wait and arrow are
  // system cursors.
  switch (cursor) {
    case CursorHand:
      SetModuleCursor(QB_CUR_HAND);
      break;
    case CursorGrab:
      SetModuleCursor(QB_CUR_GRAB);
      break;
    case CursorWait:
      // System cursors from LoadCursor are shared: nothing to destroy.
      SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
      break;
    case CursorArrow:
      SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
      break;
  }
}

// Each context returned here must go back through SeamEndDrawing with the same dialog.
void* SeamBeginDrawing(void* dialog) { return dialog ? GetDC(Window(dialog)) : nullptr; }

void SeamEndDrawing(void* dialog, void* dc) {
  if (dc) ReleaseDC(Window(dialog), Dc(dc));
}

void SeamDrawBitmap(void* dc, int bitmapId, int x, int y, const SkinRect* clip) {
  if (!dc) return;
  // The bitmap is loaded on every call and handed to MemoryDcGuard, which deletes it. A load or
  // select that fails leaves memory.original null, and nothing is drawn.
  HBITMAP bitmap = LoadBitmapA(Module(), MAKEINTRESOURCEA(bitmapId));
  BITMAP size{};
  if (bitmap) GetObjectA(bitmap, sizeof(size), &size);
  MemoryDcGuard memory(Dc(dc), bitmap);
  if (!memory.dc || !memory.original) return;
  // Declared after memory, so the clip is restored before the bitmap is deselected.
  SavedDcGuard saved(Dc(dc));
  if (clip) IntersectClipRect(Dc(dc), clip->left, clip->top, clip->right, clip->bottom);
  BitBlt(Dc(dc), x, y, size.bmWidth, size.bmHeight, memory.dc, 0, 0, SRCCOPY);
}

void SeamFillRect(void* dc, const SkinRect* rect, uint32_t colour, const SkinRect* excluded) {
  if (!dc || !rect) return;
  GdiObjectGuard brush(CreateSolidBrush(colour));
  if (!brush.object) return;
  SavedDcGuard saved(Dc(dc));
  // The excluded rectangle stays unpainted; SavedDcGuard restores the clip on return.
  if (excluded) ExcludeClipRect(Dc(dc), excluded->left, excluded->top, excluded->right, excluded->bottom);
  RECT area = ToRect(rect);
  FillRect(Dc(dc), &area, static_cast<HBRUSH>(brush.object));
}

void SeamDrawLines(void* dc, const SkinPoint* points, int count, uint32_t colour) {
  if (!dc || count < 2) return;
  GdiObjectGuard pen(CreatePen(PS_SOLID, 1, colour));
  SelectGuard selected(Dc(dc), pen.object);
  // A null previous object means the pen was not selected, so nothing is drawn. points must hold
  // count entries.
  if (!selected.previous) return;
  MoveToEx(Dc(dc), points[0].x, points[0].y, nullptr);
  for (int i = 1; i < count; ++i) LineTo(Dc(dc), points[i].x, points[i].y);
}

int SeamBeginClip(void* dc, const SkinRect* rect) {
  if (!dc || !rect) return 0;
  // SaveDC returns 0 on failure; then no clip is set and SeamEndClip does nothing, so pass it
  // exactly the value returned here.
  const int saved = SaveDC(Dc(dc));
  if (saved) IntersectClipRect(Dc(dc), rect->left, rect->top, rect->right, rect->bottom);
  return saved;
}

void SeamEndClip(void* dc, int saved) {
  if (dc && saved) RestoreDC(Dc(dc), saved);
}

int SeamMeasureText(void* dc, const char* text) {
  if (!dc || !text) return 0;
  GdiObjectGuard font(CreateDialogFont());
  SelectGuard selected(Dc(dc), font.object);
  RECT box{0, 0, 0, 0};
  DrawTextA(Dc(dc), text, -1, &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  // Measured with the same font that SeamDrawText creates, so widths match the drawn text.
  return box.right - box.left;
}

void SeamDrawText(void* dc, const SkinRect* rect, const char* text, uint32_t colour) {
  if (!dc || !rect || !text) return;
  GdiObjectGuard font(CreateDialogFont());
  SelectGuard selected(Dc(dc), font.object);
  // The state is saved after the font is selected, so its restore keeps the font, which
  // SelectGuard then swaps back.
  SavedDcGuard saved(Dc(dc));  // colour and background mode come back
  SetTextColor(Dc(dc), colour);
  SetBkMode(Dc(dc), TRANSPARENT);
  // Drawn from the top-left without a clip, as the dialog's text routine
  // draws: a right-aligned caption wider than its label shows whole, reaching
  // further left. Painters that keep their text inside clip first
  // (SeamBeginClip).
  RECT area = ToRect(rect);
  DrawTextA(Dc(dc), text, -1, &area, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

void CenterDialog(void* window) { CenterWindowOverParent(Window(window), false); }
