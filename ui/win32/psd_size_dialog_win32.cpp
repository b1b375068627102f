// The PSD size dialog CHOOSEPSDWITHSIZE: the window side of the size
// model. OK starts the export.
#include <windows.h>

#include "records/plugin_records.h"
#include "records/window_side.h"
#include "resources/resource_ids.h"
#include "ui/control_state.h"
#include "ui/dialog_seam.h"
#include "ui/file_prompt_commands.h"
#include "ui/win32/small_dialogs_shared.h"
#include "ui/win32/win32_dialog_support.h"

namespace {

// This is compared against the notification code, which WM_COMMAND carries in the high word of
// wParam.
constexpr UINT kEditChanged = EN_CHANGE;  // 0x300

// Maps an edit control to its box flag; any other control gives kPsdNoBox, which the change
// handler ignores.
int32_t BoxOfControl(int id) {
  return id == QB_IDC_PSD_WIDTH ? kPsdWidthBox : id == QB_IDC_PSD_HEIGHT ? kPsdHeightBox : kPsdNoBox;
}

// The program's own writes raise change notifications: the model only
// records them.
void WriteBoxes(HWND dialog, PsdSizeModel* model, int32_t boxes) {
  // The flag is raised only around the writes, so a change notification sent during SetEditInteger
  // is seen as the program's own.
  model->writingBoxes = true;
  if (boxes & kPsdWidthBox) SetEditInteger(dialog, QB_IDC_PSD_WIDTH, model->width);
  if (boxes & kPsdHeightBox) SetEditInteger(dialog, QB_IDC_PSD_HEIGHT, model->height);
  model->writingBoxes = false;
}

void ShowChosenRadio(HWND dialog, const PsdSizeModel* model) {
  CheckRadioButton(dialog, QB_IDC_PSD_SAME_SIZE, QB_IDC_PSD_CUSTOM_SIZE, model->radio);
}

INT_PTR CALLBACK PsdSizeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  SmallDialogState& state = SmallDialogs();
  PsdSizeModel* model = &state.psdSizeModel;
  switch (message) {
    case WM_INITDIALOG: {
      auto* globals = reinterpret_cast<PluginGlobals*>(lParam);
      state.psdSizeGlobals = globals;
      CenterDialog(dialog);
      state.psdSize = dialog;
      state.psdSizeOpen = true;
      const Rect& image = globals->savedFilterRect;
      InitPsdSizeModel(model, GetParameterBlock(globals), image.right - image.left, image.bottom - image.top);
      WriteBoxes(dialog, model, kPsdWidthBox | kPsdHeightBox);
      ShowChosenRadio(dialog, model);
      return 0;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const UINT code = HIWORD(wParam);
      if (code == kEditChanged) {
        const int32_t box = BoxOfControl(id);
        if (box == kPsdNoBox) return 0;
        // Whether the edited box has the keyboard focus goes to the model with its new value.
        const bool focused = GetFocus() == GetDlgItem(dialog, id);
        // The radio is remembered so the buttons are redrawn only when the edit moved the model to
        // another choice.
        const int32_t radio = model->radio;
        WriteBoxes(dialog, model, OnPsdSizeBoxChanged(model, box, GetEditInteger(dialog, id), focused));
        if (model->radio != radio) ShowChosenRadio(dialog, model);
        return 1;
      }
      if (code != BN_CLICKED) return 0;
      // This relies on the radio ids being consecutive, from same size to custom size.
      if (id >= QB_IDC_PSD_SAME_SIZE && id <= QB_IDC_PSD_CUSTOM_SIZE) {
        WriteBoxes(dialog, model, OnPsdSizeRadio(model, id));
        ShowChosenRadio(dialog, model);
        return 1;
      }
      if (id == IDOK) {
        // The boxes are read again at OK, so the accepted size is what the edits show.
        model->width = GetEditInteger(dialog, QB_IDC_PSD_WIDTH);
        model->height = GetEditInteger(dialog, QB_IDC_PSD_HEIGHT);
        AcceptPsdSize(model, GetParameterBlock(state.psdSizeGlobals));
        state.psdSizeOpen = false;
        EndDialog(dialog, 1);
        return 1;
      }
      if (id == IDCANCEL) {
        state.psdSizeOpen = false;
        // Cancel and close end with 2, and RunPsdSizeDialog starts the export only on 1.
        EndDialog(dialog, 2);
        return 1;
      }
      return 0;
    }
    case WM_CLOSE:
      state.psdSizeOpen = false;
      EndDialog(dialog, 2);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

bool RunPsdSizeDialog(PluginGlobals* globals) {
  SmallDialogState& state = SmallDialogs();
  // A second request while the dialog is up only raises the open one and reports no export.
  if (state.psdSizeOpen) {
    BringDialogToTop(state.psdSize);
    return false;
  }
  state.psdSizeOpen = true;
  const INT_PTR result =
      RunSmallDialog("CHOOSEPSDWITHSIZE", nullptr, PsdSizeDialogProc, reinterpret_cast<LPARAM>(globals));
  // Cleared on every way out, a failed dialog included: the button stays alive.
  state.psdSizeOpen = false;
  state.psdSize = nullptr;
  // Only OK (1) starts the export; Cancel, close and a failed run (-1 or 0) return false.
  if (result != 1) return false;
  StartPsdExport(globals);
  return true;
}
