/*
 * Gives bounds-checked 16-bit access by byte offset to the globals' row buffer, a guarded subtract
 * on a 16-bit array, and the start column and step of an alternating row walk.
 */
#include "records/row_buffer.h"

#include <cstring>

#include "records/plugin_records.h"

int32_t ReadRowBuffer16(PluginGlobals* globals, int32_t byteIndex) {
  // Both bytes must lie inside rowBufferSize: with a size of 10, index 8 is read and index 9 gives
  // 0; memcpy allows odd offsets.
  if (byteIndex < 0 || !globals->rowBuffer.data || byteIndex + 2 > globals->rowBufferSize) return 0;
  int16_t value;
  std::memcpy(&value, static_cast<uint8_t*>(globals->rowBuffer.data) + byteIndex, 2);
  return value;
}

void WriteRowBuffer16(PluginGlobals* globals, int32_t byteIndex, int32_t value) {
  if (byteIndex < 0 || !globals->rowBuffer.data || byteIndex + 2 > globals->rowBufferSize) return;
  // Only the low 16 bits are kept.
  const auto stored = static_cast<int16_t>(value);
  std::memcpy(static_cast<uint8_t*>(globals->rowBuffer.data) + byteIndex, &stored, 2);
}

void SubtractFromRowArray16(int16_t* array, int32_t count, int32_t index, int32_t value) {
  if (index < 0 || index >= count) return;
  // Subtracts twice the value, wrapping to int16; an index outside 0..count-1 changes nothing.
  array[index] = static_cast<int16_t>(array[index] - 2 * value);
}

void AlternatingRowWalk(int32_t row, int32_t width, int32_t* startColumn, int32_t* step) {
  const bool backwards = (row & 1) != 0;
  *startColumn = backwards ? width - 1 : 0;
  *step = backwards ? -1 : 1;
}
