// The run's row buffer read and written as 16-bit values, a second 16-bit row
// array, and the walk of a row in alternating directions.
#pragma once

#include <cstdint>

struct PluginGlobals;

// 0 (and nothing written) for an index outside the buffer.
int32_t ReadRowBuffer16(PluginGlobals* globals, int32_t byteIndex);
void WriteRowBuffer16(PluginGlobals* globals, int32_t byteIndex, int32_t value);
void SubtractFromRowArray16(int16_t* array, int32_t count, int32_t index, int32_t value);
// Odd rows run from right to left.
void AlternatingRowWalk(int32_t row, int32_t width, int32_t* startColumn, int32_t* step);
