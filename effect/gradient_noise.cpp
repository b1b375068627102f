/*
 * Builds and evaluates several lattice noise functions over tables held in TextureTables.
 * InitGradientNoiseTables fills the classic permutation and unit gradients from latticeBytes, then
 * the seed-rotated improved permutation, so it must run before the evaluators that read those
 * tables. Improved noise is one template instantiated for scalars and for four float lanes; scalar
 * and vector overloads of Pick, Floor, ToInt and Look let both share the same body. Classic
 * gradient noise, turbulence, bilinear value noise and an integer tiled value noise read the
 * classic tables or latticeBytes directly. The permutation and gradient tables are stored twice
 * over, so sums of indices need no second mask.
 */
#include "effect/gradient_noise.h"

#include <cmath>
#include <cstring>

#include "effect/effect_maths.h"

// The warp noise of four points runs in the lanes of one vector, each lane
// doing exactly the single precision operations of one point. Vectors never
// cross a call (the helpers that take them are always inlined).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// GCC vector extension: arithmetic and comparisons act per lane, and a comparison yields −1 where
// it holds and 0 elsewhere, which Pick uses as its mask.
typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));

// The permutation of the published reference implementation of improved
// noise.
constexpr int32_t kImprovedPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Choice, floor and table look-up, alike for one value and for four lanes.
inline float Pick(bool m, float a, float b) { return m ? a : b; }
// Lane-wise select: each lane takes a where its mask lane is nonzero and b otherwise.
[[gnu::always_inline]] inline Float4 Pick(Int4 m, Float4 a, Float4 b) { return m ? a : b; }
inline float Floor(float v) { return std::floor(v); }
// Exact floor without a library call: truncate, step down where that rose,
// keep the sign (so -0 stays -0); from 2^23 on every float is whole, and NaN
// stays NaN.
[[gnu::always_inline]] inline Float4 Floor(Float4 v) {
  // Sign bit of each lane, OR-ed back onto the magnitude of down at the end.
  const Int4 sign = reinterpret_cast<Int4>(v) & static_cast<int32_t>(0x80000000u);
  const Float4 magnitude = reinterpret_cast<Float4>(reinterpret_cast<Int4>(v) & 0x7FFFFFFF);
  // The float → int → float round trip truncates toward zero; the final select uses it only below
  // 2^23.
  const Float4 whole = __builtin_convertvector(__builtin_convertvector(v, Int4), Float4);
  // Truncation rounds negative non-integers up, so those lanes step down. Example −0.5: whole is
  // 0, which exceeds −0.5, so down is −1; for 2.5, whole is 2 and is kept.
  const Float4 down = whole > v ? whole - 1.0f : whole;
  const Float4 signedDown = reinterpret_cast<Float4>((reinterpret_cast<Int4>(down) & 0x7FFFFFFF) | sign);
  return magnitude < 8388608.0f ? signedDown : v;
}
inline int32_t ToInt(float v) { return static_cast<int32_t>(v); }
[[gnu::always_inline]] inline Int4 ToInt(Float4 v) { return __builtin_convertvector(v, Int4); }
inline int32_t Look(const int32_t* table, int32_t i) { return table[i]; }
// Four scalar loads, one per lane; every lane index must lie inside table.
[[gnu::always_inline]] inline Int4 Look(const int32_t* table, Int4 i) {
  return Int4{table[i[0]], table[i[1]], table[i[2]], table[i[3]]};
}

// The gradient rule of the improved noise: hashes 12 and 13 use x and y.
template <typename V, typename H>
[[gnu::always_inline]] inline V ImprovedGrad(H hash, V x, V y, V z) {
  // The low four bits pick the pair: 0–3 and 12–13 give (x, y), 4–7 give (x, z), and 8–11 and
  // 14–15 give (y, z). Bit 0 negates the first, bit 1 the second. Example h = 5 gives z − x.
  const H h = hash & 15;
  // With bool operands the | yields an int, and with Int4 it yields lane masks, so the same
  // expression serves both overloads of Pick.
  const auto xy = (h == 12) | (h == 13);
  const V first = Pick((h < 8) | xy, x, y);
  const V second = Pick((h < 4) | xy, y, z);
  return Pick((h & 2) != 0, -second, second) + Pick((h & 1) != 0, -first, first);
}

