// The layouts are checked at compile time in sdk/host_interface.h; these tests
// check the numbers and the four-char codes at run time, and the view of the
// later FilterRecord fields.
#include "sdk/host_interface.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(HostInterface, FourCharCodesAreBigEndianValuesStoredLittleEndian) {
  constexpr uint32_t code = FourCharCode('8', 'B', 'I', 'M');
  EXPECT_EQ(code, 0x3842494Du);
  EXPECT_EQ(FourCharCode("8BIM"), code);
  uint8_t bytes[4];
  std::memcpy(bytes, &code, 4);
  EXPECT_EQ(bytes[0], 'M');  // little-endian machine: the bytes stand reversed
  EXPECT_EQ(bytes[3], '8');
  EXPECT_EQ(typeInteger, 0x6C6F6E67u);
  EXPECT_EQ(typeEnumerated, 0x656E756Du);
  EXPECT_EQ(typeNull, 0x6E756C6Cu);
  EXPECT_EQ(PIWin64X86CodeProperty, 0x38363634u);
  EXPECT_EQ(PIWin32X86CodeProperty, 0x77783836u);
  EXPECT_EQ(PIFilterKind, 0x3842464Du);
}

TEST(HostInterface, ResultCodesAndSelectors) {
  EXPECT_EQ(noErr, 0);
  EXPECT_EQ(readErr, -19);
  EXPECT_EQ(writErr, -20);
  EXPECT_EQ(memFullErr, -108);
  EXPECT_EQ(nilHandleErr, -109);
  EXPECT_EQ(userCanceledErr, -128);
  EXPECT_EQ(errMissingParameter, -1715);
  EXPECT_EQ(filterBadParameters, -30100);
  EXPECT_EQ(filterBadMode, -30101);
  EXPECT_EQ(errReportString, -30904);
  EXPECT_EQ(errIllegalCharInID, -30917);
  EXPECT_EQ(filterSelectorAbout, 0);
  EXPECT_EQ(filterSelectorFinish, 5);
  EXPECT_EQ(plugInModeMultichannel, 7);
  EXPECT_EQ(plugInModeGray32, 17);
  EXPECT_EQ(plugInWantsEdgeReplication, -1);
  EXPECT_EQ(plugInDialogDisplay, 1);
}

TEST(HostInterface, LaterFieldsSitWhereTheReservedTailBegins) {
  FilterRecordRevision18 record{};
  FilterRecord* head = reinterpret_cast<FilterRecord*>(&record);
  FilterRecordTail* tail = FilterRecordLaterFields(head);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(tail), reinterpret_cast<uint8_t*>(&record) + offsetof(FilterRecord, reserved));
  tail->maxSpace64 = 0x0102030405060708LL;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record);
  const size_t at = sizeof(void*) == 8 ? 552 : 432;
  EXPECT_EQ(bytes[at], 0x08);
  EXPECT_EQ(bytes[at + 7], 0x01);
  EXPECT_EQ(sizeof(FilterRecord), sizeof(void*) == 8 ? 556u : 452u);
}

}  // namespace
