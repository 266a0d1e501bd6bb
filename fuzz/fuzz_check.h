#pragma once
// What every fuzz target asserts of a block a reader accepted: it is consistent with its header,
// and the bytes the header declares can be read. Cheap whatever the picture's size: sizes, the
// header and table, and a few sampled rows; the sanitizer watches those reads.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "image/dib.h"
#include "image/picture_reader.h"

// Where the reads of CheckAcceptedBlock go, so that they are not optimised away.
inline volatile unsigned g_fuzzSink = 0;

// The readers' bound in the targets: filling a gigabyte that 60 bytes of run-length data declare
// says nothing about the reader and would stall the harness. A larger block is refused unmade.
inline constexpr ReadLimits kFuzzLimits{std::uint64_t{64} << 20};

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
  if (reader && dib.size() > kFuzzLimits.blockBytes) FuzzFail("larger than the bound");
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

// A reader's result: a block is checked as above, a refusal must say why.
inline void CheckRead(const std::optional<DibResult>& read) {
  if (!read) return;
  if (read->dib) {
    CheckAcceptedBlock(read->dib);
  } else if (read->fault == ReadFault::kNone) {
    FuzzFail("refused without a fault");
  }
}
