#include "platform/framework/global_block.h"

#include <algorithm>
#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Under AddressSanitizer every block comes from new[], so that a read past its end is reported.
#if defined(__SANITIZE_ADDRESS__)
#define SCRIVEL_BLOCK_MAPPING 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCRIVEL_BLOCK_MAPPING 0
#endif
#endif
#if !defined(SCRIVEL_BLOCK_MAPPING)
#if defined(__linux__)
#define SCRIVEL_BLOCK_MAPPING 1
#else
#define SCRIVEL_BLOCK_MAPPING 0
#endif
#endif

namespace {

#if SCRIVEL_BLOCK_MAPPING
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// A fresh mapping of at least `bytes`, its start on a huge-page boundary; the slack before and
// after the aligned part is given back at once. Null when the system has no room.
BYTE* MapAligned(std::size_t bytes, std::size_t* mapped) {
  const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  if (length < bytes || length > SIZE_MAX - kHugePage) return nullptr;
  void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  const std::size_t before = aligned - start;
  if (before != 0) munmap(raw, before);
  const std::size_t after = kHugePage - before;
  if (after != 0) munmap(reinterpret_cast<void*>(aligned + length), after);
  auto* p = reinterpret_cast<BYTE*>(aligned);
  madvise(p, length, MADV_HUGEPAGE);  // advice only: without huge pages the block still works
  *mapped = length;
  return p;
}
#endif

}  // namespace

void GlobalBlockRelease::operator()(BYTE* p) const noexcept {
#if SCRIVEL_BLOCK_MAPPING
  if (mapped != 0) {
    munmap(p, mapped);
    return;
  }
#endif
  delete[] p;
}

GlobalBlock::GlobalBlock(GlobalBlock&& other) noexcept : bytes_(std::move(other.bytes_)), size_(other.size_) {
  other.size_ = 0;
}

GlobalBlock& GlobalBlock::operator=(GlobalBlock&& other) noexcept {
  if (this != &other) {
    bytes_ = std::move(other.bytes_);
    size_ = other.size_;
    other.size_ = 0;
  }
  return *this;
}

GlobalBlock GlobalBlock::Allocate(std::size_t bytes, bool zero) {
  GlobalBlock block;
  if (bytes == 0) return block;
#if SCRIVEL_BLOCK_MAPPING
  if (bytes >= kLargeBlock) {
    // A fresh mapping reads as zero already: no fill either way.
    std::size_t mapped = 0;
    BYTE* p = MapAligned(bytes, &mapped);
    if (p == nullptr) return block;
    block.bytes_ = std::unique_ptr<BYTE[], Release>(p, Release{mapped});
    block.size_ = bytes;
    return block;
  }
#endif
  BYTE* p = zero ? new (std::nothrow) BYTE[bytes]() : new (std::nothrow) BYTE[bytes];
  if (p == nullptr) return block;
  block.bytes_ = std::unique_ptr<BYTE[], Release>(p, Release{});
  block.size_ = bytes;
  return block;
}

bool GlobalBlock::MapsLargeBlocks() { return SCRIVEL_BLOCK_MAPPING != 0; }

GlobalBlock GlobalBlock::Alloc(std::size_t bytes) { return Allocate(bytes, true); }

GlobalBlock GlobalBlock::AllocForWrite(std::size_t bytes) { return Allocate(bytes, false); }

void GlobalBlock::Shrink(std::size_t bytes) {
  if (bytes >= size_) return;
  size_ = bytes;
#if SCRIVEL_BLOCK_MAPPING
  // A mapping gives its whole pages past the new size back to the system (one page is kept, so
  // that the block stays a mapping); a block from new[] keeps its bytes.
  std::size_t& mapped = bytes_.get_deleter().mapped;
  if (mapped != 0) {
    constexpr std::size_t kPage = 4096;
    const std::size_t kept = std::max<std::size_t>((bytes + kPage - 1) / kPage * kPage, kPage);
    if (kept < mapped && munmap(bytes_.get() + kept, mapped - kept) == 0) mapped = kept;
  }
#endif
}

void GlobalBlock::Free() {
  bytes_.reset();
  size_ = 0;
}
