// advanceState's deliveries: sub-sampling by the input and mask rates,
// padding past the image, plane ranges, and the commit of out buffers.
#include <gtest/gtest.h>

#include <cstring>

#include "host/host_session.h"

namespace {

// A grey image whose pixel (row, column) holds 10 * row + column.
void OpenNumberedGrey(HostSession& session, int32_t width, int32_t height) {
  // With widths of at most 10, each delivered byte names its source pixel, e.g. 23 is row 2,
  // column 3.
  HostImage image = MakeHostImage(width, height, plugInModeGrayScale);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) image.samples[PixelIndex(image, y, x)] = static_cast<uint8_t>(10 * y + x);
  // The document is opened before the record is prepared, so the record describes this image.
  OpenHostDocument(session, image, nullptr);
  PrepareFilterRecord(session);
}

// Copies rowBytes * rows bytes of a delivered buffer into a vector for comparison.
std::vector<uint8_t> Delivered(const void* data, int32_t rowBytes, int32_t rows) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  return std::vector<uint8_t>(bytes, bytes + static_cast<size_t>(rowBytes) * rows);
}

struct InCase {
  const char* name;
  // Rect fields run top, left, bottom, right in sampled coordinates; a sampled index times the
  // rate, fraction dropped, gives the source pixel.
  Rect rect;
  // 16.16 fixed point: 0x10000 is 1.0, 0x18000 is 1.5 and 2 << 16 is 2.0.
  Fixed rate;
  int16_t padding;
  std::vector<uint8_t> expected;  // rows of the delivered tile, back to back
};

// Traces: at rate 2, Rect{0, 0, 2, 3} reads rows 0, 2 and columns 0, 2, 4; at rate 1.5 columns
// 0..3 read 0, 1, 3, 4; columns past the right edge repeat 34; row 4, below the image, repeats row
// 3 as 30; with fill 7 every pixel outside the 5 x 4 image is 7; with no padding wanted, row -1
// comes back as zeros rather than row 0's 0 and 1.
TEST(TileDeliveryTest, DeliversSubSampledAndPaddedInput) {
  const InCase cases[] = {
      {"whole rows", Rect{1, 0, 2, 5}, 0x10000, -1, {10, 11, 12, 13, 14}},
      {"rate 2", Rect{0, 0, 2, 3}, 2 << 16, -1, {0, 2, 4, 20, 22, 24}},
      {"rate 1.5", Rect{0, 0, 1, 4}, 0x18000, -1, {0, 1, 3, 4}},
      {"replicated corner", Rect{-1, -1, 1, 1}, 0x10000, plugInWantsEdgeReplication, {0, 0, 0, 0}},
      {"replicated right edge", Rect{3, 3, 4, 7}, 0x10000, -1, {33, 34, 34, 34}},
      {"past the bottom at rate 2", Rect{1, 0, 3, 1}, 2 << 16, -1, {20, 30}},
      {"fill value", Rect{3, 4, 5, 6}, 0x10000, 7, {34, 7, 7, 7}},
      {"no padding wanted", Rect{-1, 0, 0, 2}, 0x10000, plugInDoesNotWantPadding, {0, 0}},
  };
  for (const InCase& c : cases) {
    SCOPED_TRACE(c.name);
    HostSession session;
    OpenNumberedGrey(session, 5, 4);
    FilterRecord& r = session.record;
    r.inRect = c.rect;
    r.inputRate = c.rate;
    r.inputPadding = c.padding;
    ASSERT_EQ(DeliverRequestedTiles(session), noErr);
    int32_t rows = c.rect.bottom - c.rect.top;
    // Grey is one byte per pixel and rows are packed, so row bytes equal the rect width.
    EXPECT_EQ(r.inRowBytes, c.rect.right - c.rect.left);
    EXPECT_EQ(Delivered(r.inData, r.inRowBytes, rows), c.expected);
    void* out = r.outData;
    // With outRect left empty, no out buffer is handed out.
    EXPECT_EQ(out, nullptr);  // no out rectangle asked for
  }
}

