// What the host's displayPixels draws: the source rectangle of a plug-in's
// pixel map as rows of a top-down 24-bit device-independent bitmap (blue,
// green, red; each row padded to 4 bytes).
#pragma once
#include <cstdint>
#include <vector>

#include "sdk/host_interface.h"

// Version 1 or later; grey (mode 1) or RGB (mode 3) with one byte a plane
// and at least as many column bytes as planes; any bounds and row bytes
// (negative too). False, with nothing read, when the source rectangle is
// not inside the bounds or the map cannot be read that way.
bool PixelMapToBgrRows(const PSPixelMap& map, const VRect& source, std::vector<uint8_t>& rows, int32_t& width,
                       int32_t& height);
