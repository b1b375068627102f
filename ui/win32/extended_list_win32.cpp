/*
 * Attaches a 16 x 16 image list to a ComboBoxEx control and appends items to it. Each item's icon
 * is loaded from the module, copied into that list and referenced by index. AddExtendedListItem
 * fetches the list that AttachListIcons set, so without that call first, items get no icon.
 */
#include "ui/win32/extended_list.h"

#include "platform/module_instance.h"
#include "ui/win32/gdi_guards.h"

HIMAGELIST AttachListIcons(HWND list) {
  if (!list) return nullptr;
  HIMAGELIST icons = ImageList_Create(kListIconSide, kListIconSide, ILC_COLOR32 | ILC_MASK, 0, kListIconRoom);
  if (icons) SendMessageA(list, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(icons));
  return icons;
}

int AddExtendedListItem(HWND list, const char* text, int iconId) {
  if (!list || !text) return -1;
  // Stays -1 when there is no image list or the icon fails to load or add; the item then carries
  // only text.
  int image = -1;
  HIMAGELIST icons = reinterpret_cast<HIMAGELIST>(SendMessageA(list, CBEM_GETIMAGELIST, 0, 0));
  if (icons) {
    // The image list keeps a copy of the icon.
    IconGuard icon(
        static_cast<HICON>(LoadImageA(static_cast<HINSTANCE>(QueryModuleInstance()), MAKEINTRESOURCEA(iconId),
                                      IMAGE_ICON, kListIconSide, kListIconSide, 0)));
    if (icon.icon) image = ImageList_AddIcon(icons, icon.icon);
  }
  COMBOBOXEXITEMA item = {};
  item.mask = CBEIF_TEXT;
  item.iItem = -1;  // at the end
  item.pszText = const_cast<char*>(text);
  if (image >= 0) {
    item.mask |= CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iImage = item.iSelectedImage = image;
  }
  const LRESULT index = SendMessageA(list, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  // A negative reply from CBEM_INSERTITEMA is reported as -1.
  return index < 0 ? -1 : static_cast<int>(index);
}
