// The dialog host on Windows. The host window owns the plug-in's dialog;
// displayPixels draws into the device context the plug-in passes. A script
// plays from a thread timer: its WM_TIMER messages arrive through the
// dialog's own modal loop, so every action runs between the dialog's
// messages, as a person's input would. Mouse, key and command input is
// posted, so it goes through the loop too; one primitive step runs per tick.
// The first action waits until the dialog is shown and painted. A script that
// fails or ends with the dialog open closes every dialog still open, the
// innermost first, and cancels the main dialog last, so the run always ends.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>

#include "records/plugin_records.h"
#include "resources/resource_ids.h"
#include "host/dialog_host.h"
#include "host/host_session.h"
#include "host/host_settings.h"
#include "host/png_file.h"

namespace {

constexpr UINT kTickMs = 20;            // between primitive steps
constexpr DWORD kFindDialogMs = 15000;  // how long an action waits for the dialog to open
constexpr int kPreviewControl = 18;     // the dialog that carries it is the main dialog
const char kStoredValueMessage[] = "QuillabrandStoredValue";

// One step of input; kind Wait only delays the next step.
struct Step {
  enum Kind { Post, Wait } kind = Post;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD delay = kTickMs;  // before the next step
  bool toFocus = false;   // posted to the window with the keyboard focus
};

struct ScriptPlayer {
  HostSession* session = nullptr;
  HWND hostWindow = nullptr;
  std::vector<ScriptAction> actions;
  size_t next = 0;  // the next action to start
  std::deque<Step> steps;
  UINT_PTR timer = 0;
  bool failed = false;   // then the ticks close what is still open
  bool started = false;  // the dialog has been shown and painted
  bool dialogSeen = false;
  std::string error;
  DWORD waitingSince = 0;  // when the current action began to wait for the dialog
  DWORD failedSince = 0;   // when the failure began to close the dialogs
};

ScriptPlayer gPlayer;

// Guards of the GDI objects a shot takes.
struct WindowDc {
  HWND window;
  HDC dc;
  explicit WindowDc(HWND w) : window(w), dc(GetDC(w)) {}
  ~WindowDc() {
    if (dc) ReleaseDC(window, dc);
  }
};
struct MemoryDc {
  HDC dc;
  explicit MemoryDc(HDC compatible) : dc(CreateCompatibleDC(compatible)) {}
  ~MemoryDc() {
    if (dc) DeleteDC(dc);
  }
};
struct SelectedBitmap {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old = nullptr;
  SelectedBitmap(HDC d, HBITMAP b) : dc(d), bitmap(b) {
    if (dc && bitmap) old = SelectObject(dc, bitmap);
  }
  ~SelectedBitmap() {
    if (old) SelectObject(dc, old);
    if (bitmap) DeleteObject(bitmap);
  }
};

void DrawRowsOnDevice(void* context, int32_t dstRow, int32_t dstCol, int32_t width, int32_t height,
                      const std::vector<uint8_t>& rows) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(static_cast<HDC>(context), dstCol, dstRow, width, height, 0, 0, 0, height, rows.data(), &info,
                    DIB_RGB_COLORS);
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof(name));
  return name;
}

// A control's class, also when a versioned class of the common controls
// ("6.0.0.0!Edit") stands for it.
bool IsClass(HWND window, const char* name) {
  std::string actual = ClassOf(window);
  size_t bang = actual.rfind('!');
  if (bang != std::string::npos) actual.erase(0, bang + 1);
  return lstrcmpiA(actual.c_str(), name) == 0;
}

