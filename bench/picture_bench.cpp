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
#include "image/byte_order.h"
#include "image/dib.h"
#include "image/file_bytes.h"
#include "image/pcx_reader.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4500;

// A scanned plot: light background with sensor noise, a grid, axes and curves in dark ink.
std::vector<BYTE> ScannedPlot(int width, int height, bool mono) {
  std::vector<BYTE> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool grid = x % 300 == 0 || y % 300 == 0;
      const bool curve = std::abs(y - (height / 2 + static_cast<int>(height / 3 * std::sin(x / 500.0)))) < 3;
      const bool speck = random() % 100 == 0;
      BYTE v = mono ? 1 : static_cast<BYTE>(230 + random() % 8);
      if (grid || curve || speck) v = mono ? 0 : static_cast<BYTE>(20 + random() % 30);
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = v;
    }
  }
  return pixels;
}

void PutRun(std::vector<BYTE>& out, BYTE value, unsigned count) {
  if (count == 1 && value < 0xC0) {
    out.push_back(value);
  } else {
    out.push_back(static_cast<BYTE>(0xC0 | count));
    out.push_back(value);
  }
}

// The format's usual encoder: each line on its own, runs of up to 63.
std::vector<BYTE> EncodePcx(const std::vector<BYTE>& pixels, int width, int height, bool mono) {
  const std::size_t line = mono ? static_cast<std::size_t>((width + 15) / 16 * 2) : static_cast<std::size_t>(width + (width & 1));
  std::vector<BYTE> out(128, 0);
  out[0] = kPcxManufacturer;
  out[1] = 5;
  out[2] = 1;
  out[3] = mono ? 1 : 8;
  StoreU16(&out[8], static_cast<WORD>(width - 1));
  StoreU16(&out[10], static_cast<WORD>(height - 1));
  out[65] = 1;
  StoreU16(&out[66], static_cast<WORD>(line));
  std::vector<BYTE> bytes(line);
  for (int y = 0; y < height; ++y) {
    std::fill(bytes.begin(), bytes.end(), 0);
    const BYTE* row = &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
    for (int x = 0; x < width; ++x) {
      if (mono) {
        if (row[x] != 0) bytes[static_cast<std::size_t>(x / 8)] |= static_cast<BYTE>(0x80 >> (x % 8));
      } else {
        bytes[static_cast<std::size_t>(x)] = row[x];
      }
    }
    for (std::size_t i = 0; i < line;) {
      std::size_t n = 1;
      while (i + n < line && n < 63 && bytes[i + n] == bytes[i]) ++n;
      PutRun(out, bytes[i], static_cast<unsigned>(n));
      i += n;
    }
  }
  if (!mono) {
    out.push_back(0x0C);
    for (int i = 0; i < 256; ++i) out.insert(out.end(), {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i)});
  }
  return out;
}

std::vector<BYTE> EncodeBmp(const std::vector<BYTE>& pixels, int width, int height) {
  const std::size_t stride = static_cast<std::size_t>(DibRowBytes(width, 8));
  std::vector<BYTE> out(14 + 40 + 1024 + stride * static_cast<std::size_t>(height), 0);
  out[0] = 'B';
  out[1] = 'M';
  StoreU32(&out[2], static_cast<DWORD>(out.size()));
  StoreU32(&out[10], 14 + 40 + 1024);
  StoreU32(&out[14], 40);
  StoreU32(&out[18], static_cast<DWORD>(width));
  StoreU32(&out[22], static_cast<DWORD>(height));
  StoreU16(&out[26], 1);
  StoreU16(&out[28], 8);
  for (int i = 0; i < 256; ++i) std::fill_n(&out[54 + 4 * static_cast<std::size_t>(i)], 3, static_cast<BYTE>(i));
  for (int y = 0; y < height; ++y) {
    std::copy_n(&pixels[static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width)], width,
                &out[54 + 1024 + static_cast<std::size_t>(y) * stride]);
  }
  return out;
}

struct Files {
  std::vector<BYTE> pcx8;
  std::vector<BYTE> pcx1;
  std::string bmpPath;
  std::size_t bmpBytes = 0;

  Files() {
    const std::vector<BYTE> grey = ScannedPlot(kWidth, kHeight, false);
    pcx8 = EncodePcx(grey, kWidth, kHeight, false);
    pcx1 = EncodePcx(ScannedPlot(2 * kWidth, 2 * kHeight, true), 2 * kWidth, 2 * kHeight, true);
    const std::vector<BYTE> bmp = EncodeBmp(grey, kWidth, kHeight);
    bmpBytes = bmp.size();
    const char* keep = std::getenv("SCRIVEL_BENCH_KEEP");
    const std::filesystem::path dir = keep != nullptr ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
    bmpPath = (dir / "scrivel-bench-plot8.bmp").string();
    Write(bmpPath, bmp);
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

const Files& TheFiles() {
  static const Files files;
  return files;
}

void DecodePcxBench(benchmark::State& state, const std::vector<BYTE>& file) {
  std::size_t out = 0;
  for (auto _ : state) {
    DibResult r = DecodePcx(file);
    if (!r.dib) state.SkipWithError("refused");
    out = r.dib.size();
    benchmark::DoNotOptimize(r.dib.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(out * state.iterations()));
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
}

void BM_DecodePcx8Bit(benchmark::State& state) { DecodePcxBench(state, TheFiles().pcx8); }
void BM_DecodePcx1Bit(benchmark::State& state) { DecodePcxBench(state, TheFiles().pcx1); }

void BM_ReadFileIntoMemory(benchmark::State& state) {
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
