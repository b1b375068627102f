// The small dialogs that the main dialog's buttons open, as the commands
// see them. The about box, the info picture and the PSD size dialog have no
// owner: the main dialog stays usable beside them and closes them when it
// ends.
#pragma once

#include "ui/colour_values.h"

struct PluginGlobals;

// The PSD size dialog; OK starts the export (its save prompt, then the
// progress dialog). True when it ended with OK; false when dismissed or when
// it is open already (it comes to the top).
bool RunPsdSizeDialog(PluginGlobals* globals);

// The colour chooser: the host's colour services when it offers them, else
// the system's colour dialog. True with the chosen colour; false when
// cancelled (the colour stays).
bool ChooseColour(PluginGlobals* globals, RgbColour16* colour, const char* prompt);
