/*
 * Turns the texture settings and seed into derived scalars, seeded lattice, noise and level
 * tables, and layering constants, then evaluates a span of texture colours from them. The tables
 * must be built before ComputeTextureColours reads them. That function evaluates the cell texture
 * once per layer at shifted points, mixes layers 2 and 3 in by their weights, and hue-shifts the
 * result.
 */
#include "effect/texture_render.h"

#include <algorithm>

#include "effect/cell_texture.h"
#include "effect/gradient_noise.h"
#include "effect/lattice_tables.h"
#include "params/effect_settings.h"

namespace {

// Lays a later layer over one channel of count colours so far: a soft-light
// style mix with the layer, weighted.
void MixLayer(int32_t count, float* colour, const float* layer, float weight) {
  for (int32_t n = 0; n < count; ++n) {
    const float b = colour[n];
    // The mix weight t peaks at 1 when b is 0.5, where the layer replaces the colour. For example,
    // b 0.25, layer 1 and weight 0.5 give t 0.5, mixed 0.625 and a result of 0.4375.
    const float t = b < 0.5f ? 2.0f * b : 2.0f - 2.0f * b;
    const float mixed =
        static_cast<float>((1.0 - static_cast<double>(t)) * static_cast<double>(b) + static_cast<double>(t * layer[n]));
    colour[n] = (mixed - b) * weight + b;
  }
}

}  // namespace

TextureScalars ComputeTextureScalars(const TextureSettings& settings) {
  TextureScalars scalars;
  // For example, overlap 50 gives a cell radius of 1.5, and doublure 0 gives a factor of about 1/3
  // and a gain of about 3.
  scalars.cellRadius = static_cast<float>(settings.overlap / 100.0 + 1.0);
  scalars.stripeScale = static_cast<float>(settings.stripes / 100.0);
  scalars.edgeSoftness = static_cast<float>((settings.softness + 1) / 101.0);
  // The literals, not 2/3 and 1/3: the look depends on the rounding.
  scalars.doublureFactor = static_cast<float>(settings.doublure / 100.0 * 0.66666666666 + 0.33333333333);
  scalars.doublureGain = static_cast<float>(1.0 / static_cast<double>(scalars.doublureFactor));
  scalars.warpAmount = static_cast<float>(settings.warping / 100.0);
  return scalars;
}

void BuildLatticeTables(TextureTables* tables, int32_t seed) {
  for (int32_t k = 0; k < kLatticeSize; ++k) tables->latticeBytes[k] = LatticeSourceTable[k] & 255;
  // A position keeps a copied byte only when a later step copies onto it.
  for (int32_t k = 0; k < kLatticeSize; ++k) {
    // The seed offsets the index into the source table as an unsigned sum, so any seed, negative
    // included, wraps within the 2048 entries.
    const int32_t q = LatticeSourceTable[(static_cast<uint32_t>(seed) + static_cast<uint32_t>(k)) & kLatticeMask];
    tables->latticeBytes[q] = tables->latticeBytes[k];
    tables->latticeBytes[k] = LatticeSourceTable[k] & 255;
    tables->latticeKeys[k] = LatticeSourceTable[k];
  }
  for (int32_t k = 0; k < kLatticeSize; ++k) {
    // Bytes become fractions, with 255 giving 1.
    tables->latticeUnits[k] = static_cast<float>(tables->latticeBytes[k] * 0.003921568627451);
  }
  BuildCandidateOrders(tables);
}

void BuildCellLevels(TextureTables* tables, int32_t color) {
  const float c = static_cast<float>(color / 100.0);
  const double rest = 1.0 - static_cast<double>(c);
  for (int32_t i = 0; i < kLatticeSize; ++i) {
    // Level = c * unit + (1 - c): color 0 gives 1 everywhere, color 100 gives the unit itself, and
    // color 40 with unit 0.5 gives 0.8.
    tables->cellLevels[i] = static_cast<float>(static_cast<double>(c * tables->latticeUnits[i]) + rest);
  }
}

