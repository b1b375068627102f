/*
 * Checks the control table lookups by control id. GetControlKind gives an id's kind.
 * GetControlEntry fills a row, and keeps kind and partners at -1 with a 0..100 range when the id
 * has no row. IsDraggableKind tells which ids capture a press. While a VariantScope lives, the
 * 32-bit module variant is in force: other icons, and no OK or Cancel rows.
 */
#include "ui/control_table.h"

#include <gtest/gtest.h>

#include "resources/resource_ids.h"
#include "tests/ui/dialog_test_support.h"

TEST(ControlTable, KindsOfTypicalIds) {
  const struct {
    int id;
    ControlKind kind;
  } cases[] = {{7, KindNumberBox},      {10, KindSlider},       {18, KindNone},       {34, KindNone},
               {-1, KindNone},          {26, KindDropDownList}, {14, KindLabel},      {35, KindLabel},
               {16, KindLogo},          {121, KindMemoryDot},   {145, KindMemoryDot}, {146, KindNone},
               {119, KindDotThumbnail}, {22, KindIconButton},   {3, KindPushButton},  {2, KindPushButton}};
  // The id is streamed into each failure message so a failing row can be told apart.
  for (const auto& c : cases) EXPECT_EQ(GetControlKind(c.id), c.kind) << c.id;
}

TEST(ControlTable, SliderAndItsBoxShareOneRow) {
  for (int id : {7, 10}) {
    ControlTableEntry entry;
    GetControlEntry(id, &entry);
    EXPECT_EQ(entry.editPartner, 7) << id;
    EXPECT_EQ(entry.ownId, 10) << id;
    EXPECT_EQ(entry.kind, KindSlider) << id;
    // The slider (10) and its number box (7) read the same row; only the role differs, 2 for the
    // box and 0 for the slider.
    EXPECT_EQ(entry.role, id == 7 ? 2 : 0) << id;
    EXPECT_EQ(entry.trackBitmap, QB_BMP_TRACK_COOL);
    EXPECT_EQ(entry.minimum, 0);
    EXPECT_EQ(entry.maximum, 100);
  }
  ControlTableEntry hue;
  GetControlEntry(QB_IDC_HUE, &hue);
  EXPECT_EQ(hue.trackBitmap, QB_BMP_TRACK_WARM);
  EXPECT_EQ(hue.editPartner, QB_IDC_HUE_BOX);
}

TEST(ControlTable, IdsWithoutRowKeepTheDefaults) {
  ControlTableEntry entry;
  GetControlEntry(-5, &entry);
  // An id with no row, such as -5, leaves every field at its default.
  EXPECT_EQ(entry.kind, -1);
  EXPECT_EQ(entry.editPartner, -1);
  EXPECT_EQ(entry.ownId, -1);
  EXPECT_EQ(entry.minimum, 0);
  EXPECT_EQ(entry.maximum, 100);
  ControlTableEntry label;
  GetControlEntry(QB_IDC_PRESET_NAME, &label);
  // The preset name field has label kind -1, while the glue label has kind 9.
  EXPECT_EQ(label.labelKind, -1);
  GetControlEntry(QB_IDC_LABEL_GLUE, &label);
  EXPECT_EQ(label.labelKind, 9);
}

TEST(ControlTable, IconsAndPushButtonsByModule) {
  ControlTableEntry entry;
  GetControlEntry(QB_IDC_RANDOMIZE, &entry);
  EXPECT_EQ(entry.icon, 237);
  GetControlEntry(QB_IDC_ZOOM_IN, &entry);
  EXPECT_EQ(entry.icon, 5);
  {
    // The variant applies only inside this block; once it closes, OK is a push button again.
    VariantScope variant(ModuleVariant32);
    const struct {
      int id, icon;
    } icons[] = {{QB_IDC_RANDOMIZE, 171}, {QB_IDC_ZOOM_IN, 239}, {QB_IDC_ZOOM_OUT, 238}, {QB_IDC_SAVE, 241}};
    for (const auto& c : icons) {
      GetControlEntry(c.id, &entry);
      EXPECT_EQ(entry.icon, c.icon) << c.id;
    }
    EXPECT_EQ(GetControlKind(QB_IDC_OK), KindNone);
    EXPECT_EQ(GetControlKind(QB_IDC_CANCEL), KindNone);
  }
  EXPECT_EQ(GetControlKind(QB_IDC_OK), KindPushButton);
}

TEST(ControlTable, WhatAPressCaptures) {
  // The slider, logo, memory dot and thumbnail ids capture a press; the number box, drop-down,
  // icon button, label and ids without a kind do not.
  for (int id : {10, 16, 121, 119}) EXPECT_TRUE(IsDraggableKind(id)) << id;
  for (int id : {7, 18, 22, 26, 14, -1}) EXPECT_FALSE(IsDraggableKind(id)) << id;
}
