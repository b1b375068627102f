/*
 * Tests how a range of indices or a rectangle is split into band jobs and how RunBandJobs
 * dispatches them. A split fills the jobs in the band-job buffer with its range, job code,
 * handler, owner, data and integer argument, and sets the job count. RunBandJobs then calls each
 * job's handler. In these tests the buffer holds a single job, so a whole range lands in one band
 * whose fields can be read back.
 */
#include "sdk/band_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "params/effect_defaults.h"
#include "records/plugin_records.h"
#include "render/texture_rows.h"
#include "tests/support/fake_render_host.h"

namespace {
// Points the band-job buffer at one job owned by the fixture, so whatever the split writes can be
// read from job.
struct BandFixture {
  PluginGlobals globals{};
  BandJob job{};
  BandFixture() { globals.bandJobs.buffer.data = &job; }
};
}  // namespace

TEST(BandJobs, RangeOfOneIndex) {
  BandFixture f;
  int marker = 0;
  // A one-index range 7..7 still gives one job, and each argument passed to the split is copied
  // into it.
  SplitRangeIntoBands(&f.globals.bandJobs, 7, 7, kJobTextureRow, nullptr, &f.globals, &marker, 3, nullptr);
  EXPECT_EQ(f.globals.bandJobs.count, 1);
  EXPECT_EQ(f.job.first, 7);
  EXPECT_EQ(f.job.last, 7);
  EXPECT_EQ(f.job.rangeFirst, 7);
  EXPECT_EQ(f.job.rangeLast, 7);
  EXPECT_EQ(f.job.code, kJobTextureRow);
  EXPECT_EQ(f.job.owner, &f.globals);
  EXPECT_EQ(f.job.intArgument, 3);
  EXPECT_EQ(f.job.data, &marker);
}

TEST(BandJobs, WholeRangeIsOneBand) {
  BandFixture f;
  SplitRangeIntoBands(&f.globals.bandJobs, 0, 639, kJobTextureRow, nullptr, &f.globals, nullptr, 0, nullptr);
  EXPECT_EQ(f.job.first, 0);
  EXPECT_EQ(f.job.last, 639);
}

TEST(BandJobs, EmptyRangeYieldsNoJobAndRunsNothing) {
  BandFixture f;
  f.job.code = 12345;
  // First 5 after last 3 is an empty range.
  SplitRangeIntoBands(&f.globals.bandJobs, 5, 3, kJobTextureRow, nullptr, &f.globals, nullptr, 0, nullptr);
  // The count may be zero or negative, so only that it is not positive is asserted.
  EXPECT_LE(f.globals.bandJobs.count, 0);
  EXPECT_EQ(f.job.code, 12345);      // untouched
  RunBandJobs(&f.globals.bandJobs);  // runs nothing
}

TEST(BandJobs, OneByOneRect) {
  BandFixture f;
  Rect r{4, 9, 5, 10};
  SplitRectIntoBands(&f.globals.bandJobs, &r, 77, nullptr, &f.globals, nullptr, nullptr);
  EXPECT_EQ(f.globals.bandJobs.count, 1);
  EXPECT_EQ(f.job.rect.top, 4);
  EXPECT_EQ(f.job.rect.left, 9);
  EXPECT_EQ(f.job.rect.bottom, 5);
  EXPECT_EQ(f.job.rect.right, 10);
}

TEST(BandJobs, AJobWithoutHandlerChangesNothing) {
  // A row whose texture job would paint it.
  FakeRenderHost host;
  host.Set(plugInModeRGBColor, 8, 3, 4, 1, 0);
  WriteEffectDefaults(&host.block);
  host.SetUpRender();
  // Job code 999 with no handler: the run must skip the job.
  SplitRangeIntoBands(&host.globals.bandJobs, 0, 3, 999, nullptr, &host.globals, nullptr, 0, nullptr);
  // A byte snapshot of the job as the split left it, compared after the run to show the run did
  // not touch it.
  unsigned char split[sizeof(BandJob)];
  std::memcpy(split, &host.job, sizeof split);
  RunBandJobs(&host.globals.bandJobs);
  EXPECT_EQ(host.result, noErr);
  EXPECT_EQ(std::memcmp(&host.job, split, sizeof split), 0) << "the job is as the split left it";
  // Every output byte still 0 means no pixel was written.
  EXPECT_EQ(std::count(host.out.begin(), host.out.end(), 0), std::ptrdiff_t(host.out.size())) << "nothing painted";
  // The same band with the texture row handler does paint.
  SplitRangeIntoBands(&host.globals.bandJobs, 0, 3, kJobTextureRow, RunTextureRowJob, &host.globals, nullptr, 0,
                      nullptr);
  RunBandJobs(&host.globals.bandJobs);
  EXPECT_EQ(host.result, noErr);
  // With RunTextureRowJob as handler the same band writes at least one nonzero byte.
  EXPECT_LT(std::count(host.out.begin(), host.out.end(), 0), std::ptrdiff_t(host.out.size()));
}

TEST(BandJobs, EachBandRunsThroughItsOwnHandler) {
  BandFixture f;
  // A captureless lambda converts to a plain BandJobHandler, so the tally lives in a static
  // instead of a capture and is reset before each use.
  static int runs;
  runs = 0;
  const BandJobHandler count = [](BandJob* job) {
    runs += job->last - job->first + 1;
    return true;
  };
  SplitRangeIntoBands(&f.globals.bandJobs, 0, 3, 999, count, &f.globals, nullptr, 0, nullptr);
  RunBandJobs(&f.globals.bandJobs);
  // Indices 0..3 are four; the tally sums each band's size, so every index is run exactly once
  // however the range was split.
  EXPECT_EQ(runs, 4);
}

TEST(BandJobs, SplitFormulas) {
  // BandFraction clamps the ratio to 0..1, and a zero divisor gives 0 instead of dividing.
  EXPECT_FLOAT_EQ(BandFraction(5, 10), 0.5f);
  EXPECT_FLOAT_EQ(BandFraction(-3, 10), 0.0f);
  EXPECT_FLOAT_EQ(BandFraction(20, 10), 1.0f);
  EXPECT_FLOAT_EQ(BandFraction(0, 0), 0.0f);
  // Band 1 of 4 over 0..99: 25..49.
  EXPECT_EQ(BandFirstIndex(1, 0, 99, 4), 25);
  EXPECT_EQ(BandLastIndex(1, 0, 99, 4), 49);
  // A range of 100 indices is one band, and a last before the first gives none.
  EXPECT_EQ(BandCountOfRange(0, 99), 1);
  EXPECT_EQ(BandCountOfRange(5, 4), 0);
}
