// Under Wine: Enter and Escape in the about box, the info picture and the PSD
// size dialog, pressed as a keyboard presses them: posted to the window that
// has the keyboard focus (TranslateMessage makes the characters). A stand-in
// main dialog (the module's main template with a plain procedure) opens the
// dialogs from its own modal loop, as the plug-in's dialog does, and a thread
// timer plays the steps below one after the other. The dialogs have no owner,
// so a second one can open beside the first and a person can go back to the
// first, or to the main dialog, and press a key there. Prints
// "small_dialog_keys_probe: ok" or what failed.
#include <windows.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "records/plugin_records.h"
#include "records/window_side.h"
#include "resources/resource_ids.h"
#include "tests/win/probe_support.h"
#include "ui/dialog_seam.h"
#include "ui/main_dialog_model.h"
#include "ui/win32/small_dialogs_shared.h"
#include "ui/win32/win32_dialog_support.h"

namespace {
constexpr UINT kOpenMessage = WM_APP + 1;  // wParam: which dialog the main dialog opens
enum Dialog { kAbout, kInfo, kPsdSize };
constexpr UINT kTickMs = 50;
constexpr DWORD kWaitMs = 15000;  // for a dialog to open or close

const char kMain[] = "Quillabrand";
const char kAboutBox[] = "About";
const char kInfoBox[] = "Info";
const char kPsdBox[] = "Export PSD image";
const char kSaveBox[] = "Save a PSD file";

enum class Act {
  Open,          // the main dialog opens a dialog
  WaitFocused,   // until the window of the caption is shown and holds the focus
  Activate,      // a click on the window of the caption makes it active
  FocusWidth,    // a click in the PSD size dialog's width box
  Type,          // characters to the focus
  Key,           // a key to the focus
  ExpectClosed,  // until the window of the caption (as it was found) is gone
  ExpectOpen,    // the window of the caption is still shown
};
struct Step {
  Act act;
  const char* caption;
  int value;  // the dialog to open, the key
  const char* text;
};

// Each dialog alone: opened, the key pressed, the dialog gone.
struct Alone {
  Dialog dialog;
  const char* caption;
  WPARAM key;
  const char* what;
};
const Alone kAlone[] = {
    {kAbout, kAboutBox, VK_ESCAPE, "Escape closes the about box"},
    {kAbout, kAboutBox, VK_RETURN, "Enter closes the about box"},
    {kInfo, kInfoBox, VK_ESCAPE, "Escape closes the info picture"},
    {kInfo, kInfoBox, VK_RETURN, "Enter closes the info picture"},
    {kPsdSize, kPsdBox, VK_ESCAPE, "Escape cancels the PSD size dialog"},
};

std::vector<Step> MakeScript() {
  std::vector<Step> script;
  for (const Alone& a : kAlone) {
    script.insert(script.end(), {{Act::Open, nullptr, a.dialog, nullptr},
                                 {Act::WaitFocused, a.caption, 0, nullptr},
                                 {Act::Key, nullptr, int(a.key), nullptr},
                                 {Act::ExpectClosed, a.caption, 0, a.what}});
  }
  script.insert(script.end(),
                {
                    // A width typed, then Enter: OK, and the save prompt follows.
                    {Act::Open, nullptr, kPsdSize, nullptr},
                    {Act::WaitFocused, kPsdBox, 0, nullptr},
                    {Act::FocusWidth, kPsdBox, 0, nullptr},
                    {Act::Type, nullptr, 0, "640"},
                    {Act::Key, nullptr, VK_RETURN, nullptr},
                    {Act::ExpectClosed, kPsdBox, 0, "Enter takes OK in the PSD size dialog"},
                    {Act::WaitFocused, kSaveBox, 0, nullptr},
                    {Act::Key, nullptr, VK_ESCAPE, nullptr},
                    {Act::ExpectClosed, kSaveBox, 0, "Escape cancels the save prompt"},
                    // Side by side: the info picture opened beside the about box,
                    // then a click back on the about box.
                    {Act::Open, nullptr, kAbout, nullptr},
                    {Act::WaitFocused, kAboutBox, 0, nullptr},
                    {Act::Open, nullptr, kInfo, nullptr},
                    {Act::WaitFocused, kInfoBox, 0, nullptr},
                    {Act::Activate, kAboutBox, 0, nullptr},
                    {Act::Key, nullptr, VK_ESCAPE, nullptr},
                    {Act::ExpectClosed, kAboutBox, 0, "Escape closes the about box beside the info picture"},
                    {Act::ExpectOpen, kInfoBox, 0, "the info picture stays open"},
                    // Back on the main dialog: Escape there is its Cancel, which
                    // closes the picture too.
                    {Act::Activate, kMain, 0, nullptr},
                    {Act::Key, nullptr, VK_ESCAPE, nullptr},
                    {Act::ExpectClosed, kInfoBox, 0, "Escape in the main dialog closes the picture beside it"},
                    {Act::ExpectClosed, kMain, 0, "Escape in the main dialog beside the picture ends it"},
                });
  return script;
}
const std::vector<Step> kScript = MakeScript();

struct Player {
  size_t next = 0;
  DWORD since = 0;  // when the current step began waiting
  std::map<std::string, HWND> seen;
  UINT_PTR timer = 0;
};
Player gPlayer;
HWND gMain = nullptr;
PluginGlobals* gGlobals = nullptr;
std::vector<bool> gPsdResults;

struct Search {
  const char* caption;
  HWND found;
};

BOOL CALLBACK FindShown(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  char caption[64] = {};
  GetWindowTextA(window, caption, sizeof caption);
  if (!IsWindowVisible(window) || std::string(caption) != search->caption) return TRUE;
  search->found = window;
  return FALSE;
}

HWND Shown(const char* caption) {
  Search search{caption, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), FindShown, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool IsGone(HWND window) { return !IsWindow(window) || !IsWindowVisible(window); }

// As a keyboard sends it: down and up, to the window with the focus.
bool PressKey(WPARAM key) {
  HWND focus = GetFocus();
  if (!focus) return false;
  const LPARAM scan = LPARAM(MapVirtualKeyA(UINT(key), MAPVK_VK_TO_VSC)) << 16;
  PostMessageA(focus, WM_KEYDOWN, key, scan | 1);
  PostMessageA(focus, WM_KEYUP, key, scan | 0xC0000001);
  return true;
}

std::string Describe(const Step& step) { return step.text ? step.text : step.caption ? step.caption : "a step"; }

// Runs the current step; false while it waits.
bool RunStep(const Step& step) {
  HWND window = step.caption ? Shown(step.caption) : nullptr;
  switch (step.act) {
    case Act::Open:
      PostMessageA(gMain, kOpenMessage, WPARAM(step.value), 0);
      return true;
    case Act::WaitFocused:
      if (!window || GetAncestor(GetFocus(), GA_ROOT) != window) return false;
      gPlayer.seen[step.caption] = window;
      return true;
    case Act::Activate:
      Expect(window != nullptr, std::string(step.caption) + " is there to click");
      if (window) SetActiveWindow(window);
      return true;
    case Act::FocusWidth:
      SetFocus(GetDlgItem(window, QB_IDC_PSD_WIDTH));
      SendMessageA(GetFocus(), EM_SETSEL, 0, -1);
      return true;
    case Act::Type:
      for (const char* c = step.text; *c; ++c) PostMessageA(GetFocus(), WM_CHAR, WPARAM(*c), 1);
      return true;
    case Act::Key:
      Expect(PressKey(WPARAM(step.value)), "a window has the focus for the key");
      return true;
    case Act::ExpectClosed: {
      HWND was = gPlayer.seen.count(step.caption) ? gPlayer.seen[step.caption] : gMain;
      return IsGone(was);
    }
    case Act::ExpectOpen:
      Expect(window != nullptr, step.text);
      return true;
  }
  return true;
}

// A step that waits too long fails; the play goes on as a person's click would.
void GiveUp(const Step& step) {
  Expect(false, Describe(step) + " (nothing happened within " + std::to_string(kWaitMs) + " ms)");
  if (step.act == Act::WaitFocused) {
    // Without the dialog the rest cannot be played.
    gPlayer.next = kScript.size();
    PostMessageA(gMain, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return;
  }
  if (step.act == Act::ExpectClosed) {
    HWND was = gPlayer.seen.count(step.caption) ? gPlayer.seen[step.caption] : gMain;
    PostMessageA(was, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
}

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
  const size_t count = kScript.size();
  if (gPlayer.next >= count) {
    KillTimer(nullptr, gPlayer.timer);
    return;
  }
  const Step& step = kScript[gPlayer.next];
  if (!gPlayer.since) gPlayer.since = GetTickCount();
  if (RunStep(step)) {
    ++gPlayer.next;
    gPlayer.since = 0;
  } else if (GetTickCount() - gPlayer.since > kWaitMs) {
    GiveUp(step);
    ++gPlayer.next;
    gPlayer.since = 0;
  }
}

// The main dialog's part: opens the small dialogs from its own loop and ends
// with OK or Cancel, closing them.
INT_PTR CALLBACK StandInMainProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      gMain = dialog;
      SetMainDialogWindow(dialog);
      gPlayer.timer = SetTimer(nullptr, 0, kTickMs, OnTick);
      return 0;
    case kOpenMessage:
      if (wParam == kAbout) ShowAboutBox();
      if (wParam == kInfo) ShowInfoBox();
      if (wParam == kPsdSize) gPsdResults.push_back(RunPsdSizeDialog(gGlobals));
      return 1;
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED || (LOWORD(wParam) != QB_IDC_OK && LOWORD(wParam) != QB_IDC_CANCEL)) return 0;
      CloseAuxiliaryWindows();
      EndDialog(dialog, LOWORD(wParam));
      return 1;
    default:
      return 0;
  }
}
}  // namespace

