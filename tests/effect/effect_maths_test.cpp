/*
 * Checks the maths helpers against known values: polar conversion both ways, exact and fast square
 * roots, and the vector normalisers with their zero-length cases. It also covers the arcsine
 * tables, bias, gain and plane-view mapping, angle and sphere conversions, colour compositing,
 * complex numbers and three-component points. Expected values come from the standard library or
 * from hand-worked numbers. EXPECT_EQ is used where the result is exact, and tolerances are used
 * elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effect/effect_maths.h"
#include "effect/effect_maths_complex.h"

namespace {

// Pi rounded to float, so expected angles follow float results rather than double ones.
constexpr float kPiF = 3.1415927f;

TEST(PolarConversion, AnglesOfTheAxesAndTheOrigin) {
  struct Case {
    float a, b, angle, radius;
  } cases[] = {{1, 0, 0, 1},          {0, 1, kPiF / 2, 1}, {-1, 0, kPiF, 1},
               {0, -1, 4.712389f, 1}, {0, 0, kPiF, 0},     {3, 4, std::atan2(4.0f, 3.0f), 5}};
  for (const Case& c : cases) {
    float angle, radius;
    ConvertCartesianToPolar(c.a, c.b, &angle, &radius);
    EXPECT_NEAR(angle, c.angle, 1e-6f) << c.a << " " << c.b;
    EXPECT_EQ(radius, c.radius);
  }
}

TEST(PolarConversion, RoundTripsEveryQuadrant) {
  // 64 angles in 0.1 rad steps cover 0 to 6.3 rad, a full turn, while the radius grows from 1 to
  // 4.15, so every quadrant is visited and the angle must stay within 0 to 2π.
  for (int i = 0; i < 64; ++i) {
    const float a = std::cos(i * 0.1f) * (1 + i * 0.05f), b = std::sin(i * 0.1f) * (1 + i * 0.05f);
    float angle, radius, x, y;
    ConvertCartesianToPolar(a, b, &angle, &radius);
    EXPECT_GE(angle, 0.0f);
    EXPECT_LE(angle, 6.2831855f);
    ConvertPolarToCartesian(&x, &y, angle, radius);
    EXPECT_NEAR(x, a, 1e-5f);
    EXPECT_NEAR(y, b, 1e-5f);
  }
}

TEST(SquareRoots, ReciprocalAndNormalisers) {
  // InvSqrtF(0) is infinite, and NormalizeVec3F of a zero vector yields NaN, unlike the OrUp
  // normalisers below, which fall back to an up vector.
  EXPECT_EQ(InvSqrtF(4.0f), 0.5f);
  EXPECT_TRUE(std::isinf(InvSqrtF(0.0f)));
  EXPECT_EQ(SqrtF(9.0f), 3.0f);
  float v[3] = {3, 0, 4};
  NormalizeVec3F(v);
  EXPECT_FLOAT_EQ(v[0], 0.6f);
  EXPECT_FLOAT_EQ(v[2], 0.8f);
  float zero[3] = {0, 0, 0};
  NormalizeVec3F(zero);
  EXPECT_TRUE(std::isnan(zero[0]));
}

TEST(ArcsineTables, HoldCosineAndAngle) {
  // Float row i holds the cosine and angle whose sine is i / 256, so row 128 is asin(0.5) and row
  // 256 is π/2. The double table uses sine i / 512, so its row 256 is asin(0.5) and row 512 has
  // cosine 0.
  BuildArcsineTables();
  EXPECT_EQ(ArcsineTableF[0][0], 1.0f);
  EXPECT_EQ(ArcsineTableF[0][1], 0.0f);
  EXPECT_FLOAT_EQ(ArcsineTableF[256][1], kPiF / 2);
  EXPECT_NEAR(ArcsineTableF[128][1], std::asin(0.5), 1e-7);
  EXPECT_NEAR(ArcsineTableD[512][0], 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(ArcsineTableD[256][1], std::asin(0.5));
}

TEST(FurtherMaths, RootsAndNormalisersLightTable) {
  for (float x : {0.01f, 0.5f, 2.0f, 1000.0f}) {
    // Tolerances scale with the root, so 0.01 and 1000 are held to the same relative accuracy.
    EXPECT_NEAR(FastInvSqrtF(x), 1 / std::sqrt(x), 1e-5 / std::sqrt(x)) << x;
    EXPECT_NEAR(FastInvSqrtD(x), 1 / std::sqrt(double(x)), 1e-9 / std::sqrt(x)) << x;
    EXPECT_NEAR(FastSqrtF(x), std::sqrt(x), 1e-4f * std::sqrt(x));
    EXPECT_NEAR(FastSqrtD(x), std::sqrt(double(x)), 1e-8 * std::sqrt(x));
  }
  EXPECT_EQ(FastSqrtF(0), 0.0f);
  EXPECT_EQ(InvSqrtD(4), 0.5);
  EXPECT_EQ(SqrtD(16), 4.0);
  float v2[2] = {0, 5};
  NormalizeVec2F(v2);
  EXPECT_EQ(v2[1], 1.0f);
  float up[3] = {0, 0, 0};
  NormalizeVec3FOrUp(up);
  EXPECT_EQ(up[2], 1.0f);
  float small[3] = {0.1f, 0, 0};
  EXPECT_FLOAT_EQ(NormalizeVec3FWithThreshold(small), 0.1f);  // the length at or below 0.05
  EXPECT_FLOAT_EQ(small[0], 1.0f);
  float big[3] = {0, 2, 0};
  EXPECT_FLOAT_EQ(NormalizeVec3FWithThreshold(big), 0.5f);  // the reciprocal above
  // NormalizeVec3D of a zero vector returns length 0 and leaves (0, 0, 1), while
  // NormalizeVec3DOrUp returns the original length, 2.
  double p[3] = {0, 0, 0};
  EXPECT_EQ(NormalizeVec3D(p), 0.0);
  EXPECT_EQ(p[2], 1.0);
  double q[3] = {2, 0, 0};
  EXPECT_EQ(NormalizeVec3DOrUp(q), 2.0);
  EXPECT_EQ(q[0], 1.0);
  // Rows are value, starting guess and expected floor root. The guess varies and may be 0, and a
  // negative value gives 0. 2147483647 gives 46340, since 46340 squared is 2147395600 and 46341
  // squared exceeds int32.
  const int32_t roots[][3] = {{-5, 3, 0}, {0, 0, 0},  {1, 9, 1},          {2, 1, 1},
                              {15, 2, 3}, {16, 1, 4}, {1000000, 5, 1000}, {2147483647, 0, 46340}};
  for (const auto& r : roots) EXPECT_EQ(IntSqrtFromGuess(r[0], r[1]), r[2]) << r[0];
  EXPECT_TRUE(IsNanF(std::nanf("")));
  EXPECT_FALSE(IsNanD(1.0));
}

TEST(FurtherMaths, CurvesAnglesAndSpheresLightTable) {
  // Bias(0.5, b) returns b, and GainF snaps inputs very near the ends to exactly 0 and 1.
  EXPECT_EQ(Bias(0, 0.3f), 0.0f);
  EXPECT_FLOAT_EQ(Bias(0.5f, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(Bias(0.5f, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(GainF(0.5f, 0.5f), 0.5f);
  EXPECT_EQ(GainF(0.0005f, 0.3f), 0.0f);
  EXPECT_EQ(GainF(0.9995f, 0.3f), 1.0f);
  EXPECT_DOUBLE_EQ(GainD(0.25, 0.5), 0.25);
  PlaneView view;
  // The view spans -2 to 2 in x, giving scale 1 / 4; unit 0.5 maps to the centre, 0, and unit 1 to
  // the right edge, 2.
  InitPlaneView(&view, 1.0, -2, -1, 2, 1);
  EXPECT_EQ(view.scale, 0.25);
  double out[2];
  MapUnitToPlane(0.5, 0.5, out, view);
  EXPECT_EQ(out[0], 0.0);
  MapUnitToPlane(1.0, 0.5, out, view);
  EXPECT_EQ(out[0], 2.0);
  EXPECT_FLOAT_EQ(Atan2F(1, 1), kPiF / 4);
  EXPECT_NEAR(FastAcosF(0.5f), std::acos(0.5f), 1e-4f);
  EXPECT_NEAR(FastAcosF(-0.5f), std::acos(-0.5f), 1e-4f);
  // AngleOfF and AngleOfD measure from another zero than atan2: (0, 1) gives π and (1, 0) gives
  // 3π/2.
  EXPECT_NEAR(AngleOfF(0, 1), kPiF, 1e-6f);
  EXPECT_NEAR(AngleOfD(1, 0), 3 * M_PI / 2, 1e-12);
  float angle, radius;
  CartesianToPolarRawF(0, 2, &angle, &radius);
  EXPECT_EQ(radius, 2.0f);
  EXPECT_EQ(OctantAngleF(0, 0), 0.0f);
  // OctantAngleF approximates the angle: at each 5° step it must stay within 0.08 rad of the true
  // angle and keep rising, staying monotone around the turn.
  float previous = -1;
  for (int i = 0; i < 360; i += 5) {
    const float a = std::cos(i * kPiF / 180), b = std::sin(i * kPiF / 180);
    const float octant = OctantAngleF(a, b);
    EXPECT_NEAR(octant, i * kPiF / 180, 0.08f) << i;
    EXPECT_GT(octant, previous);
    previous = octant;
  }
  float v[3], u, w;
  UnitToSphereF(0.3f, 0.6f, v);
  SphereToUnitF(v, &u, &w);
  EXPECT_NEAR(u, 0.3f, 1e-3f);
  EXPECT_NEAR(w, 0.6f, 1e-3f);
  double p[3], ud, wd, lon, lat;
  UnitToSphereD(0.8, 0.25, p);
  // SphereToUnitD returns false for this point, yet the unit coordinates still come back within
  // 1e-12.
  EXPECT_FALSE(SphereToUnitD(p, &ud, &wd));
  EXPECT_NEAR(ud, 0.8, 1e-12);
  EXPECT_NEAR(wd, 0.25, 1e-12);
  LonLatToSphereD(1.0, -0.5, p);
  SphereToLonLatD(p, &lon, &lat);
  EXPECT_NEAR(lon, 1.0, 1e-12);
  EXPECT_NEAR(lat, -0.5, 1e-12);
}

TEST(FurtherMaths, ColourOver) {
  // Half-opaque red over opaque blue gives half of each with alpha 1. Over a fully transparent
  // destination the source colour wins and alpha becomes 0.5. The Opaque variant keeps the
  // destination alpha at 0.25, and a source of alpha 0 leaves the colour unchanged.
  const UnitRgba src{1, 0, 0, 0.5f};
  UnitRgba dst{0, 0, 1, 1};
  CompositeUnitOver(src, &dst);
  EXPECT_FLOAT_EQ(dst.r, 0.5f);
  EXPECT_FLOAT_EQ(dst.b, 0.5f);
  EXPECT_FLOAT_EQ(dst.a, 1.0f);
  UnitRgba empty{0, 1, 0, 0};
  CompositeUnitOver(src, &empty);
  EXPECT_FLOAT_EQ(empty.r, 1.0f);  // b / (0 + b) takes the source colour
  EXPECT_FLOAT_EQ(empty.a, 0.5f);
  UnitRgba opaque{0, 0, 0, 0.25f};
  CompositeUnitOverOpaque(src, &opaque);
  EXPECT_FLOAT_EQ(opaque.r, 0.5f);
  EXPECT_EQ(opaque.a, 0.25f);
  CompositeUnitOverOpaque(UnitRgba{1, 1, 1, 0}, &opaque);
  EXPECT_FLOAT_EQ(opaque.r, 0.5f);
}

// Both parts are compared within 1e-12, tight enough for inverse pairs to be checked by round
// trip.
void ExpectComplex(Complex z, double re, double im) {
  EXPECT_NEAR(z.re, re, 1e-12);
  EXPECT_NEAR(z.im, im, 1e-12);
}

TEST(ComplexNumbers, LightTable) {
  Complex roots[2];
  // (1 + 2i)(3 - i) = 5 + 5i, (1 + 2i) squared is -3 + 4i, and its cube (-3 + 4i)(1 + 2i) is -11 -
  // 2i. The square roots of -1 come back as i, then -i.
  ComplexRoots({-1, 0}, 2, roots);
  ExpectComplex(roots[0], 0, 1);
  ExpectComplex(roots[1], 0, -1);
  const Complex a{1, 2}, b{3, -1};
  ExpectComplex(ComplexMul(a, b), 5, 5);
  ExpectComplex(ComplexDiv(ComplexMul(a, b), b), 1, 2);
  ExpectComplex(ComplexDiv(a, {0.5, 4}), ComplexMul(a, ComplexRecip({0.5, 4})).re,
                ComplexMul(a, ComplexRecip({0.5, 4})).im);
  ExpectComplex(ComplexSqr(a), -3, 4);
  ExpectComplex(ComplexCube(a), -11, -2);
  ExpectComplex(ComplexSqrt({-4, 0}), 0, 2);
  ExpectComplex(ComplexSqrt({3, 4}), 2, 1);
  ExpectComplex(ComplexSqrt({0, 0}), 0, 0);
  EXPECT_DOUBLE_EQ(ComplexAbs({3, 4}), 5);
  EXPECT_DOUBLE_EQ(ComplexAbs({0, -2}), 2);
  EXPECT_DOUBLE_EQ(ComplexAbsDirect({3, 4}), 5);
  EXPECT_DOUBLE_EQ(ComplexNormSq(a), 5);
  EXPECT_DOUBLE_EQ(ComplexDistance(a, {1, 0}), 2);
  EXPECT_DOUBLE_EQ(ComplexAbs(ComplexNormalize(b)), 1);
  EXPECT_DOUBLE_EQ(ComplexMaxAbs(b), 3);
  EXPECT_DOUBLE_EQ(ComplexDot(a, b), 1);
  EXPECT_DOUBLE_EQ(ComplexReal(b), 3);
  ExpectComplex(ComplexLerp(0.5, a, b), 2, 0.5);
  ExpectComplex(ComplexExp(ComplexLog(a)), 1, 2);
  ExpectComplex(ComplexPowReal(a, 2), -3, 4);
  ExpectComplex(ComplexPowReal({0, 0}, 2), 0, 0);
  ExpectComplex(ComplexTimesI(a), -2, 1);
  ExpectComplex(ComplexFromAngle(M_PI / 2), 0, 1);
  ExpectComplex(ComplexAdd3(a, b, ComplexOne()), 5, 1);
  ExpectComplex(ComplexSub3(a, b, ComplexSet(1, 1)), -3, 2);
  ExpectComplex(ComplexNeg(ComplexConj(a)), -1, 2);
  ExpectComplex(ComplexScale(a, 2), 2, 4);
  // Each inverse is checked by applying its forward function at (0.3, 0.2), and each reciprocal
  // pair, such as tan and cot, by a product of 1.
  ExpectComplex(ComplexSin(ComplexAsin({0.3, 0.2})), 0.3, 0.2);
  ExpectComplex(ComplexCos(ComplexAcos({0.3, 0.2})), 0.3, 0.2);
  ExpectComplex(ComplexSinh(ComplexAsinh({0.3, 0.2})), 0.3, 0.2);
  ExpectComplex(ComplexTanh(ComplexAtanh({0.3, 0.2})), 0.3, 0.2);
  ExpectComplex(ComplexCsch(ComplexAcsch({0.3, 0.2})), 0.3, 0.2);
  ExpectComplex(ComplexMul(ComplexTan(a), ComplexCot(a)), 1, 0);
  ExpectComplex(ComplexMul(ComplexSec(a), ComplexCos(a)), 1, 0);
  ExpectComplex(ComplexMul(ComplexCsc(a), ComplexSin(a)), 1, 0);
  ExpectComplex(ComplexMul(ComplexSech(a), ComplexCosh(a)), 1, 0);
  ExpectComplex(ComplexLogRootSum({0, 0}), 0, 0);
  ExpectComplex(ComplexMobiusI({0, 0}), -1, 0);
  ExpectComplex(ComplexMobiusIOnePlus({0, 0}), 0, 1);
  ExpectComplex(ComplexDiskMap({0.5, 0}, {0.5, 0}), 0, 0);
  double s, c;
  SinCosD(0, &s, &c);
  EXPECT_EQ(c, 1.0);
  // The raw angle runs clockwise, so a counter-clockwise turn is negative.
  EXPECT_NEAR(SignedAngleBetween({0, 1}, {0, 0}, {1, 0}), -M_PI / 2, 1e-12);
  // Rays 0.01 either side of the positive x axis give 0.02. The same pair straddling the negative
  // y axis, where the raw angle wraps, gives -0.02 rather than a value near a full turn.
  EXPECT_NEAR(SignedAngleBetween({1, -0.01}, {0, 0}, {1, 0.01}), 0.02, 1e-4);
  EXPECT_NEAR(SignedAngleBetween({0.01, -1}, {0, 0}, {-0.01, -1}), -0.02, 1e-4);  // across the wrap
}

TEST(Points, LightTable) {
  // a and b differ by (3, 4, 0), so their distance is 5, PointDirection gives x = 0.6, and
  // PointLerp at 0.25 gives x = 1 + 0.75; PointSubReversed(a, b) is b - a.
  const Point3 a = PointSet(1, 2, 3), b = PointSet(4, 6, 3);
  EXPECT_EQ(PointDistance(a, b), 5.0);
  EXPECT_EQ(PointDot(a, b), 4 + 12 + 9.0);
  const Point3 x = PointCross(PointSet(1, 0, 0), PointSet(0, 1, 0));
  EXPECT_EQ(x.z, 1.0);
  EXPECT_EQ(PointMidpoint(a, b).y, 4.0);
  EXPECT_EQ(PointLerp(0.25, a, b).x, 1.75);
  EXPECT_EQ(PointSubReversed(a, b).x, 3.0);
  EXPECT_EQ(PointAdd3(a, a, a).z, 9.0);
  EXPECT_EQ(PointLengthSq(a), 14.0);
  // Normalising a zero point, or taking the direction between equal points, gives 0 rather than
  // NaN.
  EXPECT_EQ(PointNormalized(PointSet(0, 0, 0)).x, 0.0);
  EXPECT_EQ(PointDirection(a, a).y, 0.0);
  EXPECT_DOUBLE_EQ(PointDirection(a, b).x, 0.6);
  EXPECT_DOUBLE_EQ(PointLength(PointScaledTo(b, 3)), 3);
  const float f[3] = {0.5f, 1, 2};
  EXPECT_EQ(PointFromVec3F(f).x, 0.5);
  Point3 copy{};
  CopyPoint3(&a, &copy);
  EXPECT_EQ(copy.z, 3.0);
  const int32_t words[3] = {7, 8, 9};
  int32_t out[3] = {};
  CopyThreeWords(words, out);
  EXPECT_EQ(out[2], 9);
  EXPECT_EQ(PointScale(a, 2).y, 4.0);
  EXPECT_EQ(PointSub(b, a).y, 4.0);
  EXPECT_EQ(PointAdd(a, b).y, 8.0);
}

}  // namespace
