#include "platform/framework/global_block.h"

#include <new>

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

GlobalBlock GlobalBlock::Alloc(std::size_t bytes) {
  GlobalBlock block;
  if (bytes == 0) return block;
  block.bytes_.reset(new (std::nothrow) BYTE[bytes]());
  if (block.bytes_) block.size_ = bytes;
  return block;
}

void GlobalBlock::Shrink(std::size_t bytes) {
  if (bytes < size_) size_ = bytes;
}

void GlobalBlock::Free() {
  bytes_.reset();
  size_ = 0;
}
