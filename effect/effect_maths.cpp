/*
 * Scalar and vector maths for the effect: exact and Newton-refined square roots, vector
 * normalisers that fall back to (0, 0, 1), polar, octant and sphere-to-unit-square conversions,
 * bias and gain curves, a plane view mapping the unit square onto a rectangle, and alpha
 * compositing. The polar helpers share RawPolarAngle, and ConvertCartesianToPolar remaps its
 * result into the usual counter-clockwise angle. The arcsine tables are globals that hold zeros
 * until BuildArcsineTables fills them.
 */
#include "effect/effect_maths.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kHalfPiF = 1.5707964f;
constexpr float kPiF = 3.1415927f;
constexpr float kThreeHalfPiF = 4.712389f;
constexpr float kTwoPiF = 6.2831855f;
constexpr double kPiD = 3.14159265358979323846;

// Angle of (a, b) before the remapping to the polar convention, 0..2*pi.
template <typename T>
T RawPolarAngle(T a, T b, T halfPi, T pi, T threeHalfPi) {
  if (b == 0) return a <= 0 ? halfPi : threeHalfPi;
  T c = std::atan(a / b);
  const int q = (a >= 0 ? 1 : 0) + (b >= 0 ? 2 : 0);
  if (q == 1) {
    c = c + pi;
  } else if (q == 0) {
    c = c + (0 - pi);
  }
  return c + pi;
}

// Halves the exponent bits and subtracts them from a constant to get a rough reciprocal-root
// estimate for the Newton steps in FastInvSqrtF and FastInvSqrtD.
float FastInvSqrtStart(float x) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits = 0x5F375A86u - (bits >> 1);
  float y;
  std::memcpy(&y, &bits, sizeof y);
  return y;
}

}  // namespace

float ArcsineTableF[257][2];
double ArcsineTableD[513][2];

// Taking the reciprocal in double rounds the result only once, to single.
float InvSqrtF(float x) { return static_cast<float>(1.0 / static_cast<double>(std::sqrt(x))); }

float SqrtF(float x) { return std::sqrt(x); }

