// Under Wine: the dialog's small window routines on real windows and
// contexts. A caption clipped to its label, the toggle and a swatch in their
// colours, the resolution, module cursors that are not there, a radio group
// and an extended drop-down list with its icon list. Prints
// "small_routines_probe: ok" or what failed.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "records/plugin_records.h"
#include "resources/resource_ids.h"
#include "tests/win/probe_support.h"
#include "ui/label_painters.h"
#include "ui/skin_layout.h"
#include "ui/toggle_swatch_paint.h"
#include "ui/win32/extended_list.h"
#include "ui/win32/gdi_guards.h"
#include "ui/win32/module_cursors.h"
#include "ui/win32/radio_group.h"
#include "ui/win32/screen_resolution.h"

namespace {
// Counts every non-white pixel across the whole skin width in a band from 10 rows above to 10 rows
// below the label, splitting them by whether they fall inside the label rectangle. A clipped
// caption leaves some pixels inside and none outside.
void CheckClippedCaption(PluginGlobals* globals) {
  ProbeCanvas canvas(kSkinWidth, kSkinHeight, 0xFFFFFF);
  // Returning Expect(false, ...) records one failure and leaves the check, so nothing is drawn on
  // an unusable canvas.
  if (!canvas.pixels || !canvas.original) return Expect(false, "a canvas");
  // Far wider than the label: the text runs out on both sides unless clipped.
  DrawLabelText(canvas.dc, QB_IDC_LABEL_HUE, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", globals);
  SkinRect label;
  SkinItemRect(QB_IDC_LABEL_HUE, &label);
  int inside = 0, outside = 0;
  for (int y = label.top - 10; y < label.bottom + 10; ++y)
    for (int x = 0; x < kSkinWidth; ++x) {
      if (canvas.At(x, y) == 0xFFFFFF) continue;
      const bool in = x >= label.left && x < label.right && y >= label.top && y < label.bottom;
      ++(in ? inside : outside);
    }
  Expect(inside > 0, "the caption is drawn inside its label");
  Expect(outside == 0, "the caption stays inside its label (" + std::to_string(outside) + " pixels outside)");
}

// As the checks read it, the rectangle's braces give top, left, bottom, right. The toggle
// therefore covers x 10 to 39 and y 10 to 29, so (39, 29) is its last pixel and (40, 30) lies just
// outside it.
void CheckToggleAndSwatch() {
  ProbeCanvas canvas(kSkinWidth, kSkinHeight, 0xFFFFFF);
  if (!canvas.pixels || !canvas.original) return Expect(false, "a canvas");
  const SkinRect toggle{10, 10, 30, 40};
  DrawToggle(canvas.dc, &toggle, true);
  Expect(canvas.At(20, 20) == 0x8C8C8C, "the pressed toggle's face");
  Expect(canvas.At(10, 10) == 0x808080, "the pressed toggle's shaded top-left");
  Expect(canvas.At(39, 29) == 0xF0F0F0, "the pressed toggle's lit bottom-right");
  Expect(canvas.At(40, 30) == 0xFFFFFF, "nothing beyond the toggle");
  const SkinRect swatch{50, 10, 70, 40};
  DrawColourSwatch(canvas.dc, &swatch, 0x123456);  // 0x00BBGGRR
  // At returns the bytes in red, green, blue order. The swatch word 0x123456 holds red 0x56, green
  // 0x34 and blue 0x12, so it reads back as 0x563412.
  Expect(canvas.At(20, 60) == 0x563412, "the swatch's colour");
  Expect(canvas.At(39, 69) == 0xF0F0F0, "the swatch's sunken frame");
}

// The control id travels in the menu-handle argument, as Windows takes it for child windows.
// Children are destroyed together with their parent.
HWND MakeChild(HWND parent, const char* className, DWORD style, int id) {
  return CreateWindowExA(0, className, "", WS_CHILD | style, 0, 0, 100, 20, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

// One top-level STATIC window hosts every child. Destroying it at the end or on an early failure
// removes them all.
void CheckWindows() {
  HWND parent = CreateWindowExA(0, "STATIC", "probe", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  if (!parent) return Expect(false, "a parent window");
  Expect(QueryWindowResolution(parent) >= 10, "a usable resolution");
  // A null window must give the default of 96.
  Expect(QueryWindowResolution(nullptr) == 96, "96 without a window");

  for (int id = 10; id <= 12; ++id) MakeChild(parent, "BUTTON", BS_RADIOBUTTON, id);
  // Value 2 means the second id of the range 10 to 12, which is id 11. Value 4 lies past the three
  // buttons, so none stays checked.
  SetRadioGroup(parent, 10, 12, 2);
  Expect(IsDlgButtonChecked(parent, 10) == BST_UNCHECKED && IsDlgButtonChecked(parent, 11) == BST_CHECKED &&
             IsDlgButtonChecked(parent, 12) == BST_UNCHECKED,
         "value 2 checks the second radio button only");
  SetRadioGroup(parent, 10, 12, 4);
  Expect(IsDlgButtonChecked(parent, 11) == BST_UNCHECKED, "a value past the group clears it");

  // The ComboBoxEx class has to be registered before MakeChild can create a WC_COMBOBOXEXA window.
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_USEREX_CLASSES};
  Expect(InitCommonControlsEx(&classes), "the extended list class");
  HWND list = MakeChild(parent, WC_COMBOBOXEXA, CBS_DROPDOWNLIST, 20);
  if (!list) {
    DestroyWindow(parent);
    return Expect(false, "an extended drop-down list");
  }
  // AttachListIcons returns the image list it gave the control. The probe destroys that list
  // itself, after the window.
  HIMAGELIST icons = AttachListIcons(list);
  Expect(icons != nullptr, "an icon list");
  Expect(reinterpret_cast<HIMAGELIST>(SendMessageA(list, CBEM_GETIMAGELIST, 0, 0)) == icons, "the list shows it");
  int cx = 0, cy = 0;
  Expect(icons && ImageList_GetIconSize(icons, &cx, &cy) && cx == 16 && cy == 16, "16 x 16 icons");
  // This program has no icons: the items come without one.
  Expect(AddExtendedListItem(list, "first", 5) == 0, "the first item");
  // Items come back as their positions 0 and 1. Icon numbers 5 and 243 find no icon, so the image
  // count stays 0, and a null text is refused with -1.
  Expect(AddExtendedListItem(list, "second", 243) == 1, "the second item");
  Expect(AddExtendedListItem(list, nullptr, 5) == -1, "no item without a text");
  Expect(SendMessageA(list, CB_GETCOUNT, 0, 0) == 2, "two items");
  char text[32] = "";
  COMBOBOXEXITEMA item = {};
  item.mask = CBEIF_TEXT;
  item.iItem = 1;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  // Reads item 1's text into the 32-byte buffer through the text mask only.
  SendMessageA(list, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  Expect(std::strcmp(text, "second") == 0, "the second item's text");
  Expect(icons && ImageList_GetImageCount(icons) == 0, "no icon was added");
  DestroyWindow(parent);
  if (icons) ImageList_Destroy(icons);
}
}  // namespace

// Builds the smallest set of globals the routines read: a heap work block and a parameter block.
// The hue label's enable flag is set before the caption check draws that label.
int main() {
  auto work = std::make_unique<WorkBlock>();
  ParameterBlock block{};
  PluginGlobals globals{};
  globals.workBlock = work.get();
  globals.parameterBlock = &block;
  work->controlEnabled[QB_IDC_LABEL_HUE] = 1;

  CheckClippedCaption(&globals);
  CheckToggleAndSwatch();
  CheckWindows();
  // This probe carries no cursor resources, so the numbered lookup and the named, empty and
  // null-name lookups must all report failure.
  Expect(!SetModuleCursor(107), "no cursor 107 in this program");
  Expect(!SetModuleCursorByName("GRAB") && !SetModuleCursorByName("") && !SetModuleCursorByName(nullptr),
         "no named cursor");
  return FinishProbe("small_routines_probe");
}
