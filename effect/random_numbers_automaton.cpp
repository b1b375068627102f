/*
 * Steps a 32-cell ring by rule 30 and packs the successive values of its last cell into random
 * numbers. InitAutomatonGenerator fills the cells from the seed and builds per-byte lookup tables.
 * StepAutomaton then uses those tables to advance a whole byte of cells at a time. Every draw
 * function steps the same state, so all calls on one state share a single sequence.
 */
#include "effect/random_numbers_automaton.h"

#include "effect/random_numbers.h"
#include "effect/random_numbers_draw.h"
#include "platform/clock.h"

namespace {

// Rule 30 for the neighbourhoods 0..7 read left, centre, right.
constexpr uint8_t kRule30[8] = {0, 1, 1, 1, 1, 0, 0, 0};

int32_t Bit(int32_t byte, int32_t bit) { return (byte >> bit) & 1; }

int32_t NextCell(int32_t left, int32_t centre, int32_t right) { return kRule30[left * 4 + centre * 2 + right]; }

int32_t CollectGenerations(AutomatonState* state, int32_t count) {
  int32_t value = 0;
  for (int32_t i = 0; i < count; ++i) value = (value << 1) | StepAutomaton(state);
  return value;
}

}  // namespace

void InitAutomatonGenerator(AutomatonState* state, uint32_t seed) {
  state->cells[0] = static_cast<uint8_t>(seed >> 24);
  state->cells[1] = static_cast<uint8_t>(seed >> 16);
  state->cells[2] = static_cast<uint8_t>(seed >> 8);
  // The low seed byte plus 64 wraps within the byte.
  state->cells[3] = static_cast<uint8_t>((seed & 255) + 64);
  for (int32_t b = 0; b < 256; ++b) {
    int32_t inner = 0;
    // Inner cells 1..6 see both neighbours inside the byte; the edge tables store the result for
    // either outside neighbour, with 0 in bit 0 and 1 in bit 1.
    for (int32_t bit = 1; bit <= 6; ++bit) inner |= NextCell(Bit(b, bit + 1), Bit(b, bit), Bit(b, bit - 1)) << bit;
    state->innerNext[b] = static_cast<uint8_t>(inner);
    state->firstEdgeNext[b] =
        static_cast<uint8_t>(NextCell(0, Bit(b, 7), Bit(b, 6)) | (NextCell(1, Bit(b, 7), Bit(b, 6)) << 1));
    state->lastEdgeNext[b] =
        static_cast<uint8_t>(NextCell(Bit(b, 1), Bit(b, 0), 0) | (NextCell(Bit(b, 1), Bit(b, 0), 1) << 1));
  }
}

void SeedAutomatonFromClock(AutomatonState* state) {
  InitAutomatonGenerator(state, static_cast<uint32_t>(ReadClock()));
}

int32_t StepAutomaton(AutomatonState* state) {
  uint8_t next[4];
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t byte = state->cells[i];
    // The ring wraps: the cell to the left of byte i's bit 7 is bit 0 of the previous byte, and
    // the cell to the right of its bit 0 is bit 7 of the next byte.
    const int32_t leftNeighbour = Bit(state->cells[(i + 3) & 3], 0);
    const int32_t rightNeighbour = Bit(state->cells[(i + 1) & 3], 7);
    const int32_t first = Bit(state->firstEdgeNext[byte], leftNeighbour);
    const int32_t last = Bit(state->lastEdgeNext[byte], rightNeighbour);
    next[i] = static_cast<uint8_t>(state->innerNext[byte] | (first << 7) | last);
  }
  // All four bytes are computed from the old cells before any of them is stored.
  for (int32_t i = 0; i < 4; ++i) state->cells[i] = next[i];
  return Bit(state->cells[3], 0);
}

int32_t GetAutomatonCell(const AutomatonState* state, int32_t n) {
  n &= 31;
  // For example, n 9 reads byte 1, bit 6.
  return Bit(state->cells[n >> 3], 7 - (n & 7));
}

int32_t NextAutomaton16(AutomatonState* state) { return CollectGenerations(state, 16); }

int32_t NextAutomaton4(AutomatonState* state) { return CollectGenerations(state, 4); }

int32_t NextAutomaton15(AutomatonState* state) { return NextAutomaton16(state) & 0x7FFF; }

float NextAutomatonUnit(AutomatonState* state) {
  // 23 bits over 2^23, giving a value from 0 up to just under 1.
  return static_cast<float>(CollectGenerations(state, 23)) * (1.0f / 8388608.0f);
}

int32_t AutomatonInRange(int32_t a, int32_t b, AutomatonState* state) {
  return DrawInRange(a, b, [state] { return NextAutomaton16(state); });
}
