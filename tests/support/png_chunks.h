// Building PNG files chunk by chunk, for tests that need damaged or unusual
// ones.
#pragma once

#include <cstdint>
#include <vector>

// Appends a chunk of the four-letter type with its length and CRC.
void AppendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data);
