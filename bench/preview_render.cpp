// The dialog preview: the 546 x 447 preview frame over a 6000 x 4000 image,
// as the dialog renders it after every change; the argument is the
// complexity (0 is the default).
#include <benchmark/benchmark.h>

#include "core/filter_run.h"
#include "core/plugin_records.h"
#include "core/preview_tiles.h"
#include "core/selector_dispatch.h"
#include "host/host_session.h"
#include "tests/support/started_run.h"
#include "ui/preview_pixels.h"

namespace {
void PreviewRender(benchmark::State& state) {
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
  globals->parameterBlock->slots[Slot::complexity] = static_cast<int32_t>(state.range(0));
  RequestPreviewTile(globals, reduction);
  for (auto _ : state) {
    RunPreviewRender(globals);
    benchmark::DoNotOptimize(session.record.outData);
  }
  state.counters["reduction"] = reduction;
  state.counters["tile_px"] = globals->workWidth * globals->workHeight;
  SetActiveHostSession(nullptr);
}
BENCHMARK(PreviewRender)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);
}  // namespace
