// The golden renders: one generated pattern under a table of settings, each
// render pinned by a hash of every output byte. The native test runs them
// in-process; tests/win/golden_probe.cpp runs them through the 64-bit
// Windows module under Wine against the same hashes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/host_session.h"
#include "host/host_settings.h"

constexpr int32_t kGoldenSide = 256;

// A source with every byte value in each channel and no flat areas, so each
// blend mode sees a wide spread of underlying pixels.
inline HostImage MakeGoldenPattern(int16_t imageMode) {
  HostImage image = MakeHostImage(kGoldenSide, kGoldenSide, plugInModeRGBColor);
  for (int32_t y = 0; y < kGoldenSide; ++y) {
    for (int32_t x = 0; x < kGoldenSide; ++x) {
      uint8_t* p = &image.samples[PixelIndex(image, y, x)];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>((x * 3) ^ (y * 5));
    }
  }
  return imageMode == plugInModeRGBColor ? image : ConvertHostImage(image, imageMode);
}

inline uint64_t HashGoldenBytes(const std::vector<uint8_t>& bytes) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a 64
  for (uint8_t b : bytes) {
    hash ^= b;
    hash *= 1099511628211ull;
  }
  return hash;
}

struct GoldenCase {
  const char* name;
  int16_t imageMode;
  std::vector<std::string> settings;  // as qbhost's --set takes them
  uint64_t hash;
};

inline const GoldenCase kGoldenCases[] = {
    {"defaults", plugInModeRGBColor, {"seed=0"}, 0xb080b68f8f454159ull},
    {"diamonds_triangle_merge2",
     plugInModeRGBColor,
     {"shape=2", "stripekind=2", "merge=2", "glue=4", "seed=1", "complexity=0"},
     0x65ae82d040494e81ull},
    {"squares_close_up_three_layers",
     plugInModeRGBColor,
     {"shape=3", "stripekind=3", "merge=3", "zoom=0", "overlap=100", "complexity=100", "seed=2047"},
     0xef738089d656ae8cull},
    {"octagons_far_out",
     plugInModeRGBColor,
     {"shape=4", "stripekind=4", "merge=4", "zoom=100", "glue=17", "seed=777", "complexity=30"},
     0xb8483ee4f179995cull},
    {"tvs_soft",
     plugInModeRGBColor,
     {"shape=5", "softness=100", "stripes=100", "warping=100", "hue=100", "seed=5", "complexity=75"},
     0x7bdd982d6be5df91ull},
    {"fleurons_hard_edges",
     plugInModeRGBColor,
     {"shape=6", "stripekind=2", "merge=3", "softness=0", "doublure=0", "color=0", "seed=1234", "glue=40"},
     0xffd13f024257aa5dull},
    {"points_flat",
     plugInModeRGBColor,
     {"shape=7", "stripekind=4", "merge=2", "stripes=0", "overlap=0", "warping=0", "seed=300", "glue=62"},
     0xe07a59ae5934adf3ull},
    {"circles_full_colour",
     plugInModeRGBColor,
     {"shape=1", "merge=4", "color=100", "doublure=100", "hue=0", "complexity=100", "seed=2000", "glue=9"},
     0xbcb23dafad61ecb3ull},
    {"grey_image",
     plugInModeGrayScale,
     {"shape=6", "merge=1", "complexity=50", "seed=42", "glue=3"},
     0x9d99cd96ce30822dull},
    {"deep_image",
     plugInModeRGB48,
     {"shape=4", "stripekind=3", "complexity=100", "seed=99", "glue=25"},
     0xedc8f4b97a1c2a5cull},
    {"grey16_image",
     plugInModeGray16,
     {"shape=2", "stripekind=4", "merge=3", "complexity=80", "seed=1500", "glue=12"},
     0x591dc025c2fcddf9ull},
    {"grey32_image",
     plugInModeGray32,
     {"shape=5", "stripekind=2", "merge=2", "color=70", "complexity=60", "seed=321", "glue=7"},
     0x0336064a9432e882ull},
};

// Renders the case through the entry; the hash of the result, or 0 with a
// reason in `failure`.
inline uint64_t RenderGoldenCase(PluginEntryProc entry, const GoldenCase& c, std::string& failure) {
  HostSession session;
  OpenHostDocument(session, MakeGoldenPattern(c.imageMode), entry);
  for (const std::string& setting : c.settings) {
    std::string problem;
    if (!PutSettingText(setting, session.playDescriptor, problem)) {
      failure = setting + ": " + problem;
      return 0;
    }
  }
  session.hasPlayDescriptor = true;
  session.playInfo = plugInDialogDontDisplay;
  const FilterRunOutcome outcome = RunFilter(session, false);
  if (outcome.result != noErr || !outcome.hostError.empty()) {
    failure = "run ended with " + std::to_string(outcome.result) + " " + outcome.hostError;
    return 0;
  }
  return HashGoldenBytes(session.result.samples);
}
