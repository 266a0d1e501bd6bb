#pragma once
// A movable global memory block: one owned, zero-initialised run of bytes. An empty block stands
// for the null handle 0; moving transfers ownership, copying is not allowed.

#include <cstddef>
#include <memory>

#include "platform/framework/types.h"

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

  explicit operator bool() const { return bytes_ != nullptr; }
  BYTE* data() { return bytes_.get(); }
  const BYTE* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }

  // Gives up the smaller tail of the block; `bytes` must not exceed size().
  void Shrink(std::size_t bytes);
  void Free();

 private:
  std::unique_ptr<BYTE[]> bytes_;
  std::size_t size_ = 0;
};
