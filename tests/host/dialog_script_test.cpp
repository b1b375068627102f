// The dialog script's parser, the settings line of `print settings` and the
// pixel rows the host's displayPixels draws.
#include <gtest/gtest.h>

#include <cstring>

#include "records/plugin_records.h"
#include "host/dialog_script.h"
#include "host/host_settings.h"
#include "host/pixel_map_rows.h"

namespace {

TEST(DialogScriptTest, ParsesEveryAction) {
  const char* script =
      "# a comment line\n"
      "\n"
      "type 7 150\n"
      "type 29   4 2 # the rest is a comment\n"
      "select 26 3\r\n"
      "click 121 right ctrl\n"
      "click 23\n"
      "drag 10 5 130\n"
      "drag 18 10 -40 30\n"
      "hover 119\n"
      "key escape\n"
      "key enter\n"
      "wait 1500\n"
      "shot out dir/d.png\n"
      "print 7\n"
      "print settings\n"
      "print counts\n"
      "print rect 18\n"
      "click 12 double right\n";
  std::vector<ScriptAction> a;
  std::string error;
  ASSERT_TRUE(ParseDialogScript(script, a, error)) << error;
  ASSERT_EQ(a.size(), 17u);
  EXPECT_EQ(a[0].verb, ScriptVerb::Type);
  EXPECT_EQ(a[0].line, 3);
  EXPECT_EQ(a[0].id, 7);
  EXPECT_EQ(a[0].text, "150");
  // After the ID, type keeps the rest of the line with its inner spaces, trimmed at both ends and
  // without the trailing comment.
  EXPECT_EQ(a[1].text, "4 2");
  EXPECT_EQ(a[2].verb, ScriptVerb::Select);
  // This line ended in CRLF, so the carriage return must be stripped before the number is read.
  EXPECT_EQ(a[2].number, 3);
  EXPECT_TRUE(a[3].right && a[3].control);
  EXPECT_FALSE(a[4].right || a[4].control || a[4].doubleClick);
  EXPECT_EQ(a[5].verb, ScriptVerb::Drag);
  EXPECT_EQ(a[5].x1, 5);
  EXPECT_EQ(a[5].x2, 130);
  // The optional Y reads as -1 when it is left out.
  EXPECT_EQ(a[5].y, -1);
  EXPECT_EQ(a[6].x2, -40);
  EXPECT_EQ(a[6].y, 30);
  EXPECT_EQ(a[7].verb, ScriptVerb::Hover);
  EXPECT_TRUE(a[8].escape);
  EXPECT_FALSE(a[9].escape);
  EXPECT_EQ(a[10].number, 1500);
  // shot takes the whole rest of the line as the file name, so a name may contain spaces.
  EXPECT_EQ(a[11].text, "out dir/d.png");
  EXPECT_EQ(a[12].print, ScriptPrint::Control);
  EXPECT_EQ(a[12].id, 7);
  EXPECT_EQ(a[13].print, ScriptPrint::Settings);
  EXPECT_EQ(a[14].print, ScriptPrint::Counts);
  EXPECT_EQ(a[14].line, 17);
  EXPECT_EQ(a[15].print, ScriptPrint::Rect);
  EXPECT_EQ(a[15].id, 18);
  // The click flags may come in any order after the ID.
  EXPECT_TRUE(a[16].doubleClick && a[16].right && !a[16].control);
}

// The psd answers become fixed ids: same 10, proportions 11, custom 12. A missing width or height
// is -1, and pick stays 0 unless `file pick N` is given.
TEST(DialogScriptTest, ParsesTheAnswersToTheSmallDialogs) {
  std::vector<ScriptAction> a;
  std::string error;
  ASSERT_TRUE(ParseDialogScript(
      "file Z:\\out dir\\a b.kv7\nfile cancel\npsd custom 640 480\npsd same\n"
      "psd cancel\nclose about\nclose info\nsnap psd Z:\\s p.png\nfile pick 2\npress about 5\npsd proportions 240\n"
      "abort progress 30\n",
      a, error))
      << error;
  ASSERT_EQ(a.size(), 12u);
  EXPECT_EQ(a[0].verb, ScriptVerb::File);
  EXPECT_EQ(a[0].text, "Z:\\out dir\\a b.kv7");
  EXPECT_FALSE(a[0].cancel);
  EXPECT_TRUE(a[1].cancel);
  EXPECT_EQ(a[2].verb, ScriptVerb::Psd);
  EXPECT_EQ(a[2].id, 12);
  EXPECT_EQ(a[2].width, 640);
  EXPECT_EQ(a[2].height, 480);
  EXPECT_EQ(a[3].id, 10);
  EXPECT_EQ(a[3].width, -1);
  EXPECT_TRUE(a[4].cancel);
  EXPECT_EQ(a[5].verb, ScriptVerb::Close);
  EXPECT_EQ(a[5].which, "about");
  EXPECT_EQ(a[6].which, "info");
  EXPECT_EQ(a[7].verb, ScriptVerb::Snap);
  EXPECT_EQ(a[7].which, "psd");
  EXPECT_EQ(a[7].text, "Z:\\s p.png");
  EXPECT_EQ(a[8].verb, ScriptVerb::File);
  EXPECT_EQ(a[8].pick, 2);
  EXPECT_EQ(a[0].pick, 0);
  EXPECT_EQ(a[9].verb, ScriptVerb::Press);
  EXPECT_EQ(a[9].which, "about");
  EXPECT_EQ(a[9].id, 5);
  EXPECT_EQ(a[10].id, 11);
  EXPECT_EQ(a[10].width, 240);
  EXPECT_EQ(a[10].height, -1);
  EXPECT_EQ(a[11].verb, ScriptVerb::Abort);
  EXPECT_EQ(a[11].which, "progress");
  EXPECT_EQ(a[11].number, 30);
}

TEST(DialogScriptTest, NamesTheLineOfABadAction) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"frob 3", "line 1: unknown action 'frob'"},
      {"wait 10\n\ntype x 5", "line 3: type needs a control id"},
      {"select 26 0", "line 1: select takes ID N with N from 1"},
      {"select 26", "line 1: select takes ID N with N from 1"},
      {"click 3 left", "line 1: click takes ID [right] [ctrl] [double], not 'left'"},
      {"drag 10 5", "line 1: drag takes ID X1 X2 [Y]"},
      {"drag 10 5 6 7 8", "line 1: drag takes ID X1 X2 [Y]"},
      {"key space", "line 1: key takes escape or enter"},
      {"wait -5", "line 1: wait takes milliseconds, 0 to 600000"},
      {"wait 99999999999", "line 1: wait takes milliseconds, 0 to 600000"},
      {"shot", "line 1: shot needs a file name"},
      {"print", "line 1: print takes an ID, settings, counts or rect ID"},
      {"print rect", "line 1: print takes an ID, settings, counts or rect ID"},
      {"hover -3", "line 1: hover needs a control id"},
      {"hover 3 4", "line 1: hover takes one ID"},
      {"file", "line 1: file takes a path, pick N or cancel"},
      {"file pick 0", "line 1: file pick takes an item from 1"},
      {"psd", "line 1: psd takes same, proportions or custom with an optional W [H], or cancel"},
      {"psd bigger", "line 1: psd takes same, proportions or custom with an optional W [H], or cancel"},
      {"close", "line 1: close takes about, info or progress"},
      {"close psd", "line 1: close takes about, info or progress"},
      {"abort progress", "line 1: abort takes progress and a percent, 0 to 100"},
      {"abort progress 101", "line 1: abort takes progress and a percent, 0 to 100"},
      {"abort about 5", "line 1: abort takes progress and a percent, 0 to 100"},
      {"snap about", "line 1: snap takes about, info, psd or file and a file name"},
      {"press about", "line 1: press takes about, info, psd or file and a button id"},
      {"snap main x.png", "line 1: snap takes about, info, psd or file and a file name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ScriptAction> actions;
    std::string error;
    EXPECT_FALSE(ParseDialogScript(c.text, actions, error));
    EXPECT_EQ(error, c.error);
  }
}

