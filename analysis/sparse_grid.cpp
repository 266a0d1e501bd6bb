/*
 * Stores numbers by linear probing and marks pixels in tiles found through that table. PixelSet
 * keeps the last tile looked up and asks the index only when the key changes; the index holds a
 * tile's place plus one, so 0 can mean no tile. Every probe ends because Insert keeps at least
 * half the slots free.
 */
#include "analysis/sparse_grid.h"

std::uint32_t SparseIndex::Find(std::uint64_t key) const {
  if (slots_.empty()) return 0;
  for (std::size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[i];
    if (slot.value == 0) return 0;
    if (slot.key == key) return slot.value;
  }
}

void SparseIndex::Insert(std::uint64_t key, std::uint32_t value) {
  if ((size_ + 1) * 2 > slots_.size()) Grow();
  for (std::size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
    Slot& slot = slots_[i];
    if (slot.value == 0) {
      slot = {key, value};
      ++size_;
      return;
    }
    if (slot.key == key) {
      slot.value = value;
      return;
    }
  }
}

void SparseIndex::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  const std::size_t capacity = old.empty() ? 64 : 2 * old.size();
  slots_.assign(capacity, Slot{});
  // 64 slots give shift_ 58, so Home keeps the product's top 6 bits: 0 to 63.
  shift_ = 64;
  for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
  size_ = 0;
  for (const Slot& slot : old)
    if (slot.value != 0) Insert(slot.key, slot.value);
}

const PixelSet::Tile* PixelSet::Find(std::uint64_t key) const {
  if (key != lastKey_) {
    lastKey_ = key;
    lastTile_ = index_.Find(key);
  }
  return lastTile_ == 0 ? nullptr : tiles_[lastTile_ - 1].get();
}

void PixelSet::Insert(int x, int y) {
  const std::uint64_t key = TileKey(x, y);
  // Find has set lastKey_ even on a miss, so setting lastTile_ below completes the cached pair.
  if (Find(key) == nullptr) {
    tiles_.push_back(std::make_unique<Tile>());  // value-initialised: no pixel marked
    lastTile_ = static_cast<std::uint32_t>(tiles_.size());
    index_.Insert(key, lastTile_);
  }
  (*tiles_[lastTile_ - 1])[Row(y)] |= std::uint64_t{1} << Column(x);
}
