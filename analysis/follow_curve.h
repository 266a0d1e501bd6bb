#pragma once
// Follow Curve: from one click, the centre line of the clicked curve and only it, as sub-pixel
// positions in their order along the curve. Free functions over plain data: a read-only view of
// the colour map, the palette's colours, the plot's frame and the settings.
//
// The curve's ink is the clicked stroke's colour and its blends with the background (antialiased
// fringes, JPEG noise), as near them as the clicked stroke's own pixels lie; other colours are not
// its ink. The walk runs both ways from the click, each way with its own direction, keeps its
// direction through crossings, bridges gaps up to the largest gap (further where another colour
// hides the curve, and to the next dash past a bend), turns where the stroke turns a corner or
// turns back at a spike, keeps to a stroke's edge where other ink touches it, and stops at the
// frame, at a frame edge or axis drawn in the curve's colour, and where it comes back onto itself
// (a closed curve); each end of the trace says why it is there. A click
// on a marker, filled or open (an outline), gives the centre of every marker of that colour, kind
// and size inside the frame, bar a legend's sample in a box.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/framework/types.h"

// The colour map as the analysis reads it: `height` rows of `width` values, row 0 the top.
struct ColorMapView {
  int width = 0;
  int height = 0;
  const BYTE* const* rows = nullptr;
  BYTE background = 0;

  BYTE At(int x, int y) const { return rows[y][x]; }
};

struct CurveRgb {
  BYTE r = 0;
  BYTE g = 0;
  BYTE b = 0;
};

// A position in picture pixels: x to the right, y downwards, (i, j) the centre of pixel (i, j).
struct PixelPosition {
  double x = 0.0;
  double y = 0.0;
};

// The three calibration pixels; the frame is the parallelogram they span.
struct PlotFrame {
  PixelPosition origin;
  PixelPosition xLimit;
  PixelPosition yLimit;
};

struct FollowCurveSettings {
  // Largest distance in RGB units (0..441) of an ink colour from the blends of the curve's colour
  // with the background.
  int colorTolerance = 60;
  // Longest stretch without ink (pixels along the curve) that is bridged: dashes, dots, a marker
  // or label over the curve, a crossing.
  int largestGap = 16;
  // Points every `spacingPixels` along the curve, or, with `spacingByX`, at every multiple of
  // `xStep` in plot X.
  int spacingPixels = 5;
  bool spacingByX = false;
  double xStep = 1.0;
};

// The bounds the settings dialog and the profile keep them in.
inline constexpr int kFollowToleranceMin = 1;
inline constexpr int kFollowToleranceMax = 441;
inline constexpr int kFollowGapMin = 0;
inline constexpr int kFollowGapMax = 200;
inline constexpr int kFollowSpacingMin = 1;
inline constexpr int kFollowSpacingMax = 1000;

// The settings with every field inside its bounds (a step that is not a positive finite number
// becomes 1).
FollowCurveSettings ClampFollowSettings(const FollowCurveSettings& settings);

// Plot X of a pixel position; needed only for spacing by X.
using PixelToPlotX = std::function<double(PixelPosition)>;

// The most points one trace gives: Undo counts a batch in 16 bits.
inline constexpr std::size_t kFollowMaxPoints = 32767;

// Why one end of a trace lies where it does. The values are in the order of the texts
// IDS_FOLLOW_STOP_FIRST onwards (resources/resource.h): the text of a stop is that id plus its value.
enum class FollowStop : std::uint8_t {
  kNone = 0,   // no end: nothing was traced, or the points are markers
  kFrame,      // the plot's frame, or a frame edge or axis drawn in the curve's colour
  kCurveEnd,   // the curve's ink ends: none of it goes on ahead
  kGap,        // a gap wider than the largest gap, with the curve's ink beyond it
  kCovered,    // ink wider than the stroke (a marker, a label) or of another colour (another curve over it)
               // for longer than the walk crosses
  kTwoWays,    // the stroke parts into two ways of equal ink
  kLostWay,    // the curve's ink goes on, but along no way the walk could take (a turn too sharp)
  kClosed,     // round a closed curve, back at its start
  kOwnTrace,   // ran onto the trace already walked
  kStepLimit,  // the most steps one walk takes
};
inline constexpr int kFollowStopCount = 10;

