// Reads the 64-bit module's resources through the system's own loaders
// (FindResource, LoadImage, LoadBitmap, CreateDialogParam) and checks every id,
// type, size, bit depth and compression of its templates, bitmaps, icons,
// cursors and manifest; then shows the skin (bitmap 239) in an 889 x 616 window
// and saves what the screen shows as a 24-bit bitmap.
//
//   resource_probe.exe MODULE.8bf SCREENSHOT.bmp
//
// Prints one line per check; exit status 0 when all pass, 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "resources/resource_ids.h"

namespace {

// Counts the failed checks. main turns this count into the exit status.
int failures = 0;

// Prints every check, passed or failed, and counts only the failures.
void Report(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
  if (!ok) ++failures;
}

std::string Str(long v) { return std::to_string(v); }

// Finds, loads and locks a resource, returning a pointer into the loaded module's memory and its
// size. When the resource is absent it returns nullptr and leaves *size untouched.
const BYTE* ResourceBytes(HMODULE module, LPCSTR name, LPCSTR type, DWORD* size) {
  HRSRC found = FindResourceA(module, name, type);
  if (!found) return nullptr;
  *size = SizeofResource(module, found);
  return static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
}

// --- bitmaps ----------------------------------------------------------------

struct BitmapSpec {
  int id, width, height, bits, compression;
};

// The expected size, bit depth and compression of each bitmap resource. 239 is the 889 x 616 skin
// and 183 the 32 x 32 logo picture.
const BitmapSpec kBitmaps[] = {
    {239, 889, 616, 8, BI_RLE8}, {101, 135, 12, 24, BI_RGB},  {102, 135, 12, 24, BI_RGB}, {120, 12, 10, 24, BI_RGB},
    {183, 32, 32, 24, BI_RGB},   {217, 96, 96, 24, BI_RGB},   {162, 303, 75, 8, BI_RGB},  {127, 110, 14, 8, BI_RGB},
    {136, 21, 21, 24, BI_RGB},   {167, 702, 440, 8, BI_RLE8}, {202, 8, 8, 24, BI_RGB},    {203, 8, 8, 24, BI_RGB},
    {206, 8, 8, 24, BI_RGB},     {207, 8, 8, 24, BI_RGB},     {208, 8, 8, 24, BI_RGB},    {210, 8, 8, 24, BI_RGB},
    {211, 8, 8, 24, BI_RGB},     {212, 8, 8, 24, BI_RGB},     {213, 8, 8, 24, BI_RGB},    {214, 8, 8, 24, BI_RGB},
    {215, 8, 8, 24, BI_RGB},     {216, 8, 8, 24, BI_RGB},
};

void CheckBitmaps(HMODULE module) {
  for (const BitmapSpec& s : kBitmaps) {
    std::string name = "bitmap " + Str(s.id);
    DWORD size = 0;
    // Type 2 is RT_BITMAP. Its data begins with a BITMAPINFOHEADER, with no file header in front.
    const BYTE* bytes = ResourceBytes(module, MAKEINTRESOURCEA(s.id), MAKEINTRESOURCEA(2), &size);
    // The size check comes before the memcpy, so a resource shorter than a header is never read
    // past its end.
    if (!bytes || size < sizeof(BITMAPINFOHEADER)) {
      Report(false, name + ": no RT_BITMAP resource");
      continue;
    }
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    // The heights are compared as positive, so each bitmap must be stored bottom-up.
    Report(header.biWidth == s.width && header.biHeight == s.height && header.biBitCount == s.bits &&
               header.biCompression == static_cast<DWORD>(s.compression),
           name + ": header " + Str(header.biWidth) + " x " + Str(header.biHeight) + ", " + Str(header.biBitCount) +
               " bits, compression " + Str(header.biCompression) + " (expected " + Str(s.width) + " x " +
               Str(s.height) + ", " + Str(s.bits) + ", " + Str(s.compression) + ")");
    // The system loader checks that the data really decodes, including the RLE-compressed bitmaps,
    // and not just that the header is right.
    HBITMAP loaded = LoadBitmapA(module, MAKEINTRESOURCEA(s.id));
    BITMAP info = {};
    bool ok = loaded && GetObjectA(loaded, sizeof info, &info) && info.bmWidth == s.width && info.bmHeight == s.height;
    Report(ok, name + ": LoadBitmap gives " + Str(info.bmWidth) + " x " + Str(info.bmHeight));
    if (loaded) DeleteObject(loaded);
  }
}

// --- icons and cursors -------------------------------------------------------

struct IconSpec {
  int id, width, height;
};

const IconSpec kIcons[] = {
    {241, 64, 24}, {237, 64, 24}, {240, 64, 24}, {242, 64, 24}, {186, 64, 24},
    {168, 64, 24}, {169, 64, 24}, {225, 64, 24}, {232, 64, 24}, {5, 11, 11},
    {243, 11, 11}, {231, 11, 10}, {236, 10, 10}, {235, 18, 18}, {148, 32, 32},
};
// The 32-bit module's own pictures for Randomize, "+" and "-".
const int kIconsOf32BitModule[] = {171, 239, 238};

#pragma pack(push, 2)
// One entry of an icon group directory. Packing to 2 keeps the DWORD at offset 8, so that the
// 14-byte entry matches the resource layout.
struct GroupDirEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bits;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

void CheckIcons(HMODULE module) {
  for (const IconSpec& s : kIcons) {
    std::string name = "icon " + Str(s.id);
    DWORD size = 0;
    // Type 14 is RT_GROUP_ICON. Its 6-byte header ends with the image count at offset 4, and the
    // first entry follows at offset 6.
    const BYTE* group = ResourceBytes(module, MAKEINTRESOURCEA(s.id), MAKEINTRESOURCEA(14), &size);
    if (!group || size < 6 + sizeof(GroupDirEntry)) {
      Report(false, name + ": no RT_GROUP_ICON resource");
      continue;
    }
    WORD count;
    std::memcpy(&count, group + 4, 2);
    GroupDirEntry entry;
    std::memcpy(&entry, group + 6, sizeof entry);
    // Each icon group must hold exactly one 32-bit image of the listed size.
    Report(count == 1 && entry.width == s.width && entry.height == s.height && entry.bits == 32,
           name + ": " + Str(count) + " image(s), " + Str(entry.width) + " x " + Str(entry.height) + ", " +
               Str(entry.bits) + " bits (expected one " + Str(s.width) + " x " + Str(s.height) + ", 32 bits)");
    // With a size of 0 x 0 and no LR_DEFAULTSIZE, LoadImage keeps the resource's own size, so the
    // colour bitmap's size can be compared directly.
    HICON icon = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(s.id), IMAGE_ICON, 0, 0, 0));
    ICONINFO info = {};
    BITMAP colour = {};
    bool ok = icon && GetIconInfo(icon, &info) && GetObjectA(info.hbmColor, sizeof colour, &colour) &&
              colour.bmWidth == s.width && colour.bmHeight == s.height;
    Report(ok, name + ": LoadImage gives " + Str(colour.bmWidth) + " x " + Str(colour.bmHeight));
    // GetIconInfo creates the colour and mask bitmaps, so they are deleted here along with the
    // icon.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (icon) DestroyIcon(icon);
  }
  // These ids must not exist as icon groups in this module.
  for (int id : kIconsOf32BitModule) {
    DWORD size = 0;
    Report(!ResourceBytes(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(14), &size),
           "icon " + Str(id) + " belongs to the 32-bit module only");
  }
}

