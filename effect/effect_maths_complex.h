// Complex numbers and 3-D points in double precision: a facility of the
// effect's maths library.
#pragma once

#include <cstdint>

// Aggregate passed and returned by value everywhere here; it is built with braces as {re, im}.
struct Complex {
  double re, im;
};

// Writes sin(angle) to *s and cos(angle) to *c; both pointers must point to writable doubles.
void SinCosD(double angle, double* s, double* c);
Complex ComplexSet(double re, double im);
Complex ComplexOne();
Complex ComplexFromAngle(double angle);
Complex ComplexAdd(Complex a, Complex b);
Complex ComplexAdd3(Complex a, Complex b, Complex c);
Complex ComplexSub(Complex a, Complex b);
Complex ComplexSub3(Complex a, Complex b, Complex c);
Complex ComplexNeg(Complex z);
Complex ComplexConj(Complex z);
Complex ComplexScale(Complex z, double s);
// Computed with three real multiplications rather than four.
Complex ComplexMul(Complex a, Complex b);
Complex ComplexSqr(Complex z);
Complex ComplexCube(Complex z);
// Scales by the larger part of b first; a zero b gives NaN parts.
Complex ComplexDiv(Complex a, Complex b);
Complex ComplexRecip(Complex z);
// Overflow-resistant magnitude; ComplexAbsDirect squares the parts directly, and ComplexNormSq
// skips the root.
double ComplexAbs(Complex z);
double ComplexAbsDirect(Complex z);
double ComplexNormSq(Complex z);
double ComplexDistance(Complex a, Complex b);
Complex ComplexNormalize(Complex z);
double ComplexMaxAbs(Complex z);
double ComplexDot(Complex a, Complex b);
double ComplexReal(Complex z);
Complex ComplexLerp(double t, Complex z, Complex w);
// Principal root, whose real part is never negative.
Complex ComplexSqrt(Complex z);
Complex ComplexLog(Complex z);
Complex ComplexExp(Complex z);
// Principal branch; a zero z returns zero for every p.
Complex ComplexPowReal(Complex z, double p);
// Writes the n roots into out (n entries).
void ComplexRoots(Complex z, int32_t n, Complex* out);
// Multiplies by i, so (re, im) becomes (−im, re).
Complex ComplexTimesI(Complex z);
Complex ComplexSin(Complex z);
Complex ComplexCos(Complex z);
Complex ComplexTan(Complex z);
Complex ComplexCot(Complex z);
Complex ComplexSec(Complex z);
Complex ComplexCsc(Complex z);
Complex ComplexSinh(Complex z);
Complex ComplexCosh(Complex z);
Complex ComplexTanh(Complex z);
Complex ComplexCsch(Complex z);
Complex ComplexSech(Complex z);
Complex ComplexAsin(Complex z);
Complex ComplexAcos(Complex z);
Complex ComplexAsinh(Complex z);
Complex ComplexAcsch(Complex z);
Complex ComplexAtanh(Complex z);
Complex ComplexLogRootSum(Complex z);
Complex ComplexMobiusI(Complex z);
Complex ComplexMobiusIOnePlus(Complex z);
Complex ComplexDiskMap(Complex z, Complex w);
// Angle of (re, im) computed through AngleOfD from effect_maths.
double AngleOfComplex(Complex z);
// Angle at a from b to p, wrapped into -pi..pi.
double SignedAngleBetween(Complex p, Complex a, Complex b);

// Three doubles in an aggregate passed and returned by value, like Complex.
struct Point3 {
  double x, y, z;
};

Point3 PointSet(double x, double y, double z);
Point3 PointAdd(Point3 a, Point3 b);
Point3 PointAdd3(Point3 a, Point3 b, Point3 c);
Point3 PointSub(Point3 a, Point3 b);
Point3 PointSubReversed(Point3 a, Point3 b);  // b - a
Point3 PointScale(Point3 p, double s);
Point3 PointLerp(double t, Point3 a, Point3 b);
Point3 PointMidpoint(Point3 a, Point3 b);
double PointDot(Point3 a, Point3 b);
Point3 PointCross(Point3 a, Point3 b);
double PointLengthSq(Point3 p);
double PointLength(Point3 p);
double PointDistance(Point3 a, Point3 b);
Point3 PointNormalized(Point3 p);           // zero stays zero
Point3 PointDirection(Point3 a, Point3 b);  // unit vector from a to b, zero when they coincide
// Normalizes p, then scales it to length s; a zero p stays zero.
Point3 PointScaledTo(Point3 p, double s);
// Reads three floats from v and widens them to doubles.
Point3 PointFromVec3F(const float* v);
// Plain copies of three-word records.
void CopyThreeWords(const int32_t* source, int32_t* destination);
// Assigns the whole struct *source into *destination.
void CopyPoint3(const Point3* source, Point3* destination);
