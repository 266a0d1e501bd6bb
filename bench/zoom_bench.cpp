// The conversion behind one full repaint of a 1600 x 1000 view at zoom 1/8, 1 and 8, for a 1200 dpi
// page scan (10000 x 14000, 1 bit) and an 8000 x 8000 8-bit picture: only the pixels the view shows
// are read, so the cost follows the window, not the picture. The blit of the converted area to the
// screen comes on top (measured apart; see the README).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "image/byte_order.h"
#include "image/dib.h"
#include "platform/framework/global_block.h"
#include "view/dib_zoomed.h"

namespace {

constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 1000;

GlobalBlock Picture(int width, int height, unsigned bits) {
  const std::size_t colours = std::size_t{1} << bits;
  const std::size_t table = colours * 4;
  const auto stride = static_cast<std::size_t>(DibRowBytes(width, bits));
  GlobalBlock dib = GlobalBlock::Alloc(kInfoHeaderSize + table + stride * static_cast<std::size_t>(height));
  BYTE* d = dib.data();
  StoreU32(d, kInfoHeaderSize);
  StoreU32(d + 4, static_cast<DWORD>(width));
  StoreU32(d + 8, static_cast<DWORD>(height));
  StoreU16(d + 12, 1);
  StoreU16(d + 14, static_cast<WORD>(bits));
  for (std::size_t i = 0; i < colours; ++i) {
    const auto grey = static_cast<BYTE>(i * 255 / (colours - 1));
    d[kInfoHeaderSize + 4 * i] = d[kInfoHeaderSize + 4 * i + 1] = d[kInfoHeaderSize + 4 * i + 2] = grey;
  }
  std::mt19937 random(5);
  BYTE* rows = d + kInfoHeaderSize + table;
  for (std::size_t i = 0; i < stride * static_cast<std::size_t>(height); ++i) rows[i] = static_cast<BYTE>(random());
  return dib;
}

const GlobalBlock& Scan1Bit() {
  static const GlobalBlock dib = Picture(10000, 14000, 1);
  return dib;
}

const GlobalBlock& Picture8Bit() {
  static const GlobalBlock dib = Picture(8000, 8000, 8);
  return dib;
}

// The visible area of the view scrolled to the middle of the zoomed picture.
void Repaint(benchmark::State& state, const GlobalBlock& dib, ViewZoom zoom) {
  const auto zoomedWidth = static_cast<int>(ZoomedLength(ImageWidth(dib), zoom));
  const auto zoomedHeight = static_cast<int>(ZoomedLength(ImageHeight(dib), zoom));
  const int width = std::min(kViewWidth, zoomedWidth);
  const int height = std::min(kViewHeight, zoomedHeight);
  const int left = (zoomedWidth - width) / 2;
  const int top = (zoomedHeight - height) / 2;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (auto _ : state) {
    if (!DibToRgb32Zoomed(dib, zoom, left, top, width, height, out.data(), static_cast<std::size_t>(width))) {
      state.SkipWithError("not drawable");
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["window_pixels"] = static_cast<double>(width) * height;
}

void BM_Repaint1BitEighth(benchmark::State& s) { Repaint(s, Scan1Bit(), {1, 8}); }
void BM_Repaint1BitActual(benchmark::State& s) { Repaint(s, Scan1Bit(), {1, 1}); }
void BM_Repaint1BitEight(benchmark::State& s) { Repaint(s, Scan1Bit(), {8, 1}); }
void BM_Repaint8BitEighth(benchmark::State& s) { Repaint(s, Picture8Bit(), {1, 8}); }
void BM_Repaint8BitActual(benchmark::State& s) { Repaint(s, Picture8Bit(), {1, 1}); }
void BM_Repaint8BitEight(benchmark::State& s) { Repaint(s, Picture8Bit(), {8, 1}); }
// Fit in Window of the page scan in a 1000-pixel-high view.
void BM_Repaint1BitFit(benchmark::State& s) { Repaint(s, Scan1Bit(), {1, 14}); }
// One line of scrolling at 1: the strip of one line step (a tenth of a tenth of the picture).
void BM_ScrollLine1Bit(benchmark::State& state) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(kViewWidth) * 140);
  for (auto _ : state) {
    DibToRgb32Zoomed(Scan1Bit(), {1, 1}, 4000, 7000, kViewWidth, 140, out.data(), kViewWidth);
    benchmark::DoNotOptimize(out.data());
  }
}

}  // namespace

BENCHMARK(BM_Repaint1BitEighth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint1BitActual)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint1BitEight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint8BitEighth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint8BitActual)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint8BitEight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint1BitFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollLine1Bit)->Unit(benchmark::kMillisecond);
