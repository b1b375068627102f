// The pixel accessors' rules at the edges of a level: clamped reads, skipped
// writes that touch no other pixel (nor the tile that follows in the table),
// the packed 8-bit word, 16-bit reads signed or not by layout, and reads of
// a buffer that was attached but never created.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "tests/image/image_test_support.h"

namespace {

// Every case gives level 0 this many rows. Row 3 is the last row, a clamped read far below lands
// on row 3, and a write at row kHeight is one row past the level.
constexpr int32_t kHeight = 4;

// The value every test pixel starts with, distinct for each pixel of a row
// and each row; 8-bit layouts keep its low byte.
int32_t Seed(int32_t x, int32_t y) { return x * 13 + y * 7 + 1; }

// Puts Seed(x, y) into the first channel of each level-0 pixel through the setter for the buffer's
// pixel type, so a read can be checked against a known value. Rgba8 and Rgba16 fall to the
// dispatched setter with 1, 2 and 3 in the other channels, which SeedWord assumes. Other levels
// are left as creation made them.
void FillSeeds(ImageBuffer* b) {
  for (int32_t y = 0; y < b->levelHeight[0]; ++y) {
    for (int32_t x = 0; x < b->levelWidth[0]; ++x) {
      const int32_t s = Seed(x, y);
      switch (b->pixelType) {
        case Grey8:
          SetPixelGrey8(x, y, b, 0, s);
          break;
        case Grey16:
          SetPixelGrey16(x, y, b, 0, s);
          break;
        case RgbaFloat:
          // Seeds stay small (at most 599 * 13 + 3 * 7 + 1 = 7809), so a float red holds them
          // exactly and the clamped float read can truncate back to the seed.
          SetPixelRgbaFloat(x, y, b, 0, float(s), 0.5f, 0.25f, 1.0f);
          break;
        case Rgb16Signed:
          // A negative green gives the signed layout a negative channel to store.
          SetPixelRgb16(x, y, b, 0, s, -s, 0);
          break;
        default:
          SetPixelChannels(x, y, b, 0, s, 1, 2, 3);
      }
    }
  }
}

// Every byte of every tile of every level, in table order.
std::vector<uint8_t> AllTileBytes(const ImageBuffer* b) {
  // Only level 0 is seeded, but every tile is gathered, so a write that spills past a level's last
  // pixel into the next tile in the table still shows up. The size_t cast keeps width * height *
  // bytesPerPixel from being computed in int.
  std::vector<uint8_t> bytes;
  for (int32_t t = 0; t < b->tileCount; ++t) {
    const ImageTile& tile = b->tiles[t];
    const auto* data = static_cast<const uint8_t*>(tile.data);
    bytes.insert(bytes.end(), data, data + size_t(tile.width) * tile.height * b->bytesPerPixel);
  }
  return bytes;
}

// How many pixels of the whole buffer the write changed.
int64_t PixelsChangedBy(ImageBuffer* b, const std::function<void(ImageBuffer*)>& write) {
  // Counts pixels, not bytes: the snapshots are compared in bytesPerPixel steps, so a write that
  // changes all four channels of one pixel counts 1, as the case at column 511 expects. Each tile
  // holds whole pixels, so the steps stay aligned from one tile to the next.
  const std::vector<uint8_t> before = AllTileBytes(b);
  write(b);
  const std::vector<uint8_t> after = AllTileBytes(b);
  int64_t changed = 0;
  for (size_t i = 0; i < before.size(); i += b->bytesPerPixel)
    changed += std::memcmp(&before[i], &after[i], b->bytesPerPixel) != 0;
  return changed;
}

// Widened to int64_t so it compares with the case table's expected values.
int64_t Word(ImageBuffer* b, int32_t x, int32_t y) {
  PackedRgba8 word;
  GetPixelRgba8Word(x, y, b, 0, &word);
  return word;
}

int64_t FirstChannel(ImageBuffer* b, int32_t x, int32_t y) {
  // The -7 marks a channel the read never wrote; no case expects -7, so an untouched first channel
  // fails its case.
  int32_t c[4] = {-7, -7, -7, -7};
  GetPixelChannels(x, y, b, 0, &c[0], &c[1], &c[2], &c[3]);
  return c[0];
}

// The word an Rgba8 pixel holds after FillSeeds, with the seed as red. Seeds above 255 rely on
// PackRgba8 keeping the same low byte as the setter.
int64_t SeedWord(int32_t x, int32_t y) { return PackRgba8(Seed(x, y), 1, 2, 3); }

// One row of the table. observe performs the access on a freshly prepared buffer and returns what
// it saw, which must equal expected; rule names the row in failure messages.
struct AccessorCase {
  const char* rule;
  int32_t type;
  int32_t width;  // of level 0, kHeight rows; 0: attached, never created
  std::function<int64_t(ImageBuffer*)> observe;
  int64_t expected;
};

}  // namespace

