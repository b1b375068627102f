// Extended drop-down lists (ComboBoxEx) whose items show 16 x 16 icons of
// the module.
#pragma once

#include <windows.h>
#include <commctrl.h>

constexpr int kListIconSide = 16;
constexpr int kListIconRoom = 25;

// Makes an image list of 16 x 16 icons with room for 25 and gives it to the
// list. The list does not own it: the caller destroys it (ImageList_Destroy)
// once the list is gone. Null when it cannot be made (nothing attached).
HIMAGELIST AttachListIcons(HWND list);
// Appends an item with text and icon iconId of the module, which is added to
// the list's image list; an icon that cannot be loaded or added leaves the
// item without one. The new item's index, -1 when it could not be added.
int AddExtendedListItem(HWND list, const char* text, int iconId);
