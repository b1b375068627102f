/*
 * Keeps the PSD size dialog's decisions apart from its window. InitPsdSizeModel fills the model
 * from the block. OnPsdSizeRadio and OnPsdSizeBoxChanged update it as radios are clicked and boxes
 * change, and each returns the mask of boxes the window must write again. AcceptPsdSize stores the
 * clamped sizes and choice back in the block. A change arriving while writingBoxes is set is only
 * recorded, so writing one box does not recompute the other.
 */
#include "ui/psd_size_model.h"

#include <algorithm>
#include <limits>

#include "params/parameter_block.h"
#include "resources/resource_ids.h"

namespace {
// The value is clamped in 64 bits before narrowing, so a large aspect product saturates instead of
// wrapping.
int32_t ToInt32(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

void KeepAspectOnEdit(int32_t a, int32_t b, int32_t* w, int32_t* h, bool flag) {
  if (flag) {
    // For example, a = 4000, b = 3000 and w = 800 give h = 3000 * 800 / 4000 = 600.
    if (a != 0) *h = ToInt32(int64_t(b) * *w / a);
  } else if (b != 0) {
    *w = ToInt32(int64_t(a) * *h / b);
  }
}

void InitPsdSizeModel(PsdSizeModel* model, const ParameterBlock* block, int32_t imageWidth, int32_t imageHeight) {
  int32_t choice = block->slots[Slot::psdSizeChoice];
  if (choice < 1 || choice > 3) choice = 1;
  model->imageWidth = imageWidth;
  model->imageHeight = imageHeight;
  // Choices 1..3 map to consecutive radio ids starting at the same-size radio; AcceptPsdSize
  // applies the reverse mapping.
  model->radio = QB_IDC_PSD_SAME_SIZE - 1 + choice;
  const bool custom = choice == 3;
  model->width = custom ? block->slots[Slot::exportWidth] : imageWidth;
  model->height = custom ? block->slots[Slot::exportHeight] : imageHeight;
  model->writingBoxes = false;
}

int32_t OnPsdSizeRadio(PsdSizeModel* model, int32_t radio) {
  if (radio < QB_IDC_PSD_SAME_SIZE || radio > QB_IDC_PSD_CUSTOM_SIZE) return kPsdNoBox;
  model->radio = radio;
  if (radio == QB_IDC_PSD_SAME_SIZE) {
    model->width = model->imageWidth;
    model->height = model->imageHeight;
    return kPsdWidthBox | kPsdHeightBox;
  }
  if (radio == QB_IDC_PSD_SAME_PROPORTIONS) {
    KeepAspectOnEdit(model->imageWidth, model->imageHeight, &model->width, &model->height, true);
    return kPsdHeightBox;
  }
  return kPsdNoBox;
}

int32_t OnPsdSizeBoxChanged(PsdSizeModel* model, int32_t box, int32_t value, bool hasFocus) {
  // The value is stored before the writingBoxes check, so the model always matches what the box
  // holds.
  if (box == kPsdWidthBox) model->width = value;
  if (box == kPsdHeightBox) model->height = value;
  if (model->writingBoxes || (box != kPsdWidthBox && box != kPsdHeightBox)) return kPsdNoBox;
  if (model->radio == QB_IDC_PSD_SAME_SIZE) {
    // Typing a size means a custom size.
    model->radio = QB_IDC_PSD_CUSTOM_SIZE;
    return kPsdNoBox;
  }
  // Only typing in a focused box under same proportions recomputes the other box, and that other
  // box is returned for rewriting.
  if (model->radio != QB_IDC_PSD_SAME_PROPORTIONS || !hasFocus) return kPsdNoBox;
  const bool widthTyped = box == kPsdWidthBox;
  KeepAspectOnEdit(model->imageWidth, model->imageHeight, &model->width, &model->height, widthTyped);
  return widthTyped ? kPsdHeightBox : kPsdWidthBox;
}

void AcceptPsdSize(const PsdSizeModel* model, ParameterBlock* block) {
  block->slots[Slot::exportWidth] = std::clamp(model->width, kPsdMinimumSide, kPsdMaximumSide);
  block->slots[Slot::exportHeight] = std::clamp(model->height, kPsdMinimumSide, kPsdMaximumSide);
  block->slots[Slot::psdSizeChoice] = model->radio - (QB_IDC_PSD_SAME_SIZE - 1);
}
