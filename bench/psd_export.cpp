// The 8-bit PSD export of a 6000 x 4000 image at the default settings, next
// to the plain filter run of the same image.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "records/plugin_records.h"
#include "core/selector_dispatch.h"
#include "files/psd_export.h"
#include "host/host_session.h"
#include "tests/support/native_files.h"
#include "tests/support/started_run.h"

namespace {
// Each byte is i * 13 >> 3 truncated to 8 bits, filling all three channels.
HostImage BenchImage() {
  HostImage image = MakeHostImage(6000, 4000, 3);
  for (size_t i = 0; i < image.samples.size(); ++i) image.samples[i] = static_cast<uint8_t>(i * 13 >> 3);
  return image;
}

void FilterRun(benchmark::State& state) {
  const HostImage image = BenchImage();
  for (auto _ : state) {
    // A new session per iteration, so opening the document is timed along with the filter run.
    HostSession session;
    OpenHostDocument(session, image, PluginEntryInProcess);
    const FilterRunOutcome outcome = RunFilter(session, false);
    if (outcome.result != noErr) state.SkipWithError("filter run failed");
    benchmark::DoNotOptimize(session.result.samples.data());
  }
  SetActiveHostSession(nullptr);
}
BENCHMARK(FilterRun)->Unit(benchmark::kMillisecond)->Iterations(1);

void PsdExport8Bit(benchmark::State& state) {
  HostSession session;
  OpenHostDocument(session, BenchImage(), PluginEntryInProcess);
  int16_t result = 0;
  // Leaves the run stopped inside Start, and the export reads these globals.
  PluginGlobals* globals = StopInsideStart(session, &result);
  if (!globals) {
    state.SkipWithError("Prepare or Start failed");
    return;
  }

  // TMPDIR is used when it is set and non-empty, otherwise /tmp; the process id keeps concurrent
  // runs apart.
  const char* tmp = std::getenv("TMPDIR");
  const std::string file = std::string(tmp && *tmp ? tmp : "/tmp") + "/qb-bench-" + std::to_string(getpid()) + ".psd";
  const PathRecord path = PortableRecord(file);
  for (auto _ : state) {
    uint8_t cancel = 0;
    // Any nonzero result from ExportPsd counts as a failed export.
    if (ExportPsd(globals, &path, &cancel) != 0) state.SkipWithError("export failed");
  }
  std::remove(file.c_str());
  SetActiveHostSession(nullptr);
}
BENCHMARK(PsdExport8Bit)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
