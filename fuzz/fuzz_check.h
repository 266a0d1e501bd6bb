#pragma once
// What every fuzz target asserts of a block a reader accepted: it is consistent with its header,
// and every byte the header declares can be read.

#include <cstdio>
#include <cstdlib>

#include "image/dib.h"

// Where the reads of CheckAcceptedBlock go, so that they are not optimised away.
inline volatile unsigned g_fuzzSink = 0;

inline void CheckAcceptedBlock(const GlobalBlock& dib) {
  if (!DibFitsBlock(dib) || !DibSizeAllowed(dib)) {
    std::fprintf(stderr, "accepted block does not fit its header\n");
    std::abort();
  }
  // Reading every byte lets the sanitizer see a block shorter than its allocation claims.
  unsigned sum = 0;
  for (std::size_t i = 0; i < dib.size(); ++i) sum += dib.data()[i];
  g_fuzzSink = sum;
}
