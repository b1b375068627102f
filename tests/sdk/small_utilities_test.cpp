// The host-procedure calls and the clock's UTC variants.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "platform/clock.h"
#include "sdk/host_calls.h"

namespace {

int gCalls = 0;
int32_t gSeen[2] = {};

OSErr QB_HOSTCALL CountCall() {
  ++gCalls;
  return -128;
}

OSErr QB_HOSTCALL KeepInts(int32_t a, int32_t b) {
  ++gCalls;
  gSeen[0] = a;
  gSeen[1] = b;
  return 7;
}

TEST(HostCalls, VariantsCallOnceAndPassArgumentsAndResultThrough) {
  gCalls = 0;
  EXPECT_EQ(CallHostProc(CountCall), -128);
  EXPECT_EQ(CallHostProcDirect(CountCall), -128);
  EXPECT_EQ(gCalls, 2);
  const int32_t pairs[][2] = {{0, 0}, {-1, 70000}, {INT32_MIN, INT32_MAX}};
  for (const auto& pair : pairs) {
    gCalls = 0;
    EXPECT_EQ(CallHostProcWithInts(KeepInts, pair[0], pair[1]), 7);
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(gSeen[0], pair[0]);
    EXPECT_EQ(gSeen[1], pair[1]);
  }
}

struct UtcValues {
  int32_t year, month, day, hour, minute, second;
  bool operator==(const UtcValues& o) const {
    return year == o.year && month == o.month && day == o.day && hour == o.hour && minute == o.minute &&
           second == o.second;
  }
};

TEST(Clock, EveryUtcVariantFillsTheSameValues) {
  UtcValues before{}, read{}, after{};
  int32_t dateHour[4];
  // Taken again when a second turns over between the reads.
  for (int attempt = 0; attempt < 5; ++attempt) {
    GetUtcDateTime(&before.year, &before.month, &before.day, &before.hour, &before.minute, &before.second);
    ReadUtcDateTime(&read.year, &read.month, &read.day, &read.hour, &read.minute, &read.second);
    GetUtcDate(&dateHour[0], &dateHour[1], &dateHour[2], &dateHour[3]);
    GetUtcDateTime(&after.year, &after.month, &after.day, &after.hour, &after.minute, &after.second);
    if (before == after) break;
  }
  ASSERT_TRUE(before == after);
  EXPECT_TRUE(read == before);
  EXPECT_EQ(dateHour[0], before.year);
  EXPECT_EQ(dateHour[1], before.month);
  EXPECT_EQ(dateHour[2], before.day);
  EXPECT_EQ(dateHour[3], before.hour);
  EXPECT_GE(before.year, 2024);
  EXPECT_TRUE(before.month >= 1 && before.month <= 12 && before.day >= 1 && before.day <= 31);
  EXPECT_TRUE(before.hour >= 0 && before.hour <= 23 && before.minute >= 0 && before.minute <= 59);
  EXPECT_TRUE(before.second >= 0 && before.second <= 60);
}

}  // namespace