// Slot i gets the value i + 1, so each printed number shows which slot the line read. For example,
// glue is 13th in the fill list and prints as glue=13, though it comes first on the line.
TEST(DialogScriptTest, SettingsLineNamesTheFourteenSettingsAndThePreset) {
  ParameterBlock block{};
  const int slots[] = {Slot::stripes,    Slot::overlap, Slot::warping,    Slot::softness,  Slot::doublure,
                       Slot::color,      Slot::zoom,    Slot::complexity, Slot::hue,       Slot::shape,
                       Slot::stripeKind, Slot::merge,   Slot::glue,       Slot::randomSeed};
  for (int i = 0; i < 14; ++i) block.slots[slots[i]] = i + 1;
  std::strcpy(block.presetName, "my preset");
  EXPECT_EQ(FormatSettingsLine(block),
            "glue=13 overlap=2 stripes=1 warping=3 softness=4 doublure=5 color=6 zoom=7 complexity=8 hue=9 merge=12 "
            "shape=10 stripekind=11 seed=14 name=\"my preset\"");
  // A name that fills its field without an end still ends at the field.
  const size_t named = FormatSettingsLine(block).size();
  // With no terminator, the formatter must stop at the field's size. The length is the earlier
  // length minus the nine characters of "my preset" plus the whole field.
  std::memset(block.presetName, 'a', sizeof(block.presetName));
  EXPECT_EQ(FormatSettingsLine(block).size(), named - std::strlen("my preset") + sizeof(block.presetName));
}

