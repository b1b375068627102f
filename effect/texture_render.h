// Texture render set-up and the row renderer: turns the effect settings and
// the random seed into the derived scalars and seeded tables, then paints a
// row span pixel by pixel through the compositor.
#pragma once

#include <cstdint>

#include "effect/colour_models.h"
#include "params/settings_snapshot.h"

struct ParameterBlock;
struct CellSortCache;

// The band-job code of a texture row.
constexpr int32_t kJobTextureRow = 1;

constexpr int kLatticeSize = 2048;
constexpr int kLatticeMask = kLatticeSize - 1;
// The 5 x 5 cells around a centre cell whose feature points may paint it.
constexpr int kCellCandidates = 25;
// Points one span of the texture takes at most.
constexpr int kTextureSpan = 64;

// The render's derived scalars (kept in PluginGlobals).
struct TextureScalars {
  float cellRadius;      // overlap / 100 + 1
  float stripeScale;     // stripes / 100
  float edgeSoftness;    // (softness + 1) / 101
  float doublureFactor;  // doublure / 100 * 2/3 + 1/3
  float doublureGain;    // 1 / doublureFactor
  float warpAmount;      // warping / 100
};

// The render's seeded tables (kept in the WorkBlock), in their fixed order.
struct TextureTables {
  int32_t classicPermutation[514];
  float gradient3[514][3];
  int32_t improvedPermutation[512];
  int32_t latticeBytes[kLatticeSize];  // 0..255
  int32_t latticeKeys[kLatticeSize];   // 0..2047
  float latticeUnits[kLatticeSize];
  float cellLevels[kLatticeSize];
  // The candidates of a centre cell (cx, cy) in patch order, at index
  // (149 cx + cy) mod 2048: their keys depend on nothing else.
  uint8_t candidateOrders[kLatticeSize][kCellCandidates];
  int32_t orderedKeys[kLatticeSize];  // the latticeKeys candidateOrders were sorted from
};

// The effect settings the texture reads, copied out of the ParameterBlock so
// the texture can be computed without a host.
using TextureSettings = EffectSettingValues;

// The per-span constants of the row renderer: the layer arguments, the
// weights of layers 2 and 3 and the hue shift.
struct TextureLayering {
  int32_t mergeIndex, triangleFlag, smoothingFlag, shapeIndex;
  float weight2, weight3;
  float hueShift;
};

TextureSettings ReadTextureSettings(const ParameterBlock& block);
TextureLayering ComputeTextureLayering(const TextureSettings& settings);

// Scalars from the integer settings, with the double steps and literals the
// texture's look depends on.
TextureScalars ComputeTextureScalars(const TextureSettings& settings);

// latticeBytes, latticeKeys, latticeUnits and candidateOrders for a seed.
void BuildLatticeTables(TextureTables* tables, int32_t seed);

// cellLevels from the color setting and the already built latticeUnits.
void BuildCellLevels(TextureTables* tables, int32_t color);

// Everything seed- and settings-dependent: lattice, noise tables, cell levels.
void BuildTextureTables(TextureTables* tables, const TextureSettings& settings);

// count pixels' (1..kTextureSpan) texture colours at the texture points
// (x[n], y), each as it would come alone: up to three layers, clamped and
// hue-shifted; alpha 1. caches: one per layer.
void ComputeTextureColours(const TextureScalars& scalars, const TextureTables& tables, const TextureLayering& layering,
                           int32_t count, const float* x, float y, CellSortCache* caches, UnitRgba* colours);
// One pixel's texture colour at texture point (x, y).
UnitRgba ComputeTextureColour(const TextureScalars& scalars, const TextureTables& tables,
                              const TextureLayering& layering, float x, float y, CellSortCache* caches);