template <typename V>
[[gnu::always_inline]] inline V Fade(V t) {
  // 6t⁵ − 15t⁴ + 10t³ in nested form. t = 0.5 gives (−6 + 10)·0.125 = 0.5, and t = 0 and t = 1
  // give 0 and 1.
  return ((t * 6.0f - 15.0f) * t + 10.0f) * (t * t * t);
}

template <typename V>
[[gnu::always_inline]] inline V Lerp(V t, V a, V b) {
  // t = 0 gives a, and t = 1 gives b up to rounding.
  return (b - a) * t + a;
}

// Improved noise at (x, y, 0).
template <typename V, typename H>
[[gnu::always_inline]] inline V ImprovedNoise2D(const TextureTables& tables, V x, V y) {
  const int32_t* ip = tables.improvedPermutation;
  const V fx = Floor(x);
  const V fy = Floor(y);
  // Masking to 0..255 makes the noise repeat every 256 units. ip holds 512 entries, so a + 1 and b
  // + 1 (at most 511) need no second mask.
  const H cx = ToInt(fx) & 255;
  const H cy = ToInt(fy) & 255;
  // Fractions in 0..1 within the cell, measured from its lower corner.
  x = x - fx;
  y = y - fy;
  const V u = Fade(x);
  const V v = Fade(y);
  const H a = Look(ip, cx) + cy;
  const H b = Look(ip, cx + 1) + cy;
  const V zero{};
  // The double look-up equals the 3-D hash ip[ip[a] + cz] with cz = 0. At z = 0
  // ComputeImprovedNoise3D also has Fade(0) = 0, which leaves only its near layer, so the two give
  // the same value.
  const V g00 = ImprovedGrad(Look(ip, Look(ip, a)) & 15, x, y, zero);
  const V g10 = ImprovedGrad(Look(ip, Look(ip, b)) & 15, x - 1.0f, y, zero);
  const V g01 = ImprovedGrad(Look(ip, Look(ip, a + 1)) & 15, x, y - 1.0f, zero);
  const V g11 = ImprovedGrad(Look(ip, Look(ip, b + 1)) & 15, x - 1.0f, y - 1.0f, zero);
  // Blends along x on both rows, then along y.
  return Lerp(v, Lerp(u, g00, g10), Lerp(u, g01, g11));
}

// Computes 3t² − 2t³; t = 0.25 gives 2.5 · 0.0625 = 0.15625.
float SCurve(float t) { return (3.0f - 2.0f * t) * (t * t); }

// Cell, fraction and the two wrapped lattice indices of a classic-noise
// coordinate (offset so typical inputs stay positive).
struct ClassicAxis {
  int32_t b0, b1;
  float r0, r1;
};

// Example v = −0.25: t = 4095.75 and cell = 4095, so b0 = 255, b1 wraps to 0, r0 = 0.75 and r1 =
// −0.25.
ClassicAxis SetUpClassicAxis(float v) {
  const float t = v + 4096.0f;
  const float cell = std::floor(t);
  ClassicAxis axis;
  axis.b0 = static_cast<int32_t>(cell) & 255;
  axis.b1 = (axis.b0 + 1) & 255;
  axis.r0 = t - cell;
  axis.r1 = axis.r0 - 1.0f;
  return axis;
}

// g points at one gradient row of three floats.
float Dot3(const float* g, float x, float y, float z) { return x * g[0] + y * g[1] + z * g[2]; }

// Value-noise corners: the cells of x + 4096 and y + 4096 with their
// fractions.
struct ValueCell {
  int32_t x0, x1, y0, y1;
  float fx, fy;
};

