/*
 * Implements the dialog seam functions over one file-scope FakeDialog record, so the dialog
 * model's calls end up in maps, counters and a list of draw records that tests read back through
 * Fake(), FakeSelectedItem and FakeLastThumbX. ResetFake must run before each dialog is opened,
 * because otherwise the record carries texts, focus and draws over from the previous test. Some
 * seam calls feed back into the model. Setting a number box's text calls OnDialogCommand, and
 * taking or releasing the capture calls OnDialogCaptureChanged, each under a flag in the record.
 * The handles handed out are the addresses of two file-scope ints.
 */
#include "tests/ui/fake_dialog_seam.h"

#include <cstring>

#include "resources/resource_ids.h"
#include "ui/control_table.h"
#include "ui/main_dialog_model.h"

namespace {
FakeDialog gFake;
int gWindow;  // its address is the dialog's handle
// Its address is the drawing context that SeamBeginDrawing returns; only its identity matters.
int gContext;
}  // namespace

FakeDialog& Fake() { return gFake; }
// Assigns a fresh record, so every field returns to its default: notifyEdits and
// sendCaptureChanged become true and whileInfoBoxRuns becomes empty.
void ResetFake() { gFake = FakeDialog{}; }
void* FakeDialogWindow() { return &gWindow; }

std::string FakeSelectedItem(int listId) {
  const auto items = gFake.listItems.find(listId);
  const auto selection = gFake.listSelection.find(listId);
  // Returns "" when the list or its selection was never set, and also when the stored index is -1
  // or past the end.
  if (items == gFake.listItems.end() || selection == gFake.listSelection.end()) return "";
  const int index = selection->second;
  return index >= 0 && index < static_cast<int>(items->second.size()) ? items->second[index] : "";
}

int FakeLastThumbX(int top) {
  // Scans newest first, so the thumb from the latest redraw wins. A slider at top 40 matches a
  // thumb bitmap drawn at y 41. The result is -1 when no thumb was drawn for that top.
  for (auto it = gFake.draws.rbegin(); it != gFake.draws.rend(); ++it) {
    if (it->what == "bitmap" && it->id == QB_BMP_SLIDER_THUMB && it->rect.top == top + 1) return it->rect.left;
  }
  return -1;
}

void SeamSetText(void* dialog, int id, const char* text) {
  gFake.texts[id] = text;
  // The text is stored before the notice, so the model reads the new value back while it handles
  // OnDialogCommand. Clearing notifyEdits lets a test fill boxes without the dialog reacting.
  if (gFake.notifyEdits && IsNumberBoxControl(id)) OnDialogCommand(dialog, id, 0x300);
}

int SeamGetText(void*, int id, char* buffer, int size) {
  if (size <= 0) return 0;
  const std::string& text = gFake.texts[id];
  // Copies at most size - 1 characters and always terminates. For example, "12345" into a 4-byte
  // buffer gives "123" and returns 3. An unknown id is created empty by operator[] and reads as
  // "".
  const int length = std::min(static_cast<int>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), static_cast<size_t>(length));
  buffer[length] = '\0';
  return length;
}

void SeamAddListItem(void*, int id, const char* text) { gFake.listItems[id].push_back(text); }
void SeamSetListSelection(void*, int id, int index) {
  const int count = static_cast<int>(gFake.listItems[id].size());
  // An index outside the current items is stored as -1, so selecting before any item is added
  // leaves no selection.
  gFake.listSelection[id] = index >= 0 && index < count ? index : -1;
}
int SeamGetListSelection(void*, int id) {
  const auto it = gFake.listSelection.find(id);
  return it == gFake.listSelection.end() ? -1 : it->second;
}
void SeamEnableWindow(void*, int id, bool enabled) {
  gFake.enabled[id] = enabled;
  if (!enabled && gFake.focus == id) gFake.focus = kFakeNoFocus;  // a disabled window loses the focus
}
// The next enabled window in id order, wrapping, stands for the tab order.
void SeamPassFocusOn(void*, int id) {
  // Focus moves only when id holds it. The map iterates in ascending id, so first ends as the
  // lowest other enabled control and after as the lowest one above id. With {3, 5, 9} enabled,
  // focus on 9 goes to 3 and focus on 5 goes to 9. With no other control enabled, focus goes to
  // kFakeDialogFocus.
  if (gFake.focus != id) return;
  int after = kFakeDialogFocus, first = kFakeDialogFocus;
  for (const auto& [window, on] : gFake.enabled) {
    if (!on || window == id) continue;
    if (first == kFakeDialogFocus) first = window;
    if (window > id && after == kFakeDialogFocus) after = window;
  }
  gFake.focus = after != kFakeDialogFocus ? after : first;
}
void SeamSetButtonIcon(void*, int id, int iconId) {
  gFake.icons[id] = iconId;
  // An icon replaces the caption, so the button's text reads empty afterwards.
  gFake.texts[id] = "";
}
void SeamSelectAllAndFocus(void*, int id) { gFake.focus = id; }

