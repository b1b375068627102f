// A second, self-contained generator: a ring of 32 cells evolving by the
// elementary cellular automaton rule 30.
#pragma once

#include <cstdint>

struct AutomatonState {
  uint8_t cells[4];  // byte 0 first, most significant bit first
  // For one byte of cells: the next values of its six inner cells (bits 6..1).
  uint8_t innerNext[256];
  // The next value of the byte's first cell (bit 7): bit 0 when the left
  // neighbour is 0, bit 1 when it is 1.
  uint8_t firstEdgeNext[256];
  // The same for the byte's last cell (bit 0) and its right neighbour.
  uint8_t lastEdgeNext[256];
};

void InitAutomatonGenerator(AutomatonState* state, uint32_t seed);
void SeedAutomatonFromClock(AutomatonState* state);
// One generation; returns the new last cell (bit 0 of byte 3).
int32_t StepAutomaton(AutomatonState* state);
int32_t GetAutomatonCell(const AutomatonState* state, int32_t n);
// 16 (or 4) generations, the first in the most significant place.
int32_t NextAutomaton16(AutomatonState* state);
int32_t NextAutomaton4(AutomatonState* state);
int32_t NextAutomaton15(AutomatonState* state);
// 23 generations as a fraction 0..1.
float NextAutomatonUnit(AutomatonState* state);
int32_t AutomatonInRange(int32_t a, int32_t b, AutomatonState* state);
