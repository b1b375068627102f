// The Wavefront material file that names an exported image beside it.
#pragma once

#include <cstdint>

#include "files/paths.h"

// The old file stays unless the new one is complete.
int16_t WriteMaterialFile(const PathRecord* path);
