// The dialog preview: the 546 x 447 preview frame over a 6000 x 4000 image,
// as the dialog renders it after every change: at the defaults and at the
// dearest complexity (three layers).
#include <benchmark/benchmark.h>

#include "core/selector_dispatch.h"
#include "host/host_session.h"
#include "records/plugin_records.h"
#include "render/preview_tiles.h"
#include "render/row_step.h"
#include "tests/support/started_run.h"
#include "ui/preview_pixels.h"

namespace {
// complexity: the setting (0 is the default).
void PreviewRender(benchmark::State& state, int32_t complexity) {
  HostSession session;
  HostImage image = MakeHostImage(6000, 4000, 3);
  for (size_t i = 0; i < image.samples.size(); ++i) image.samples[i] = static_cast<uint8_t>(i * 13 >> 3);
  OpenHostDocument(session, image, PluginEntryInProcess);
  int16_t result = 0;
  PluginGlobals* globals = StopInsideStart(session, &result);
  if (!globals) {
    state.SkipWithError("Prepare or Start failed");
    return;
  }

  Rect imageRect{0, 0, 4000, 6000};
  Rect frame;
  GetPreviewFrameRect(nullptr, &frame);  // the preview control; the fit insets it by 2
  FitPreviewFrame(globals, &imageRect, &frame, &globals->fittedFrame);
  int32_t reduction = 1;
  ComputePreviewReduction(&imageRect, &frame, &reduction, globals);
  globals->parameterBlock->slots[Slot::renderTarget] = 1;
  globals->parameterBlock->slots[Slot::complexity] = complexity;
  RequestPreviewTile(globals, reduction);
  for (auto _ : state) {
    RunPreviewRender(globals);
    benchmark::DoNotOptimize(session.record.outData);
  }
  state.counters["reduction"] = reduction;
  state.counters["tile_px"] = globals->workWidth * globals->workHeight;
  SetActiveHostSession(nullptr);
}
BENCHMARK_CAPTURE(PreviewRender, Defaults, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PreviewRender, Complexity100, 100)->Unit(benchmark::kMillisecond);
}  // namespace