ValueCell LocateValueCell(float x, float y) {
  const float tx = x + 4096.0f;
  const float ty = y + 4096.0f;
  // Truncation equals floor only while x + 4096 and y + 4096 are not negative.
  const int32_t cx = static_cast<int32_t>(tx);
  const int32_t cy = static_cast<int32_t>(ty);
  return {cx & 255, (cx + 1) & 255, cy & 255, (cy + 1) & 255, tx - static_cast<float>(cx), ty - static_cast<float>(cy)};
}

float ValueCorner(const TextureTables& tables, int32_t x, int32_t y) {
  const int32_t* cp = tables.classicPermutation;
  // x and y are at most 255, so cp[x] + y stays within the doubled permutation.
  return tables.latticeUnits[cp[cp[x] + y]];
}

// wx weights the x corners and wy the y corners; the plain and smooth variants differ only in
// these weights.
float BlendValueCell(const TextureTables& tables, const ValueCell& cell, float wx, float wy) {
  const float top = Lerp(wx, ValueCorner(tables, cell.x0, cell.y0), ValueCorner(tables, cell.x1, cell.y0));
  const float bottom = Lerp(wx, ValueCorner(tables, cell.x0, cell.y1), ValueCorner(tables, cell.x1, cell.y1));
  return Lerp(wy, top, bottom);
}

int32_t FoldTiledCoordinate(int32_t v) {
  // Wraps to 0..4095, negatives included in two's complement, then mirrors the upper half. 3000
  // becomes 1096, and −1 becomes 4095 and then 1, so results lie in 0..2048.
  v &= 4095;
  return v > 2048 ? 4096 - v : v;
}

}  // namespace

float DrawLattice(const TextureTables& tables, int32_t n) {
  // For b in 0..255, b·257 mod 512 is b when b is even and b + 256 when b is odd. So b = 1 gives
  // 1/256, b = 2 gives −254/256, and b = 0 gives −1.
  const int32_t b = tables.latticeBytes[n & kLatticeMask];
  return static_cast<float>(((b * 256 + b) % 512) - 256) / 256.0f;
}

void InitGradientNoiseTables(TextureTables* tables, int32_t seed) {
  for (int32_t i = 0; i < 256; ++i) {
    const int32_t n = 39 + 12 * i;
    tables->classicPermutation[i] = i;
    // Each row takes three draws from latticeBytes before it is normalized. The permutation starts
    // as the identity and is shuffled below.
    tables->gradient3[i][0] = DrawLattice(*tables, n + 6);
    tables->gradient3[i][1] = DrawLattice(*tables, n + 8);
    tables->gradient3[i][2] = DrawLattice(*tables, n + 10);
    NormalizeVec3F(tables->gradient3[i]);
  }
  // The classic shuffle: the partner may lie above j as well.
  for (int32_t j = 255; j >= 1; --j) {
    // Reads latticeBytes[1063..1571] with no mask, so the table must reach index 1571.
    const int32_t n = 1063 + 2 * (255 - j);
    const int32_t r = tables->latticeBytes[n] & 255;
    const int32_t kept = tables->classicPermutation[j];
    tables->classicPermutation[j] = tables->classicPermutation[r];
    tables->classicPermutation[r] = kept;
  }
  // Rows 256..513 copy rows 0..257. The last two copies read entries this loop has just written,
  // so entries 512 and 513 repeat 0 and 1. Index sums such as i + ay.b1 in ComputeGradientNoise3D
  // reach 510.
  for (int32_t i = 0; i < 258; ++i) {
    tables->classicPermutation[256 + i] = tables->classicPermutation[i];
    for (int c = 0; c < 3; ++c) tables->gradient3[256 + i][c] = tables->gradient3[i][c];
  }
  BuildImprovedNoisePermutation(tables, seed);
}

void BuildImprovedNoisePermutation(TextureTables* tables, int32_t seed) {
  for (int32_t i = 0; i < 256; ++i) {
    // The & keeps the index in 0..255 for any seed, negative seeds included; seed 3 puts entry 3
    // of the published table first.
    const int32_t value = kImprovedPermutation[(i + seed) & 255];
    tables->improvedPermutation[i] = value;
    // The second copy lets index sums up to 511 go without a mask.
    tables->improvedPermutation[256 + i] = value;
  }
}

