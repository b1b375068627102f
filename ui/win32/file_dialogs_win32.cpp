// The system's open and save dialogs: one at a time, centred by their hook,
// in the version-4 record layout. The settings open dialog carries a child
// template with a preview of the selected preset's thumbnail.
#include <windows.h>
#include <commdlg.h>

#include <cstddef>

#include "records/plugin_records.h"
#include "files/preset_thumbnail.h"
#include "ui/thumbnail_paint.h"
#include "platform/module_instance.h"
#include "resources/resource_ids.h"
#include "ui/file_dialogs.h"
#include "ui/main_dialog_model.h"
#include "ui/win32/small_dialogs_shared.h"
#if defined(_WIN64)
#include "ui/win32/activation_context.h"
#endif

namespace {

// The record as version 4 of the dialogs knows it: up to the template name.
constexpr DWORD kFileDialogRecordSize = DWORD(offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(LPCSTR));
#if defined(_WIN64)
static_assert(kFileDialogRecordSize == 136, "version-4 file-dialog record of the 64-bit module");
#else
static_assert(kFileDialogRecordSize == 76, "version-4 file-dialog record of the 32-bit module");
#endif

constexpr DWORD kPathBytes = 260;

#if defined(_WIN64)
constexpr char kPresetOpenTemplate[] = "FANCY_OPEN4";
#else
constexpr char kPresetOpenTemplate[] = "FANCY_OPEN2";
#endif

HINSTANCE Module() { return static_cast<HINSTANCE>(QueryModuleInstance()); }

// Centres the file dialog, the hook window's parent.
UINT_PTR CALLBACK CentringHookProc(HWND hook, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return 0;
  CenterWindowOverParent(GetParent(hook), true);
  return 1;
}

PluginGlobals* HookGlobals(HWND hook) {
  const auto* record = reinterpret_cast<const OPENFILENAMEA*>(GetWindowLongPtrA(hook, GWLP_USERDATA));
  return record ? reinterpret_cast<PluginGlobals*>(record->lCustData) : nullptr;
}

// The preview control's rectangle in the hook window's client coordinates.
bool PreviewRect(HWND hook, Rect* rect) {
  HWND preview = GetDlgItem(hook, QB_IDC_OPEN_PREVIEW);
  RECT area;
  if (!preview || !GetWindowRect(preview, &area)) return false;
  MapWindowPoints(nullptr, hook, reinterpret_cast<POINT*>(&area), 2);
  *rect = Rect{int16_t(area.top), int16_t(area.left), int16_t(area.bottom), int16_t(area.right)};
  return true;
}

void OnPresetSelectionChange(HWND hook, const OFNOTIFYA* notification, PluginGlobals* globals) {
  if (!globals || notification->hdr.code != CDN_SELCHANGE) return;
  PathRecord path{};
  const LRESULT length =
      SendMessageA(GetParent(hook), CDM_GETFILEPATH, kPathBytes, reinterpret_cast<LPARAM>(path.path));
  Rect rect;
  if (length <= 0 || length > LRESULT(kPathBytes) || !PreviewRect(hook, &rect)) return;
  path.path[kPathBytes - 1] = '\0';
  PreviewPresetInOpenDialog(globals, &path, hook, &rect);
}

UINT_PTR CALLBACK PresetOpenHookProc(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      CenterWindowOverParent(GetParent(hook), true);
      SetWindowLongPtrA(hook, GWLP_USERDATA, lParam);
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(hook, &paint);
      Rect rect;
      if (PluginGlobals* globals = HookGlobals(hook); globals && PreviewRect(hook, &rect))
        PaintThumbnail(globals, hook, &rect);
      EndPaint(hook, &paint);
      return 1;
    }
    case WM_NOTIFY:
      OnPresetSelectionChange(hook, reinterpret_cast<const OFNOTIFYA*>(lParam), HookGlobals(hook));
      return 0;  // the dialog accepts the chosen file
    case WM_DESTROY:
      return 1;
    default:
      return 0;
  }
}

// Runs one of the system's dialogs with the guard set and, in the 64-bit
// module, in the module's activation context.
BOOL RunFileDialog(OPENFILENAMEA* record, bool forSave) {
  SmallDialogState& state = SmallDialogs();
  state.fileDialogOpen = true;
  BOOL chosen;
  {
#if defined(_WIN64)
    ModuleActivationContext context(Module());
#endif
    chosen = forSave ? GetSaveFileNameA(record) : GetOpenFileNameA(record);
  }
  state.fileDialogOpen = false;
  return chosen;
}

void FillRecord(OPENFILENAMEA* record, char* filter, char* file, char* fileTitle, char* folder, int32_t type,
                const char* title, bool forSave) {
  BuildFileFilter(filter, 160, type, forSave);
  record->lStructSize = kFileDialogRecordSize;
  record->lpstrFilter = filter;
  record->nFilterIndex = 1;
  record->lpstrFile = file;
  record->nMaxFile = kPathBytes;
  record->lpstrFileTitle = fileTitle;
  record->nMaxFileTitle = fileTitle ? kPathBytes : 0;
  record->lpstrInitialDir = folder;
  record->lpstrTitle = title;
  const char* extension = DefaultExtensionFor(type);
  record->lpstrDefExt = extension[0] ? extension : nullptr;
  record->lpfnHook = CentringHookProc;
  // The host's current folder stays where it was, whatever folder the user
  // browses: a host resolves its own relative paths from it.
  record->Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
}

}  // namespace

int32_t ShowSaveFileDialog(char* file, char* fileTitle, char* folder, int32_t type, const char* title) {
  if (SmallDialogs().fileDialogOpen || !file) return 0;
  char filter[160];
  OPENFILENAMEA record{};
  FillRecord(&record, filter, file, fileTitle, folder, type, title, true);
  record.hwndOwner = static_cast<HWND>(GetMainDialogWindow());
  record.Flags |= OFN_OVERWRITEPROMPT;
  if (!RunFileDialog(&record, true)) return 0;
  KeepChosenFile(file, fileTitle, folder);
  return 1;
}

int32_t ShowOpenFileDialog(char* file, char* fileTitle, char* folder, int32_t type, const char* title,
                           PluginGlobals* globals) {
  if (SmallDialogs().fileDialogOpen || !file) return 0;
  file[0] = '\0';
  char filter[160];
  OPENFILENAMEA record{};
  FillRecord(&record, filter, file, fileTitle, folder, type, title, false);
  record.Flags |= OFN_FILEMUSTEXIST;
  HGLOBAL childTemplate = nullptr;
  if (type == kPresetFiles && globals) {
    ClearThumbnail(globals);
    if (HRSRC found = FindResourceA(Module(), kPresetOpenTemplate, MAKEINTRESOURCEA(5) /* RT_DIALOG */)) {
      childTemplate = LoadResource(Module(), found);
    }
    if (childTemplate) {
      record.hInstance = static_cast<HINSTANCE>(childTemplate);
      record.Flags |= OFN_ENABLETEMPLATEHANDLE;
    }
    record.hwndOwner = static_cast<HWND>(GetMainDialogWindow());
    record.lCustData = reinterpret_cast<LPARAM>(globals);
    record.lpfnHook = PresetOpenHookProc;
  }
  const BOOL chosen = RunFileDialog(&record, false);
  if (childTemplate) FreeResource(childTemplate);
  if (!chosen) return 0;
  KeepChosenFile(file, fileTitle, folder);
  return 1;
}
