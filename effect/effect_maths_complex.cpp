/*
 * Free functions over two plain value types, Complex (two doubles) and Point3 (three doubles).
 * None keeps state, so calls may come in any order, and all but the pointer-based output and copy
 * helpers take and return by value. The elementary complex functions are built from the basic
 * ones: sqrt, log and exp feed the inverse trigonometric and hyperbolic forms, ComplexDiv carries
 * the quotient-based maps, and ComplexAbs carries distance and normalization. The Point3 helpers
 * are the matching vector operations, and normalization leaves a zero vector unchanged.
 */
#include "effect/effect_maths_complex.h"

#include <algorithm>
#include <cmath>

#include "effect/effect_maths.h"

namespace {
// Used for the root spacing in ComplexRoots and the ±π wrapping in SignedAngleBetween.
constexpr double kPi = 3.14159265358979323846;
}  // namespace

void SinCosD(double angle, double* s, double* c) {
  *s = std::sin(angle);
  *c = std::cos(angle);
}

Complex ComplexSet(double re, double im) { return {re, im}; }
Complex ComplexOne() { return {1, 0}; }
// Point on the unit circle at the given angle in radians; angle 0 gives (1, 0).
Complex ComplexFromAngle(double angle) { return {std::cos(angle), std::sin(angle)}; }
Complex ComplexAdd(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
// Sums left to right as (a + b) + c; ComplexSub3 likewise gives (a − b) − c.
Complex ComplexAdd3(Complex a, Complex b, Complex c) { return ComplexAdd(ComplexAdd(a, b), c); }
Complex ComplexSub(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
Complex ComplexSub3(Complex a, Complex b, Complex c) { return ComplexSub(ComplexSub(a, b), c); }
Complex ComplexNeg(Complex z) { return {-z.re, -z.im}; }
Complex ComplexConj(Complex z) { return {z.re, -z.im}; }
Complex ComplexScale(Complex z, double s) { return {z.re * s, z.im * s}; }

// Three real products: (d + ib)(c + ia).
Complex ComplexMul(Complex x, Complex y) {
  // The letters read x as d + ib and y as c + ia, and the imaginary part (a + c)(b + d) − ab − cd
  // equals ad + bc. Example (1 + 2i)(3 + 4i): cd = 3 and ab = 8, so the real part is −5 and the
  // imaginary part is 7·3 − 11 = 10, giving −5 + 10i.
  const double d = x.re, b = x.im, c = y.re, a = y.im;
  const double cd = c * d, ab = a * b;
  return {cd - ab, (a + c) * (b + d) - (ab + cd)};
}

Complex ComplexSqr(Complex z) { return ComplexMul(z, z); }
Complex ComplexCube(Complex z) { return ComplexMul(z, ComplexSqr(z)); }

// Smith's method: divide by the larger part of the divisor first.
Complex ComplexDiv(Complex a, Complex b) {
  // Branching on the larger part of b keeps |r| ≤ 1, so no intermediate grows beyond the inputs.
  // Example 1 / (0 + 2i): the second branch runs with r = 0 and d = 2, giving (0, −0.5). With b =
  // 0 the first branch forms r = 0/0, and both parts come out NaN.
  if (std::fabs(b.re) >= std::fabs(b.im)) {
    const double r = b.im / b.re;
    const double d = b.re + r * b.im;
    return {(a.re + r * a.im) / d, (a.im - r * a.re) / d};
  }
  const double r = b.re / b.im;
  const double d = b.im + r * b.re;
  return {(r * a.re + a.im) / d, (r * a.im - a.re) / d};
}

// Divides by |z|² directly, without the scaling of ComplexDiv. z = (0, 2) gives n = 4 and the
// result (0, −0.5); z = 0 gives non-finite parts.
Complex ComplexRecip(Complex z) {
  const double n = z.re * z.re + z.im * z.im;
  return {z.re / n, -z.im / n};
}

// Scaled like hypot: q ≤ 1, so only hi is large and the squaring cannot overflow. Example (3, 4):
// hi = 4 and q = 0.75, so the result is 4·√1.5625 = 5. The early returns also avoid 0/0 when a
// part is zero.
double ComplexAbs(Complex z) {
  const double a = std::fabs(z.re), b = std::fabs(z.im);
  if (a == 0) return b;
  if (b == 0) return a;
  const double hi = std::max(a, b), lo = std::min(a, b);
  const double q = lo / hi;
  return hi * std::sqrt(1 + q * q);
}

// Squares the parts directly, so parts above about 1e154 overflow where ComplexAbs does not.
double ComplexAbsDirect(Complex z) { return std::sqrt(z.re * z.re + z.im * z.im); }
double ComplexNormSq(Complex z) { return z.re * z.re + z.im * z.im; }
double ComplexDistance(Complex a, Complex b) { return ComplexAbs(ComplexSub(a, b)); }
// A zero z gives 1/0 = infinity multiplied by zero parts, so both parts are NaN.
Complex ComplexNormalize(Complex z) { return ComplexScale(z, 1.0 / ComplexAbs(z)); }
double ComplexMaxAbs(Complex z) { return std::max(std::fabs(z.re), std::fabs(z.im)); }
// Treats both values as 2-D vectors; the result equals the real part of a · conj(b).
double ComplexDot(Complex a, Complex b) { return a.re * b.re + a.im * b.im; }
double ComplexReal(Complex z) { return z.re; }
// t = 0 gives z and t = 1 gives w.
Complex ComplexLerp(double t, Complex z, Complex w) { return ComplexAdd(ComplexScale(ComplexSub(w, z), t), z); }

// Principal root: the larger part comes from √((|z| + |re|)/2), which never subtracts, and the
// other part from im/(2·re). Example 3 + 4i: r = 5 and re = 2, giving 2 + i. Example −4: re = 2
// and the second branch gives (0, 2). Zero returns early because re would be 0 and im/(2re) would
// divide by zero.
Complex ComplexSqrt(Complex z) {
  if (z.re == 0 && z.im == 0) return {0, 0};
  const double r = ComplexAbs(z);
  const double re = std::sqrt((r + std::fabs(z.re)) * 0.5);
  if (z.re >= 0) return {re, z.im / (2 * re)};
  return {std::fabs(z.im) / (2 * re), z.im >= 0 ? re : -re};
}

// Half the log of |z|² avoids a square root. The imaginary part is atan2, in −π..π, and zero gives
// a real part of −infinity.
Complex ComplexLog(Complex z) { return {0.5 * std::log(ComplexNormSq(z)), std::atan2(z.im, z.re)}; }

Complex ComplexExp(Complex z) {
  const double e = std::exp(z.re);
  return {e * std::cos(z.im), e * std::sin(z.im)};
}

// Computes |z|^p as exp(p · ½ log|z|²) and places it at angle p·θ on the principal branch. Example
// i squared: magnitude 1 and θ = π/2 give angle π, about (−1, 0). Zero returns 0 for every p,
// including p ≤ 0.
Complex ComplexPowReal(Complex z, double p) {
  if (z.re == 0 && z.im == 0) return {0, 0};
  const double magnitude = std::exp(p * 0.5 * std::log(ComplexNormSq(z)));
  const double theta = std::atan2(z.im, z.re);
  return {magnitude * std::cos(p * theta), magnitude * std::sin(p * theta)};
}

// Root k has angle (θ + 2πk)/n, so k = 0 is the principal root. Example z = −1, n = 2: θ = π gives
// angles π/2 and 3π/2, that is i and −i. An n below 1 writes nothing.
void ComplexRoots(Complex z, int32_t n, Complex* out) {
  if (n < 1) return;
  const double magnitude = std::pow(ComplexAbs(z), 1.0 / n);
  const double theta = std::atan2(z.im, z.re);
  for (int32_t k = 0; k < n; ++k) {
    const double phi = (theta + 2 * kPi * k) / n;
    out[k] = {magnitude * std::cos(phi), magnitude * std::sin(phi)};
  }
}

// i·(a + bi) = −b + ai, which is a swap plus one negation.
Complex ComplexTimesI(Complex z) { return {-z.im, z.re}; }

// sin(x + iy) = sin x cosh y + i cos x sinh y. ComplexCos and the hyperbolic forms below split the
// real and imaginary arguments the same way.
Complex ComplexSin(Complex z) { return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)}; }
Complex ComplexCos(Complex z) { return {std::cos(z.re) * std::cosh(z.im), -std::sin(z.re) * std::sinh(z.im)}; }
Complex ComplexTan(Complex z) { return ComplexDiv(ComplexSin(z), ComplexCos(z)); }
// The reciprocal forms go through ComplexRecip, so zeros of the inner function give non-finite
// results.
Complex ComplexCot(Complex z) { return ComplexRecip(ComplexTan(z)); }
Complex ComplexSec(Complex z) { return ComplexRecip(ComplexCos(z)); }
Complex ComplexCsc(Complex z) { return ComplexRecip(ComplexSin(z)); }
Complex ComplexSinh(Complex z) { return {std::sinh(z.re) * std::cos(z.im), std::cosh(z.re) * std::sin(z.im)}; }
Complex ComplexCosh(Complex z) { return {std::cosh(z.re) * std::cos(z.im), std::sinh(z.re) * std::sin(z.im)}; }
Complex ComplexTanh(Complex z) { return ComplexDiv(ComplexSinh(z), ComplexCosh(z)); }
Complex ComplexCsch(Complex z) { return ComplexRecip(ComplexSinh(z)); }
Complex ComplexSech(Complex z) { return ComplexRecip(ComplexCosh(z)); }