// One end of a trace: why it is there, and the last position on the curve at that end. For a
// gap, `gapPixels` is how far the ink beyond it lies (0 when none was seen) and `largestGap`
// the setting it is wider than.
struct FollowEnd {
  FollowStop stop = FollowStop::kNone;
  PixelPosition at;
  double gapPixels = 0.0;
  int largestGap = 0;
};

// A trace whole, or refused: `wanted` is how many points the settings give along the whole curve
// (a double: an X step fine enough gives more than any integer type counts). When that is more
// than kFollowMaxPoints, `points` is empty rather than cut short. `first` is the end at the first
// point (the lower X), `last` the end at the last; both kNone for markers and for nothing found.
struct FollowCurveResult {
  std::vector<PixelPosition> points;
  double wanted = 0.0;
  FollowEnd first;
  FollowEnd last;
  bool markers = false;  // the points are the centres of markers, not a line

  bool Refused() const { return wanted > static_cast<double>(kFollowMaxPoints); }
};

// The traced points, none when no ink of a curve lies near the click. `palette` gives the colour
// of each map value; a value beyond it counts as ink only when it equals the clicked value.
FollowCurveResult FollowCurveWhole(const ColorMapView& map, std::span<const CurveRgb> palette, CPoint click,
                                   const PlotFrame& frame, const FollowCurveSettings& settings,
                                   const PixelToPlotX& plotX = {});
// The points alone: empty when nothing was found and when the trace was refused.
std::vector<PixelPosition> FollowCurve(const ColorMapView& map, std::span<const CurveRgb> palette, CPoint click,
                                       const PlotFrame& frame, const FollowCurveSettings& settings,
                                       const PixelToPlotX& plotX = {});

// The clicked curve's ink as FollowCurve learns it from a click: the share of the curve's colour in
// each map value (0 for the background and other colours); none when no ink lies near the click.
std::optional<std::array<double, 256>> FollowCurveInk(const ColorMapView& map, std::span<const CurveRgb> palette,
                                                      CPoint click, const FollowCurveSettings& settings);

// A trace from a second click, beyond where the trace of the same curve already taken
// (`existing`, its points in their order) stopped: only the part missing from it, with the points
// that lie within a pixel of the existing trace left out. `before` goes ahead of the existing
// points and ends next to its first; `after` follows its last, starting next to it: the whole is
// before, existing, after, in the curve's order. `first` and `last` are the ends of the new trace
// (FollowCurveResult's); `wanted` and Refused() count the new points.
struct FollowAppendResult {
  std::vector<PixelPosition> before;
  std::vector<PixelPosition> after;
  double wanted = 0.0;
  FollowEnd first;
  FollowEnd last;

  bool Refused() const { return wanted > static_cast<double>(kFollowMaxPoints); }
};

FollowAppendResult FollowCurveAppend(const ColorMapView& map, std::span<const CurveRgb> palette, CPoint click,
                                     const PlotFrame& frame, const FollowCurveSettings& settings,
                                     std::span<const PixelPosition> existing, const PixelToPlotX& plotX = {});
// The existing points with the appended parts around them.
std::vector<PixelPosition> JoinAppended(std::span<const PixelPosition> existing, const FollowAppendResult& appended);

// The parts of FollowCurve, for tests.
namespace follow_curve_detail {

// Resamples a polyline every `spacing` along its length, both ends included; at most `limit`
// points.
std::vector<PixelPosition> ResampleByLength(const std::vector<PixelPosition>& line, double spacing,
                                            std::size_t limit = kFollowMaxPoints + 1);
// The points of a polyline where plot X crosses a multiple of `step`, in the polyline's order; at
// most `limit` points.
std::vector<PixelPosition> ResampleByX(const std::vector<PixelPosition>& line, double step, const PixelToPlotX& plotX,
                                       std::size_t limit = kFollowMaxPoints + 1);
// How many points the two give without a limit, counted rather than made (to the nearest few:
// for a message); infinity when a multiple of the step is beyond a double.
double CountByLength(const std::vector<PixelPosition>& line, double spacing);
double CountByX(const std::vector<PixelPosition>& line, double step, const PixelToPlotX& plotX);

}  // namespace follow_curve_detail
