#pragma once
// What every fuzz target asserts of a block a reader accepted: it is consistent with its header,
// and the bytes the header declares can be read. Cheap whatever the picture's size: sizes, the
// header and table, and a few sampled rows; the sanitizer watches those reads.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "image/dib.h"

// Where the reads of CheckAcceptedBlock go, so that they are not optimised away.
inline volatile unsigned g_fuzzSink = 0;

// Blocks larger than this are not decoded by the targets: filling a gigabyte that 60 bytes of
// run-length data declare says nothing about the reader and would stall the harness.
inline constexpr std::uint64_t kFuzzBlockLimit = std::uint64_t{64} << 20;

// The largest block a picture of these sides can give (32 bits per pixel, a full table).
inline bool FuzzBlockTooLarge(std::int64_t width, std::int64_t height) {
  if (width < 0) width = -width;
  if (height < 0) height = -height;
  return DibRowBytes(width, 32) * static_cast<std::uint64_t>(height) > kFuzzBlockLimit;
}

[[noreturn]] inline void FuzzFail(const char* what) {
  std::fprintf(stderr, "accepted block: %s\n", what);
  std::abort();
}

inline void TouchBytes(const BYTE* p, std::size_t n, unsigned& sum) {
  for (std::size_t i = 0; i < n; ++i) sum += p[i];
}

// `reader`: the block comes from a reader, which stores rows of exactly the DIB row size and
// nothing after them (a pasted block kept by PrepareDib may be longer).
inline void CheckAcceptedBlock(const GlobalBlock& dib, bool reader = true) {
  if (!DibFitsBlock(dib) || !DibSizeAllowed(dib)) FuzzFail("does not fit its header");
  const std::size_t offset = PixelDataOffset(dib);
  const auto height = static_cast<std::uint64_t>(ImageHeight(dib));
  const std::uint64_t stride = DibRowBytes(ImageWidth(dib), BitCount(dib));
  if (reader && dib.size() - offset != stride * height) FuzzFail("row stride is not the DIB row size");

  unsigned sum = 0;
  TouchBytes(dib.data(), offset, sum);  // header and colour table
  if (height != 0 && stride != 0) {
    const BYTE* rows = PixelData(dib);
    for (const std::uint64_t row : {std::uint64_t{0}, height / 2, height - 1}) {
      TouchBytes(rows + row * stride, static_cast<std::size_t>(stride), sum);
    }
  }
  g_fuzzSink = sum;
}