// -i log(iz + sqrt(1 - z^2))
Complex ComplexAsin(Complex z) {
  // root is the principal square root from ComplexSqrt, and that fixes the branch of the result.
  const Complex root = ComplexSqrt(ComplexSub(ComplexOne(), ComplexSqr(z)));
  return ComplexNeg(ComplexTimesI(ComplexLog(ComplexAdd(ComplexTimesI(z), root))));
}

// -i log(z + i sqrt(1 - z^2))
Complex ComplexAcos(Complex z) {
  const Complex root = ComplexSqrt(ComplexSub(ComplexOne(), ComplexSqr(z)));
  return ComplexNeg(ComplexTimesI(ComplexLog(ComplexAdd(z, ComplexTimesI(root)))));
}

Complex ComplexAsinh(Complex z) {
  // Computes log(z + √(z² + 1)) with the principal sqrt and log.
  return ComplexLog(ComplexAdd(z, ComplexSqrt(ComplexAdd(ComplexSqr(z), ComplexOne()))));
}

// asinh of 1/z; for z = 0 the non-finite parts pass through.
Complex ComplexAcsch(Complex z) { return ComplexAsinh(ComplexRecip(z)); }

Complex ComplexAtanh(Complex z) {
  // Computes ½ log((1 + z)/(1 − z)); z = 1 divides by zero in ComplexDiv.
  return ComplexScale(ComplexLog(ComplexDiv(ComplexAdd(ComplexOne(), z), ComplexSub(ComplexOne(), z))), 0.5);
}

