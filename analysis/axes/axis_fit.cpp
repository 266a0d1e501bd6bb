/*
 * Fits the line that turns pixel positions along an axis into label values. FitAxis runs FitIn on
 * the plain values and again on their base-10 logarithms, and prefers the fit with more inliers.
 * FitIn finds the largest group of samples near one line, refines that line with LeastSquares,
 * then marks inliers by Residual.
 */
#include "analysis/axes/axis_fit.h"

#include <algorithm>
#include <cmath>

double AxisFit::ValueAt(double position) const {
  const double u = a + b * position;
  return log ? std::pow(10.0, u) : u;
}

namespace {

// The fit of u = a + b p through the samples marked in `use`, by least squares.
bool LeastSquares(std::span<const AxisSample> s, const std::vector<double>& u, const std::vector<bool>& use, double& a,
                  double& b) {
  double n = 0, sp = 0, su = 0, spp = 0, spu = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!use[i]) continue;
    n += 1;
    sp += s[i].position;
    su += u[i];
    spp += s[i].position * s[i].position;
    spu += s[i].position * u[i];
  }
  const double d = n * spp - sp * sp;
  // d is zero when the used positions coincide, leaving no slope to solve for. Positions 0 and 100
  // with u 0 and 10 give d = 2 * 10000 - 100 * 100 = 10000, b = 0.1, a = 0.
  if (n < 2 || std::abs(d) < 1e-12) return false;
  b = (n * spu - sp * su) / d;
  a = (su - b * sp) / n;
  // Residual divides by b, so a flat line is refused.
  return b != 0 && std::isfinite(a) && std::isfinite(b);
}

// The residual in pixels: how far the sample's position lies from where the line puts its value.
double Residual(const AxisSample& s, double u, double a, double b) { return std::abs(s.position - (u - a) / b); }

std::optional<AxisFit> FitIn(std::span<const AxisSample> s, bool log, double tolerance) {
  std::vector<double> u(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The negated test refuses NaN along with zero and negatives.
    if (log && !(s[i].value > 0)) return std::nullopt;
    u[i] = log ? std::log10(s[i].value) : s[i].value;
  }
  // Every pair proposes a line; the one with the most samples near it wins, then least squares
  // on those.
  std::vector<bool> best;
  std::size_t bestCount = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    for (std::size_t j = i + 1; j < s.size(); ++j) {
      // Equal positions would divide by zero here, equal values later in Residual.
      if (s[j].position == s[i].position || u[j] == u[i]) continue;
      const double b = (u[j] - u[i]) / (s[j].position - s[i].position);
      const double a = u[i] - b * s[i].position;
      std::vector<bool> near(s.size());
      std::size_t count = 0;
      for (std::size_t k = 0; k < s.size(); ++k) {
        near[k] = Residual(s[k], u[k], a, b) <= tolerance;
        count += near[k] ? 1 : 0;
      }
      // On a tie the earliest pair stays.
      if (count > bestCount) bestCount = count, best = near;
    }
  }
  if (bestCount < 2) return std::nullopt;
  AxisFit fit;
  fit.log = log;
  if (!LeastSquares(s, u, best, fit.a, fit.b)) return std::nullopt;
  // Least squares moved the line, so membership is judged afresh and may differ from `best`.
  fit.inliers.assign(s.size(), false);
  for (std::size_t k = 0; k < s.size(); ++k) {
    const double r = Residual(s[k], u[k], fit.a, fit.b);
    fit.inliers[k] = r <= tolerance;
    if (fit.inliers[k]) fit.worstResidual = std::max(fit.worstResidual, r);
  }
  return fit;
}

std::size_t Count(const AxisFit& f) {
  std::size_t n = 0;
  for (bool b : f.inliers) n += b ? 1 : 0;
  return n;
}

}  // namespace

std::optional<AxisFit> FitAxis(std::span<const AxisSample> samples, double tolerance) {
  auto linear = FitIn(samples, false, tolerance);
  auto log = FitIn(samples, true, tolerance);
  if (!linear) return log;
  if (!log) return linear;
  const std::size_t nl = Count(*linear), ng = Count(*log);
  if (ng > nl) return log;
  if (nl > ng) return linear;
  // With equal counts, log must at least halve the error: against a linear 0.4 it needs under 0.2.
  // Two exact fits stay linear, as 0 < 0 fails.
  return log->worstResidual < 0.5 * linear->worstResidual ? log : linear;
}
