// The colour map build beside a plain copy of the same number of bytes, and tracing a long curve.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "document/lumbra_doc.h"
#include "tests/support/doc_fixtures.h"
#include "tests/support/test_pictures.h"

namespace {

// A plot-like picture: background index 0, a grid line every 100 pixels, a few values scattered.
Canvas PlotCanvas(int width, int height) {
  Canvas canvas(width, height, 0);
  for (int x = 0; x < width; x += 100) canvas.Line(x, 0, x, height - 1, 1);
  for (int y = 0; y < height; y += 100) canvas.Line(0, y, width - 1, y, 1);
  for (int i = 0; i < width; i += 7) canvas.Set(i, (i * 31) % height, static_cast<BYTE>(2 + i % 200));
  return canvas;
}

void BuildColorMapBench(benchmark::State& state, int width, int height, unsigned bits) {
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(PlotCanvas(width, height), bits));
  for (auto _ : state) {
    doc.BuildColorMap();
    benchmark::DoNotOptimize(doc.m_pColorMap);
    if (!doc.HasColorMap()) state.SkipWithError("no colour map");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(width) * height);
}

void MemcpyBench(benchmark::State& state, int width, int height) {
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<BYTE> source(bytes, 1);
  std::vector<BYTE> target(bytes, 0);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// The same copy into memory allocated for it, as a new colour map is: the first write to every
// page costs a page fault, which a copy into memory used before does not show.
void MemcpyFreshBench(benchmark::State& state, int width, int height) {
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<BYTE> source(bytes, 1);
  for (auto _ : state) {
    std::unique_ptr<BYTE[]> target(new BYTE[bytes]);
    std::memcpy(target.get(), source.data(), bytes);
    benchmark::DoNotOptimize(target.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

constexpr int kLargeSide = 8000;
constexpr int kA4Width = 9921;  // 210 mm x 297 mm at 1200 dpi
constexpr int kA4Height = 14031;

void BM_ColorMap8Bit8000x8000(benchmark::State& state) { BuildColorMapBench(state, kLargeSide, kLargeSide, 8); }
void BM_Memcpy8000x8000(benchmark::State& state) { MemcpyBench(state, kLargeSide, kLargeSide); }
void BM_MemcpyFresh8000x8000(benchmark::State& state) { MemcpyFreshBench(state, kLargeSide, kLargeSide); }
// The same plot as 24-bit pixels (each value a grey), through the quantizer.
void BM_ColorMap24Bit8000x8000(benchmark::State& state) { BuildColorMapBench(state, kLargeSide, kLargeSide, 24); }
void BM_ColorMap1BitA4At1200Dpi(benchmark::State& state) { BuildColorMapBench(state, kA4Width, kA4Height, 1); }
void BM_MemcpyA4At1200Dpi(benchmark::State& state) { MemcpyBench(state, kA4Width, kA4Height); }
void BM_MemcpyFreshA4At1200Dpi(benchmark::State& state) { MemcpyFreshBench(state, kA4Width, kA4Height); }

BENCHMARK(BM_ColorMap8Bit8000x8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorMap24Bit8000x8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy8000x8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyFresh8000x8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorMap1BitA4At1200Dpi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyA4At1200Dpi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyFreshA4At1200Dpi)->Unit(benchmark::kMillisecond);

// A sine wave across a picture 32000 pixels wide, traced from a crest, where it runs along the
// X axis: some 2,400 points in one click.
void BM_TraceLongCurve(benchmark::State& state) {
  constexpr int kWidth = 32000;
  constexpr int kHeight = 1000;
  constexpr double kPeriod = 4000.0;
  Canvas canvas(kWidth, kHeight, 0);
  const auto curveY = [&](int x) {
    return static_cast<int>(std::lround(kHeight / 2 - 400.0 * std::sin(2 * std::numbers::pi * x / kPeriod)));
  };
  for (int x = 1; x < kWidth; ++x) canvas.Line(x - 1, curveY(x - 1), x, curveY(x), 1);
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(canvas, 1));
  CalibrateAlongEdges(doc);
  if (!doc.EnsureColorMap()) state.SkipWithError("no colour map");
  const int crest = static_cast<int>(kPeriod / 4);

  std::int64_t points = 0;
  for (auto _ : state) {
    doc.TraceLine(CPoint(static_cast<std::int16_t>(crest), static_cast<std::int16_t>(curveY(crest))));
    points = doc.GetPointCount();
    state.PauseTiming();
    doc.OnEditUndo();
    state.ResumeTiming();
  }
  state.counters["points"] = static_cast<double>(points);
  state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_TraceLongCurve)->Unit(benchmark::kMillisecond);

// One Centroid snap in the middle of a thick stroke: every one of the 961 window pixels is read.
void BM_SnapToCentroid(benchmark::State& state) {
  Canvas canvas(200, 200, 0);
  canvas.FillRect(90, 0, 110, 199, 1);
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(canvas, 8));
  if (!doc.EnsureColorMap()) state.SkipWithError("no colour map");
  for (auto _ : state) {
    CPoint p(95, 100);
    benchmark::DoNotOptimize(doc.SnapToCentroid(&p));
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_SnapToCentroid);

}  // namespace
