// Axis calibration: pixel positions to plot coordinates and back. Pixel differences are 16-bit
// integer differences; "up" on the screen is positive.

#include <cmath>
#include <cstdint>
#include <limits>

#include "document/lumbra_doc.h"

namespace {

// 16-bit difference a - b, as a double.
double Diff(std::int16_t a, std::int16_t b) { return static_cast<double>(Int16(a - b)); }

// log10 for a log axis. A value that is not positive (only typed values can be) is placed where the
// smallest positive double would be: decades beyond the axis's low end, where the 16-bit clamp
// holds its marker, while the other coordinate stays finite and correct.
double AxisLog(double v) { return std::log10(v > 0.0 ? v : std::numeric_limits<double>::denorm_min()); }

// base + sign * T(quotient + 0.5), T truncating toward zero, clamped to 16 bits (no wrap-around).
// A quotient that is not a number puts the marker at the lower limit of its axis.
std::int16_t PlaceOnAxis(std::int16_t base, double quotient, int sign) {
  const double t = std::trunc(quotient + 0.5);
  if (std::isnan(t)) return sign > 0 ? std::int16_t{-32768} : std::int16_t{32767};
  const double pos = base + sign * t;
  if (pos < -32768.0) return -32768;
  if (pos > 32767.0) return 32767;
  return static_cast<std::int16_t>(pos);
}

}  // namespace

void CLumbraDoc::ComputeAxisAngles() {
  if (m_ptXLimit == m_ptOrigin) m_ptXLimit.x = Int16(m_ptOrigin.x + 3);
  const double thetaX = std::atan2(Diff(m_ptOrigin.y, m_ptXLimit.y), Diff(m_ptXLimit.x, m_ptOrigin.x));
  m_dCosX = std::cos(thetaX);
  m_dSinX = std::sin(thetaX);

  if (m_ptYLimit == m_ptOrigin) m_ptYLimit.y = Int16(m_ptOrigin.y + 3);
  const double thetaY = std::atan2(Diff(m_ptOrigin.y, m_ptYLimit.y), Diff(m_ptYLimit.x, m_ptOrigin.x));
  m_dCosY = std::cos(thetaY);
  m_dSinY = std::sin(thetaY);
}

void CLumbraDoc::PixelToPlot(CPoint pixel, double* pX, double* pY) const {
  PlotFromOffsets(Diff(pixel.x, m_ptOrigin.x), Diff(m_ptOrigin.y, pixel.y), pX, pY);
}

void CLumbraDoc::PixelToPlot(double px, double py, double* pX, double* pY) const {
  PlotFromOffsets(px - m_ptOrigin.x, m_ptOrigin.y - py, pX, pY);
}

void CLumbraDoc::PlotFromOffsets(double dx, double dy, double* pX, double* pY) const {
  const double lengthX = Diff(m_ptXLimit.x, m_ptOrigin.x) * m_dCosX + Diff(m_ptOrigin.y, m_ptXLimit.y) * m_dSinX;
  const double tX = (m_dCosX * dx + m_dSinX * dy) / lengthX;
  const double aX = m_bXLog ? std::log10(m_dOriginX) : m_dOriginX;
  const double bX = m_bXLog ? std::log10(m_dXLimit) : m_dXLimit;
  double x = aX + tX * (bX - aX);
  if (m_bXLog) x = std::pow(10.0, x);

  const double lengthY = Diff(m_ptYLimit.x, m_ptOrigin.x) * m_dCosY + Diff(m_ptOrigin.y, m_ptYLimit.y) * m_dSinY;
  const double tY = (m_dCosY * dx + m_dSinY * dy) / lengthY;
  const double aY = m_bYLog ? std::log10(m_dOriginY) : m_dOriginY;
  const double bY = m_bYLog ? std::log10(m_dYLimit) : m_dYLimit;
  double y = aY + tY * (bY - aY);
  if (m_bYLog) y = std::pow(10.0, y);

  *pX = x;
  *pY = y;
}

CPoint CLumbraDoc::PlotToPixel(int index) const {
  const double x = m_xValues.GetValue(index);
  const double y = m_yValues.GetValue(index);

  const double rangeX = m_bXLog ? std::log10(m_dXLimit) - std::log10(m_dOriginX) : m_dXLimit - m_dOriginX;
  const double deltaX = m_bXLog ? AxisLog(x) - std::log10(m_dOriginX) : x - m_dOriginX;
  const double rangeY = m_bYLog ? std::log10(m_dYLimit) - std::log10(m_dOriginY) : m_dYLimit - m_dOriginY;
  const double deltaY = m_bYLog ? AxisLog(y) - std::log10(m_dOriginY) : y - m_dOriginY;

  const double lengthX = m_dCosX * Diff(m_ptXLimit.x, m_ptOrigin.x) + m_dSinX * Diff(m_ptOrigin.y, m_ptXLimit.y);
  const double lengthY = m_dCosY * Diff(m_ptYLimit.x, m_ptOrigin.x) + m_dSinY * Diff(m_ptOrigin.y, m_ptYLimit.y);

  double d = (m_dCosX * m_dSinY - m_dSinX * m_dCosY) * rangeY * rangeX;
  if (d == 0.0 || std::isnan(d)) d = 0.000001;
  const double nX = lengthX * m_dSinY * rangeY * deltaX - lengthY * m_dSinX * rangeX * deltaY;
  const double nY = lengthY * m_dCosX * rangeX * deltaY - lengthX * m_dCosY * rangeY * deltaX;

  return CPoint(PlaceOnAxis(m_ptOrigin.x, nX / d, +1), PlaceOnAxis(m_ptOrigin.y, nY / d, -1));
}

void CLumbraDoc::RebuildPixelPositions() {
  m_pixelPositions.RemoveAll();
  for (int i = 0; i < GetPointCount(); ++i) m_pixelPositions.Add(PlotToPixel(i));
}
