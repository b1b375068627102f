/*
 * Opens a target with its default program through ShellExecuteA's open verb and returns the
 * shell's result.
 */
#include "platform/shell.h"

#include <windows.h>
#include <shellapi.h>

intptr_t OpenWithShell(const char* target) {
  if (!target || !*target) return 2;  // file not found
  return reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL));
}
