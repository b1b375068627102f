// The host's colour services record, with which a plug-in asks the host's
// colour picker for a colour. Natural alignment, as the host's records
// other than the FilterRecord.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/host_interface.h"

// Both codes are 0: one goes in selector and the other in sourceSpace or resultSpace.
constexpr int16_t kColourServicesChooseColour = 0;
constexpr int16_t kColourServicesRgbSpace = 0;

struct ColorServicesInfo {
  int32_t infoSize;
  int16_t selector;
  int16_t sourceSpace;
  int16_t resultSpace;
  Boolean resultGamutInfoValid;
  Boolean resultInGamut;
  void* reservedSourceSpaceInfo;
  void* reservedResultSpaceInfo;
  int16_t colorComponents[4];
  void* reserved;
  union {
    Str255* pickerPrompt;
    Point* globalSamplePoint;
    int32_t specialColorID;
  } selectorParameter;
};

// The int16 and Boolean fields fill bytes 4..11. So the first pointer starts at 12 on 32-bit
// targets and is padded to 16 on 64-bit ones, which shifts every later offset.
static_assert(offsetof(ColorServicesInfo, selector) == (sizeof(void*) == 8 ? 4 : 4), "selector");
static_assert(offsetof(ColorServicesInfo, resultInGamut) == (sizeof(void*) == 8 ? 11 : 11), "resultInGamut");
static_assert(offsetof(ColorServicesInfo, reservedSourceSpaceInfo) == (sizeof(void*) == 8 ? 16 : 12),
              "reservedSourceSpaceInfo");
static_assert(offsetof(ColorServicesInfo, colorComponents) == (sizeof(void*) == 8 ? 32 : 20), "colorComponents");
static_assert(offsetof(ColorServicesInfo, reserved) == (sizeof(void*) == 8 ? 40 : 28), "reserved");
static_assert(offsetof(ColorServicesInfo, selectorParameter) == (sizeof(void*) == 8 ? 48 : 32), "selectorParameter");
// The union is pointer-sized: 48 + 8 = 56 bytes on 64-bit and 32 + 4 = 36 on 32-bit.
static_assert(sizeof(ColorServicesInfo) == (sizeof(void*) == 8 ? 56 : 36), "ColorServicesInfo size");
