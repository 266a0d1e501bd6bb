// Follow Curve on a long curve: a sine 8,000 pixels wide, traced from one click with a point
// every pixel along it (about 11,000 points). The goal is under 50 ms a trace.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/follow_curve.h"
#include "tests/support/test_pictures.h"

namespace {

constexpr int kWidth = 8000;
constexpr int kHeight = 200;

// Rows stay within 40 to 160, well inside the 200-row picture.
int SineRow(int x) { return static_cast<int>(std::lround(100.0 + 60.0 * std::sin(x / 40.0))); }

void FollowLongCurveBench(benchmark::State& state) {
  Canvas canvas(kWidth, kHeight, 0);
  // The last segment ends at column 7994, leaving five blank columns at either side.
  for (int x = 5; x < kWidth - 6; ++x) canvas.Line(x, SineRow(x), x + 1, SineRow(x + 1), 1);
  std::vector<const BYTE*> rows;
  std::vector<BYTE> pixels;
  pixels.reserve(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels.push_back(canvas.At(x, y));
  // Row pointers are taken after the pixel vector is full, so no later growth can move the memory
  // under them.
  for (int y = 0; y < kHeight; ++y) rows.push_back(pixels.data() + static_cast<std::size_t>(y) * kWidth);
  const ColorMapView map{kWidth, kHeight, rows.data(), 0};
  // Indexed by pixel value: 0 is the white background, 1 the blue curve drawn above.
  const CurveRgb palette[] = {{255, 255, 255}, {0, 0, 200}};
  const PlotFrame frame{{0, kHeight - 1}, {kWidth - 1, kHeight - 1}, {0, 0}};
  FollowCurveSettings settings;
  settings.spacingPixels = 1;
  // The click must land on the curve: column 100 gives 100 + 60 sin 2.5, row 136.
  const CPoint click(100, static_cast<std::int16_t>(SineRow(100)));
  std::size_t points = 0;
  for (auto _ : state) {
    const std::vector<PixelPosition> traced = FollowCurve(map, palette, click, frame, settings);
    points = traced.size();
    benchmark::DoNotOptimize(traced.data());
  }
  state.counters["points"] = static_cast<double>(points);
  // One point per column would give under 8,000, so passing 10,000 also requires points along the
  // steep parts.
  if (points < 10000) state.SkipWithError("the trace did not cover the curve");
}
BENCHMARK(FollowLongCurveBench)->Unit(benchmark::kMillisecond);

}  // namespace
