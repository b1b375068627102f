// Gradient noise: the seeded improved-noise warp of the texture, the classic
// permutation and gradient tables drawn from the lattice bytes, and a few
// further noise routines of the module.
#pragma once

#include <cstdint>

#include "effect/texture_render.h"

// Classic tables from the already seeded latticeBytes, then the improved
// permutation for the seed.
void InitGradientNoiseTables(TextureTables* tables, int32_t seed);
// The published 256-entry permutation rotated by the seed, twice.
void BuildImprovedNoisePermutation(TextureTables* tables, int32_t seed);
// Improved noise at (x, y, 0), about -1..1.
float ComputeImprovedNoise2D(const TextureTables& tables, float x, float y);
// The same at four points (x[n], y[n]) into noise[n].
void ComputeImprovedNoise2DLanes(const TextureTables& tables, const float* x, const float* y, float* noise);

// The classic draw d(n) from the lattice bytes: never 0, in -1..1.
float DrawLattice(const TextureTables& tables, int32_t n);

// --- further noise routines ---
float ComputeImprovedNoise3D(const TextureTables& tables, float x, float y, float z);
float ComputeImprovedGrad3D(int32_t hash, float x, float y, float z);
float ComputeImprovedGrad2D(int32_t hash, float x, float y);
// point: three floats.
float ComputeGradientNoise3D(const TextureTables& tables, const float* point);
float ComputeTurbulence3D(const TextureTables& tables, const float* point, float frequency);
float ComputeValueNoise2D(const TextureTables& tables, float x, float y);
float ComputeSmoothValueNoise2D(const TextureTables& tables, float x, float y);
float GetLatticeValue2D(const TextureTables& tables, float x, float y);
int32_t ComputeTiledValueNoise(int32_t a, int32_t b, int32_t tileWidth, int32_t tileHeight,
                               const TextureTables& tables);
float ComputeClassicNoise1DAtZero();
float AbsF(float x);
float Sum3F(float a, float b, float c);