// VRect is top, left, bottom, right here: bounds cover rows 20–21 and columns 10–13, and the
// source takes rows 20–21, columns 11–12. Each output row is 2×3 = 6 bytes rounded up to 8, with R
// and B swapped.
TEST(PixelMapRowsTest, ReadsAnyBoundsAndRowBytesIntoBgrRows) {
  // Two rows of four RGB pixels plus padding, bounds away from the origin.
  uint8_t pixels[2][16];
  for (int y = 0; y < 2; ++y)
    for (int i = 0; i < 16; ++i) pixels[y][i] = static_cast<uint8_t>(y * 100 + i);
  PSPixelMap map{};
  map.version = 1;
  map.bounds = VRect{20, 10, 22, 14};
  map.imageMode = plugInModeRGBColor;
  map.rowBytes = 16;
  map.colBytes = 3;
  map.planeBytes = 1;
  map.baseAddr = pixels;
  std::vector<uint8_t> rows;
  int32_t width = 0, height = 0;
  ASSERT_TRUE(PixelMapToBgrRows(map, VRect{20, 11, 22, 13}, rows, width, height));
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 2);
  // Rows of 6 bytes padded to 8; pixel 1 of row 0 is bytes 3, 4, 5.
  EXPECT_EQ(rows, (std::vector<uint8_t>{5, 4, 3, 8, 7, 6, 0, 0, 105, 104, 103, 108, 107, 106, 0, 0}));

  // Grey with two bytes a column (a grey image with a transparency plane) and
  // bottom-up rows.
  map.imageMode = plugInModeGrayScale;
  // Each grey column is two bytes; only the first is read and copied to B, G and R. With rowBytes
  // -16 and baseAddr at pixels[1], row 20 reads pixels[1] (100) and row 21 reads pixels[0] (0).
  // The one-column source gives two 4-byte rows.
  map.colBytes = 2;
  map.rowBytes = -16;
  map.baseAddr = pixels[1];
  ASSERT_TRUE(PixelMapToBgrRows(map, VRect{20, 10, 22, 11}, rows, width, height));
  EXPECT_EQ(rows, (std::vector<uint8_t>{100, 100, 100, 0, 0, 0, 0, 0}));
}

// The good map is 4×4 RGB with rowBytes exactly 4 × 3 = 12, so each case breaks just one rule: too
// few column bytes for three planes, an 11-byte row, a source bottom of 5 past bound 4, or a
// source with top equal to bottom.
TEST(PixelMapRowsTest, RefusesMapsItCannotRead) {
  uint8_t pixels[64] = {};
  PSPixelMap good{};
  good.version = 1;
  good.bounds = VRect{0, 0, 4, 4};
  good.imageMode = plugInModeRGBColor;
  good.rowBytes = 12;
  good.colBytes = 3;
  good.planeBytes = 1;
  good.baseAddr = pixels;
  const VRect all{0, 0, 4, 4};
  std::vector<uint8_t> rows;
  int32_t w, h;
  ASSERT_TRUE(PixelMapToBgrRows(good, all, rows, w, h));
  struct Case {
    const char* what;
    void (*spoil)(PSPixelMap&);
    VRect source;
  };
  const Case cases[] = {
      {"version 0", [](PSPixelMap& m) { m.version = 0; }, all},
      {"16-bit mode", [](PSPixelMap& m) { m.imageMode = plugInModeRGB48; }, all},
      {"two bytes a plane", [](PSPixelMap& m) { m.planeBytes = 2; }, all},
      {"fewer column bytes than planes", [](PSPixelMap& m) { m.colBytes = 2; }, all},
      {"rows shorter than the bounds", [](PSPixelMap& m) { m.rowBytes = 11; }, all},
      {"no row bytes", [](PSPixelMap& m) { m.rowBytes = 0; }, all},
      {"no pixels", [](PSPixelMap& m) { m.baseAddr = nullptr; }, all},
      {"source outside the bounds", [](PSPixelMap&) {}, VRect{0, 0, 5, 4}},
      {"empty source", [](PSPixelMap&) {}, VRect{1, 1, 1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh copy of the good map, so the spoiled fields do not pile up.
    PSPixelMap map = good;
    c.spoil(map);
    EXPECT_FALSE(PixelMapToBgrRows(map, c.source, rows, w, h));
  }
}

}  // namespace
