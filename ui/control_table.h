// The main dialog's fixed control table: for every control id its kind, the
// number box of a slider, the track picture, the icon, the label caption and
// the value range. Everything that treats controls generically asks here.
#pragma once

#include <cstdint>

enum ControlKind : int32_t {
  KindNone = -1,
  KindSlider = 0,
  KindLabel = 1,
  KindNumberBox = 2,  // derived from the slider's row
  KindPushButton = 4,
  KindIconButton = 7,
  KindDropDownList = 13,
  KindLogo = 18,
  KindMemoryDot = 25,
  KindDotThumbnail = 26,
};

struct ControlTableEntry {
  int32_t kind;         // ControlKind, -1 without row
  int32_t role;         // slider rows: 0 the slider, 2 its number box
  int32_t trackBitmap;  // sliders, else -1
  int32_t icon;         // icon buttons, else -1
  int32_t labelKind;    // labels (-1 for the preset name), else -1
  int32_t minimum, maximum;
  int16_t editPartner;  // a slider's number box, else -1
  int16_t ownId;        // the slider of a slider row, the id itself, -1 without row
};

// The table itself: outputs default to -1 and the range 0..100; a negative id
// keeps the defaults. Any output may be null.
void LookupControl(int16_t id, int16_t* editPartner, int16_t* ownId, int32_t* kind, int32_t* trackBitmap, int32_t* icon,
                   int32_t* labelKind, int32_t* minimum, int32_t* maximum);
ControlKind GetControlKind(int id);
void GetControlEntry(int id, ControlTableEntry* entry);

bool IsSliderControl(int id);
bool IsLabelControl(int id);
bool IsNumberBoxControl(int id);
bool IsPushButtonControl(int id);
bool IsIconButtonControl(int id);
bool IsDropDownControl(int id);
bool IsListKindControl(int id);  // kinds 11 to 13
bool IsMemoryDotControl(int id);
// Sliders, the logo, memory dots and the thumbnail: a press captures the mouse.
bool IsDraggableKind(int id);
// Ids 18, 22, 24, 32, 33, 34 and the pseudo command 777.
bool IsPreviewOrFileCommand(int id);