TEST(PixelAccessors, EdgeRules) {
  // 512 columns fill one tile exactly: the tile after it in the table is
  // level 1's. At 600, column 600 of row 0 would land on (512, 1).
  const AccessorCase cases[] = {
      {"clamped read left of column 0", Rgba8, 512, [](ImageBuffer* b) { return Word(b, -5, 3); }, SeedWord(0, 3)},
      {"clamped read past the last pixel", Rgba8, 512, [](ImageBuffer* b) { return Word(b, 521, 13); },
       SeedWord(511, 3)},
      {"clamped read above row 0", Rgba8, 512, [](ImageBuffer* b) { return Word(b, 7, -2); }, SeedWord(7, 0)},
      {"clamped read far below", Rgba16, 600, [](ImageBuffer* b) { return FirstChannel(b, -1, 100); }, Seed(0, 3)},
      {"clamped float read, bits unchanged", RgbaFloat, 600,
       [](ImageBuffer* b) {
         float r, g, bl, a;
         // (1000, -1) clamps to the last column 599 of row 0, whose red is float(Seed(599, 0)) =
         // 7788.
         GetPixelRgbaFloat(1000, -1, b, 0, &r, &g, &bl, &a);
         return int64_t(r);
       },
       Seed(599, 0)},
      {"clamped grey 16 read", Grey16, 512, [](ImageBuffer* b) { return int64_t(GetPixelGrey16(-3, -3, b, 0)); },
       Seed(0, 0)},
      {"clamped grey 8 read", Grey8, 512, [](ImageBuffer* b) { return int64_t(GetPixelSingleChannel(600, 1, b, 0)); },
       Seed(511, 1) & 255},

      {"write one past the last column", Rgba8, 512,
       [](ImageBuffer* b) { return PixelsChangedBy(b, [](ImageBuffer* i) { SetPixelRgba8(512, 0, i, 0, 9, 9, 9, 9); }); },
       0},
      {"write one past the last column, short tile", Rgba8, 600,
       [](ImageBuffer* b) { return PixelsChangedBy(b, [](ImageBuffer* i) { SetPixelRgba8(600, 0, i, 0, 9, 9, 9, 9); }); },
       0},
      {"write left of column 0", Rgba8, 512,
       [](ImageBuffer* b) { return PixelsChangedBy(b, [](ImageBuffer* i) { SetPixelRgba8(-1, 0, i, 0, 9, 9, 9, 9); }); },
       0},
      {"write below the last row", Rgba8, 512,
       [](ImageBuffer* b) {
         // A write at row kHeight would fall just below the level, so no pixel of any tile may
         // change.
         return PixelsChangedBy(b, [](ImageBuffer* i) { SetPixelRgba8(0, kHeight, i, 0, 9, 9, 9, 9); });
       },
       0},
      {"16-bit write one past the last column", Rgba16, 512,
       [](ImageBuffer* b) { return PixelsChangedBy(b, [](ImageBuffer* i) { SetPixelRgba16(512, 1, i, 0, 9, 9, 9, 9); }); },
       0},
      {"float write one past the last column", RgbaFloat, 512,
       [](ImageBuffer* b) {
         return PixelsChangedBy(b, [](ImageBuffer* i) { SetPixelRgbaFloat(512, 0, i, 0, 9, 9, 9, 9); });
       },
       0},
      {"dispatched write one past the last column", Rgba8, 512,
       [](ImageBuffer* b) {
         // SetPixelChannels picks the layout from pixelType, and past the edge it must skip the
         // write just as the typed setter does.
         return PixelsChangedBy(b, [](ImageBuffer* i) { SetPixelChannels(512, 1, i, 0, 9, 9, 9, 9); });
       },
       0},
      {"grey 8 write one past the last column", Grey8, 512,
       [](ImageBuffer* b) { return PixelsChangedBy(b, [](ImageBuffer* i) { SetPixelGrey8(512, 0, i, 0, 9); }); }, 0},
      {"write at the last column, for contrast", Rgba8, 512,
       [](ImageBuffer* b) { return PixelsChangedBy(b, [](ImageBuffer* i) { SetPixelRgba8(511, 0, i, 0, 9, 9, 9, 9); }); },
       1},

      {"packed word keeps the low byte of red", Rgba8, 512,
       [](ImageBuffer* b) {
         // 300 does not fit a byte. Its low byte is 44 (0x2C), and green, blue and alpha 17, 18
         // and 19 are 0x11, 0x12 and 0x13, giving 0x2C111213 with red in the top byte.
         SetPixelRgba8(4, 1, b, 0, 300, 17, 18, 19);
         return Word(b, 4, 1);
       },
       0x2C111213},
      {"unchecked put packs the same word", Rgba8, 512,
       [](ImageBuffer* b) {
         PutPixelRgba8(4, 1, b, 0, 300, 17, 18, 19);
         return Word(b, 4, 1);
       },
       0x2C111213},
      {"split word gives red 44", Rgba8, 512,
       [](ImageBuffer* b) {
         // The dispatched setter, given the same 300, reads back 300 & 255 = 44 through the split
         // channels.
         SetPixelChannels(4, 1, b, 0, 300, 17, 18, 19);
         return FirstChannel(b, 4, 1);
       },
       44},

      {"signed 16-bit read extends the sign", Rgb16Signed, 512,
       [](ImageBuffer* b) {
         // 0xFFFE is 65534; as a signed 16-bit channel its bits read back as -2.
         SetPixelRgb16(2, 2, b, 0, 0xFFFE, 0, 0);
         int32_t c0, c1, c2;
         GetPixelRgb16(2, 2, b, 0, &c0, &c1, &c2);
         return int64_t(c0);
       },
       -2},
      {"signed 16-bit read through the dispatcher", Rgb16Signed, 512,
       [](ImageBuffer* b) {
         SetPixelRgb16(2, 2, b, 0, 0xFFFE, 0, 0);
         return FirstChannel(b, 2, 2);
       },
       -2},
      {"grey 16 read extends with zeros", Grey16, 512,
       [](ImageBuffer* b) {
         // The same bits in an unsigned layout keep their value 65534.
         SetPixelGrey16(2, 2, b, 0, 0xFFFE);
         return int64_t(GetPixelSingleChannel(2, 2, b, 0));
       },
       0xFFFE},
      {"rgba 16 read extends with zeros", Rgba16, 512,
       [](ImageBuffer* b) {
         SetPixelRgba16(2, 2, b, 0, 0xFFFE, 0, 0, 0);
         return FirstChannel(b, 2, 2);
       },
       0xFFFE},

      {"grey 16 read of a buffer never created", Grey16, 0,
       [](ImageBuffer* b) { return int64_t(GetPixelGrey16(0, 0, b, 0)); }, 0},
      {"single-channel read of a buffer never created", Grey16, 0,
       [](ImageBuffer* b) { return int64_t(GetPixelSingleChannel(1, 1, b, 0)); }, 0},
      {"word read of a buffer never created", Rgba8, 0, [](ImageBuffer* b) { return Word(b, 0, 0); }, 0},
  };
  // Each case gets its own TestImage, so writes in one case cannot reach the next.
  for (const AccessorCase& c : cases) {
    TestImage image;
    // Every case starts attached. For width 0 nothing more follows, which is the never-created
    // state the last three rows read.
    AttachImageBuffer(&image.buffer, nullptr, nullptr);
    if (c.width > 0) {
      // ASSERT ends the test on a failed create, because the case's reads would then check
      // nothing.
      ASSERT_TRUE(CreateImageBufferNoBorder(&image.buffer, c.width, kHeight, c.type, WrapModeClamp)) << c.rule;
      FillSeeds(&image.buffer);
    } else {
      image.buffer.pixelType = c.type;  // so that only the missing tiles can make the read 0
    }
    // observe may write before it reads, as the packed-word rows do.
    EXPECT_EQ(c.observe(&image.buffer), c.expected) << c.rule;
  }
}
