#include "image/quantize.h"

#include <algorithm>
#include <cstdint>

namespace {

using Histogram = std::vector<std::uint32_t>;

constexpr unsigned kChannelBins = 32;
constexpr int kSampleRowStep = 10;  // rows that give the values their exact colours
constexpr int kNoSlot = -1;

constexpr unsigned BinOf(unsigned red, unsigned green, unsigned blue) {
  return ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3);
}

// The pixel at column x of a row, for each depth: its bin and its colour.
template <unsigned Depth>
struct PixelAt;

template <>
struct PixelAt<24> {
  static unsigned Bin(const BYTE* row, std::size_t x) {
    const BYTE* p = row + 3 * x;
    return BinOf(p[2], p[1], p[0]);
  }
  static RgbColor Color(const BYTE* row, std::size_t x) {
    const BYTE* p = row + 3 * x;
    return {p[2], p[1], p[0]};
  }
};

template <>
struct PixelAt<32> {
  static unsigned Bin(const BYTE* row, std::size_t x) {
    const BYTE* p = row + 4 * x;
    return BinOf(p[2], p[1], p[0]);
  }
  static RgbColor Color(const BYTE* row, std::size_t x) {
    const BYTE* p = row + 4 * x;
    return {p[2], p[1], p[0]};
  }
};

template <>
struct PixelAt<16> {
  static unsigned Word(const BYTE* row, std::size_t x) { return row[2 * x] | (unsigned{row[2 * x + 1]} << 8); }
  // 5-5-5 with red highest: the word's low 15 bits are the bin.
  static unsigned Bin(const BYTE* row, std::size_t x) { return Word(row, x) & 0x7FFF; }
  static BYTE Widen(unsigned five) { return static_cast<BYTE>((five << 3) | (five >> 2)); }
  static RgbColor Color(const BYTE* row, std::size_t x) {
    const unsigned w = Word(row, x);
    return {Widen((w >> 10) & 31), Widen((w >> 5) & 31), Widen(w & 31)};
  }
};

// Calls f(row pointer) for every `step`-th row.
template <typename F>
void ForRows(const BYTE* rows, int height, std::size_t stride, int step, F f) {
  for (int r = 0; r < height; r += step) f(rows + static_cast<std::size_t>(r) * stride);
}

template <unsigned Depth>
Histogram CountBins(const BYTE* rows, int width, int height, std::size_t stride) {
  // Two interleaved tallies, so that a run of one colour does not make each increment wait for
  // the one before. At most 32767 x 32767 pixels: the counts fit 32 bits.
  Histogram even(InkQuantizer::kBins, 0);
  Histogram odd(InkQuantizer::kBins, 0);
  const auto w = static_cast<std::size_t>(width);
  ForRows(rows, height, stride, 1, [&](const BYTE* row) {
    std::size_t x = 0;
    for (; x + 2 <= w; x += 2) {
      ++even[PixelAt<Depth>::Bin(row, x)];
      ++odd[PixelAt<Depth>::Bin(row, x + 1)];
    }
    if (x < w) ++even[PixelAt<Depth>::Bin(row, x)];
  });
  for (std::size_t b = 0; b < even.size(); ++b) even[b] += odd[b];
  return even;
}

struct BinColor {
  int red;
  int green;
  int blue;
};

BinColor CentreOf(unsigned bin) {
  return {static_cast<int>(((bin >> 10) & 31) * 8 + 4), static_cast<int>(((bin >> 5) & 31) * 8 + 4),
          static_cast<int>((bin & 31) * 8 + 4)};
}

int Distance2(const BinColor& a, const BinColor& b) {
  const int dr = a.red - b.red;
  const int dg = a.green - b.green;
  const int db = a.blue - b.blue;
  return dr * dr + dg * dg + db * db;
}

// Calls f(neighbour bin) for the bin and each of its up to 26 neighbours.
template <typename F>
void ForNeighbours(unsigned bin, F f) {
  const int r0 = static_cast<int>((bin >> 10) & 31);
  const int g0 = static_cast<int>((bin >> 5) & 31);
  const int b0 = static_cast<int>(bin & 31);
  const int last = static_cast<int>(kChannelBins) - 1;
  for (int r = std::max(r0 - 1, 0); r <= std::min(r0 + 1, last); ++r)
    for (int g = std::max(g0 - 1, 0); g <= std::min(g0 + 1, last); ++g)
      for (int b = std::max(b0 - 1, 0); b <= std::min(b0 + 1, last); ++b)
        f(static_cast<unsigned>((r << 10) | (g << 5) | b));
}

