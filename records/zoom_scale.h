// The texture scale from the zoom setting.
#pragma once

#include <cstdint>

struct PluginGlobals;

int32_t ZoomScaleFromZoom(int32_t zoom);
int32_t ZoomScaleFromParameter(PluginGlobals* globals);