void SeamSizeDialogClient(void*, int width, int height) {
  gFake.clientWidth = width;
  gFake.clientHeight = height;
}
void SeamMoveControl(void*, int id, const SkinRect* rect) { gFake.placed[id] = *rect; }
void SeamEndDialog(void*, int result) { gFake.endResult = result; }

void SeamCaptureMouse(void* dialog) {
  const bool had = gFake.captured;
  gFake.captured = true;
  // The notice is sent only when a capture was already held, either by taking it again or by
  // releasing it. The releases count rises on every release call.
  if (had && gFake.sendCaptureChanged) OnDialogCaptureChanged(dialog, dialog);
}
void SeamReleaseMouse(void* dialog) {
  const bool had = gFake.captured;
  gFake.captured = false;
  ++gFake.releases;
  if (had && gFake.sendCaptureChanged) OnDialogCaptureChanged(dialog, nullptr);
}
void SeamPostMouseMove(void*, uintptr_t wParam, intptr_t lParam) { gFake.postedMoves.push_back({wParam, lParam}); }
void SeamPostCommand(void*, int id) { gFake.postedCommands.push_back(id); }
void SeamSetTimer(void*, int timerId, int) {
  // The elapse time is ignored. The timers set shows which ids are running, and timerStarts counts
  // every start, so a restart shows in the count but not in the set.
  gFake.timers.insert(timerId);
  ++gFake.timerStarts;
}
void SeamKillTimer(void*, int timerId) { gFake.timers.erase(timerId); }
void SeamShowCursor(DialogCursor cursor) { gFake.cursors.push_back(cursor); }

void* SeamBeginDrawing(void*) {
  // Counts open begin/end pairs, so a test can check that painting closes every context it opens.
  ++gFake.drawingContexts;
  return &gContext;
}
void SeamEndDrawing(void*, void*) { --gFake.drawingContexts; }

void SeamDrawBitmap(void*, int bitmapId, int x, int y, const SkinRect* clip) {
  // The draw point goes into the rect's left and top as (x, y), with zero size; FakeLastThumbX
  // reads it from there.
  FakeDraw draw{"bitmap", bitmapId, SkinRect{y, x, y, x}, clip != nullptr, clip ? *clip : SkinRect{}, "", {}};
  gFake.draws.push_back(draw);
}
void SeamFillRect(void*, const SkinRect* rect, uint32_t colour, const SkinRect* excluded) {
  gFake.draws.push_back(FakeDraw{
      "fill", static_cast<int>(colour), *rect, excluded != nullptr, excluded ? *excluded : SkinRect{}, "", {}});
}
void SeamDrawLines(void*, const SkinPoint* points, int count, uint32_t colour) {
  gFake.draws.push_back(
      FakeDraw{"lines", static_cast<int>(colour), SkinRect{}, false, SkinRect{}, "", {points, points + count}});
}
int SeamBeginClip(void*, const SkinRect* rect) {
  gFake.draws.push_back(FakeDraw{"clip", 0, *rect, true, *rect, "", {}});
  // Always reports a saved clip, so each SeamEndClip records an unclip that matches its clip.
  return 1;
}
void SeamEndClip(void*, int saved) {
  if (saved) gFake.draws.push_back(FakeDraw{"unclip", 0, SkinRect{}, false, SkinRect{}, "", {}});
}
// Six pixels a character, as a stand-in for the font.
int SeamMeasureText(void*, const char* text) { return 6 * static_cast<int>(std::strlen(text)); }
void SeamDrawText(void*, const SkinRect* rect, const char* text, uint32_t colour) {
  gFake.draws.push_back(FakeDraw{"text", static_cast<int>(colour), *rect, false, SkinRect{}, text, {}});
}

void CenterDialog(void*) {}
void ShowInfoBox() {
  // Lets a test act on the main dialog during the info box's loop; when it is empty, nothing
  // happens.
  if (gFake.whileInfoBoxRuns) gFake.whileInfoBoxRuns();
}
void CloseAuxiliaryWindows() {}
