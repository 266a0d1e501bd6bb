#pragma once
// Positions and directions in the picture's plane, in pixels: x to the right, y downwards.

#include <cmath>

#include "analysis/follow_curve.h"

namespace plane {

struct Vec {
  double x = 0.0;
  double y = 0.0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
inline double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline double Length(Vec a) { return std::hypot(a.x, a.y); }
inline Vec Normal(Vec d) { return {-d.y, d.x}; }
// The unit vector along a; along x for a zero vector.
inline Vec Unit(Vec a) {
  const double length = Length(a);
  return length > 0.0 ? Vec{a.x / length, a.y / length} : Vec{1.0, 0.0};
}
inline Vec ToVec(PixelPosition p) { return {p.x, p.y}; }
inline PixelPosition ToPosition(Vec v) { return {v.x, v.y}; }

}  // namespace plane
