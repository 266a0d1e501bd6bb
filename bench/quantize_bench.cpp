// The colour map of a true-colour picture: learning its colours and converting every row, beside
// the 8-bit colour map of the same size (analysis_bench.cpp).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "image/quantize.h"

namespace {

// A plot-like 24-bit picture, bottom row first as in a block: white paper with JPEG-like noise,
// a grey grid every 100 pixels, a red and a blue curve.
std::vector<BYTE> PlotRows(int width, int height, std::size_t stride) {
  std::vector<BYTE> rows(stride * static_cast<std::size_t>(height));
  unsigned state = 1;
  for (int y = 0; y < height; ++y) {
    BYTE* row = rows.data() + static_cast<std::size_t>(y) * stride;
    const int red = height / 2 + static_cast<int>(height / 3 * std::sin(y * 0.001));
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      const int noise = static_cast<int>((state >> 24) % 9) - 4;
      int r = 255 + noise, g = 255 + noise, b = 255 + noise;
      if (x % 100 == 0 || y % 100 == 0) r = g = b = 190 + noise;
      if (std::abs(x - red) < 3) r = 200, g = b = 10 + noise + 4;
      if (std::abs(x - y) < 3) r = g = 10, b = 200 + noise;
      BYTE* p = row + 3 * static_cast<std::size_t>(x);
      p[0] = static_cast<BYTE>(std::clamp(b, 0, 255));
      p[1] = static_cast<BYTE>(std::clamp(g, 0, 255));
      p[2] = static_cast<BYTE>(std::clamp(r, 0, 255));
    }
  }
  return rows;
}

constexpr int kSide = 8000;

// Learning and converting into freshly allocated rows, as a new colour map is.
void BM_QuantizedMap24Bit8000x8000(benchmark::State& state) {
  const std::size_t stride = (static_cast<std::size_t>(kSide) * 24 + 31) / 32 * 4;
  const std::vector<BYTE> rows = PlotRows(kSide, kSide, stride);
  for (auto _ : state) {
    const InkQuantizer q(rows.data(), kSide, kSide, stride, 24);
    std::vector<std::unique_ptr<BYTE[]>> map(kSide);
    for (int y = 0; y < kSide; ++y) {
      map[static_cast<std::size_t>(y)].reset(new BYTE[kSide]);
      q.ConvertRow(rows.data() + static_cast<std::size_t>(y) * stride, map[static_cast<std::size_t>(y)].get(), kSide);
    }
    benchmark::DoNotOptimize(map.data());
    if (q.InkCount() == 0) state.SkipWithError("no ink");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSide) * kSide);
}

BENCHMARK(BM_QuantizedMap24Bit8000x8000)->Unit(benchmark::kMillisecond);

}  // namespace
// The two parts apart: learning the colours, and converting rows into a map used before.
namespace {
void BM_QuantizerLearn(benchmark::State& state) {
  const std::size_t stride = (static_cast<std::size_t>(kSide) * 24 + 31) / 32 * 4;
  const std::vector<BYTE> rows = PlotRows(kSide, kSide, stride);
  for (auto _ : state) {
    const InkQuantizer q(rows.data(), kSide, kSide, stride, 24);
    benchmark::DoNotOptimize(q.InkCount());
  }
}
void BM_QuantizerConvert(benchmark::State& state) {
  const std::size_t stride = (static_cast<std::size_t>(kSide) * 24 + 31) / 32 * 4;
  const std::vector<BYTE> rows = PlotRows(kSide, kSide, stride);
  const InkQuantizer q(rows.data(), kSide, kSide, stride, 24);
  std::vector<BYTE> out(static_cast<std::size_t>(kSide) * kSide);
  for (auto _ : state) {
    for (int y = 0; y < kSide; ++y)
      q.ConvertRow(rows.data() + static_cast<std::size_t>(y) * stride, out.data() + static_cast<std::size_t>(y) * kSide,
                   kSide);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_QuantizerLearn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantizerConvert)->Unit(benchmark::kMillisecond);
}  // namespace
