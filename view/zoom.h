#pragma once
// The view's zoom and the one conversion between window and picture coordinates. Every place
// that turns a window point into a picture pixel or back (clicks, the coordinate read-out, the
// cursors' hot spots, the markers, the magnifier, the keyboard) goes through these functions, so
// a click always lands on the pixel drawn under it.
//
// A zoom is an exact fraction num/den: one picture pixel covers num/den window pixels. Window
// coordinates here are the scrolled contents' pixels, the scroll position added: window pixel w
// shows picture pixel floor((w + 1/2) * den / num), the pixel under its centre.

#include <cstdint>
#include <span>
#include <string>

#include "platform/framework/types.h"

struct ViewZoom {
  int num = 1;
  int den = 1;
  friend constexpr bool operator==(const ViewZoom&, const ViewZoom&) = default;
  constexpr bool Magnifies() const { return num > den; }
  constexpr bool Reduces() const { return num < den; }
  double Factor() const { return static_cast<double>(num) / den; }
};

inline constexpr ViewZoom kActualSize{1, 1};
// Fit in Window may go below the smallest step, down to this, so that a large scan still fits.
inline constexpr ViewZoom kSmallestFit{1, 64};

// 1/8 ... 16: the powers of two and a step half as large again between each two.
std::span<const ViewZoom> ZoomSteps();
// The next step larger or smaller than `zoom` (which need not be a step); the same zoom at the end.
ViewZoom ZoomIn(ViewZoom zoom);
ViewZoom ZoomOut(ViewZoom zoom);
// The largest zoom at which a picture of `picture` pixels fits in `window` pixels: exact when it
// reduces (never below kSmallestFit), the largest step not above it when it magnifies.
ViewZoom FitZoom(CSize picture, int windowWidth, int windowHeight);
// The zoom in the status bar: "100%", "12.5%", "1600%", "7.14%" (three significant digits).
std::string ZoomText(ViewZoom zoom);

// One axis. The window pixels that show `length` picture pixels: up to the first whose centre
// lies beyond the picture, and at least one.
std::int64_t ZoomedLength(std::int64_t length, ViewZoom zoom);
// The picture pixel under window pixel `window` (contents coordinates), beyond the picture too.
std::int64_t WindowToPicture(std::int64_t window, ViewZoom zoom);
// The window pixel that holds the centre of picture pixel `pixel`.
std::int64_t PictureToWindow(std::int64_t pixel, ViewZoom zoom);
// The first window pixel that shows picture pixel `pixel` (its left or top edge).
std::int64_t PictureEdgeToWindow(std::int64_t pixel, ViewZoom zoom);

// Both axes, with the scroll position (contents pixel at the client area's top-left corner).
struct WindowPoint {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(const WindowPoint&, const WindowPoint&) = default;
};
// A client-area point to its picture pixel, 16 bits wide like every pixel position.
CPoint ClientToPixel(WindowPoint client, WindowPoint scroll, ViewZoom zoom);
// A picture pixel to the client-area point at its centre.
WindowPoint PixelToClient(CPoint pixel, WindowPoint scroll, ViewZoom zoom);

// The picture position (in picture pixels, not whole ones) under the centre of client pixel
// `client`, and the scroll position that puts picture position `picture` there at `zoom`.
double PicturePositionAt(std::int64_t client, std::int64_t scroll, ViewZoom zoom);
std::int64_t ScrollShowingAt(double picture, std::int64_t client, ViewZoom zoom);
// The scroll position (one axis) after a zoom change that keeps the picture point under client
// pixel `client` where it is. Not clamped to the scroll range.
std::int64_t ScrollKeepingPoint(std::int64_t client, std::int64_t scroll, ViewZoom from, ViewZoom to);
