// Numeric helpers of the effect: square roots and normalisers, polar
// conversions, the arcsine tables, and a small library of curve, angle,
// sphere and colour-over routines. Complex numbers and points live in
// effect_maths_complex.h.
#pragma once

#include <cstdint>

#include "effect/colour_models.h"

// 1 / sqrt(x): 1.0 (double) over sqrtf(x) widened, rounded to single.
// x = 0 gives +inf; callers that can pass 0 handle it.
float InvSqrtF(float x);
float SqrtF(float x);
// Scales three floats v[0..2] to unit length (a zero vector gives NaN).
void NormalizeVec3F(float* v);

// Polar angle 0..2*pi of the point (a, b) and its radius.
void ConvertCartesianToPolar(float a, float b, float* angle, float* radius);
void ConvertPolarToCartesian(float* x, float* y, float angle, float r);

// Module-wide (cos(asin(t)), asin(t)) pairs: 257 float pairs for t = i/256
// and 513 double pairs for t = i/512.
extern float ArcsineTableF[257][2];
extern double ArcsineTableD[513][2];
void BuildArcsineTables();

// --- further routines ---
double InvSqrtD(double x);
double SqrtD(double x);
float FastInvSqrtF(float x);
double FastInvSqrtD(double x);
double FastSqrtD(double x);
float FastSqrtF(float x);
void NormalizeVec2F(float* v);
void NormalizeVec3FOrUp(float* v);
// Returns the reciprocal length (squared length above 0.05) or the length.
float NormalizeVec3FWithThreshold(float* v);
// Three doubles; both return the length.
double NormalizeVec3D(double* p);
double NormalizeVec3DOrUp(double* p);
int32_t IntSqrtFromGuess(int32_t n, int32_t guess);
bool IsNanF(float x);
bool IsNanD(double x);
float Bias(float t, float b);
float GainF(float t, float g);
double GainD(double t, double g);

struct PlaneView {
  double aspect;
  double x0, y0, x1, y1;
  double centreX, centreY;
  double scale;         // f
  double inverseScale;  // 1 / f
};
void InitPlaneView(PlaneView* view, double aspect, double x0, double y0, double x1, double y1);
void MapUnitToPlane(double u, double v, double* out, const PlaneView& view);

float Atan2F(float y, float x);
float FastAcosF(float x);
float AngleOfF(float a, float b);
double AngleOfD(double a, double b);
void CartesianToPolarRawF(float a, float b, float* angle, float* radius);
float OctantAngleF(float a, float b);
// v: three floats (x, y, z).
void SphereToUnitF(const float* v, float* u, float* w);
void UnitToSphereF(float u, float w, float* v);
// p: three doubles. Returns whether either result is not a number.
bool SphereToUnitD(const double* p, double* u, double* w);
void SphereToLonLatD(const double* p, double* lon, double* lat);
void UnitToSphereD(double u, double w, double* p);
void LonLatToSphereD(double lon, double lat, double* p);

// Colour over: the source by its alpha over the destination.
void CompositeUnitOver(const UnitRgba& src, UnitRgba* dst);
void CompositeUnitOverOpaque(const UnitRgba& src, UnitRgba* dst);

// Small scalar facilities.
int32_t Identity(int32_t a);
int32_t SquareScale(int32_t a);     // a * a / 10 + 1
float MeanScale(float a, float b);  // sqrt(a * b) / 300