struct CursorSpec {
  int id, hotX, hotY;
  const char* role;
};

// The hotspot each hand cursor must have, and the part of the hand it should sit on.
const CursorSpec kCursors[] = {{107, 17, 13, "grab: the palm"}, {108, 13, 1, "pointing hand: the fingertip"}};

void CheckCursors(HMODULE module) {
  for (const CursorSpec& s : kCursors) {
    std::string name = "cursor " + Str(s.id);
    HCURSOR cursor = static_cast<HCURSOR>(LoadImageA(module, MAKEINTRESOURCEA(s.id), IMAGE_CURSOR, 0, 0, 0));
    ICONINFO info = {};
    // A cursor that fails to load or gives no icon info is reported once, and the remaining checks
    // for it are skipped.
    if (!cursor || !GetIconInfo(cursor, &info)) {
      Report(false, name + ": LoadImage failed");
      continue;
    }
    BITMAP mask = {};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    // A two-colour cursor has no colour bitmap: its mask holds AND over XOR.
    bool monochrome = !info.hbmColor && mask.bmWidth == 32 && mask.bmHeight == 64;
    Report(monochrome, name + ": two-colour 32 x 32 (mask " + Str(mask.bmWidth) + " x " + Str(mask.bmHeight) + ")");
    // The hotspot lies on a drawn pixel (AND bit 0).
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, info.hbmMask);
    bool drawn = GetPixel(dc, static_cast<int>(info.xHotspot), static_cast<int>(info.yHotspot)) == RGB(0, 0, 0);
    SelectObject(dc, old);
    DeleteDC(dc);
    Report(info.xHotspot == static_cast<DWORD>(s.hotX) && info.yHotspot == static_cast<DWORD>(s.hotY) && drawn,
           name + " (" + s.role + "): hotspot " + Str(info.xHotspot) + ", " + Str(info.yHotspot) +
               (drawn ? " on the hand" : " off the hand"));
    if (info.hbmColor) DeleteObject(info.hbmColor);
    // A cursor that passed the GetIconInfo check has a mask, so it is deleted without a test. The
    // colour bitmap may be absent.
    DeleteObject(info.hbmMask);
    DestroyCursor(cursor);
  }
}

