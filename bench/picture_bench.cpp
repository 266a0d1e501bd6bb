// Reading large pictures: an 8-bit and a 1-bit PCX decoded from memory, and an uncompressed BMP
// read from a file against the plain read of the same file into memory (the floor for a reader
// that copies the picture no more than once). With SCRIVEL_BENCH_KEEP=DIR the generated files are
// also written to DIR, so that other decoders can be timed on the very same bytes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "image/bmp_reader.h"
#include "image/dib.h"
#include "image/file_bytes.h"
#include "image/pcx_reader.h"
#include "tests/support/test_pictures.h"

namespace {

// Base size of the plots. The 8-bit picture has these sides, 27 million pixels; the 1-bit one
// doubles both, giving 12000 x 9000, or 108 million.
constexpr int kWidth = 6000;
constexpr int kHeight = 4500;

// A scanned plot: light background with sensor noise, a grid, axes and curves in dark ink.
Canvas ScannedPlot(int width, int height, bool mono) {
  // The generator has a fixed seed, so every run draws the same pixels and timings from different
  // runs compare the same bytes.
  Canvas canvas(width, height);
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool grid = x % 300 == 0 || y % 300 == 0;
      // The curve is five rows thick around a sine. For height 4500 the centre is row 2250 and the
      // swing 1500 rows, so at x = 0 it covers rows 2248 to 2252.
      const bool curve = std::abs(y - (height / 2 + static_cast<int>(height / 3 * std::sin(x / 500.0)))) < 3;
      const bool speck = random() % 100 == 0;
      // Mono pixels are 1 for paper and 0 for ink. Grey paper varies from 230 to 237 and ink from
      // 20 to 49, so neighbouring grey pixels often differ and long runs of one value are rare.
      BYTE v = mono ? 1 : static_cast<BYTE>(230 + random() % 8);
      if (grid || curve || speck) v = mono ? 0 : static_cast<BYTE>(20 + random() % 30);
      canvas.Set(x, y, v);
    }
  }
  return canvas;
}

// Holds the inputs of all the benchmarks: the PCX pictures stay in memory, the BMP lies on disk
// under bmpPath. The constructor does all the generating, and the destructor deletes the BMP
// unless the files are to be kept.
struct Files {
  std::vector<BYTE> pcx8;
  std::vector<BYTE> pcx1;
  std::string bmpPath;
  std::size_t bmpBytes = 0;

  Files() {
    // One canvas feeds both the 8-bit PCX and the BMP, so the two formats carry the same picture.
    const Canvas grey = ScannedPlot(kWidth, kHeight, false);
    pcx8 = PcxBytes(grey, PcxFormat{8, GreyRamp(), 0, 0});
    pcx1 = PcxBytes(ScannedPlot(2 * kWidth, 2 * kHeight, true), PcxFormat{1, {}, 0, 0});
    const std::vector<BYTE> bmp = BmpFileOf(PackDib(grey, DibFormat{8, false, GreyRamp(), false}));
    bmpBytes = bmp.size();
    const char* keep = std::getenv("SCRIVEL_BENCH_KEEP");
    const std::filesystem::path dir =
        keep != nullptr ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
    bmpPath = (dir / "scrivel-bench-plot8.bmp").string();
    Write(bmpPath, bmp);
    // The PCX benchmarks decode from memory, so these two are written only when asked for, and the
    // destructor has only the BMP to remove.
    if (keep != nullptr) {
      Write((dir / "scrivel-bench-plot8.pcx").string(), pcx8);
      Write((dir / "scrivel-bench-plot1.pcx").string(), pcx1);
    }
  }
  ~Files() {
    if (std::getenv("SCRIVEL_BENCH_KEEP") == nullptr) std::filesystem::remove(bmpPath);
  }
  static void Write(const std::string& path, const std::vector<BYTE>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
};

// Built at the first call and shared by every later one, so the costly drawing and encoding happen
// once a process. The destructor runs at normal program exit.
const Files& TheFiles() {
  static const Files files;
  return files;
}

// Both PCX benchmarks pass a member of TheFiles() as the argument, so the pictures exist before
// the timed loop starts. The result is created and destroyed inside the loop, which puts its
// release in the measured time too.
void DecodePcxBench(benchmark::State& state, const std::vector<BYTE>& file) {
  std::size_t out = 0;
  for (auto _ : state) {
    DibResult r = DecodePcx(file);
    if (!r.dib) state.SkipWithError("refused");
    out = r.dib.size();
    benchmark::DoNotOptimize(r.dib.data());
  }
  // The rate counts decoded bytes, not compressed ones; file_MB gives the size of the input beside
  // it.
  state.SetBytesProcessed(static_cast<std::int64_t>(out * state.iterations()));
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
}

void BM_DecodePcx8Bit(benchmark::State& state) { DecodePcxBench(state, TheFiles().pcx8); }
void BM_DecodePcx1Bit(benchmark::State& state) { DecodePcxBench(state, TheFiles().pcx1); }

void BM_ReadFileIntoMemory(benchmark::State& state) {
  // Opening, closing and a new vector are part of each iteration. BM_ReadBmpFile opens and closes
  // the same way, so the two differ in the reading alone.
  for (auto _ : state) {
    std::FILE* f = std::fopen(TheFiles().bmpPath.c_str(), "rb");
    std::vector<BYTE> bytes;
    ReadRemainingBytes(f, bytes);
    std::fclose(f);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(TheFiles().bmpBytes * state.iterations()));
}

void BM_ReadBmpFile(benchmark::State& state) {
  for (auto _ : state) {
    std::FILE* f = std::fopen(TheFiles().bmpPath.c_str(), "rb");
    DibResult r = ReadBmpFile(f);
    std::fclose(f);
    if (!r.dib) state.SkipWithError("refused");
    benchmark::DoNotOptimize(r.dib.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(TheFiles().bmpBytes * state.iterations()));
}

// The file is read once, ahead of the loop, so only the decoding is timed, without the file access
// that BM_ReadBmpFile includes.
void BM_DecodeBmpFromMemory(benchmark::State& state) {
  std::FILE* f = std::fopen(TheFiles().bmpPath.c_str(), "rb");
  std::vector<BYTE> bytes;
  ReadRemainingBytes(f, bytes);
  std::fclose(f);
  for (auto _ : state) {
    DibResult r = DecodeBmp(bytes);
    benchmark::DoNotOptimize(r.dib.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes.size() * state.iterations()));
}

BENCHMARK(BM_DecodePcx8Bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePcx1Bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFileIntoMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBmpFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBmpFromMemory)->Unit(benchmark::kMillisecond);

}  // namespace