// The bin whose neighbourhood holds the most pixels; a tie goes to the smaller bin.
unsigned BackgroundBin(const Histogram& counts) {
  unsigned best = 0;
  std::uint64_t bestCount = 0;
  for (unsigned bin = 0; bin < counts.size(); ++bin) {
    if (counts[bin] == 0) continue;
    std::uint64_t sum = 0;
    ForNeighbours(bin, [&](unsigned n) { sum += counts[n]; });
    if (sum > bestCount) {
      bestCount = sum;
      best = bin;
    }
  }
  return best;
}

// The count-weighted centre of a bin's neighbourhood.
BinColor NeighbourhoodCentre(const Histogram& counts, unsigned bin) {
  std::uint64_t total = 0;
  std::uint64_t sums[3] = {0, 0, 0};
  ForNeighbours(bin, [&](unsigned n) {
    const BinColor c = CentreOf(n);
    total += counts[n];
    sums[0] += counts[n] * static_cast<std::uint64_t>(c.red);
    sums[1] += counts[n] * static_cast<std::uint64_t>(c.green);
    sums[2] += counts[n] * static_cast<std::uint64_t>(c.blue);
  });
  if (total == 0) return CentreOf(bin);
  return {static_cast<int>(sums[0] / total), static_cast<int>(sums[1] / total), static_cast<int>(sums[2] / total)};
}

RgbColor ToRgb(const BinColor& c) {
  return {static_cast<BYTE>(c.red), static_cast<BYTE>(c.green), static_cast<BYTE>(c.blue)};
}

struct ColorSum {
  std::uint64_t red = 0;
  std::uint64_t green = 0;
  std::uint64_t blue = 0;
  std::uint64_t count = 0;
};

// The mean exact colour of the sampled pixels whose bin has a slot, per slot.
template <unsigned Depth>
std::vector<ColorSum> SampleColors(const BYTE* rows, int width, int height, std::size_t stride,
                                   const std::vector<int>& slotOfBin, std::size_t slots) {
  std::vector<ColorSum> sums(slots);
  ForRows(rows, height, stride, kSampleRowStep, [&](const BYTE* row) {
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
      const int slot = slotOfBin[PixelAt<Depth>::Bin(row, x)];
      if (slot == kNoSlot) continue;
      const RgbColor c = PixelAt<Depth>::Color(row, x);
      ColorSum& s = sums[static_cast<std::size_t>(slot)];
      s.red += c.red;
      s.green += c.green;
      s.blue += c.blue;
      ++s.count;
    }
  });
  return sums;
}