// --- templates ----------------------------------------------------------------

std::string ReadSzOrOrd(const BYTE*& p) {
  // Reads one sz_Or_Ord field and moves p past it. A 0 WORD means none (2 bytes). 0xFFFF means an
  // ordinal in the next WORD, returned as "#n" (4 bytes). Otherwise it is a UTF-16 string up to
  // its terminator, with each character cut to its low byte.
  const WORD* w = reinterpret_cast<const WORD*>(p);
  if (*w == 0) {
    p += 2;
    return "";
  }
  if (*w == 0xFFFF) {
    p += 4;
    return "#" + Str(w[1]);
  }
  std::string text;
  while (*w) text += static_cast<char>(*w++);
  p = reinterpret_cast<const BYTE*>(w + 1);
  return text;
}

// The header values one dialog template must have.
struct TemplateSpec {
  const char* name;
  DWORD style;
  int items, cx, cy;
  const char* caption;
  int points;
  const char* font;
};

const DWORD kModal = DS_MODALFRAME | WS_POPUP | WS_CAPTION;
const DWORD kChild = DS_CONTROL | WS_CHILD;

// The templates the module must carry. The style column lists only bits that must be set, because
// the check tests a subset.
const TemplateSpec kTemplates[] = {
    {"VEVAREDERAZIZERUD", kModal, 81, 494, 269, "Quillabrand", 8, "MS Sans Serif"},
    {"CHOOSEPSDWITHSIZE", kModal | WS_SYSMENU, 9, 127, 158, "Export PSD image", 8, "MS Sans Serif"},
    {"ZELTO_PROGRESS", kModal, 2, 102, 50, "PSD file progress", 8, "MS Sans Serif"},
    {"ABOUTBOX", kModal, 4, 236, 108, "About", 8, "MS Sans Serif"},
    {"VIRNO_INFO_BOX", kModal, 1, 484, 292, "Info", 8, "MS Sans Serif"},
    {"REFUSAL1", kModal, 3, 176, 97, "Plug-in error", 8, "MS Sans Serif"},
    {"REFUSAL2", kModal, 3, 176, 97, "Plug-in error", 8, "MS Sans Serif"},
    {"REFUSAL3", kModal, 3, 176, 97, "Plug-in error", 8, "MS Sans Serif"},
    {"NOT_ENOUGH_MEMORY", kModal, 3, 176, 97, "Not Enough Memory", 8, "MS Sans Serif"},
    {"FANCY_OPEN4", kChild, 2, 453, 131, "", 8, "MS Shell Dlg"},
};
// Template names that must be absent from this module.
const char* const kTemplatesOf32BitModule[] = {"FANCY_OPEN2", "COMPLAIN_BW"};

