// The colour map of a true-colour picture: learning its colours and converting every row, beside
// the 8-bit colour map of the same plot, both built by the document into fresh memory.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "image/quantize.h"
#include "tests/support/doc_fixtures.h"
#include "tests/support/test_pictures.h"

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

// The same plot as the document meets it: once as an 8-bit picture whose colour table holds every
// colour of the plot, once as 24-bit pixels of those colours. Each build frees the map before it
// makes the next, so every map is written into fresh pages, as a user's first map is.
namespace {

struct PlotPictures {
  GlobalBlock eightBit;
  GlobalBlock twentyFourBit;
};

PlotPictures MakePlotPictures(int side) {
  const std::size_t stride = (static_cast<std::size_t>(side) * 24 + 31) / 32 * 4;
  const std::vector<BYTE> rows = PlotRows(side, side, stride);
  PalettePicture indexed;
  indexed.width = side;
  indexed.height = side;
  indexed.values.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
  std::map<COLORREF, BYTE> indexOf;
  for (int y = 0; y < side; ++y) {
    // PlotRows is bottom row first, the canvas top row first.
    const BYTE* row = rows.data() + static_cast<std::size_t>(side - 1 - y) * stride;
    for (int x = 0; x < side; ++x) {
      const BYTE* p = row + 3 * static_cast<std::size_t>(x);
      const COLORREF c = RGB(p[2], p[1], p[0]);
      if (indexOf.size() == 256 && !indexOf.contains(c)) return {};  // more colours than a table holds
      auto [it, added] = indexOf.try_emplace(c, static_cast<BYTE>(indexOf.size()));
      if (added) indexed.table.push_back(c);
      indexed.values[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)] =
          it->second;
    }
  }
  PlotPictures pictures;
  pictures.eightBit = MakePaletteDib(indexed);
  // The same layout at 24 bits, its pixels then set to the plot's own bytes.
  pictures.twentyFourBit = MakeDib(Canvas(side, side), 24);
  std::copy(rows.begin(), rows.end(), PixelData(pictures.twentyFourBit));
  return pictures;
}

const PlotPictures& LargePlot() {
  static const PlotPictures pictures = MakePlotPictures(kSide);
  return pictures;
}

GlobalBlock Copy(const GlobalBlock& block) {
  GlobalBlock copy = GlobalBlock::Alloc(block.size());
  std::copy_n(block.data(), block.size(), copy.data());
  return copy;
}

void PlotColorMapBench(benchmark::State& state, const GlobalBlock& picture) {
  if (!picture) {
    state.SkipWithError("the plot has more than 256 colours");
    return;
  }
  CLumbraDoc doc;
  InstallPicture(doc, Copy(picture));
  for (auto _ : state) {
    doc.BuildColorMap();
    benchmark::DoNotOptimize(doc.m_pColorMap);
    if (!doc.HasColorMap()) state.SkipWithError("no colour map");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSide) * kSide);
}

void BM_PlotColorMap8Bit8000x8000(benchmark::State& state) { PlotColorMapBench(state, LargePlot().eightBit); }
void BM_PlotColorMap24Bit8000x8000(benchmark::State& state) { PlotColorMapBench(state, LargePlot().twentyFourBit); }

// Both maps in turn, each iteration one of each, so that both meet the same load on the machine;
// the counters are the mean time of each and their ratio.
void BM_PlotColorMap24BitOver8Bit(benchmark::State& state) {
  if (!LargePlot().eightBit) {
    state.SkipWithError("the plot has more than 256 colours");
    return;
  }
  CLumbraDoc eight;
  CLumbraDoc twentyFour;
  InstallPicture(eight, Copy(LargePlot().eightBit));
  InstallPicture(twentyFour, Copy(LargePlot().twentyFourBit));
  using Clock = std::chrono::steady_clock;
  Clock::duration eightTime{};
  Clock::duration twentyFourTime{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    eight.BuildColorMap();
    const Clock::time_point middle = Clock::now();
    twentyFour.BuildColorMap();
    const Clock::time_point end = Clock::now();
    eightTime += middle - start;
    twentyFourTime += end - middle;
    if (!eight.HasColorMap() || !twentyFour.HasColorMap()) state.SkipWithError("no colour map");
    // Each map is freed before the other is built, as the document frees its own.
    eight.FreeColorMap();
    twentyFour.FreeColorMap();
  }
  const auto ms = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
  };
  state.counters["ms8"] = ms(eightTime);
  state.counters["ms24"] = ms(twentyFourTime);
  state.counters["ratio"] = ms(twentyFourTime) / ms(eightTime);
}

BENCHMARK(BM_PlotColorMap8Bit8000x8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotColorMap24Bit8000x8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotColorMap24BitOver8Bit)->Unit(benchmark::kMillisecond);

}  // namespace
