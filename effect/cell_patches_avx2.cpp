// The eight-lane painters: this file alone is compiled for AVX2 and runs only
// where the processor has it (the caller asks first).
#if defined(__x86_64__)
#if !defined(__AVX2__)
#error "this file is compiled with -mavx2"
#endif

#include "effect/cell_patches.h"

void PaintPatchesEightLanes(int32_t shapeIndex, int32_t mergeIndex, const PatchPass& pass) {
  PatchPainters<Float8>::kByShape[shapeIndex][mergeIndex](pass);
}

#endif
