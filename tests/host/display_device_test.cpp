// displayPixels in a dialog run: the rows go to the device drawer with the
// destination the plug-in gave, and the session only counts the calls.
#include <gtest/gtest.h>

#include "host/host_session.h"
#include "tests/host/fake_filter.h"

namespace {

struct DeviceDraw {
  void* context;
  int32_t row, column, width, height;
  std::vector<uint8_t> rows;
};
std::vector<DeviceDraw> gDraws;

void RecordDraw(void* context, int32_t row, int32_t column, int32_t width, int32_t height,
                const std::vector<uint8_t>& rows) {
  gDraws.push_back({context, row, column, width, height, rows});
}

TEST(DisplayDeviceTest, DrawsTheSourceRowsAtTheDestinationAndOnlyCounts) {
  HostSession session;
  OpenHostDocument(session, MakeHostImage(2, 2, plugInModeRGBColor), FakeFilterEntry);
  PrepareFilterRecord(session);
  session.drawOnDevice = RecordDraw;
  session.keepDisplayCalls = false;
  gDraws.clear();
  SetActiveHostSession(&session);
  uint8_t grey[2][5] = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};
  PSPixelMap map{};
  map.version = 1;
  map.bounds = VRect{0, 0, 2, 4};
  map.imageMode = plugInModeGrayScale;
  map.rowBytes = 5;
  map.colBytes = 1;
  map.planeBytes = 1;
  map.baseAddr = grey;
  int context = 0;
  const VRect source{1, 2, 2, 4};
  EXPECT_EQ(session.record.displayPixels(&map, &source, 30, 40, &context), noErr);
  // Without a device context nothing is drawn; a bad map is refused.
  EXPECT_EQ(session.record.displayPixels(&map, &source, 0, 0, nullptr), noErr);
  map.imageMode = plugInModeRGB48;
  EXPECT_EQ(session.record.displayPixels(&map, &source, 0, 0, &context), paramErr);
  SetActiveHostSession(nullptr);
  ASSERT_EQ(gDraws.size(), 1u);
  EXPECT_EQ(gDraws[0].context, &context);
  EXPECT_EQ(gDraws[0].row, 30);
  EXPECT_EQ(gDraws[0].column, 40);
  EXPECT_EQ(gDraws[0].width, 2);
  EXPECT_EQ(gDraws[0].height, 1);
  EXPECT_EQ(gDraws[0].rows, (std::vector<uint8_t>{8, 8, 8, 9, 9, 9, 0, 0}));
  EXPECT_EQ(session.displayPixelsCount, 3);
  EXPECT_TRUE(session.displayCalls.empty());
}

}  // namespace
