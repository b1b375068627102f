// What the small dialogs share. The module-wide state of the small dialogs: each of the about box, the
// info picture and the PSD size dialog is open at most once, the progress
// dialog too, and one file dialog at a time. Prepare clears it.
#pragma once

#include <windows.h>

#include "ui/psd_size_model.h"

struct PluginGlobals;

struct SmallDialogState {
  bool aboutOpen;
  HWND about;
  bool infoOpen;
  HWND info;
  bool psdSizeOpen;
  HWND psdSize;
  PluginGlobals* psdSizeGlobals;
  PsdSizeModel psdSizeModel;
  HWND progress;  // set while the progress dialog is open
  PluginGlobals* progressGlobals;
  bool progressJobStarted;
  bool fileDialogOpen;  // the guard of the file dialogs
  COLORREF customColours[16];
};

SmallDialogState& SmallDialogs();

// The about box owned by a window (ShowAboutBox has no owner).
void ShowAboutBoxOwned(HWND owner);

// Runs a template of the module as one of the small dialogs (about box, info
// picture, PSD size dialog): modal in a loop of its own, beside the main
// dialog and the other small dialogs. While any of them runs, Enter, Escape
// and the other dialog keys work in whichever of the plug-in's dialogs has
// the keyboard focus, not only in the latest one.
INT_PTR RunSmallDialog(const char* templateName, HWND owner, DLGPROC procedure, LPARAM parameter);

// Brings an open dialog in front of the others.
void BringDialogToTop(HWND dialog);
// Fills a dialog's client area white (the pictures' background).
void FillDialogWhite(HWND dialog, HDC dc);
// Centres a window over its parent's client area, or the desktop's, by
// ComputeCenteredOrigin; clampAtZero keeps its corner on the screen.
void CenterWindowOverParent(HWND window, bool clampAtZero);
