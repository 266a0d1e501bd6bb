// The display's conversion of a picture block into screen pixels: one window-sized area, which is
// what every paint costs (the view converts only the area it paints), and for scale the whole of a
// 6000 x 4500 scan (27 M pixels) at 8 and 1 bits per pixel.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "image/byte_order.h"
#include "image/dib.h"
#include "platform/framework/global_block.h"
#include "view/dib_pixels.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4500;

// Random pixels over a full grey table: no run of equal values to make the lookups cheap.
GlobalBlock Scan(unsigned bits) {
  const std::size_t colours = std::size_t{1} << bits;
  const std::size_t table = colours * 4;
  const auto stride = static_cast<std::size_t>(DibRowBytes(kWidth, bits));
  GlobalBlock dib = GlobalBlock::Alloc(kInfoHeaderSize + table + stride * kHeight);
  BYTE* d = dib.data();
  StoreU32(d, kInfoHeaderSize);
  StoreU32(d + 4, kWidth);
  StoreU32(d + 8, kHeight);
  StoreU16(d + 12, 1);
  StoreU16(d + 14, static_cast<WORD>(bits));
  for (std::size_t i = 0; i < colours; ++i) {
    const auto grey = static_cast<BYTE>(i * 255 / (colours - 1));
    d[kInfoHeaderSize + 4 * i] = d[kInfoHeaderSize + 4 * i + 1] = d[kInfoHeaderSize + 4 * i + 2] = grey;
  }
  std::mt19937 random(11);
  BYTE* rows = d + kInfoHeaderSize + table;
  for (std::size_t i = 0; i < stride * kHeight; ++i) rows[i] = static_cast<BYTE>(random());
  return dib;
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
