/*
 * Converts between window and picture pixels with exact fractions in 64-bit integers, testing
 * pixel centres in both directions so that drawing and hit testing agree. One step table drives
 * zooming in, zooming out and magnified fits. Floating point serves only the percentage text and
 * the positions between pixels that hold a point still during a zoom change. Nothing here keeps
 * state.
 */
#include "view/zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

// Must stay in ascending order: ZoomIn takes the first larger step, ZoomOut the first smaller one
// from the back, and FitZoom the last that fits.
constexpr ViewZoom kSteps[] = {{1, 8}, {1, 6}, {1, 4}, {1, 3}, {1, 2}, {2, 3},  {1, 1}, {3, 2},
                               {2, 1}, {3, 1}, {4, 1}, {6, 1}, {8, 1}, {12, 1}, {16, 1}};

// Rounds toward minus infinity, for points left of or above the picture too.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // Division in C++ truncates toward zero, so -1 / 2 gives 0 where the floor is -1.
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// a/b < c/d for positive denominators.
bool Less(ViewZoom a, ViewZoom b) {
  return static_cast<std::int64_t>(a.num) * b.den < static_cast<std::int64_t>(b.num) * a.den;
}

// Equality of ViewZoom compares the members, so 400/800 has to become 1/2 to equal that step.
ViewZoom Reduced(std::int64_t num, std::int64_t den) {
  const std::int64_t g = std::gcd(num, den);
  return {static_cast<int>(num / g), static_cast<int>(den / g)};
}

}  // namespace

std::span<const ViewZoom> ZoomSteps() { return kSteps; }

ViewZoom ZoomIn(ViewZoom zoom) {
  for (const ViewZoom step : kSteps) {
    if (Less(zoom, step)) return step;
  }
  return zoom;
}

ViewZoom ZoomOut(ViewZoom zoom) {
  for (auto it = std::rbegin(kSteps); it != std::rend(kSteps); ++it) {
    if (Less(*it, zoom)) return *it;
  }
  return zoom;
}

ViewZoom FitZoom(CSize picture, int windowWidth, int windowHeight) {
  if (picture.cx <= 0 || picture.cy <= 0 || windowWidth <= 0 || windowHeight <= 0) return kActualSize;
  // The tighter of the two directions.
  ViewZoom fit = Reduced(windowWidth, picture.cx);
  // A 1000 x 800 picture in 500 x 300 gives 1/2 across and 3/8 down, so 3/8 is used.
  if (const ViewZoom tall = Reduced(windowHeight, picture.cy); Less(tall, fit)) fit = tall;
  if (Less(fit, kActualSize)) return Less(fit, kSmallestFit) ? kSmallestFit : fit;
  // Magnified pixels stay whole squares of one size: a step, not an odd fraction.
  ViewZoom best = kActualSize;
  // A fit of 5/2 ends at 2/1.
  for (const ViewZoom step : kSteps) {
    if (!Less(fit, step)) best = step;
  }
  return best;
}

std::string ZoomText(ViewZoom zoom) {
  const double percent = 100.0 * zoom.num / zoom.den;
  // 12.5 has two digits before the point and gets one decimal, 7.142 gets two, and 1600 none.
  const int digits = std::max(0, 2 - static_cast<int>(std::floor(std::log10(percent))));
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", digits, percent);
  std::string s = text;
  // Without a decimal point the zeros count: "100" would be cut to "1".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s + "%";
}

// At 1/8, a length of 4 has its edge at 0 and is raised to 1. An empty length stays 0.
std::int64_t ZoomedLength(std::int64_t length, ViewZoom zoom) {
  // A picture narrower than half a screen pixel's share still shows as one.
  return length > 0 ? std::max<std::int64_t>(1, PictureEdgeToWindow(length, zoom)) : 0;
}

std::int64_t WindowToPicture(std::int64_t window, ViewZoom zoom) {
  // Numerator and denominator are doubled to keep the half pixel in integers. At 2/1, window
  // pixels 0 and 1 give 0, 2 gives 1 and -1 gives -1.
  return FloorDiv((2 * window + 1) * zoom.den, 2 * static_cast<std::int64_t>(zoom.num));
}

std::int64_t PictureToWindow(std::int64_t pixel, ViewZoom zoom) {
  return FloorDiv((2 * pixel + 1) * zoom.num, 2 * static_cast<std::int64_t>(zoom.den));
}

std::int64_t PictureEdgeToWindow(std::int64_t pixel, ViewZoom zoom) {
  // The smallest window pixel whose centre lies at or beyond the pixel's leading edge.
  return CeilDiv(2 * pixel * zoom.num - zoom.den, 2 * static_cast<std::int64_t>(zoom.den));
}

CPoint ClientToPixel(WindowPoint client, WindowPoint scroll, ViewZoom zoom) {
  // Widened before adding, so client plus scroll cannot overflow int.
  return CPoint::Wrap(static_cast<int>(WindowToPicture(std::int64_t{client.x} + scroll.x, zoom)),
                      static_cast<int>(WindowToPicture(std::int64_t{client.y} + scroll.y, zoom)));
}

WindowPoint PixelToClient(CPoint pixel, WindowPoint scroll, ViewZoom zoom) {
  return {static_cast<int>(PictureToWindow(pixel.x, zoom) - scroll.x),
          static_cast<int>(PictureToWindow(pixel.y, zoom) - scroll.y)};
}

double PicturePositionAt(std::int64_t client, std::int64_t scroll, ViewZoom zoom) {
  return (static_cast<double>(client + scroll) + 0.5) * zoom.den / zoom.num;
}

std::int64_t ScrollShowingAt(double picture, std::int64_t client, ViewZoom zoom) {
  // Subtracting 0.5 undoes the half pixel added by PicturePositionAt. The result may be negative
  // or past the end, so the caller clamps it.
  return std::llround(picture * zoom.num / zoom.den - 0.5 - static_cast<double>(client));
}

std::int64_t ScrollKeepingPoint(std::int64_t client, std::int64_t scroll, ViewZoom from, ViewZoom to) {
  // Going from 1/1 to 2/1 with client 10 and scroll 0, the position is 10.5 and the new scroll 21
  // - 0.5 - 10 = 10.5, rounded to 11. Window pixel 21 then still shows picture pixel 10.
  return ScrollShowingAt(PicturePositionAt(client, scroll, from), client, to);
}
