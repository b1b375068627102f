// Small utilities the subsystems share: the texture scale, the size of the
// area being rendered, the selection weight of a pixel, the clock and the
// call of a host procedure.
#pragma once

#include <cstdint>

#include "sdk/host_interface.h"

struct PluginGlobals;

int32_t ZoomScaleFromParameter(PluginGlobals* globals);
int32_t ZoomScaleFromZoom(int32_t zoom);
int32_t GetWorkingWidth(PluginGlobals* globals);
int32_t GetWorkingHeight(PluginGlobals* globals);
int32_t GetSelectionMaskValue(int32_t x, int32_t y, PluginGlobals* globals);

void GetUtcDate(int32_t* year, int32_t* month, int32_t* day, int32_t* hour);
void GetUtcDateTime(int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* minute, int32_t* second);
void GetUtcDateTimeTwin(int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* minute, int32_t* second);

typedef OSErr(QB_HOSTCALL* HostProcTwoInts)(int32_t, int32_t);
OSErr CallHostProc(AdvanceStateProc proc);
OSErr CallHostProcWithInts(HostProcTwoInts proc, int32_t a, int32_t b);
OSErr CallHostProcTwin(AdvanceStateProc proc);

// Facilities of their own.
int32_t ColourBucket(int32_t a);
int32_t Identity(int32_t a);
void RandomColour16(int16_t colour[3]);
void RandomDesaturatedColour16(int16_t colour[3], int32_t weight);
int32_t SquareScale(int32_t a);
int32_t DirectionFromCentre(const Rect* rect, int32_t point);
float MeanScale(float a, float b);
struct FilterAspect {
  float width, height, heightOverWidth, inverseWidth, inverseHeight;
};
FilterAspect GetFilterAspect(PluginGlobals* globals);
int32_t ReadRowBuffer16(PluginGlobals* globals, int32_t byteIndex);
void WriteRowBuffer16(PluginGlobals* globals, int32_t byteIndex, int32_t value);
void SubtractFromRowArray16(int16_t* array, int32_t count, int32_t index, int32_t value);
void AlternatingRowWalk(int32_t row, int32_t width, int32_t* startColumn, int32_t* step);