float ComputeImprovedGrad3D(int32_t hash, float x, float y, float z) { return ImprovedGrad(hash, x, y, z); }

float ComputeImprovedGrad2D(int32_t hash, float x, float y) { return ImprovedGrad(hash, x, y, 0.0f); }

float ComputeImprovedNoise2D(const TextureTables& tables, float x, float y) {
  return ImprovedNoise2D<float, int32_t>(tables, x, y);
}

void ComputeImprovedNoise2DLanes(const TextureTables& tables, const float* x, const float* y, float* noise) {
  Float4 vx, vy;
  // memcpy loads four floats from each pointer with no alignment requirement; each array needs
  // four entries.
  std::memcpy(&vx, x, sizeof vx);
  std::memcpy(&vy, y, sizeof vy);
  const Float4 result = ImprovedNoise2D<Float4, Int4>(tables, vx, vy);
  std::memcpy(noise, &result, sizeof result);
}

float ComputeImprovedNoise3D(const TextureTables& tables, float x, float y, float z) {
  const int32_t* ip = tables.improvedPermutation;
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const float fz = std::floor(z);
  // Scalar 3-D form of the same scheme: eight corner hashes and a trilinear blend.
  const int32_t cx = static_cast<int32_t>(fx) & 255;
  const int32_t cy = static_cast<int32_t>(fy) & 255;
  const int32_t cz = static_cast<int32_t>(fz) & 255;
  x = x - fx;
  y = y - fy;
  z = z - fz;
  const float u = Fade(x);
  const float v = Fade(y);
  const float w = Fade(z);
  const int32_t a = ip[cx] + cy;
  const int32_t b = ip[cx + 1] + cy;
  // The second hash level adds the z cell; the third level is the ip[...] inside each gradient
  // call, with +1 for the far z layer.
  const int32_t aa = ip[a] + cz;
  const int32_t ba = ip[b] + cz;
  const int32_t ab = ip[a + 1] + cz;
  const int32_t bb = ip[b + 1] + cz;
  const float near =
      Lerp(v, Lerp(u, ComputeImprovedGrad3D(ip[aa], x, y, z), ComputeImprovedGrad3D(ip[ba], x - 1, y, z)),
           Lerp(u, ComputeImprovedGrad3D(ip[ab], x, y - 1, z), ComputeImprovedGrad3D(ip[bb], x - 1, y - 1, z)));
  const float far = Lerp(
      v, Lerp(u, ComputeImprovedGrad3D(ip[aa + 1], x, y, z - 1), ComputeImprovedGrad3D(ip[ba + 1], x - 1, y, z - 1)),
      Lerp(u, ComputeImprovedGrad3D(ip[ab + 1], x, y - 1, z - 1),
           ComputeImprovedGrad3D(ip[bb + 1], x - 1, y - 1, z - 1)));
  return Lerp(w, near, far);
}

float ComputeGradientNoise3D(const TextureTables& tables, const float* point) {
  const int32_t* p = tables.classicPermutation;
  // Each axis is offset by 4096 and wrapped to 0..255 before hashing through the doubled classic
  // permutation.
  const ClassicAxis ax = SetUpClassicAxis(point[0]);
  const ClassicAxis ay = SetUpClassicAxis(point[1]);
  const ClassicAxis az = SetUpClassicAxis(point[2]);
  const int32_t i = p[ax.b0];
  const int32_t j = p[ax.b1];
  const int32_t b00 = p[i + ay.b0];
  const int32_t b10 = p[j + ay.b0];
  const int32_t b01 = p[i + ay.b1];
  const int32_t b11 = p[j + ay.b1];
  const float sx = SCurve(ax.r0);
  const float sy = SCurve(ay.r0);
  const float sz = SCurve(az.r0);
  // Bilinear blend of the four corner gradients on one z layer: bz picks the layer's row offset
  // and rz its z distance.
  const auto face = [&](int32_t bz, float rz) {
    const float a = Lerp(sx, Dot3(tables.gradient3[b00 + bz], ax.r0, ay.r0, rz),
                         Dot3(tables.gradient3[b10 + bz], ax.r1, ay.r0, rz));
    const float b = Lerp(sx, Dot3(tables.gradient3[b01 + bz], ax.r0, ay.r1, rz),
                         Dot3(tables.gradient3[b11 + bz], ax.r1, ay.r1, rz));
    return Lerp(sy, a, b);
  };
  // Blends the near and far layers with the s-curve weight of z.
  return Lerp(sz, face(az.b0, az.r0), face(az.b1, az.r1));
}

