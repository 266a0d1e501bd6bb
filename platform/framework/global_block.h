#pragma once
// A movable global memory block: one owned run of bytes. An empty block stands for the null handle
// 0; moving transfers ownership, copying is not allowed.
//
// Blocks of 8 MiB and more are mapped fresh from the system, 2 MiB aligned and marked for huge
// pages: a picture's block is then faulted in a few hundred times instead of tens of thousands, and
// its bytes are zero without being written.

#include <cstddef>
#include <memory>

#include "platform/framework/types.h"

// Frees what GlobalBlock made: a mapping of `mapped` bytes, or (mapped 0) an array from new[].
struct GlobalBlockRelease {
  std::size_t mapped = 0;
  void operator()(BYTE* p) const noexcept;
};

class GlobalBlock {
 public:
  GlobalBlock() = default;
  GlobalBlock(GlobalBlock&& other) noexcept;
  GlobalBlock& operator=(GlobalBlock&& other) noexcept;
  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;
  ~GlobalBlock() = default;

  // Zero-filled block of `bytes` bytes; an empty block when memory runs out or bytes is 0.
  static GlobalBlock Alloc(std::size_t bytes);
  // The same without the zero fill, for callers that write every byte next (a file read over it, a
  // decoder that writes each row with its padding); what is left unwritten is undefined.
  static GlobalBlock AllocForWrite(std::size_t bytes);

  // From this size on a block is its own aligned mapping with the huge-page advice.
  static constexpr std::size_t kLargeBlock = std::size_t{8} << 20;
  // Whether this build maps large blocks so (not under AddressSanitizer, nor where there is no mmap).
  static bool MapsLargeBlocks();

  explicit operator bool() const { return bytes_ != nullptr; }
  BYTE* data() { return bytes_.get(); }
  const BYTE* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }

  // Gives up the tail of the block beyond `bytes` (a larger `bytes` changes nothing); a large
  // block's whole pages past it go back to the system.
  void Shrink(std::size_t bytes);
  void Free();

 private:
  using Release = GlobalBlockRelease;
  static GlobalBlock Allocate(std::size_t bytes, bool zero);

  std::unique_ptr<BYTE[], Release> bytes_;
  std::size_t size_ = 0;
};