template <unsigned Depth>
void Learn(const BYTE* rows, int width, int height, std::size_t stride, std::array<BYTE, InkQuantizer::kBins>& values,
           std::vector<RgbColor>& colors) {
  const Histogram counts = CountBins<Depth>(rows, width, height, stride);
  const unsigned backgroundBin = BackgroundBin(counts);
  const BinColor background = NeighbourhoodCentre(counts, backgroundBin);

  // Ink bins, most frequent first (a tie by bin, so the result depends on the picture alone).
  std::vector<unsigned> inkBins;
  constexpr int kBackground2 = kBackgroundTolerance * kBackgroundTolerance;
  for (unsigned bin = 0; bin < counts.size(); ++bin) {
    if (counts[bin] != 0 && Distance2(CentreOf(bin), background) > kBackground2) inkBins.push_back(bin);
  }
  std::stable_sort(inkBins.begin(), inkBins.end(), [&](unsigned a, unsigned b) { return counts[a] > counts[b]; });

  // Each ink's leading bin (its most frequent colour) stands for it.
  std::vector<unsigned> leaders;
  std::vector<int> valueOfBin(InkQuantizer::kBins, kNoSlot);
  constexpr int kInk2 = kInkTolerance * kInkTolerance;
  for (const unsigned bin : inkBins) {
    const BinColor c = CentreOf(bin);
    int nearest = kNoSlot;
    int nearest2 = 0;
    for (std::size_t i = 0; i < leaders.size(); ++i) {
      const int d2 = Distance2(c, CentreOf(leaders[i]));
      if (nearest == kNoSlot || d2 < nearest2) {
        nearest = static_cast<int>(i);
        nearest2 = d2;
      }
    }
    if (nearest != kNoSlot && (nearest2 <= kInk2 || leaders.size() + 1 >= kMaxMapValues)) {
      valueOfBin[bin] = nearest + 1;
    } else {
      leaders.push_back(bin);
      valueOfBin[bin] = static_cast<int>(leaders.size());
    }
  }

  // Every bin gets a value, also one no pixel used (ValueOf may be asked about any colour): the
  // background's within its tolerance, elsewhere that of the nearest counted bin, spread outwards
  // one step at a time from the counted ones.
  std::vector<unsigned> frontier;
  for (unsigned bin = 0; bin < InkQuantizer::kBins; ++bin) {
    if (valueOfBin[bin] == kNoSlot && Distance2(CentreOf(bin), background) <= kBackground2) valueOfBin[bin] = 0;
    if (valueOfBin[bin] != kNoSlot) frontier.push_back(bin);
  }
  std::vector<unsigned> next;
  while (!frontier.empty()) {
    next.clear();
    for (const unsigned bin : frontier) {
      ForNeighbours(bin, [&](unsigned n) {
        if (valueOfBin[n] != kNoSlot) return;
        valueOfBin[n] = valueOfBin[bin];
        next.push_back(n);
      });
    }
    frontier.swap(next);
  }
  for (unsigned bin = 0; bin < InkQuantizer::kBins; ++bin) values[bin] = static_cast<BYTE>(valueOfBin[bin]);

  // The colours, measured exactly: each value's pixels in the neighbourhood of its leading bin
  // (so that a noisy colour's mean is not pulled towards one bin, nor towards the colours that only
  // joined it).
  std::vector<int> slotOfBin(InkQuantizer::kBins, kNoSlot);
  const auto claim = [&](unsigned centre, int value) {
    ForNeighbours(centre, [&](unsigned n) {
      if (values[n] == value) slotOfBin[n] = value;
    });
  };
  claim(backgroundBin, 0);
  for (std::size_t i = 0; i < leaders.size(); ++i) claim(leaders[i], static_cast<int>(i) + 1);
  const std::vector<ColorSum> sums = SampleColors<Depth>(rows, width, height, stride, slotOfBin, leaders.size() + 1);

  colors.assign(leaders.size() + 1, RgbColor{});
  for (std::size_t v = 0; v < colors.size(); ++v) {
    const ColorSum& s = sums[v];
    if (s.count != 0) {
      // Rounded to the nearest level.
      colors[v] = {static_cast<BYTE>((s.red + s.count / 2) / s.count),
                   static_cast<BYTE>((s.green + s.count / 2) / s.count),
                   static_cast<BYTE>((s.blue + s.count / 2) / s.count)};
    } else {
      colors[v] = ToRgb(v == 0 ? background : CentreOf(leaders[v - 1]));
    }
  }
}

template <unsigned Depth>
void Convert(const std::array<BYTE, InkQuantizer::kBins>& values, const BYTE* row, BYTE* mapRow, int width) {
  const auto w = static_cast<std::size_t>(width);
  for (std::size_t x = 0; x < w; ++x) mapRow[x] = values[PixelAt<Depth>::Bin(row, x)];
}

}  // namespace

bool InkQuantizer::SupportsDepth(unsigned depth) { return depth == 16 || depth == 24 || depth == 32; }

InkQuantizer::InkQuantizer(const BYTE* rows, int width, int height, std::size_t stride, unsigned depth)
    : depth_(SupportsDepth(depth) ? depth : 0) {
  // No pixels (or none of a depth this reads): everything is background.
  colors_.assign(1, RgbColor{});
  if (rows == nullptr || width <= 0 || height <= 0) depth_ = 0;
  switch (depth_) {
    case 16:
      Learn<16>(rows, width, height, stride, values_, colors_);
      break;
    case 32:
      Learn<32>(rows, width, height, stride, values_, colors_);
      break;
    case 24:
      Learn<24>(rows, width, height, stride, values_, colors_);
      break;
    default:
      break;
  }
}

void InkQuantizer::ConvertRow(const BYTE* row, BYTE* mapRow, int width) const {
  switch (depth_) {
    case 16:
      Convert<16>(values_, row, mapRow, width);
      break;
    case 32:
      Convert<32>(values_, row, mapRow, width);
      break;
    case 24:
      Convert<24>(values_, row, mapRow, width);
      break;
    default:
      std::fill_n(mapRow, static_cast<std::size_t>(std::max(width, 0)), kQuantizedBackground);
      break;
  }
}

BYTE InkQuantizer::ValueOf(RgbColor color) const { return values_[BinOf(color.red, color.green, color.blue)]; }
