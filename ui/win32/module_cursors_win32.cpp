/*
 * Loads a cursor from the module's resources, by id or by name, and makes it the current cursor,
 * returning false when there is none.
 */
#include "ui/win32/module_cursors.h"

#include <windows.h>

#include "platform/module_instance.h"

namespace {
// Cursors from LoadCursor are shared: nothing to destroy.
bool ShowModuleCursor(LPCSTR resource) {
  HCURSOR cursor = LoadCursorA(static_cast<HINSTANCE>(QueryModuleInstance()), resource);
  if (!cursor) return false;
  SetCursor(cursor);
  return true;
}
}  // namespace

bool SetModuleCursor(int cursorId) { return ShowModuleCursor(MAKEINTRESOURCEA(cursorId)); }

// A null or empty name is refused before any lookup.
bool SetModuleCursorByName(const char* name) { return name && *name && ShowModuleCursor(name); }