float ComputeTurbulence3D(const TextureTables& tables, const float* point, float frequency) {
  float sum = 0;
  // Halves f while it is at least 1. Frequency 8 sums |n(8p)|/8, |n(4p)|/4, |n(2p)|/2 and |n(p)|;
  // frequency 6 uses 6, 3 and 1.5; below 1 the sum stays 0.
  for (float f = frequency; f >= 1.0f; f = f / 2.0f) {
    const float scaled[3] = {point[0] * f, point[1] * f, point[2] * f};
    sum = sum + std::fabs(ComputeGradientNoise3D(tables, scaled)) / f;
  }
  return sum;
}

float ComputeValueNoise2D(const TextureTables& tables, float x, float y) {
  const ValueCell cell = LocateValueCell(x, y);
  // Linear weights give plain bilinear value noise; the smooth variant below passes the fractions
  // through SCurve.
  return BlendValueCell(tables, cell, cell.fx, cell.fy);
}

float ComputeSmoothValueNoise2D(const TextureTables& tables, float x, float y) {
  const ValueCell cell = LocateValueCell(x, y);
  return BlendValueCell(tables, cell, SCurve(cell.fx), SCurve(cell.fy));
}

float GetLatticeValue2D(const TextureTables& tables, float x, float y) {
  const ValueCell cell = LocateValueCell(x, y);
  const int32_t* cp = tables.classicPermutation;
  // Reads only the (x0, y0) corner, at the same permuted index that ValueCorner uses, but from
  // latticeBytes scaled by 1/256 rather than from latticeUnits.
  return static_cast<float>(tables.latticeBytes[cp[cell.y0 + cp[cell.x0]] & kLatticeMask]) / 256.0f;
}

int32_t ComputeTiledValueNoise(int32_t a, int32_t b, int32_t tileWidth, int32_t tileHeight,
                               const TextureTables& tables) {
  const int32_t va = FoldTiledCoordinate(a);
  const int32_t vb = FoldTiledCoordinate(b);
  // Cells are 128 units wide; the masks wrap cells to the tile only when the tile size divided by
  // 128 is a power of two.
  const int32_t maskX = (tileWidth >> 7) - 1;
  const int32_t maskY = (tileHeight >> 7) - 1;
  // Example a = 200 with tileWidth 512: va = 200 and the mask is 3, so x0 = 1, x1 = 2 and fx = 72.
  const int32_t x0 = (va >> 7) & maskX;
  const int32_t x1 = ((va >> 7) + 1) & maskX;
  const int32_t y0 = (vb >> 7) & maskY;
  const int32_t y1 = ((vb >> 7) + 1) & maskY;
  const int32_t fx = va & 127;
  const int32_t fy = vb & 127;
  // Hashes the wrapped cell indices into latticeBytes.
  const auto corner = [&](int32_t cx, int32_t cy) { return tables.latticeBytes[(29 * cx + 37 * cy) & kLatticeMask]; };
  // The weights 127 − fx and fx sum to 127; the result is shifted down by 3 after the x blend and
  // by 5 after the y blend.
  const int32_t top = (corner(x0, y0) * (127 - fx) + corner(x1, y0) * fx) >> 3;
  const int32_t bottom = (corner(x0, y1) * (127 - fx) + corner(x1, y1) * fx) >> 3;
  return ((top * (127 - fy) + bottom * fy) >> 5) - 16256;
}

float ComputeClassicNoise1DAtZero() { return 0.0f; }

float AbsF(float x) { return std::fabs(x); }

float Sum3F(float a, float b, float c) { return a + b + c; }