// Bad plane ranges give filterBadParameters, a rect below the 4-row image when bounds errors are
// asked for gives paramErr, and a rect of about 65535 x 65535 bytes gives memFullErr.
TEST(TileDeliveryTest, RefusesBadRequests) {
  struct Case {
    const char* name;
    Rect rect;
    int16_t loPlane, hiPlane, padding;
    OSErr result;
  };
  const Case cases[] = {
      {"plane past the image", Rect{0, 0, 1, 1}, 0, 1, -1, filterBadParameters},
      {"negative plane", Rect{0, 0, 1, 1}, -1, 0, -1, filterBadParameters},
      {"planes reversed", Rect{0, 0, 1, 1}, 1, 0, -1, filterBadParameters},
      {"error on bounds", Rect{0, 0, 1, 6}, 0, 0, plugInWantsErrorOnBoundsException, paramErr},
      {"too large", Rect{-32768, -32768, 32767, 32767}, 0, 0, -1, memFullErr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostSession session;
    OpenNumberedGrey(session, 5, 4);
    session.record.inRect = c.rect;
    session.record.inLoPlane = c.loPlane;
    session.record.inHiPlane = c.hiPlane;
    session.record.inputPadding = c.padding;
    EXPECT_EQ(DeliverRequestedTiles(session), c.result);
  }
}

// Planes arrive interleaved per pixel: in planes 1..2 of two RGB pixels give 2, 3, 5, 6 at two
// bytes per column, and out plane 0 gives 1 and 4.
TEST(TileDeliveryTest, DeliversAPlaneRangeOfColour) {
  HostSession session;
  HostImage image = MakeHostImage(2, 1, plugInModeRGBColor);
  image.samples = {1, 2, 3, 4, 5, 6};
  OpenHostDocument(session, image, nullptr);
  PrepareFilterRecord(session);
  FilterRecord& r = session.record;
  r.inRect = r.outRect = Rect{0, 0, 1, 2};
  r.inLoPlane = 1;
  r.inHiPlane = 2;
  r.outLoPlane = r.outHiPlane = 0;
  ASSERT_EQ(DeliverRequestedTiles(session), noErr);
  EXPECT_EQ(Delivered(r.inData, r.inRowBytes, 1), (std::vector<uint8_t>{2, 3, 5, 6}));
  EXPECT_EQ(Delivered(r.outData, r.outRowBytes, 1), (std::vector<uint8_t>{1, 4}));
  EXPECT_EQ(r.inColumnBytes, 2);
  // Writing plane 0 only leaves the other planes as they were.
  static_cast<uint8_t*>(r.outData)[0] = 100;
  static_cast<uint8_t*>(r.outData)[1] = 101;
  // Commit copies the out plane 0 back into each pixel's first byte, leaving planes 1 and 2 from
  // the source.
  CommitPendingOutput(session);
  EXPECT_EQ(session.result.samples, (std::vector<uint8_t>{100, 2, 3, 101, 5, 6}));
}

TEST(TileDeliveryTest, DeliversTheMaskAtItsRate) {
  HostSession session;
  OpenNumberedGrey(session, 4, 4);
  // One selection byte per pixel, numbered like the image, so each mask byte names its pixel.
  session.selection = {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33};
  // Prepared again after the selection is set, so haveMask becomes true.
  PrepareFilterRecord(session);
  FilterRecord& r = session.record;
  EXPECT_TRUE(r.haveMask);
  r.maskRect = Rect{0, 1, 2, 3};
  r.maskRate = 2 << 16;
  r.maskPadding = 0;
  ASSERT_EQ(DeliverRequestedTiles(session), noErr);
  // At rate 2, Rect{0, 1, 2, 3} reads rows 0, 2 and columns 2, 4; column 4 is past the width and
  // gets the padding 0.
  EXPECT_EQ(Delivered(r.maskData, r.maskRowBytes, 2), (std::vector<uint8_t>{2, 0, 22, 0}));
}

TEST(TileDeliveryTest, NoMaskWithoutSelection) {
  HostSession session;
  OpenNumberedGrey(session, 4, 4);
  session.record.maskRect = Rect{0, 0, 2, 2};
  ASSERT_EQ(DeliverRequestedTiles(session), noErr);
  void* mask = session.record.maskData;
  // No selection means no mask data, though maskRect was set.
  EXPECT_EQ(mask, nullptr);
}

TEST(TileDeliveryTest, CommitsOutputPastTheImageClipped) {
  HostSession session;
  OpenNumberedGrey(session, 3, 2);
  FilterRecord& r = session.record;
  // The rect is 4 rows by 5 columns around a 3 x 2 image; after every byte is set to 9, only the
  // six pixels inside reach the result.
  r.outRect = Rect{-1, -1, 3, 4};
  ASSERT_EQ(DeliverRequestedTiles(session), noErr);
  std::memset(r.outData, 9, static_cast<size_t>(r.outRowBytes) * 4);
  // Emptying outRect and delivering again commits the filled buffer without a CommitPendingOutput
  // call.
  r.outRect = Rect{};
  ASSERT_EQ(DeliverRequestedTiles(session), noErr);  // commits the previous buffer
  EXPECT_EQ(session.result.samples, std::vector<uint8_t>(6, 9));
  EXPECT_EQ(session.source.samples[4], 11);  // the input stays the original
}

TEST(TileDeliveryTest, BlendsDeepSamplesUnderTheMask) {
  HostSession session;
  HostImage image = MakeHostImage(1, 1, plugInModeGray16);
  uint16_t original = 32768;
  std::memcpy(image.samples.data(), &original, 2);
  OpenHostDocument(session, image, nullptr);
  session.selection = {51};
  PrepareFilterRecord(session);
  session.record.outRect = Rect{0, 0, 1, 1};
  ASSERT_EQ(DeliverRequestedTiles(session), noErr);
  uint16_t out = 0;
  std::memcpy(session.record.outData, &out, 2);
  CommitPendingOutput(session);
  uint16_t result;
  std::memcpy(&result, session.result.samples.data(), 2);
  // 204 is 255 - 51: the out value 0 weighs 51 and the original the rest, rounded to nearest,
  // (6684672 + 127) / 255 = 26214.
  EXPECT_EQ(result, (32768u * 204 + 127) / 255);
}

}  // namespace
