// The dialog's cursors; the module-wide state records the last one set.
#pragma once

void SetWaitCursor();
void ResetArrowCursor();
