// The one seam between the portable dialog model and the window system. The
// Win32 side (ui/win32/) implements every function here; the native tests
// implement them with a recording fake. The model never asks the window
// system for anything else.
//
// Units: pixels in the dialog's client coordinates. `dialog` is the main
// dialog's window, `dc` a drawing context of it (the one WM_PAINT or
// WM_ERASEBKGND hands over, or one from SeamBeginDrawing). Control ids and
// resource ids are those of resources/resource_ids.h.
#pragma once

#include <cstdint>

// A rectangle of the skin: right and bottom are outside.
struct SkinRect {
  int32_t top, left, bottom, right;
};

struct SkinPoint {
  int32_t x, y;
};

// Colours as 0x00BBGGRR.
constexpr uint32_t kColourBlack = 0x000000;
constexpr uint32_t kColourWhite = 0xFFFFFF;
constexpr uint32_t kColourDisabledText = 0x8C8C8C;

// The cursors the dialog shows; the numbers are the recorded cursor state.
enum DialogCursor : int32_t { CursorArrow = 0, CursorHand = 1, CursorGrab = 2, CursorWait = 4 };

constexpr int kEditRefreshTimer = 8064;

// --- Control windows (edit boxes, lists, buttons) --------------------------

// Sets the text of control id (WM_SETTEXT; an edit box sends its change
// notification as usual).
void SeamSetText(void* dialog, int id, const char* text);
// Copies at most size - 1 bytes of the control's text, always terminated;
// gives the length copied (0 when there is no such control).
int SeamGetText(void* dialog, int id, char* buffer, int size);
// Appends an item to drop-down list id (CB_ADDSTRING).
void SeamAddListItem(void* dialog, int id, const char* text);
// Selects item index of list id; -1 leaves no selection (CB_SETCURSEL).
void SeamSetListSelection(void* dialog, int id, int index);
// The selected item of list id, -1 when none (CB_GETCURSEL).
int SeamGetListSelection(void* dialog, int id);
void SeamEnableWindow(void* dialog, int id, bool enabled);
// When control id holds the keyboard focus, gives it to the next control of
// the dialog's tab order that can take it (the dialog itself when none can);
// the default button stays the default.
void SeamPassFocusOn(void* dialog, int id);
// Loads icon iconId from the module, makes it the image of button id
// (BM_SETIMAGE) and clears the button's caption.
void SeamSetButtonIcon(void* dialog, int id, int iconId);
// Selects the whole text of edit box id and gives it the focus.
void SeamSelectAllAndFocus(void* dialog, int id);

// --- Layout and ending -----------------------------------------------------

// Sizes the dialog so that its client area is width x height and moves it to
// (0, 0) without repainting.
void SeamSizeDialogClient(void* dialog, int width, int height);
// Moves control id so that its client area covers rect (the Win32 side adds
// the control's own border); nothing when the dialog has no such window.
void SeamMoveControl(void* dialog, int id, const SkinRect* rect);
// Ends the modal dialog with the given result (EndDialog).
void SeamEndDialog(void* dialog, int result);

// --- Mouse, posting, timers, cursors ----------------------------------------

void SeamCaptureMouse(void* dialog);
void SeamReleaseMouse(void* dialog);
// Posts WM_MOUSEMOVE with these parameters to the dialog.
void SeamPostMouseMove(void* dialog, uintptr_t wParam, intptr_t lParam);
// Posts WM_COMMAND with id in the low word and code 0 to the dialog.
void SeamPostCommand(void* dialog, int id);
void SeamSetTimer(void* dialog, int timerId, int milliseconds);
void SeamKillTimer(void* dialog, int timerId);
// Shows a cursor: arrow and wait are the system's, hand (108) and grab (107)
// the module's.
void SeamShowCursor(DialogCursor cursor);

// --- Painting onto the dialog's surface --------------------------------------

// A drawing context of the dialog outside WM_PAINT (GetDC); null when none.
void* SeamBeginDrawing(void* dialog);
void SeamEndDrawing(void* dialog, void* dc);
// Draws bitmap resource bitmapId at (x, y) with its own size (SRCCOPY);
// with clip, only inside clip. A bitmap that cannot be loaded draws nothing.
void SeamDrawBitmap(void* dc, int bitmapId, int x, int y, const SkinRect* clip);
// Fills rect with a solid colour; with excluded, leaves that rectangle alone.
void SeamFillRect(void* dc, const SkinRect* rect, uint32_t colour, const SkinRect* excluded);
// Draws a one-pixel polyline through count points (the last point itself is
// not drawn, as LineTo does).
void SeamDrawLines(void* dc, const SkinPoint* points, int count, uint32_t colour);
// Limits drawing on dc to rect, within what was allowed before, until
// SeamEndClip with the answer; 0 when it cannot (nothing to end then).
int SeamBeginClip(void* dc, const SkinRect* rect);
void SeamEndClip(void* dc, int saved);
// The width of text in the dialog's font (Arial, height -11, 96 dpi).
int SeamMeasureText(void* dc, const char* text);
// Draws text in that font, transparent, from the top-left of rect and
// clipped to it.
void SeamDrawText(void* dc, const SkinRect* rect, const char* text, uint32_t colour);

// --- Window-side routines of the small dialogs that the main dialog calls ---

// Places a dialog in the middle of the screen.
void CenterDialog(void* window);
// Shows the info picture (ownerless, beside the main dialog).
void ShowInfoBox();
// Posts WM_CLOSE to the about box, the info picture and the PSD size dialog
// that are open and clears their open flags.
void CloseAuxiliaryWindows();
