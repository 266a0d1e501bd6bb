#include "image/fault_ahead.h"

#include <system_error>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

#if defined(__linux__) && !defined(MADV_POPULATE_WRITE)
#define MADV_POPULATE_WRITE 23
#endif

// One huge page a step: a step is then one fault where huge pages are given, and the decoder,
// should it catch up, waits on at most that much.
constexpr std::size_t kStep = std::size_t{2} << 20;
constexpr std::size_t kPage = 4096;

}  // namespace

FaultAhead::~FaultAhead() { Stop(); }

void FaultAhead::Start(GlobalBlock& block) {
#if defined(__linux__)
  if (worker_.joinable() || !GlobalBlock::MapsLargeBlocks() || block.size() < GlobalBlock::kLargeBlock) return;
  stop_.store(false, std::memory_order_relaxed);
  try {
    worker_ = std::thread(&FaultAhead::Run, this, block.data(), block.size());
  } catch (const std::system_error&) {
    // No thread to be had: the decoder's own writes fault the pages in, as without this.
  }
#else
  (void)block;
#endif
}

void FaultAhead::Stop() {
  stop_.store(true, std::memory_order_relaxed);
  if (worker_.joinable()) worker_.join();
}

void FaultAhead::Wait() {
  if (worker_.joinable()) worker_.join();
}

void FaultAhead::Run(BYTE* start, std::size_t bytes) {
#if defined(__linux__)
  // The mapping starts on a page; its end is rounded up to one, as the kernel rounds it.
  const std::size_t end = (bytes + kPage - 1) / kPage * kPage;
  std::size_t top = end;
  unsigned char present[kStep / kPage];
  while (top > 0 && !stop_.load(std::memory_order_relaxed)) {
    const std::size_t from = top > kStep ? (top - 1) / kStep * kStep : 0;
    const std::size_t length = top - from;
    // The first page of a step takes a huge page where the system gives one: the whole step is
    // then present, and walking its small pages one by one would cost more than faulting it.
    // A system without the advice (EINVAL) or without the memory (ENOMEM) leaves the faults to
    // the decoder's writes.
    if (madvise(start + from, kPage, MADV_POPULATE_WRITE) != 0) return;
    if (mincore(start + from, length, present) == 0) {
      bool all = true;
      for (std::size_t i = 0; i < (length + kPage - 1) / kPage && all; ++i) all = (present[i] & 1) != 0;
      if (all) {
        top = from;
        continue;
      }
    }
    if (madvise(start + from, length, MADV_POPULATE_WRITE) != 0) return;
    top = from;
  }
#else
  (void)start;
  (void)bytes;
#endif
}
