// The display's conversion of a picture block into screen pixels: one window-sized area, which is
// what every paint costs (the view converts only the area it paints), and for scale the whole of a
// 6000 x 4500 scan (27 M pixels) at 8 and 1 bits per pixel.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "image/dib.h"
#include "platform/framework/global_block.h"
#include "tests/support/test_pictures.h"
#include "view/dib_pixels.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4500;

// Random pixels over a full grey table: no run of equal values to make the lookups cheap.
GlobalBlock Scan(unsigned bits) {
  const std::size_t colours = std::size_t{1} << bits;
  std::vector<COLORREF> table;
  for (std::size_t i = 0; i < colours; ++i) {
    const auto grey = static_cast<BYTE>(i * 255 / (colours - 1));
    table.push_back(RGB(grey, grey, grey));
  }
  Canvas canvas(kWidth, kHeight);
  std::mt19937 random(11);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) canvas.Set(x, y, static_cast<BYTE>(random()));
  return PackDib(canvas, DibFormat{bits, false, table, false});
}

void Convert(benchmark::State& state, unsigned bits, int width, int height) {
  const GlobalBlock dib = Scan(bits);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (auto _ : state) {
    const bool ok = DibToRgb32(dib, (kWidth - width) / 2, (kHeight - height) / 2, width, height, out.data(),
                               static_cast<std::size_t>(width));
    if (!ok) state.SkipWithError("not drawable");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * width * height);
}

void BM_DisplayCopy8Bit(benchmark::State& state) { Convert(state, 8, kWidth, kHeight); }
void BM_DisplayCopy1Bit(benchmark::State& state) { Convert(state, 1, kWidth, kHeight); }
void BM_WindowArea8Bit(benchmark::State& state) { Convert(state, 8, 1200, 800); }

}  // namespace

BENCHMARK(BM_DisplayCopy8Bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayCopy1Bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowArea8Bit)->Unit(benchmark::kMillisecond);
