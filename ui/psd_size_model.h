// What the PSD size dialog decides: the three size choices, the two boxes
// and how one box follows the other while "Same proportions as input" is
// chosen. The window side only reads and writes the boxes and radios.
#pragma once

#include <cstdint>

struct ParameterBlock;

constexpr int32_t kPsdMinimumSide = 2;
constexpr int32_t kPsdMaximumSide = 30000;

// With the flag, h = b * w / a (nothing when a is 0); without, w = a * h / b
// (nothing when b is 0). In 64 bits, truncated, kept within int32.
void KeepAspectOnEdit(int32_t a, int32_t b, int32_t* w, int32_t* h, bool flag);

enum PsdSizeBox : int32_t { kPsdNoBox = 0, kPsdWidthBox = 1, kPsdHeightBox = 2 };

struct PsdSizeModel {
  int32_t imageWidth, imageHeight;  // W and H: the image's size
  int32_t radio;                    // the chosen radio: 10, 11 or 12
  int32_t width, height;            // what the boxes hold
  bool writingBoxes;                // the program itself is writing a box
};

// The boxes show the stored export size for the custom choice, else the
// image's size; a stored choice outside 1..3 counts as 1.
void InitPsdSizeModel(PsdSizeModel* model, const ParameterBlock* block, int32_t imageWidth, int32_t imageHeight);
// A radio was clicked; the boxes to write again (a PsdSizeBox mask).
int32_t OnPsdSizeRadio(PsdSizeModel* model, int32_t radio);
// A box changed to value; hasFocus: the user is typing in it. The boxes the
// program must write in answer (a mask). Changes while the program writes a
// box are only recorded.
int32_t OnPsdSizeBoxChanged(PsdSizeModel* model, int32_t box, int32_t value, bool hasFocus);
// OK: the boxes' values, each brought to 2..30000, and the choice.
void AcceptPsdSize(const PsdSizeModel* model, ParameterBlock* block);