void NormalizeVec3F(float* v) {
  const float s = InvSqrtF(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  v[0] = s * v[0];
  v[1] = s * v[1];
  v[2] = s * v[2];
}

void ConvertCartesianToPolar(float a, float b, float* angle, float* radius) {
  const float c = RawPolarAngle(a, b, kHalfPiF, kPiF, kThreeHalfPiF);
  // 3*pi/2 minus the raw angle, wrapped, is the counter-clockwise angle from the positive a axis
  // toward b. (1, 1) gives 3*pi/2 - 5*pi/4 = pi/4, and (0, -1) gives -pi/2 + 2*pi = 3*pi/2.
  float result = -(c - kThreeHalfPiF);
  if (result < 0) result = result + kTwoPiF;
  *angle = result;
  *radius = SqrtF(a * a + b * b);
}

void ConvertPolarToCartesian(float* x, float* y, float angle, float r) {
  *x = std::cos(angle) * r;
  *y = std::sin(angle) * r;
}

// Entry i holds (cos(asin(t)), asin(t)); t runs up to 1 inclusive, hence 257 and 513 entries.
void BuildArcsineTables() {
  for (int i = 0; i <= 256; ++i) {
    const double angle = std::asin(i / 256.0);
    ArcsineTableF[i][0] = static_cast<float>(std::cos(angle));
    ArcsineTableF[i][1] = static_cast<float>(angle);
  }
  for (int i = 0; i <= 512; ++i) {
    const double angle = std::asin(i / 512.0);
    ArcsineTableD[i][0] = std::cos(angle);
    ArcsineTableD[i][1] = angle;
  }
}

double InvSqrtD(double x) { return 1.0 / std::sqrt(x); }

double SqrtD(double x) { return std::sqrt(x); }

// Each step y(1.5 - 0.5xy²) is a Newton iteration toward 1/sqrt(x): two here in float, three in
// FastInvSqrtD from the float estimate.
float FastInvSqrtF(float x) {
  float y = FastInvSqrtStart(x);
  for (int step = 0; step < 2; ++step) y = y * (1.5f - 0.5f * x * y * y);
  return y;
}

double FastInvSqrtD(double x) {
  double y = FastInvSqrtStart(static_cast<float>(x));
  for (int step = 0; step < 3; ++step) y = y * (1.5 - 0.5 * x * y * y);
  return y;
}

// x times its reciprocal root gives sqrt(x); zero is answered directly.
double FastSqrtD(double x) { return x == 0 ? 0.0 : x * FastInvSqrtD(x); }

float FastSqrtF(float x) { return x == 0 ? 0.0f : x * FastInvSqrtF(x); }

void NormalizeVec2F(float* v) {
  const float s = InvSqrtF(v[0] * v[0] + v[1] * v[1]);
  v[0] = s * v[0];
  v[1] = s * v[1];
}

// A zero vector becomes (0, 0, 1) instead of the NaN that NormalizeVec3F gives.
void NormalizeVec3FOrUp(float* v) {
  const float lengthSq = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  if (lengthSq == 0) {
    v[0] = 0;
    v[1] = 0;
    v[2] = 1;
    return;
  }
  const float s = InvSqrtF(lengthSq);
  for (int i = 0; i < 3; ++i) v[i] = s * v[i];
}

float NormalizeVec3FWithThreshold(float* v) {
  const float lengthSq = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  if (lengthSq == 0) {
    v[0] = 0;
    v[1] = 0;
    v[2] = 1;
    return 0;
  }
  // For squared lengths up to 0.05 the length comes from an exact sqrt and division, and the
  // length is returned.
  if (lengthSq <= 0.05f) {
    const float length = std::sqrt(lengthSq);
    const float s = 1.0f / length;
    for (int i = 0; i < 3; ++i) v[i] = v[i] * s;
    return length;
  }
  const float s = InvSqrtF(lengthSq);
  for (int i = 0; i < 3; ++i) v[i] = v[i] * s;
  return s;
}

double NormalizeVec3D(double* p) {
  const double length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
  if (length == 0) {
    p[0] = 0;
    p[1] = 0;
    p[2] = 1;
    return 0;
  }
  const double s = 1.0 / length;
  for (int i = 0; i < 3; ++i) p[i] = s * p[i];
  return length;
}

double NormalizeVec3DOrUp(double* p) {
  const double lengthSq = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
  if (lengthSq == 0) {
    p[0] = 0;
    p[1] = 0;
    p[2] = 1;
    return 0;
  }
  const double s = InvSqrtD(lengthSq);
  for (int i = 0; i < 3; ++i) p[i] = s * p[i];
  return std::sqrt(lengthSq);
}

// Binary search for floor(sqrt(n)) keeping lo² ≤ n, with the guess as the first probe; 64-bit
// products cannot overflow. Example n = 10, guess 0: probes 0, 3 and 4 leave lo = 3. Negative n
// gives 0, and n of 0 or 1 gives n.
int32_t IntSqrtFromGuess(int32_t n, int32_t guess) {
  if (n < 0) return 0;
  if (n < 2) return n;
  int64_t lo = 0;
  int64_t hi = n / 2;
  int64_t g = std::clamp<int64_t>(guess, lo, hi);
  while (lo < hi) {
    if (g * g > n) {
      hi = g - 1;
    } else {
      lo = g;
    }
    g = (lo + hi + 1) / 2;
  }
  return static_cast<int32_t>(lo);
}

bool IsNanF(float x) { return std::isnan(x); }

// A double NaN stays NaN when narrowed, while large finite values become infinity, not NaN.
bool IsNanD(double x) { return std::isnan(static_cast<float>(x)); }

// Raises t to -log2(b), so Bias(0.5, b) = b; b = 0.25, for instance, squares t. t = 0 returns 0
// directly.
float Bias(float t, float b) {
  if (t == 0) return 0;
  return std::pow(t, std::log(b) * -1.442695f);
}

// p = -log2(1 - g). Below 0.5 the curve is (2t)^p / 2 and above it is the mirror, so 0.5 maps to
// 0.5. Example g = 0.75 gives p = 2, and t = 0.25 maps to 0.125. Ends within 0.001 snap to 0 and 1
// (0.00001 in GainD).
float GainF(float t, float g) {
  const float p = std::log(1.0f - g) * -1.442695040888963f;
  if (t < 0.001f) return 0;
  if (t > 0.999f) return 1;
  if (t < 0.5f) return std::pow(2.0f * t, p) / 2.0f;
  return 1.0f - std::pow(2.0f * (1.0f - t), p) / 2.0f;
}

double GainD(double t, double g) {
  const double p = std::log(1.0 - g) * -1.442695040888963;
  if (t < 0.00001) return 0;
  if (t > 0.99999) return 1;
  if (t < 0.5) return std::pow(2.0 * t, p) / 2.0;
  return 1.0 - std::pow(2.0 * (1.0 - t), p) / 2.0;
}

// scale is the smaller of aspect / height and 1 / width. Example x 0..4, y 0..2, aspect 1: scale
// 0.25, so MapUnitToPlane sends u 0..1 to x 0..4 and v 0..1 to y -1..3 around the centre (2, 1).
void InitPlaneView(PlaneView* view, double aspect, double x0, double y0, double x1, double y1) {
  view->aspect = aspect;
  view->x0 = x0;
  view->y0 = y0;
  view->x1 = x1;
  view->y1 = y1;
  view->centreX = (x0 + x1) * 0.5;
  view->centreY = (y0 + y1) * 0.5;
  view->scale = std::min(aspect / (y1 - y0), 1.0 / (x1 - x0));
  view->inverseScale = 1.0 / view->scale;
}

void MapUnitToPlane(double u, double v, double* out, const PlaneView& view) {
  out[0] = (u - 0.5) * view.inverseScale + view.centreX;
  out[1] = (v - 0.5) * view.aspect * view.inverseScale + view.centreY;
}

float Atan2F(float y, float x) { return std::atan2(y, x); }

// sqrt(1 - |x|) times a cubic in |x|, mirrored as pi - r for negative x; |x| above 1 gives NaN.
float FastAcosF(float x) {
  const float ax = x < 0 ? -x : x;
  const float r = std::sqrt(1.0f - ax) * (((-0.0187293f * ax + 0.074261f) * ax - 0.2121144f) * ax + 1.5707288f);
  return x < 0 ? kPiF - r : r;
}

float AngleOfF(float a, float b) { return RawPolarAngle(a, b, kHalfPiF, kPiF, kThreeHalfPiF); }

double AngleOfD(double a, double b) { return RawPolarAngle(a, b, kPiD / 2, kPiD, kPiD * 1.5); }

void CartesianToPolarRawF(float a, float b, float* angle, float* radius) {
  *angle = AngleOfF(a, b);
  *radius = std::sqrt(a * a + b * b);
}

// Examples: (1, 1) gives pi/4, (0, 1) gives pi/2 and the origin gives 0.
float OctantAngleF(float a, float b) {
  const float ax = std::fabs(a);
  const float ay = std::fabs(b);
  if (ax == 0 && ay == 0) return 0;
  // Octants count counter-clockwise from the positive a axis; within an odd
  // octant the ratio runs backwards so the result rises monotonically.
  int octant;
  float ratio;
  const bool steep = ay > ax;
  const float small = steep ? ax : ay;
  const float large = steep ? ay : ax;
  const float f = small / large;
  if (b >= 0 && a > 0) {
    octant = steep ? 1 : 0;
    ratio = steep ? 1 - f : f;
  } else if (b > 0) {
    octant = steep ? 2 : 3;
    ratio = steep ? f : 1 - f;
  } else if (a < 0) {
    octant = steep ? 5 : 4;
    ratio = steep ? 1 - f : f;
  } else {
    octant = steep ? 6 : 7;
    ratio = steep ? f : 1 - f;
  }
  return (static_cast<float>(octant) + ratio) * 0.7853981634f;
}

// w = acos(y) / pi, 0 at +y and 1 at -y; u = (atan2(x, z) + pi) / (2*pi). A NaN from FastAcosF,
// which arises when |y| > 1, is taken as w = 0.
void SphereToUnitF(const float* v, float* u, float* w) {
  float lat = FastAcosF(v[1]) * 0.31830987f;
  if (std::isnan(lat)) lat = 0;
  *w = lat;
  *u = (std::atan2(v[0], v[2]) + kPiF) * 0.15915494f;
}

// Inverse of SphereToUnitF: w = 0 gives y = 1, and u = 0.5 lies on +z.
void UnitToSphereF(float u, float w, float* v) {
  const float y = std::sin((w - 0.5f) * -kPiF);
  const float r = std::sqrt(1.0f - y * y);
  v[0] = std::sin((u - 0.5f) * kTwoPiF) * r;
  v[1] = y;
  v[2] = std::cos((u - 0.5f) * kTwoPiF) * r;
}

bool SphereToUnitD(const double* p, double* u, double* w) {
  double y = p[1];
  // Only a |y| above 0.8 can lie beyond ±1, so only those values are clamped before acos.
  if (std::fabs(y) > 0.8) y = std::clamp(y, -1.0, 1.0);
  *w = std::acos(y) / kPiD;
  double a = std::atan2(p[0], p[2]);
  if (std::isnan(a)) a = std::atan2(-p[0], -p[2]);
  *u = (a + kPiD) / (2 * kPiD);
  // Wraps a u above 1 back into range.
  if (*u > 1) *u = *u - 1;
  return std::isnan(*u) || std::isnan(*w);
}

// lon = 2*pi*u and lat = pi(w - 0.5), so the +y pole comes out at latitude -pi/2; LonLatToSphereD
// inverts this.
void SphereToLonLatD(const double* p, double* lon, double* lat) {
  double u, w;
  SphereToUnitD(p, &u, &w);
  *lon = u * 2 * kPiD;
  *lat = (w - 0.5) * kPiD;
}

void UnitToSphereD(double u, double w, double* p) {
  const double y = std::sin((w - 0.5) * -kPiD);
  const double r = std::sqrt(1.0 - y * y);
  p[0] = std::sin((u - 0.5) * 2 * kPiD) * r;
  p[1] = y;
  p[2] = std::cos((u - 0.5) * 2 * kPiD) * r;
}

void LonLatToSphereD(double lon, double lat, double* p) { UnitToSphereD(lon / (2 * kPiD), lat / kPiD + 0.5, p); }

// The output alpha is a + b(1 - a), and colours move toward the source by b over that alpha.
// Example: both alphas 0.5 give alpha 0.75 and k = 2/3. A non-positive source alpha leaves dst
// unchanged, which also keeps the denominator from being 0.
void CompositeUnitOver(const UnitRgba& src, UnitRgba* dst) {
  const float a = dst->a;
  const float b = src.a;
  if (b <= 0) return;
  const float k = b / (a + b - a * b);
  dst->r = k * (src.r - dst->r) + dst->r;
  dst->g = k * (src.g - dst->g) + dst->g;
  dst->b = k * (src.b - dst->b) + dst->b;
  dst->a = (1 - a) * b + a;
}

// Treats dst as opaque: colours move toward the source by its alpha, and dst alpha is left as it
// was.
void CompositeUnitOverOpaque(const UnitRgba& src, UnitRgba* dst) {
  const float b = src.a;
  if (b <= 0) return;
  dst->r = b * (src.r - dst->r) + dst->r;
  dst->g = b * (src.g - dst->g) + dst->g;
  dst->b = b * (src.b - dst->b) + dst->b;
}

int32_t Identity(int32_t a) { return a; }

// Integer division truncates: a = 5 gives 25 / 10 + 1 = 3.
int32_t SquareScale(int32_t a) { return a * a / 10 + 1; }

float MeanScale(float a, float b) { return std::sqrt(a * b) / 300.0f; }