void CheckTemplateHeaders(HMODULE module) {
  for (const TemplateSpec& s : kTemplates) {
    DWORD size = 0;
    // Type 5 is RT_DIALOG.
    const BYTE* p = ResourceBytes(module, s.name, MAKEINTRESOURCEA(5), &size);
    if (!p) {
      Report(false, std::string(s.name) + ": no RT_DIALOG resource");
      continue;
    }
    DLGTEMPLATE header;
    std::memcpy(&header, p, sizeof header);
    // The fixed DLGTEMPLATE part is 18 bytes. Then come the menu, class and caption fields, and,
    // only with DS_SETFONT, the point size and the face name.
    p += 18;
    ReadSzOrOrd(p);  // menu
    ReadSzOrOrd(p);  // class
    std::string caption = ReadSzOrOrd(p);
    WORD points = 0;
    std::string font;
    if (header.style & DS_SETFONT) {
      std::memcpy(&points, p, 2);
      p += 2;
      font = ReadSzOrOrd(p);
    }
    // The style comparison allows extra bits, which is why the missing system menu is checked
    // separately below.
    bool ok = (header.style & s.style) == s.style && header.cdit == s.items && header.cx == s.cx && header.cy == s.cy &&
              caption == s.caption && points == s.points && font == s.font;
    Report(ok, std::string(s.name) + ": " + Str(header.cdit) + " items, " + Str(header.cx) + " x " + Str(header.cy) +
                   ", caption \"" + caption + "\", font " + Str(points) + " \"" + font + "\"");
  }
  DWORD size = 0;
  // kModal leaves WS_SYSMENU out but the subset test would not reject it, so this checks that the
  // main template does not set it.
  const BYTE* p = ResourceBytes(module, "VEVAREDERAZIZERUD", MAKEINTRESOURCEA(5), &size);
  if (p) {
    DLGTEMPLATE header;
    std::memcpy(&header, p, sizeof header);
    Report(!(header.style & WS_SYSMENU), "VEVAREDERAZIZERUD has no system menu");
  }
  for (const char* name : kTemplatesOf32BitModule) {
    Report(!ResourceBytes(module, name, MAKEINTRESOURCEA(5), &size),
           std::string(name) + " belongs to the 32-bit module only");
  }
}

// Returns FALSE for every message, so the default dialog handling does all the work while the
// dialogs are created.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

enum ItemKind { kPush, kDefault, kIconButton, kHidden, kEdit, kList, kLogo };

struct ItemSpec {
  int id;
  ItemKind kind;
  const char* text;
};

// The expected items of the main dialog: 25 listed, plus 9 hidden, 9 edits, 13 hidden and ids
// 121..145 (25 more), which makes 81, the same count as the template header and the created
// children.
std::vector<ItemSpec> MainDialogItems() {
  std::vector<ItemSpec> items = {{3, kDefault, "&OK"},
                                 {2, kPush, "&Cancel"},
                                 {34, kPush, "%"},
                                 {16, kLogo, ""},
                                 {22, kIconButton, "&Save"},
                                 {23, kIconButton, "&Randomize"},
                                 {24, kIconButton, "&Load"},
                                 {32, kIconButton, "+"},
                                 {33, kIconButton, "-"},
                                 {36, kIconButton, "N"},
                                 {42, kIconButton, "^"},
                                 {52, kIconButton, "&Undo"},
                                 {54, kIconButton, "&Randomseed"},
                                 {55, kIconButton, "&Dice3"},
                                 {56, kIconButton, "&Dice3_"},
                                 {74, kIconButton, "Reset"},
                                 {75, kIconButton, "PSD"},
                                 {76, kIconButton, "info"},
                                 {4, kList, ""},
                                 {26, kList, ""},
                                 {43, kList, ""},
                                 {51, kList, ""},
                                 {35, kHidden, ""},
                                 {18, kHidden, ""},
                                 {119, kHidden, ""}};
  for (int id : {6, 10, 11, 12, 13, 31, 41, 45, 46}) items.push_back({id, kHidden, ""});
  for (int id : {7, 8, 21, 27, 28, 29, 40, 48, 50}) items.push_back({id, kEdit, ""});
  for (int id : {14, 15, 17, 19, 20, 25, 30, 38, 39, 44, 47, 49, 53}) items.push_back({id, kHidden, ""});
  for (int id = 121; id <= 145; ++id) items.push_back({id, kHidden, ""});
  return items;
}

struct TemplateItem {
  int id;
  std::string cls, text;
  DWORD style;
};