Complex ComplexLogRootSum(Complex z) {
  // Computes log(z + √(1 + z)·√(1 − z)) with the two principal roots taken separately, whose
  // product can differ in sign from √(1 − z²). Example z = 0: the product is 1, so the result is
  // log 1 = 0.
  const Complex product =
      ComplexMul(ComplexSqrt(ComplexAdd(ComplexOne(), z)), ComplexSqrt(ComplexSub(ComplexOne(), z)));
  return ComplexLog(ComplexAdd(z, product));
}

Complex ComplexMobiusI(Complex z) {
  const Complex i{0, 1};
  // Computes (z − i)/(z + i): z = 0 gives −1, z = i gives 0, and z = −i divides by zero.
  return ComplexDiv(ComplexSub(z, i), ComplexAdd(z, i));
}

Complex ComplexMobiusIOnePlus(Complex z) {
  // Computes i(1 + z)/(1 − z): z = 0 gives i, and z = 1 divides by zero.
  return ComplexTimesI(ComplexDiv(ComplexAdd(ComplexOne(), z), ComplexSub(ComplexOne(), z)));
}

Complex ComplexDiskMap(Complex z, Complex w) {
  // Computes (z − w)/(1 − z·conj w), which sends z = w to 0.
  return ComplexDiv(ComplexSub(z, w), ComplexSub(ComplexOne(), ComplexMul(z, ComplexConj(w))));
}

double AngleOfComplex(Complex z) { return AngleOfD(z.re, z.im); }

double SignedAngleBetween(Complex p, Complex a, Complex b) {
  // Difference of the direction angles of p − a and b − a, both taken from AngleOfD.
  double angle = AngleOfComplex(ComplexSub(p, a)) - AngleOfComplex(ComplexSub(b, a));
  // Each pass moves the angle by at most one 2π, so two passes bring any difference up to 5π in
  // size into −π..π. Example: 0.9π − (−0.9π) = 1.8π becomes −0.2π.
  for (int i = 0; i < 2; ++i) {
    if (angle > kPi) {
      angle -= 2 * kPi;
    } else if (angle < -kPi) {
      angle += 2 * kPi;
    }
  }
  return angle;
}

Point3 PointSet(double x, double y, double z) { return {x, y, z}; }
Point3 PointAdd(Point3 a, Point3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 PointAdd3(Point3 a, Point3 b, Point3 c) { return PointAdd(PointAdd(a, b), c); }
Point3 PointSub(Point3 a, Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 PointSubReversed(Point3 a, Point3 b) { return PointSub(b, a); }
Point3 PointScale(Point3 p, double s) { return {p.x * s, p.y * s, p.z * s}; }
// t = 0 gives a and t = 1 gives b.
Point3 PointLerp(double t, Point3 a, Point3 b) { return PointAdd(PointScale(PointSub(b, a), t), a); }
Point3 PointMidpoint(Point3 a, Point3 b) { return PointScale(PointAdd(a, b), 0.5); }
double PointDot(Point3 a, Point3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Right-handed: (1,0,0) × (0,1,0) = (0,0,1).
Point3 PointCross(Point3 a, Point3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double PointLengthSq(Point3 p) { return PointDot(p, p); }
double PointLength(Point3 p) { return std::sqrt(PointLengthSq(p)); }
double PointDistance(Point3 a, Point3 b) { return PointLength(PointSub(a, b)); }

Point3 PointNormalized(Point3 p) {
  const double length = PointLength(p);
  // A zero length returns p as given instead of dividing by zero.
  return length == 0 ? p : PointScale(p, 1.0 / length);
}

Point3 PointDirection(Point3 a, Point3 b) { return PointNormalized(PointSub(b, a)); }
Point3 PointScaledTo(Point3 p, double s) { return PointScale(PointNormalized(p), s); }
// v must hold three floats; each one widens to double.
Point3 PointFromVec3F(const float* v) { return {v[0], v[1], v[2]}; }

// Copies source[0], source[1] and source[2] to destination in order.
void CopyThreeWords(const int32_t* source, int32_t* destination) {
  for (int i = 0; i < 3; ++i) destination[i] = source[i];
}

void CopyPoint3(const Point3* source, Point3* destination) { *destination = *source; }
