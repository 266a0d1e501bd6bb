#pragma once
// Marks over a picture that cost memory in step with what is marked, never with the picture's area:
// a walk along one curve of an 8000 x 6000 picture touches a few thousand of its 48 million pixels.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Whole numbers stored under 64-bit keys (a cell's or a tile's number), by open addressing. The
// slots grow with the keys stored: at most four times as many, 16 bytes each.
class SparseIndex {
 public:
  // The value stored under `key`, 0 when there is none.
  std::uint32_t Find(std::uint64_t key) const;
  // Stores `value` (not 0) under `key`, replacing what was there.
  void Insert(std::uint64_t key, std::uint32_t value);
  std::size_t Size() const { return size_; }

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t value = 0;  // 0: the slot is free
  };

  // Fibonacci hashing: the top bits of the key times 2^64 / golden ratio, so that keys of
  // neighbouring cells spread over the whole table.
  std::size_t Home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void Grow();

  std::vector<Slot> slots_;  // a power of two of them, at most half in use
  std::size_t size_ = 0;
  int shift_ = 64;
};

// A set of pixels (x, y >= 0), kept as 64 x 64 tiles of one bit a pixel, each made when its first
// pixel is marked: a tile costs 512 bytes, so even a set touching every tile costs an eighth of a
// byte a pixel.
class PixelSet {
 public:
  bool Contains(int x, int y) const {
    const Tile* tile = Find(TileKey(x, y));
    return tile != nullptr && (((*tile)[Row(y)] >> Column(x)) & 1u) != 0;
  }
  void Insert(int x, int y);
  // How many tiles have been made.
  std::size_t TileCount() const { return tiles_.size(); }

 private:
  static constexpr int kTileShift = 6;  // 64 pixels a side: a tile's row is one 64-bit word
  using Tile = std::array<std::uint64_t, std::size_t{1} << kTileShift>;

  static std::uint64_t TileKey(int x, int y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(y) >> kTileShift) << 32) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(x) >> kTileShift);
  }
  static std::size_t Row(int y) { return static_cast<std::size_t>(y) & ((std::size_t{1} << kTileShift) - 1); }
  static unsigned Column(int x) { return static_cast<unsigned>(x) & ((1u << kTileShift) - 1); }
  const Tile* Find(std::uint64_t key) const;

  // Each tile an allocation of its own, in the order they were made: growing the table copies
  // no tile and holds no spare ones.
  std::vector<std::unique_ptr<Tile>> tiles_;
  SparseIndex index_;  // tile key -> 1 + its place in tiles_
  // The tile looked up last: a flood fill and a scan along a row stay in one tile for long.
  mutable std::uint64_t lastKey_ = ~std::uint64_t{0};
  mutable std::uint32_t lastTile_ = 0;  // 1 + its place in tiles_, 0 when it does not exist
};