void BuildTextureTables(TextureTables* tables, const TextureSettings& settings) {
  // Order matters: the cell levels read the latticeUnits that the lattice step fills.
  BuildLatticeTables(tables, settings.randomSeed);
  InitGradientNoiseTables(tables, settings.randomSeed);
  BuildCellLevels(tables, settings.color);
}

TextureSettings ReadTextureSettings(const ParameterBlock& block) {
  TextureSettings settings;
  ReadSettingValues(block, &settings);
  return settings;
}

TextureLayering ComputeTextureLayering(const TextureSettings& settings) {
  TextureLayering layering;
  layering.mergeIndex = settings.merge - 1;
  // stripeKind - 1 supplies two flag bits; for example, stripeKind 3 gives triangle 0 and
  // smoothing 1.
  layering.triangleFlag = (settings.stripeKind - 1) & 1;
  layering.smoothingFlag = ((settings.stripeKind - 1) >> 1) & 1;
  layering.shapeIndex = settings.shape - 1;
  layering.hueShift = static_cast<float>(settings.hue * 0.01);
  const float c = static_cast<float>(settings.complexity * 0.02);
  // Complexity 0..50 weighs layer 2 and 50..100 weighs layer 3; for example, 75 gives c 1.5 and
  // weights of 1 and 0.5.
  layering.weight2 = c <= 0.0f ? 0.0f : std::min(c, 1.0f);
  layering.weight3 = c > 1.0f ? std::min(static_cast<float>(static_cast<double>(c) - 1.0), 1.0f) : 0.0f;
  return layering;
}

void ComputeTextureColours(const TextureScalars& scalars, const TextureTables& tables, const TextureLayering& layering,
                           int32_t count, const float* x, float y, CellSortCache* caches, UnitRgba* colours) {
  if (count < 1 || count > kTextureSpan) return;  // beyond the span's arrays
  float pointX[kTextureSpan], pointY[kTextureSpan];
  // The x values are copied because each later layer shifts them in place; y is the same for the
  // whole span.
  for (int32_t n = 0; n < count; ++n) {
    pointX[n] = x[n];
    pointY[n] = y;
  }
  float colour[3][kTextureSpan];
  float layer[3][kTextureSpan];
  float* const colourChannels[3] = {colour[0], colour[1], colour[2]};
  float* const layerChannels[3] = {layer[0], layer[1], layer[2]};
  const auto evaluate = [&](float* const* out, CellSortCache* cache) {
    EvaluateCellTextureSpan(scalars, tables, count, pointX, pointY, out, layering.mergeIndex, layering.triangleFlag,
                            layering.smoothingFlag, layering.shapeIndex, cache);
  };
  const auto mix = [&](float weight) {
    for (int32_t c = 0; c < 3; ++c) MixLayer(count, colour[c], layer[c], weight);
  };
  // Each layer starts from the point the previous one warped.
  evaluate(colourChannels, &caches[0]);
  if (layering.weight2 > 0.0f) {
    // The offsets are kept as two separate float additions; folding them into one constant can
    // round differently.
    for (int32_t n = 0; n < count; ++n) pointX[n] = (pointX[n] + 287.34f) + 183.745f;
    evaluate(layerChannels, &caches[1]);
    mix(layering.weight2);
    if (layering.weight3 > 0.0f) {
      // Layer 3 adds its offsets to the already shifted layer-2 points and uses its own cache.
      for (int32_t n = 0; n < count; ++n) pointX[n] = (pointX[n] + 237.74f) + 123.145f;
      evaluate(layerChannels, &caches[2]);
      mix(layering.weight3);
    }
  }
  // The hue shift clamps the channels first.
  for (int32_t n = 0; n < count; ++n) {
    colours[n] = UnitRgba{colour[0][n], colour[1][n], colour[2][n], 1.0f};
    ShiftHue(layering.hueShift, &colours[n].r, &colours[n].g, &colours[n].b);
  }
}

UnitRgba ComputeTextureColour(const TextureScalars& scalars, const TextureTables& tables,
                              const TextureLayering& layering, float x, float y, CellSortCache* caches) {
  UnitRgba colour;
  // A span of one pixel.
  ComputeTextureColours(scalars, tables, layering, 1, &x, y, caches, &colour);
  return colour;
}
