// qbhost's PNG writer and reader on a 3000 x 2000 RGB image: smooth
// gradients with a little grain, as a filtered photograph compresses.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/png_file.h"
#include "sdk/host_interface.h"

namespace {

// RGB gradients per channel, taken mod 256, plus grain from the top three bits of a linear
// congruential step minus 4, i.e. -4 to +3, clamped to a byte.
HostImage BenchImage() {
  HostImage image = MakeHostImage(3000, 2000, plugInModeRGBColor);
  uint32_t grain = 1;
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x)
      for (int c = 0; c < 3; ++c) {
        grain = grain * 1664525u + 1013904223u;
        int v = (x * (c + 1) / 13 + y * (3 - c) / 9) % 256 + static_cast<int>(grain >> 29) - 4;
        image.samples[PixelIndex(image, y, x) + c] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
      }
  return image;
}

// The process id keeps concurrent runs from writing the same file.
std::string BenchPath() { return "/tmp/qb-bench-png-" + std::to_string(getpid()) + ".png"; }

void WritePng(benchmark::State& state) {
  const HostImage image = BenchImage();
  const std::string path = BenchPath();
  std::string error;
  for (auto _ : state)
    if (!WritePngFile(path, image, error)) state.SkipWithError(error.c_str());
  // The size of the last file written is reported as bytes.
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file) {
    std::fseek(file, 0, SEEK_END);
    state.counters["bytes"] = static_cast<double>(std::ftell(file));
    std::fclose(file);
  }
  // 3000 x 2000 pixels is 6 megapixels per iteration.
  state.counters["Mpx/s"] = benchmark::Counter(6.0 * state.iterations(), benchmark::Counter::kIsRate);
  std::remove(path.c_str());
}
BENCHMARK(WritePng)->Unit(benchmark::kMillisecond);

void ReadPng(benchmark::State& state) {
  const std::string path = BenchPath();
  std::string error;
  // The file is written once before timing, so the loop times only reading.
  if (!WritePngFile(path, BenchImage(), error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    HostImage image;
    if (!ReadPngFile(path, image, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(image.samples.data());
  }
  state.counters["Mpx/s"] = benchmark::Counter(6.0 * state.iterations(), benchmark::Counter::kIsRate);
  std::remove(path.c_str());
}
BENCHMARK(ReadPng)->Unit(benchmark::kMillisecond);

}  // namespace