BOOL CALLBACK FindMainDialog(HWND window, LPARAM found) {
  if (ClassOf(window) == "#32770" && GetWindow(window, GW_OWNER) == gPlayer.hostWindow &&
      GetDlgItem(window, kPreviewControl)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

HWND MainDialog() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindMainDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The modal loop shows the dialog only when it first goes idle or at its
// first timer message: before that every control counts as hidden, and input
// aimed at the controls would miss them.
bool IsShownAndPainted(HWND dialog) {
  return dialog && IsWindowVisible(dialog) && !GetUpdateRect(dialog, nullptr, FALSE);
}

// The other dialogs of the thread that take input: a file dialog, a message
// box over it, the PSD size, progress, about or info dialog. Of nested modal
// dialogs only the innermost is enabled.
struct OtherDialogQuery {
  HWND main;
  HWND shown = nullptr;
  bool hidden = false;  // one not shown yet, or ended and not yet destroyed
};

BOOL CALLBACK FindOtherDialog(HWND window, LPARAM lParam) {
  auto* query = reinterpret_cast<OtherDialogQuery*>(lParam);
  if (window == query->main || ClassOf(window) != "#32770" || !IsWindowEnabled(window)) return TRUE;
  if (!IsWindowVisible(window)) {
    query->hidden = true;
    return TRUE;
  }
  query->shown = window;
  return FALSE;
}

bool WriteShot(HWND dialog, const std::string& path, std::string& why);

// The small dialogs the plug-in opens beside its main dialog, found by what
// they are: the system's file dialogs by their file-name box, the others by
// their captions.
constexpr int kFileNameCombo = 1148;  // cmb13
constexpr int kFileNameEdit = 1152;   // edt1
const char kPsdSizeCaption[] = "Export PSD image";
const char kProgressCaption[] = "PSD file progress";

struct SmallDialogQuery {
  ScriptVerb verb;
  std::string caption;
  HWND found = nullptr;
};

BOOL CALLBACK FindSmallDialog(HWND window, LPARAM lParam) {
  auto* query = reinterpret_cast<SmallDialogQuery*>(lParam);
  char name[16] = {}, caption[64] = {};
  GetClassNameA(window, name, sizeof(name));
  GetWindowTextA(window, caption, sizeof(caption));
  if (std::string(name) != "#32770" || !IsWindowVisible(window) || GetDlgItem(window, kPreviewControl)) return TRUE;
  const bool match = query->verb == ScriptVerb::File
                         ? GetDlgItem(window, kFileNameCombo) || GetDlgItem(window, kFileNameEdit)
                         : query->caption == caption;
  if (match) query->found = window;
  return match ? FALSE : TRUE;
}

// The dialog an action answers ("file", "psd", "about", "info"), or the
// progress dialog ("progress").
HWND SmallDialog(const std::string& which) {
  SmallDialogQuery query{which == "file" ? ScriptVerb::File : ScriptVerb::Close, ""};
  if (which == "psd") query.caption = kPsdSizeCaption;
  if (which == "about") query.caption = "About";
  if (which == "info") query.caption = "Info";
  if (which == "progress") query.caption = kProgressCaption;
  EnumThreadWindows(GetCurrentThreadId(), FindSmallDialog, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

// The small dialog an action waits for; "" for the main dialog's actions.
std::string SmallDialogOf(const ScriptAction& a) {
  if (a.verb == ScriptVerb::File) return "file";
  if (a.verb == ScriptVerb::Psd) return "psd";
  if (a.verb == ScriptVerb::Close || a.verb == ScriptVerb::Snap || a.verb == ScriptVerb::Press ||
      a.verb == ScriptVerb::Abort)
    return a.which;
  return "";
}

// Answers a file dialog, the PSD size dialog or closes the about box or the
// info picture.
bool AnswerSmallDialog(const ScriptAction& a, HWND target, std::string& why) {
  if (a.verb == ScriptVerb::Snap) return WriteShot(target, a.text, why);
  auto press = [target](int id) {
    PostMessageA(target, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(target, id)));
  };
  if (a.verb == ScriptVerb::Close) {
    PostMessageA(target, WM_CLOSE, 0, 0);
  } else if (a.verb == ScriptVerb::Press) {
    press(a.id);
  } else if (a.cancel) {
    press(IDCANCEL);
  } else if (a.verb == ScriptVerb::File && a.pick > 0) {
    // The shell view's list, as a click selects in it.
    HWND view = FindWindowExA(target, nullptr, "SHELLDLL_DefView", nullptr);
    HWND list = view ? FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
    if (!list) {
      why = "the file dialog shows no list of files";
      return false;
    }
    LVITEMA item{};
    item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, WPARAM(a.pick - 1), reinterpret_cast<LPARAM>(&item));
  } else if (a.verb == ScriptVerb::File) {
    SetDlgItemTextA(target, GetDlgItem(target, kFileNameEdit) ? kFileNameEdit : kFileNameCombo, a.text.c_str());
    press(IDOK);
  } else {
    SendMessageA(GetDlgItem(target, a.id), BM_CLICK, 0, 0);
    // Typed: the box has the focus while its text changes.
    for (auto [box, value] : {std::pair<int, int32_t>{3, a.width}, {4, a.height}}) {
      if (value < 0) continue;
      SetFocus(GetDlgItem(target, box));
      SetDlgItemTextA(target, box, std::to_string(value).c_str());
    }
    press(IDOK);
  }
  return true;
}

// The control's rectangle in the dialog's client coordinates.
bool ControlRect(HWND dialog, HWND control, RECT& rect) {
  if (!GetWindowRect(control, &rect)) return false;
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return true;
}

std::string WindowText(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

void PostStep(std::deque<Step>& steps, UINT message, WPARAM wParam, LPARAM lParam, bool toFocus = false) {
  steps.push_back(Step{Step::Post, message, wParam, lParam, kTickMs, toFocus});
}

bool WriteShot(HWND dialog, const std::string& path, std::string& why) {
  UpdateWindow(dialog);
  RECT client{};
  GetClientRect(dialog, &client);
  const int width = client.right, height = client.bottom;
  WindowDc screen(dialog);
  MemoryDc memory(screen.dc);
  if (!screen.dc || !memory.dc || width <= 0 || height <= 0) {
    why = "cannot read the dialog's pixels";
    return false;
  }
  SelectedBitmap bitmap(memory.dc, CreateCompatibleBitmap(screen.dc, width, height));
  if (!bitmap.old || !BitBlt(memory.dc, 0, 0, width, height, screen.dc, 0, 0, SRCCOPY)) {
    why = "cannot copy the dialog's pixels";
    return false;
  }
  SelectObject(memory.dc, bitmap.old);  // GetDIBits wants the bitmap free
  bitmap.old = nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<uint8_t> bgra(static_cast<size_t>(width) * height * 4);
  if (GetDIBits(memory.dc, bitmap.bitmap, 0, height, bgra.data(), &info, DIB_RGB_COLORS) != height) {
    why = "cannot read the copied pixels";
    return false;
  }
  HostImage image = MakeHostImage(width, height, plugInModeRGBColor);
  for (size_t p = 0; p < static_cast<size_t>(width) * height; ++p) {
    image.samples[p * 3] = bgra[p * 4 + 2];
    image.samples[p * 3 + 1] = bgra[p * 4 + 1];
    image.samples[p * 3 + 2] = bgra[p * 4];
  }
  return WritePngFile(path, image, why);
}

// What `print ID` shows: a window's text, a list's selected item, or for
// the painted controls (hidden windows) the value the dialog stores.
std::string ControlValueText(HWND dialog, int id, HWND control) {
  if (IsClass(control, "ComboBox")) {
    LRESULT item = SendMessageA(control, CB_GETCURSEL, 0, 0);
    if (item == CB_ERR) return "";
    LRESULT length = SendMessageA(control, CB_GETLBTEXTLEN, item, 0);
    if (length == CB_ERR) return "";
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(control, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
  }
  if (!IsWindowVisible(control)) {
    static const UINT query = RegisterWindowMessageA(kStoredValueMessage);
    return std::to_string(static_cast<int32_t>(SendMessageA(dialog, query, id, 0)));
  }
  return WindowText(control);
}

void PrintLine(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// Starts an action: runs what is immediate and queues the input steps.
bool StartAction(const ScriptAction& a, HWND dialog, std::string& why) {
  std::deque<Step>& steps = gPlayer.steps;
  if (a.verb == ScriptVerb::Wait) {
    steps.push_back(Step{Step::Wait, 0, 0, 0, static_cast<DWORD>(a.number)});
    return true;
  }
  if (a.verb == ScriptVerb::Key) {
    // Where a real key goes: to the window with the keyboard focus, at the
    // time of the step; the modal loop's dialog handling turns Escape into
    // command 2 and Enter into the default button's command. With no window
    // focused the key is lost.
    WPARAM key = a.escape ? VK_ESCAPE : VK_RETURN;
    PostStep(steps, WM_KEYDOWN, key, 1, true);
    PostStep(steps, WM_KEYUP, key, 0xC0000001, true);
    return true;
  }
  if (a.verb == ScriptVerb::Shot) return WriteShot(dialog, a.text, why);
  if (a.verb == ScriptVerb::Print && a.print == ScriptPrint::Settings) {
    SessionBlock* block = FindSessionHandle(*gPlayer.session, gPlayer.session->record.parameters);
    if (!block || block->size < static_cast<int32_t>(sizeof(ParameterBlock))) {
      why = "the plug-in keeps no settings in its parameters handle";
      return false;
    }
    ParameterBlock settings;
    std::memcpy(&settings, block->data, sizeof(settings));
    PrintLine(FormatSettingsLine(settings));
    return true;
  }
  if (a.verb == ScriptVerb::Print && a.print == ScriptPrint::Counts) {
    PrintLine("counts: advanceState=" + std::to_string(gPlayer.session->advanceStateCalls) +
              " displayPixels=" + std::to_string(gPlayer.session->displayPixelsCount));
    return true;
  }
  HWND control = GetDlgItem(dialog, a.id);
  if (!control) {
    why = "the dialog has no control " + std::to_string(a.id);
    return false;
  }
  RECT rect{};
  ControlRect(dialog, control, rect);
  const int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  const bool painted = !IsWindowVisible(control);
  switch (a.verb) {
    case ScriptVerb::Print:
      if (a.print == ScriptPrint::Rect) {
        RECT area{};
        GetClientRect(control, &area);
        MapWindowPoints(control, dialog, reinterpret_cast<POINT*>(&area), 2);
        PrintLine(std::to_string(a.id) + ": " + std::to_string(area.left) + " " + std::to_string(area.top) + " " +
                  std::to_string(area.right) + " " + std::to_string(area.bottom));
      } else {
        PrintLine(std::to_string(a.id) + ": " + ControlValueText(dialog, a.id, control));
      }
      return true;
    case ScriptVerb::Type:
      if (!IsClass(control, "Edit")) {
        why = "control " + std::to_string(a.id) + " is no edit box";
        return false;
      }
      // The edit box tells the dialog of the change itself.
      SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(a.text.c_str()));
      return true;
    case ScriptVerb::Select: {
      if (!IsClass(control, "ComboBox")) {
        why = "control " + std::to_string(a.id) + " is no drop-down list";
        return false;
      }
      LRESULT count = SendMessageA(control, CB_GETCOUNT, 0, 0);
      if (a.number > count) {
        why = "list " + std::to_string(a.id) + " has " + std::to_string(count) + " items";
        return false;
      }
      if (!IsWindowEnabled(control)) return true;  // a greyed list takes no choice
      SendMessageA(control, CB_SETCURSEL, a.number - 1, 0);
      PostStep(steps, WM_COMMAND, MAKEWPARAM(a.id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(control));
      return true;
    }
    case ScriptVerb::Click: {
      const int clicks = a.doubleClick ? 2 : 1;
      if (!painted) {
        if (!IsWindowEnabled(control)) return true;
        SetFocus(control);  // as the mouse gives it
        for (int i = 0; i < clicks; ++i)
          PostStep(steps, WM_COMMAND, MAKEWPARAM(a.id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
        return true;
      }
      // The system reports the second of two quick clicks as a double click.
      const WPARAM keys = a.control ? MK_CONTROL : 0;
      const WPARAM held = keys | (a.right ? MK_RBUTTON : MK_LBUTTON);
      const UINT down = a.right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, up = a.right ? WM_RBUTTONUP : WM_LBUTTONUP;
      const UINT second = a.right ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
      for (int i = 0; i < clicks; ++i) {
        PostStep(steps, i == 0 ? down : second, held, MAKELPARAM(cx, cy));
        PostStep(steps, up, keys, MAKELPARAM(cx, cy));
      }
      return true;
    }
    case ScriptVerb::Drag: {
      const int y = rect.top + (a.y >= 0 ? a.y : (rect.bottom - rect.top) / 2);
      const int x1 = rect.left + a.x1, x2 = rect.left + a.x2;
      PostStep(steps, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x1, y));
      constexpr int kMoves = 4;
      for (int i = 1; i <= kMoves; ++i)
        PostStep(steps, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x1 + (x2 - x1) * i / kMoves, y));
      PostStep(steps, WM_LBUTTONUP, 0, MAKELPARAM(x2, y));
      return true;
    }
    case ScriptVerb::Hover:
      PostStep(steps, WM_MOUSEMOVE, 0, MAKELPARAM(cx, cy));
      return true;
    default:
      return true;
  }
}

void ArmTimer(DWORD delay);

// One step of closing: an open dialog gets WM_CLOSE (each closes or cancels
// itself on it); when none is left, the main dialog is cancelled, so nothing
// is written. A dialog not shown yet is waited for, within the time limit:
// cancelling the main dialog under it would end it in the middle of a command.
void CloseOpenDialogs(HWND dialog) {
  OtherDialogQuery query{dialog};
  EnumThreadWindows(GetCurrentThreadId(), FindOtherDialog, reinterpret_cast<LPARAM>(&query));
  if (query.shown) {
    PostMessageA(query.shown, WM_CLOSE, 0, 0);
  } else if (dialog && (!query.hidden || GetTickCount() - gPlayer.failedSince > kFindDialogMs)) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
}

// Ends the play on a failure; the ticks go on closing what is open.
void FailScript(int32_t line, const std::string& why) {
  gPlayer.failed = true;
  gPlayer.failedSince = GetTickCount();
  gPlayer.error = "line " + std::to_string(line) + ": " + why;
  gPlayer.steps.clear();
  gPlayer.next = gPlayer.actions.size();
}

// The host's abort test plays `abort progress N`: the export renders inside
// the progress dialog's timer message, so no tick runs until it ends.
bool ScriptAsksToStop() {
  if (gPlayer.failed || !gPlayer.steps.empty() || gPlayer.next >= gPlayer.actions.size()) return false;
  const ScriptAction& action = gPlayer.actions[gPlayer.next];
  HWND progress = action.verb == ScriptVerb::Abort ? SmallDialog("progress") : nullptr;
  char text[32] = {};
  if (!progress || !GetDlgItemTextA(progress, QB_IDC_PROGRESS_PERCENT, text, sizeof text)) return false;
  // "37%"; "Cancelling..." shows no percent.
  char* end = nullptr;
  const long percent = std::strtol(text, &end, 10);
  if (end == text || *end != '%' || percent < action.number) return false;
  gPlayer.waitingSince = 0;
  ++gPlayer.next;
  return true;
}

void CALLBACK OnScriptTick(HWND, UINT, UINT_PTR, DWORD) {
  // One tick at a time: the timer is armed again only when this one is done.
  KillTimer(nullptr, gPlayer.timer);
  gPlayer.timer = 0;
  HWND dialog = MainDialog();
  gPlayer.dialogSeen = gPlayer.dialogSeen || dialog;
  DWORD delay = kTickMs;
  if (gPlayer.failed) {
    CloseOpenDialogs(dialog);
  } else if (!gPlayer.steps.empty()) {
    Step step = gPlayer.steps.front();
    gPlayer.steps.pop_front();
    HWND target = step.toFocus ? GetFocus() : dialog;
    if (step.kind == Step::Post && dialog && target) PostMessageA(target, step.message, step.wParam, step.lParam);
    delay = step.delay;
  } else if (gPlayer.next < gPlayer.actions.size()) {
    const ScriptAction& action = gPlayer.actions[gPlayer.next];
    const std::string which = SmallDialogOf(action);
    const bool small = !which.empty();
    gPlayer.started = gPlayer.started || IsShownAndPainted(dialog);
    HWND target = !gPlayer.started ? nullptr : small ? SmallDialog(which) : dialog;
    // Input for the main dialog waits while an export runs in the progress
    // dialog; an abort waits for the host's abort test to play it.
    const bool needsTarget = action.verb != ScriptVerb::Wait || !gPlayer.started;
    const bool byAbortTest = action.verb == ScriptVerb::Abort;
    if (byAbortTest || (needsTarget && (!target || (!small && SmallDialog("progress"))))) {
      if (!gPlayer.waitingSince) gPlayer.waitingSince = GetTickCount();
      if (GetTickCount() - gPlayer.waitingSince > kFindDialogMs)
        FailScript(action.line, byAbortTest
                                    ? "no export reached " + std::to_string(action.number) + " % in the progress dialog"
                                : small && gPlayer.started ? "the dialog to answer never opened"
                                                           : "no dialog is open");
    } else if (small) {
      gPlayer.waitingSince = 0;
      ++gPlayer.next;
      std::string why;
      if (!AnswerSmallDialog(action, target, why)) FailScript(action.line, why);
    } else {
      gPlayer.waitingSince = 0;
      ++gPlayer.next;
      std::string why;
      if (!StartAction(action, dialog, why)) FailScript(action.line, why);
    }
  } else if (dialog) {
    // Played to the end with the dialog still open: nobody would close it.
    FailScript(gPlayer.actions.empty() ? 0 : gPlayer.actions.back().line,
               "the script ended with the dialog still open (end it with key enter, key escape or a click on 3 or 2)");
  }
  const bool more =
      gPlayer.failed ? dialog != nullptr : !gPlayer.steps.empty() || gPlayer.next < gPlayer.actions.size() || dialog;
  if (more) ArmTimer(delay);
}

void ArmTimer(DWORD delay) { gPlayer.timer = SetTimer(nullptr, 0, delay, OnScriptTick); }

}  // namespace

bool OpenDialogHost(HostSession& session, const std::vector<ScriptAction>& script, std::string& error) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = HostWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "QbhostWindow";
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  RegisterClassA(&windowClass);
  // As large as the screen, like an editor's main window: the plug-in centres
  // its dialog on it.
  HWND window =
      CreateWindowExA(0, windowClass.lpszClassName, "qbhost", WS_OVERLAPPEDWINDOW, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                      GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, windowClass.hInstance, nullptr);
  if (!window) {
    error = "cannot create the host window (is there a display?)";
    return false;
  }
  session.hostWindow = reinterpret_cast<intptr_t>(window);
  session.drawOnDevice = DrawRowsOnDevice;
  session.keepDisplayCalls = false;
  session.userAsksToStop = ScriptAsksToStop;
  gPlayer = ScriptPlayer{};
  gPlayer.session = &session;
  gPlayer.hostWindow = window;
  gPlayer.actions = script;
  if (!script.empty()) ArmTimer(kTickMs);
  return true;
}

bool CloseDialogHost(HostSession& session, std::string& error) {
  if (gPlayer.timer) KillTimer(nullptr, gPlayer.timer);
  DestroyWindow(reinterpret_cast<HWND>(session.hostWindow));
  session.hostWindow = 0;
  session.drawOnDevice = nullptr;
  session.userAsksToStop = nullptr;
  bool played = true;
  if (gPlayer.failed) {
    error = gPlayer.error;
    played = false;
  } else if (!gPlayer.actions.empty() && !gPlayer.dialogSeen) {
    error = "the dialog never opened";
    played = false;
  } else {
    // Actions left once the dialog has closed can no longer be played.
    for (size_t i = gPlayer.next; i < gPlayer.actions.size() && played; ++i) {
      if (gPlayer.actions[i].verb == ScriptVerb::Wait) continue;
      error = "line " + std::to_string(gPlayer.actions[i].line) + ": the dialog has already closed";
      played = false;
    }
  }
  gPlayer = ScriptPlayer{};
  return played;
}
