// The host side of the plug-in's dialog on Windows: a window of the host's
// own that owns the dialog, displayPixels drawing into the device context
// the plug-in gives, and the script that drives the open dialog.
#pragma once
#include <string>
#include <vector>

#include "host/dialog_script.h"

struct HostSession;

// Opens the host window and makes it the owner of the plug-in's dialogs;
// with script actions, a thread timer plays them inside the dialog's modal
// loop. False with a reason when the window cannot be made.
bool OpenDialogHost(HostSession& session, const std::vector<ScriptAction>& script, std::string& error);

// After the run: closes the window and says how the script went: true when
// every action was played (or there was no script), false with
// "line N: reason" when one could not be done (the dialog was cancelled
// then) or the script could not finish.
bool CloseDialogHost(HostSession& session, std::string& error);
