// The colour chooser: the host's colour picker when the host offers one,
// else the system's colour dialog with sixteen custom colours kept for the
// module's lifetime. No control of the main dialog asks for it.
#include <windows.h>
#include <commdlg.h>

#include <cstring>

#include "files/text_strings.h"
#include "platform/module_instance.h"
#include "records/plugin_records.h"
#include "records/window_side.h"
#include "sdk/colour_services.h"
#include "ui/colour_values.h"
#include "ui/win32/small_dialogs_shared.h"
#if defined(_WIN64)
#include "ui/win32/activation_context.h"
#endif

namespace {

// Sends each channel to the host as its top byte and scales the reply back by 256. For example,
// red 51000 goes out as 199 and comes back as 50944, so the low byte is lost.
bool ChooseWithHost(ColorServicesProc services, RgbColour16* colour, const char* prompt) {
  Str255 counted{};
  // Copies into a zeroed buffer with one byte held back, so the text ends in a zero even when the
  // prompt is too long.
  std::strncpy(reinterpret_cast<char*>(counted), prompt ? prompt : "", sizeof counted - 1);
  ConvertTextToCounted(counted);
  ColorServicesInfo info{};
  info.infoSize = sizeof info;
  info.selector = kColourServicesChooseColour;
  info.sourceSpace = info.resultSpace = kColourServicesRgbSpace;
  info.colorComponents[0] = int16_t(colour->red >> 8);
  info.colorComponents[1] = int16_t(colour->green >> 8);
  info.colorComponents[2] = int16_t(colour->blue >> 8);
  info.selectorParameter.pickerPrompt = &counted;
  // Any result but noErr leaves *colour as it was.
  if (services(&info) != noErr) return false;
  colour->red = uint16_t((info.colorComponents[0] & 0xFF) * 256);
  colour->green = uint16_t((info.colorComponents[1] & 0xFF) * 256);
  colour->blue = uint16_t((info.colorComponents[2] & 0xFF) * 256);
  return true;
}

bool ChooseWithSystem(RgbColour16* colour) {
  CHOOSECOLORA choice{};
  choice.lStructSize = sizeof choice;
  choice.rgbResult = ColourToSystemColour(*colour);
  // The custom colours live in the shared small-dialog state, so they persist from one call to the
  // next.
  choice.lpCustColors = SmallDialogs().customColours;
  choice.Flags = CC_RGBINIT;
  BOOL chosen;
  {
#if defined(_WIN64)
    // The braces limit the context to the ChooseColorA call; it is deactivated before the result
    // is converted.
    ModuleActivationContext context(static_cast<HMODULE>(QueryModuleInstance()));
#endif
    chosen = ChooseColorA(&choice);
  }
  if (!chosen) return false;
  *colour = SystemColourToColour(choice.rgbResult);
  return true;
}

}  // namespace

bool ChooseColour(PluginGlobals* globals, RgbColour16* colour, const char* prompt) {
  if (!colour) return false;
  const FilterRecord* record = globals ? globals->filterRecord : nullptr;
  // The host's picker is used whenever the filter record carries colorServices; a null globals
  // goes straight to the system dialog.
  if (record && record->colorServices) return ChooseWithHost(record->colorServices, colour, prompt);
  return ChooseWithSystem(colour);
}
