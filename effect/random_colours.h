// Random 16-bit colours and the colour bucket of a value.
#pragma once

#include <cstdint>

// Each channel a random byte times 256.
void RandomColour16(int16_t colour[3]);
// Random channels as above, each moved toward their grey by weight / 256.
void RandomDesaturatedColour16(int16_t colour[3], int32_t weight);
// (a + 2) / 15 held to 0..3.
int32_t ColourBucket(int32_t a);