// The items of a DLGTEMPLATE (not the extended form) as the template states
// them: some controls change their own style once created (a list hands its
// scroll bar to its drop-down part, an edit box may draw its border itself).
std::vector<TemplateItem> ReadTemplateItems(const BYTE* start) {
  // The header fields are skipped the same way as in CheckTemplateHeaders: the fixed part, the
  // menu, the class, the caption and, with DS_SETFONT, the font.
  DLGTEMPLATE header;
  std::memcpy(&header, start, sizeof header);
  const BYTE* p = start + 18;
  ReadSzOrOrd(p);
  ReadSzOrOrd(p);
  ReadSzOrOrd(p);
  if (header.style & DS_SETFONT) {
    p += 2;
    ReadSzOrOrd(p);
  }
  std::vector<TemplateItem> items;
  for (int i = 0; i < header.cdit; ++i) {
    // Each item starts on a DWORD boundary counted from the resource start: an offset of 41
    // becomes 44.
    p = start + ((p - start + 3) & ~3);
    DLGITEMTEMPLATE item;
    std::memcpy(&item, p, sizeof item);
    // The fixed item part is 18 bytes: style, extended style, position, size and the WORD id. The
    // class and text fields follow it.
    p += 18;
    std::string cls = ReadSzOrOrd(p);
    // The class ordinals 0x80 to 0x85 stand for the predefined classes in this order. Any other
    // class keeps its "#n" or string form.
    const char* const kOrdinals[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
    for (int k = 0; k < 6; ++k) {
      if (cls == "#" + Str(0x80 + k)) cls = kOrdinals[k];
    }
    std::string text = ReadSzOrOrd(p);
    // Skips the creation-data count and the extra bytes counted by it.
    WORD extra;
    std::memcpy(&extra, p, 2);
    p += 2 + extra;
    items.push_back({item.id, cls, text, item.style});
  }
  return items;
}

// Tells whether an item's class, visibility and style bits suit its expected kind. The low 4 bits
// hold the button type, the low 2 bits the combo box type, and the logo must be a bitmap static
// whose text is the ordinal of bitmap 183.
bool CheckItemStyle(ItemKind kind, const TemplateItem& item) {
  const DWORD style = item.style;
  const bool visible = style & WS_VISIBLE;
  // Class names are compared without regard to case.
  auto is = [&](const char* cls) { return !lstrcmpiA(item.cls.c_str(), cls); };
  switch (kind) {
    case kPush:
      return is("Button") && visible && (style & 0xF) == BS_PUSHBUTTON && !(style & BS_ICON);
    case kDefault:
      return is("Button") && visible && (style & 0xF) == BS_DEFPUSHBUTTON;
    case kIconButton:
      return is("Button") && visible && (style & 0xF) == BS_PUSHBUTTON && (style & BS_ICON);
    case kHidden:
      return is("Static") && !visible;
    case kEdit:
      return is("Edit") && visible && (style & ES_AUTOHSCROLL) && (style & WS_BORDER);
    case kList:
      return is("ComboBox") && visible && (style & 0x3) == CBS_DROPDOWNLIST && (style & CBS_NOINTEGRALHEIGHT) &&
             (style & WS_VSCROLL);
    case kLogo:
      return is("Static") && visible && (style & SS_TYPEMASK) == SS_BITMAP && item.text == "#183";
  }
  // Reached only for a kind value outside the enum.
  return false;
}

std::string Hex(DWORD v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08lX", static_cast<unsigned long>(v));
  return b;
}

void CheckMainDialogItems(HMODULE module) {
  DWORD size = 0;
  const BYTE* bytes = ResourceBytes(module, "VEVAREDERAZIZERUD", MAKEINTRESOURCEA(5), &size);
  // A missing template has already been reported by CheckTemplateHeaders, so this returns without
  // reporting again.
  if (!bytes) return;
  std::vector<TemplateItem> items = ReadTemplateItems(bytes);
  std::vector<ItemSpec> expected = MainDialogItems();
  Report(items.size() == expected.size(),
         "VEVAREDERAZIZERUD: " + Str(items.size()) + " items, expected " + Str(expected.size()));
  for (const ItemSpec& want : expected) {
    std::string name = "VEVAREDERAZIZERUD item " + Str(want.id);
    const TemplateItem* found = nullptr;
    // Counting copies catches both a missing id (0) and a duplicated one (2 or more).
    int copies = 0;
    for (const TemplateItem& item : items) {
      if (item.id == want.id) {
        found = &item;
        ++copies;
      }
    }
    if (copies != 1) {
      Report(false, name + ": " + Str(copies) + " items with this id");
      continue;
    }
    // The logo's text is not compared here because CheckItemStyle already requires it to be
    // "#183".
    bool text_ok = want.kind == kLogo || found->text == want.text;
    Report(CheckItemStyle(want.kind, *found) && text_ok,
           name + ": " + found->cls + ", style " + Hex(found->style) + ", text \"" + found->text + "\"");
  }

  // The dialog is created modeless and without an owner, so the system itself builds every control
  // from the template.
  HWND dialog = CreateDialogParamA(module, "VEVAREDERAZIZERUD", nullptr, QuietDialogProc, 0);
  if (!dialog) {
    Report(false, "VEVAREDERAZIZERUD: CreateDialogParam failed, error " + Str(GetLastError()));
    return;
  }
  int children = 0;
  // Walks only the direct children of the dialog, one window per template item.
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++children;
  Report(children == 81, "VEVAREDERAZIZERUD creates " + Str(children) + " child windows");
  // A nonzero image handle means the static control loaded its bitmap when it was created.
  Report(SendDlgItemMessageA(dialog, QB_IDC_LOGO, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0,
         "the logo control shows bitmap 183");
  DestroyWindow(dialog);
}

// A callback for EnumChildWindows: it ORs a text match into the pair's flag and returns TRUE, so
// the enumeration visits every control.
BOOL CALLBACK MatchText(HWND control, LPARAM lParam) {
  auto* wanted = reinterpret_cast<std::pair<const char*, bool>*>(lParam);
  char text[256] = {};
  GetWindowTextA(control, text, sizeof text);
  wanted->second = wanted->second || std::string(text) == wanted->first;
  return TRUE;
}

// Whether one of the dialog's controls shows the text.
bool ShowsText(HWND dialog, const char* text) {
  // The pair carries the wanted text in and the found flag out through the LPARAM.
  std::pair<const char*, bool> wanted{text, false};
  EnumChildWindows(dialog, MatchText, reinterpret_cast<LPARAM>(&wanted));
  return wanted.second;
}

// The small dialogs must be creatable: that loads their pictures and icon.
void CheckSmallDialogsCreate(HMODULE module) {
  for (const char* name : {"CHOOSEPSDWITHSIZE", "ZELTO_PROGRESS", "ABOUTBOX", "VIRNO_INFO_BOX", "REFUSAL1", "REFUSAL2",
                           "REFUSAL3", "NOT_ENOUGH_MEMORY"}) {
    HWND dialog = CreateDialogParamA(module, name, nullptr, QuietDialogProc, 0);
    Report(dialog != nullptr, std::string(name) + ": created");
    if (!dialog) continue;
    if (!std::strcmp(name, "ABOUTBOX")) {
      // Each picture of the about box must have loaded its bitmap.
      for (int id : {QB_IDC_ABOUT_BANNER, QB_IDC_ABOUT_MAKER, QB_IDC_ABOUT_EMBLEM}) {
        Report(SendDlgItemMessageA(dialog, id, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0,
               "ABOUTBOX picture " + Str(id) + " shows its bitmap");
      }
      char text[64] = {};
      GetDlgItemTextA(dialog, QB_IDC_ABOUT_WEBSITE, text, sizeof text);
      // Checks the caption of the about box's website button.
      Report(std::string(text) == "Visit Brackenworth's website...",
             std::string("ABOUTBOX button 5: \"") + text + "\"");
    }
    if (!std::strcmp(name, "VIRNO_INFO_BOX")) {
      Report(SendDlgItemMessageA(dialog, QB_IDC_INFO_PICTURE, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0,
             "VIRNO_INFO_BOX shows bitmap 167");
    }
    // In REFUSAL1 and REFUSAL2 the button with IDOK is captioned Cancel.
    if (!std::strcmp(name, "REFUSAL1") || !std::strcmp(name, "REFUSAL2")) {
      char text[160] = {};
      GetDlgItemTextA(dialog, IDOK, text, sizeof text);
      Report(std::string(text) == "Cancel", std::string(name) + " button 1: \"" + text + "\"");
    }
    if (!std::strcmp(name, "REFUSAL1")) {
      Report(ShowsText(dialog, "The filter cannot run."), "REFUSAL1 says \"The filter cannot run.\"");
    }
    DestroyWindow(dialog);
  }
}

void CheckManifest(HMODULE module) {
  DWORD size = 0;
  // Type 24 is RT_MANIFEST. The resource bytes are taken with their exact size, because they are
  // not NUL-terminated.
  const BYTE* p = ResourceBytes(module, MAKEINTRESOURCEA(2), MAKEINTRESOURCEA(24), &size);
  std::string text = p ? std::string(reinterpret_cast<const char*>(p), size) : "";
  Report(text.find("Microsoft.Windows.Common-Controls") != std::string::npos &&
             text.find("version=\"6.0.0.0\"") != std::string::npos,
         "manifest 2 asks for common controls 6");
}

// --- the skin on screen ---------------------------------------------------------

HMODULE g_module;

// Each WM_PAINT loads the skin from the module under test, copies its 889 x 616 pixels to the
// window and frees the skin again. Every other message goes to the default procedure.
LRESULT CALLBACK SkinWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    HBITMAP skin = LoadBitmapA(g_module, MAKEINTRESOURCEA(QB_BMP_SKIN));
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, skin);
    BitBlt(dc, 0, 0, 889, 616, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(skin);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Copies what the window's context shows into a bottom-up 24-bit DIB section and writes it out as
// a BMP file: the file header, the info header, then the pixel rows.
bool SaveScreenshot(HWND window, const char* path) {
  const int width = 889, height = 616;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HDC screen = GetDC(window);
  HBITMAP shot = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, shot);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  // GdiFlush ensures the BitBlt has finished before the DIB's bits are read directly.
  GdiFlush();
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  // Rows are padded to 4 bytes: 889 * 3 = 2667 becomes 2668, and 2668 * 616 = 1643488 bytes of
  // pixels.
  const DWORD stride = (width * 3 + 3) & ~3u, image = stride * height;
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + image;
  // biSizeImage is filled in only for the file, after the capture.
  info.bmiHeader.biSizeImage = image;
  FILE* out = std::fopen(path, "wb");
  // The result is true only if the file opened and all three writes succeeded.
  bool ok = out && std::fwrite(&file, sizeof file, 1, out) == 1 &&
            std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 && std::fwrite(bits, image, 1, out) == 1;
  if (out) std::fclose(out);
  DeleteObject(shot);
  return ok;
}

void ShowSkin(HMODULE module, const char* screenshot) {
  // SkinWindowProc reads the module from this global, so it must be set before the window is
  // created and painted.
  g_module = module;
  WNDCLASSA cls = {};
  cls.lpfnWndProc = SkinWindowProc;
  // The class is registered on the probe's own instance, while the skin bitmap comes from the
  // loaded module.
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.lpszClassName = "QuillabrandSkinProbe";
  // 32512 is IDC_ARROW, the standard arrow cursor.
  cls.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
  RegisterClassA(&cls);
  // A frameless popup at 0, 0, so its client area equals the window size, and topmost, so no other
  // window covers it when the screen is captured.
  HWND window = CreateWindowExA(WS_EX_TOPMOST, cls.lpszClassName, "Quillabrand skin", WS_POPUP | WS_VISIBLE, 0, 0, 889,
                                616, nullptr, nullptr, cls.hInstance, nullptr);
  RECT client = {};
  GetClientRect(window, &client);
  Report(client.right == 889 && client.bottom == 616, "skin window client area 889 x 616");
  UpdateWindow(window);
  // Pumps messages for about 1.5 seconds so the window is shown and painted before the capture.
  DWORD until = GetTickCount() + 1500;
  MSG msg;
  while (GetTickCount() < until) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(20);
  }
  // Forces one more synchronous paint right before the capture.
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  Report(SaveScreenshot(window, screenshot), std::string("screenshot saved to ") + screenshot);
  DestroyWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count exits with 2, which keeps it apart from the 1 used for failed checks.
  if (argc != 3) {
    std::fprintf(stderr, "usage: resource_probe MODULE.8bf SCREENSHOT.bmp\n");
    return 2;
  }
  HMODULE module = LoadLibraryA(argv[1]);
  if (!module) {
    std::printf("FAIL: cannot load %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  // The resource checks run first. The on-screen skin and its screenshot come last.
  CheckBitmaps(module);
  CheckIcons(module);
  CheckCursors(module);
  CheckTemplateHeaders(module);
  CheckMainDialogItems(module);
  CheckSmallDialogsCreate(module);
  CheckManifest(module);
  ShowSkin(module, argv[2]);
  std::printf("%d check(s) failed\n", failures);
  return failures ? 1 : 0;
}
