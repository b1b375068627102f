/*
 * Drives the PSD export size model without a dialog. InitPsdSizeModel picks the radio and the box
 * values from the stored choice. OnPsdSizeBoxChanged and OnPsdSizeRadio update the model and
 * return the boxes the caller must rewrite, and AcceptPsdSize clamps both sides into the parameter
 * block.
 */
#include "ui/psd_size_model.h"

#include <gtest/gtest.h>

#include "params/parameter_block.h"
#include "resources/resource_ids.h"

namespace {
struct AspectCase {
  int32_t a, b, w, h;
  bool flag;
  int32_t wantW, wantH;
};

// Stores a custom size of 640 by 480, which keeps the custom radio's values distinct from the
// image's own 3000 by 2000.
PsdSizeModel ModelFor(int32_t choice, int32_t width = 3000, int32_t height = 2000) {
  ParameterBlock block{};
  block.slots[Slot::psdSizeChoice] = choice;
  block.slots[Slot::exportWidth] = 640;
  block.slots[Slot::exportHeight] = 480;
  PsdSizeModel model;
  InitPsdSizeModel(&model, &block, width, height);
  return model;
}
}  // namespace

TEST(PsdSizeModel, KeepAspectOnEditFollowsTheOtherSideIn64Bits) {
  // The side that follows is the typed side times the other ratio, truncated and clamped to int32.
  // For example, 10 * 2 / 3 gives 6, and 2000000000 * 30000 is held at the int32 maximum. A zero
  // side to divide by leaves both values unchanged.
  const AspectCase cases[] = {
      {3000, 2000, 1500, 0, true, 1500, 1000},  // width typed: height follows
      {3000, 2000, 0, 500, false, 750, 500},    // height typed: width follows
      {0, 2000, 1500, 7, true, 1500, 7},        // no width to scale by: nothing
      {3000, 0, 9, 500, false, 9, 500},         // no height to scale by: nothing
      {30000, 30000, 30000, 0, true, 30000, 30000},
      {1, 30000, 2000000000, 0, true, 2000000000, 2147483647},  // kept within int32
      {3, 2, 10, 0, true, 10, 6},                               // truncated
  };
  for (const AspectCase& c : cases) {
    int32_t w = c.w, h = c.h;
    KeepAspectOnEdit(c.a, c.b, &w, &h, c.flag);
    EXPECT_EQ(w, c.wantW) << c.a << " " << c.b;
    EXPECT_EQ(h, c.wantH) << c.a << " " << c.b;
  }
}

// Choices 1 to 3 select the three radios. Any other choice falls back to same size with the
// image's own sides.
TEST(PsdSizeModel, StartsFromTheStoredChoice) {
  const struct {
    int32_t choice, radio, width, height;
  } cases[] = {
      {1, QB_IDC_PSD_SAME_SIZE, 3000, 2000}, {2, QB_IDC_PSD_SAME_PROPORTIONS, 3000, 2000},
      {3, QB_IDC_PSD_CUSTOM_SIZE, 640, 480}, {0, QB_IDC_PSD_SAME_SIZE, 3000, 2000},  // never a radio 9
      {7, QB_IDC_PSD_SAME_SIZE, 3000, 2000},
  };
  for (const auto& c : cases) {
    const PsdSizeModel model = ModelFor(c.choice);
    EXPECT_EQ(model.radio, c.radio) << c.choice;
    EXPECT_EQ(model.width, c.width) << c.choice;
    EXPECT_EQ(model.height, c.height) << c.choice;
  }
}

TEST(PsdSizeModel, SameProportionsLetTheOtherBoxFollowTheTypedOne) {
  PsdSizeModel model = ModelFor(2);
  // A typed width of 1500 sets the height to 1500 * 2000 / 3000 = 1000 and asks for the height box
  // to be rewritten.
  EXPECT_EQ(OnPsdSizeBoxChanged(&model, kPsdWidthBox, 1500, true), kPsdHeightBox);
  EXPECT_EQ(model.height, 1000);
  EXPECT_EQ(OnPsdSizeBoxChanged(&model, kPsdHeightBox, 500, true), kPsdWidthBox);
  EXPECT_EQ(model.width, 750);
  // The box the program writes has no focus: the pair does not chase itself.
  EXPECT_EQ(OnPsdSizeBoxChanged(&model, kPsdWidthBox, 900, false), kPsdNoBox);
  EXPECT_EQ(model.height, 500);
}

TEST(PsdSizeModel, TypingMeansCustomButTheProgramsOwnWritesDoNot) {
  PsdSizeModel model = ModelFor(1);
  // writingBoxes marks the model's own rewrites, which must leave the radio as it is.
  model.writingBoxes = true;
  EXPECT_EQ(OnPsdSizeBoxChanged(&model, kPsdWidthBox, 3000, false), kPsdNoBox);
  EXPECT_EQ(model.radio, QB_IDC_PSD_SAME_SIZE);
  model.writingBoxes = false;
  // Typing under same size switches to custom and keeps the typed width; no box needs rewriting.
  EXPECT_EQ(OnPsdSizeBoxChanged(&model, kPsdWidthBox, 1200, true), kPsdNoBox);
  EXPECT_EQ(model.radio, QB_IDC_PSD_CUSTOM_SIZE);
  EXPECT_EQ(model.width, 1200);
}

TEST(PsdSizeModel, RadiosRewriteTheBoxes) {
  PsdSizeModel model = ModelFor(3);
  EXPECT_EQ(OnPsdSizeRadio(&model, QB_IDC_PSD_SAME_PROPORTIONS), kPsdHeightBox);
  // From the custom width of 640, same proportions sets the height to 2000 * 640 / 3000 = 426.
  EXPECT_EQ(model.height, 2000 * 640 / 3000);
  EXPECT_EQ(OnPsdSizeRadio(&model, QB_IDC_PSD_SAME_SIZE), kPsdWidthBox | kPsdHeightBox);
  EXPECT_EQ(model.width, 3000);
  EXPECT_EQ(OnPsdSizeRadio(&model, QB_IDC_PSD_CUSTOM_SIZE), kPsdNoBox);
  EXPECT_EQ(model.radio, QB_IDC_PSD_CUSTOM_SIZE);
}

TEST(PsdSizeModel, OkClampsTheSidesAndKeepsTheChoice) {
  PsdSizeModel model = ModelFor(3);
  ParameterBlock block{};
  // Each side clamps into 2..30000, and the stored choice follows the custom radio as 3.
  const struct { int32_t typed, stored; } cases[] = {{1, 2}, {99999, 30000}, {0, 2}, {-5, 2}, {1234, 1234}};
  for (const auto& c : cases) {
    model.width = model.height = c.typed;
    AcceptPsdSize(&model, &block);
    EXPECT_EQ(block.slots[Slot::exportWidth], c.stored) << c.typed;
    EXPECT_EQ(block.slots[Slot::exportHeight], c.stored) << c.typed;
  }
  EXPECT_EQ(block.slots[Slot::psdSizeChoice], 3);
}
