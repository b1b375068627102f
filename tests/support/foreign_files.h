// Files of other programs that a tagged name can carry into a preset folder,
// shaped as ordinary ones are: their first word reads as a preset version and
// zero words fall where the lenient reader looks for the picture blocks'
// kinds, so Load takes settings from each of them.
#pragma once

#include "tests/support/native_files.h"

// A 32 x 32 icon of transparent pixels: first word 256, zero words at 92 and 100.
Bytes TransparentIconFile();
// A valid 1 x 1 PNG whose private chunk puts zero words at 68 (first word negative).
Bytes PngWithZerosAt68();
// The first page of a database: "SQLite format 3", zero words at 92 and 100.
Bytes DatabaseHeaderFile();
// A whole preset of version 180: no colour words, no picture, the seed given.
Bytes Version180Preset(int32_t seed);
