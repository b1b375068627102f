// Speed of the glue modes' per-pixel blend on one thread, by group of modes
// that share a way of working, on the 8-bit and the 16-bit path, in megapixels
// per second (each mode of the group counts its own pixels).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "effect/blend_modes.h"

namespace {

constexpr int32_t kPixels = 4096;

struct ModeGroup {
  const char* name;
  std::vector<int32_t> modes;
};

const std::vector<ModeGroup>& ModeGroups() {
  static const std::vector<ModeGroup> groups = {
      {"PerChannel", {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 17, 18, 19, 20, 21, 24, 25,
                      26, 27, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 52, 62}},
      {"LumaChoice", {28, 29}},
      {"CrossChannel", {48, 49, 50, 51}},
      {"Hsl", {15, 16, 22, 23}},
      {"LightnessBump", {46, 47, 53}},
      {"Lab", {54, 55, 56, 57}},
      {"FloatBased", {58, 59, 60, 61}},
  };
  return groups;
}

// Effect and source pixels spread over the whole range, channels independent,
// so the modes' branches are taken in realistic proportions.
struct BlendInputs {
  std::vector<IntRgb> effect, source;
};

BlendInputs MakeInputs(int32_t fullScale) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int32_t> channel(0, fullScale);
  BlendInputs inputs;
  for (int32_t i = 0; i < kPixels; ++i) {
    inputs.effect.push_back({channel(random), channel(random), channel(random)});
    inputs.source.push_back({channel(random), channel(random), channel(random)});
  }
  return inputs;
}

std::vector<int32_t> TriangleRamp() {
  std::vector<int32_t> ramp(256);
  for (int32_t v = 0; v < 256; ++v) ramp[v] = v < 128 ? 2 * v : 511 - 2 * v;
  return ramp;
}

void BlendGroup(benchmark::State& state, const ModeGroup* group, bool wide) {
  const BlendInputs inputs = MakeInputs(wide ? kFullScale16 : kFullScale8);
  const std::vector<int32_t> ramp = TriangleRamp();
  for (auto _ : state) {
    for (int32_t glue : group->modes) {
      for (int32_t i = 0; i < kPixels; ++i) {
        const IntRgb out = wide ? BlendPixel16(glue, inputs.effect[i], inputs.source[i])
                                : BlendPixel8(glue, inputs.effect[i], inputs.source[i], ramp.data());
        benchmark::DoNotOptimize(out);
      }
    }
  }
  state.counters["Mpx"] = benchmark::Counter(double(state.iterations()) * double(group->modes.size()) * kPixels * 1e-6,
                                             benchmark::Counter::kIsRate);
}

const bool kRegistered = [] {
  for (const ModeGroup& group : ModeGroups()) {
    for (bool wide : {false, true}) {
      benchmark::RegisterBenchmark((std::string("BlendModes/") + group.name + (wide ? "/16bit" : "/8bit")).c_str(),
                                   BlendGroup, &group, wide);
    }
  }
  return true;
}();

}  // namespace
