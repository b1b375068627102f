// Repainting parts of the main dialog.
#pragma once

// Repaints the frame of a control of the main dialog (nothing without one).
void RepaintControlFrame(void* window, int controlId);
