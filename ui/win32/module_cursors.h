// Showing a cursor of the module's resources.
#pragma once

// Loads cursor resource cursorId, or the one named name, from the module and
// shows it; false (the cursor stays) when there is no such cursor. The
// dialog's recorded cursor state is left as it is.
bool SetModuleCursor(int cursorId);
bool SetModuleCursorByName(const char* name);