int main() {
  ParameterBlock block{};
  block.slots[Slot::psdSizeChoice] = 1;
  block.slots[Slot::exportWidth] = 123;
  block.slots[Slot::exportHeight] = 45;
  PluginGlobals globals{};
  globals.parameterBlock = &block;
  globals.savedFilterRect = Rect{0, 0, 200, 300};  // 300 x 200
  gGlobals = &globals;

  const INT_PTR mainResult = RunModuleDialog("VEVAREDERAZIZERUD", nullptr, StandInMainProc, 0);
  SetMainDialogWindow(nullptr);
  // The main dialog's end ends every loop: the checks after it run here.
  const size_t count = kScript.size();
  while (gPlayer.next < count && RunStep(kScript[gPlayer.next])) ++gPlayer.next;
  Expect(gPlayer.next == count, "the script played to its end");
  Expect(mainResult == QB_IDC_CANCEL, "the main dialog ended as Cancel (" + std::to_string(mainResult) + ")");
  Expect(gPsdResults.size() == 2 && !gPsdResults[0] && gPsdResults[1],
         "the PSD size dialog ended with Cancel, then with OK");
  Expect(block.slots[Slot::exportWidth] == 640 && block.slots[Slot::exportHeight] == 200 &&
             block.slots[Slot::psdSizeChoice] == 3,
         "OK stored the typed width as a custom size (" + std::to_string(block.slots[Slot::exportWidth]) + " x " +
             std::to_string(block.slots[Slot::exportHeight]) + ", choice " +
             std::to_string(block.slots[Slot::psdSizeChoice]) + ")");
  const SmallDialogState& state = SmallDialogs();
  Expect(!state.aboutOpen && !state.infoOpen && !state.psdSizeOpen, "no small dialog counts as open");
  return FinishProbe("small_dialog_keys_probe");
}
