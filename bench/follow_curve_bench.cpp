// Follow Curve on a long curve: a sine 8,000 pixels wide, traced from one click with a point
// every pixel along it (about 11,000 points), in a picture 200 and 6,000 pixels high. The colour
// map is made before the timing starts; the two heights differ only in the picture's area, which a
// trace's cost should not follow. The goal is under 5 ms a trace at either height. And a click on
// a marker of a plot of 8000 x 6000 pixels, which finds every like marker over the whole picture.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/follow_curve.h"
#include "tests/support/test_pictures.h"

namespace {

constexpr int kWidth = 8000;

int SineRow(int x, int height) { return static_cast<int>(std::lround(height / 2 + 60.0 * std::sin(x / 40.0))); }

// The canvas's values are the colour map: one row pointer a row.
std::vector<const BYTE*> MapRows(const Canvas& canvas) {
  std::vector<const BYTE*> rows;
  for (int y = 0; y < canvas.Height(); ++y)
    rows.push_back(canvas.values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.Width()));
  return rows;
}

void FollowLongCurveBench(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  Canvas canvas(kWidth, height, 0);
  for (int x = 5; x < kWidth - 6; ++x) canvas.Line(x, SineRow(x, height), x + 1, SineRow(x + 1, height), 1);
  const std::vector<const BYTE*> rows = MapRows(canvas);
  const ColorMapView map{kWidth, height, rows.data(), 0};
  const CurveRgb palette[] = {{255, 255, 255}, {0, 0, 200}};
  const PlotFrame frame{{0, height - 1.0}, {kWidth - 1, height - 1.0}, {0, 0}};
  FollowCurveSettings settings;
  settings.spacingPixels = 1;
  const CPoint click(100, static_cast<std::int16_t>(SineRow(100, height)));
  std::size_t points = 0;
  for (auto _ : state) {
    const std::vector<PixelPosition> traced = FollowCurve(map, palette, click, frame, settings);
    points = traced.size();
    benchmark::DoNotOptimize(traced.data());
  }
  state.counters["points"] = static_cast<double>(points);
  if (points < 10000) state.SkipWithError("the trace did not cover the curve");
}
BENCHMARK(FollowLongCurveBench)->Arg(200)->Arg(6000)->Unit(benchmark::kMillisecond);

// 400 filled discs of radius 4 on a grid of 20 x 20 across the frame, each an X step of 380
// pixels and a Y step of 280 from the last.
void FollowMarkersBench(benchmark::State& state) {
  constexpr int kHeight = 6000;
  Canvas canvas(kWidth, kHeight, 0);
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) canvas.Disc(200 + 380 * i, 200 + 280 * j, 4, 1);
  const std::vector<const BYTE*> rows = MapRows(canvas);
  const ColorMapView map{kWidth, kHeight, rows.data(), 0};
  const CurveRgb palette[] = {{255, 255, 255}, {200, 0, 0}};
  const PlotFrame frame{{0, kHeight - 1.0}, {kWidth - 1, kHeight - 1.0}, {0, 0}};
  const CPoint click(200, 200);
  std::size_t points = 0;
  for (auto _ : state) {
    const std::vector<PixelPosition> found = FollowCurve(map, palette, click, frame, FollowCurveSettings{});
    points = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["points"] = static_cast<double>(points);
  if (points != 400) state.SkipWithError("not every marker was found");
}
BENCHMARK(FollowMarkersBench)->Unit(benchmark::kMillisecond);

}  // namespace
