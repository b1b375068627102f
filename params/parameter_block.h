// The persistent settings record kept in the host's parameters handle, with
// its slot numbers and sub-word accessors. The layout is what stored files
// and hosts see: never reorder or resize a field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Slot numbers of the ParameterBlock: slot n is its n-th 32-bit word. The
// dialog bindings, the scripting parameters, the preset files and the undo
// snapshots all name settings by these numbers.
namespace Slot {
enum : int {
  showDialog = 0,
  activeControl = 14,
  pressTicks = 15,
  mouseMoved = 17,       // byte 0: mouseMoved, byte 1: zoomControlsStale
  dragPoints = 18,       // four int16 over slots 18 and 19
  previewPossible = 21,  // second byte of the slot
  floatSettings = 26,    // six float32, slots 26 to 31
  toggleStates = 32,
  presetVersion = 33,
  overlap = 34,
  glue = 52,
  softness = 71,
  previewReduction = 73,
  renderTarget = 74,
  reserved75 = 75,
  panX = 76,
  panY = 77,
  doublure = 81,
  color = 82,
  zoom = 83,
  complexity = 84,
  hue = 85,
  merge = 86,
  gradientColours = 87,  // six int16 over slots 87 to 89
  stripeKind = 91,
  shape = 92,
  warping = 93,
  randomSeed = 94,
  psdSizeChoice = 105,
  exportWidth = 106,
  exportHeight = 107,
  stripes = 111,
  exportSizeMode = 119,
  lastIntegerSlot = 122,
};
}

constexpr int kPathFieldSize = 260;
constexpr int kIntegerSlotCount = Slot::lastIntegerSlot + 1;

struct ParameterBlock {
  int32_t slots[kIntegerSlotCount];
  char settingsFolder[kPathFieldSize];
  char exportFolder[kPathFieldSize];
  char sourceFolder[kPathFieldSize];
  char presetName[kPathFieldSize];
  char controlTexts[3][kPathFieldSize];
  int32_t reservedTail[3];  // slots 578 to 580
};

// The byte fields follow slot 122 without padding; files and peers rely on it.
static_assert(offsetof(ParameterBlock, settingsFolder) == 492, "settingsFolder offset");
static_assert(offsetof(ParameterBlock, exportFolder) == 752, "exportFolder offset");
static_assert(offsetof(ParameterBlock, sourceFolder) == 1012, "sourceFolder offset");
static_assert(offsetof(ParameterBlock, presetName) == 1272, "presetName offset");
static_assert(offsetof(ParameterBlock, controlTexts) == 1532, "controlTexts offset");
static_assert(sizeof(ParameterBlock) == 581 * 4, "ParameterBlock size");

// Sub-word fields of the slots, read and written through their bytes so the
// in-memory layout is exactly the host handle's.
inline uint8_t GetSlotByte(const ParameterBlock* block, int slot, int byteIndex) {
  uint8_t value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&block->slots[slot]) + byteIndex, 1);
  return value;
}
inline void SetSlotByte(ParameterBlock* block, int slot, int byteIndex, uint8_t value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&block->slots[slot]) + byteIndex, &value, 1);
}
// index counts int16 values from the start of the slot.
inline int16_t GetSlotInt16(const ParameterBlock* block, int slot, int index) {
  int16_t value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&block->slots[slot]) + 2 * index, 2);
  return value;
}
inline void SetSlotInt16(ParameterBlock* block, int slot, int index, int16_t value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&block->slots[slot]) + 2 * index, &value, 2);
}
inline float GetSlotFloat(const ParameterBlock* block, int slot) {
  float value;
  std::memcpy(&value, &block->slots[slot], 4);
  return value;
}
inline void SetSlotFloat(ParameterBlock* block, int slot, float value) { std::memcpy(&block->slots[slot], &value, 4); }
