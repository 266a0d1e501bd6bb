#include "image/quantize.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned kChannelBins = 32;
constexpr int kNoValue = -1;

// Pictures up to this many pixels are counted whole; of larger ones every kCountRowStep-th row,
// so that counting reads a part of the picture only (any line at least that thick is counted),
// and their colours are measured on every kColorRowStep-th row.
constexpr std::uint64_t kCountWholeUpTo = 1u << 18;
constexpr int kCountRowStep = 2;
constexpr int kColorRowStep = 8;

constexpr unsigned BinOf(unsigned red, unsigned green, unsigned blue) {
  return ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3);
}

// The pixel at column x of a row, for each depth: its bin and its colour.
template <unsigned Depth>
struct PixelAt;

// Blue, green, red, and for 32 bits one byte more.
template <unsigned Bytes>
struct BgrPixelAt {
  static unsigned Bin(const BYTE* row, std::size_t x) {
    const BYTE* p = row + Bytes * x;
    return BinOf(p[2], p[1], p[0]);
  }
  static RgbColor Color(const BYTE* row, std::size_t x) {
    const BYTE* p = row + Bytes * x;
    return {p[2], p[1], p[0]};
  }
};

template <>
struct PixelAt<24> : BgrPixelAt<3> {};

template <>
struct PixelAt<32> : BgrPixelAt<4> {};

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

using Counts = std::vector<std::uint32_t>;

struct Sampling {
  int countStep = 1;
  int colorStep = 1;
};

Sampling SamplingFor(int width, int height) {
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= kCountWholeUpTo) return {1, 1};
  return {kCountRowStep, kColorRowStep};
}

template <unsigned Depth>
Counts CountBins(const BYTE* rows, int width, int height, std::size_t stride, int step) {
  // Two interleaved tallies, so that a run of one colour does not make each increment wait for
  // the one before. At most 32767 x 32767 pixels: the counts fit 32 bits.
  Counts even(InkQuantizer::kBins, 0);
  Counts odd(InkQuantizer::kBins, 0);
  const auto w = static_cast<std::size_t>(width);
  for (int y = 0; y < height; y += step) {
    const BYTE* row = rows + static_cast<std::size_t>(y) * stride;
    std::size_t x = 0;
    for (; x + 2 <= w; x += 2) {
      ++even[PixelAt<Depth>::Bin(row, x)];
      ++odd[PixelAt<Depth>::Bin(row, x + 1)];
    }
    if (x < w) ++even[PixelAt<Depth>::Bin(row, x)];
  }
  for (std::size_t b = 0; b < even.size(); ++b) even[b] += odd[b];
  return even;
}

struct ColorSum {
  std::uint64_t count = 0;
  std::uint64_t red = 0;
  std::uint64_t green = 0;
  std::uint64_t blue = 0;
};

// The exact colours of the sampled pixels whose bin has a slot, summed per slot.
template <unsigned Depth>
std::vector<ColorSum> SumColors(const BYTE* rows, int width, int height, std::size_t stride, int step,
                                const std::vector<int>& slotOfBin, std::size_t slots) {
  std::vector<ColorSum> sums(slots);
  for (int y = 0; y < height; y += step) {
    const BYTE* row = rows + static_cast<std::size_t>(y) * stride;
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
      const int slot = slotOfBin[PixelAt<Depth>::Bin(row, x)];
      if (slot < 0) continue;
      const RgbColor c = PixelAt<Depth>::Color(row, x);
      ColorSum& s = sums[static_cast<std::size_t>(slot)];
      ++s.count;
      s.red += c.red;
      s.green += c.green;
      s.blue += c.blue;
    }
  }
  return sums;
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
unsigned BackgroundBin(const Counts& counts) {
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
BinColor NeighbourhoodCentre(const Counts& counts, unsigned bin) {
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

template <unsigned Depth>
void Learn(const BYTE* rows, int width, int height, std::size_t stride, std::array<BYTE, InkQuantizer::kBins>& values,
           std::vector<RgbColor>& colors) {
  const Sampling sampling = SamplingFor(width, height);
  const Counts counts = CountBins<Depth>(rows, width, height, stride, sampling.countStep);
  const unsigned backgroundBin = BackgroundBin(counts);
  const BinColor background = NeighbourhoodCentre(counts, backgroundBin);

  // Ink bins, most frequent first (a tie by bin, so the result depends on the picture alone).
  constexpr int kBackground2 = kBackgroundTolerance * kBackgroundTolerance;
  std::vector<int> valueOfBin(InkQuantizer::kBins, kNoValue);
  std::vector<unsigned> inkBins;
  for (unsigned bin = 0; bin < counts.size(); ++bin) {
    if (Distance2(CentreOf(bin), background) <= kBackground2) {
      valueOfBin[bin] = kQuantizedBackground;
    } else if (counts[bin] != 0) {
      inkBins.push_back(bin);
    }
  }
  std::stable_sort(inkBins.begin(), inkBins.end(), [&](unsigned a, unsigned b) { return counts[a] > counts[b]; });

  // Each ink's leading bin (its most frequent colour) stands for it.
  std::vector<unsigned> leaders;
  constexpr int kInk2 = kInkTolerance * kInkTolerance;
  for (const unsigned bin : inkBins) {
    const BinColor c = CentreOf(bin);
    int nearest = kNoValue;
    int nearest2 = 0;
    for (std::size_t i = 0; i < leaders.size(); ++i) {
      const int d2 = Distance2(c, CentreOf(leaders[i]));
      if (nearest == kNoValue || d2 < nearest2) {
        nearest = static_cast<int>(i);
        nearest2 = d2;
      }
    }
    if (nearest != kNoValue && (nearest2 <= kInk2 || leaders.size() + 1 >= kMaxMapValues)) {
      valueOfBin[bin] = nearest + 1;
    } else {
      leaders.push_back(bin);
      valueOfBin[bin] = static_cast<int>(leaders.size());
    }
  }

  // Colours beyond the tolerance that were not counted are still ink: they take the value of the
  // nearest counted ink, spread outwards from the counted ones one step at a time; with no ink
  // counted at all they share one ink value of their own.
  std::vector<unsigned> frontier(inkBins);
  std::vector<unsigned> next;
  while (!frontier.empty()) {
    next.clear();
    for (const unsigned bin : frontier) {
      ForNeighbours(bin, [&](unsigned n) {
        if (valueOfBin[n] != kNoValue) return;
        valueOfBin[n] = valueOfBin[bin];
        next.push_back(n);
      });
    }
    frontier.swap(next);
  }
  bool uncountedInk = false;
  for (unsigned bin = 0; bin < InkQuantizer::kBins; ++bin) {
    if (valueOfBin[bin] == kNoValue) {
      // Only where no counted ink reaches: with none at all, or cut off by the background's ball.
      valueOfBin[bin] = 1;
      uncountedInk = leaders.empty();
    }
    values[bin] = static_cast<BYTE>(valueOfBin[bin]);
  }

  // The colours, measured exactly: each value's pixels in the neighbourhood of its leading bin
  // (so that a noisy colour's mean is not pulled towards one bin, nor towards the colours that only
  // joined it).
  std::vector<int> slotOfBin(InkQuantizer::kBins, kNoValue);
  const auto claim = [&](unsigned centre, int value) {
    ForNeighbours(centre, [&](unsigned n) {
      if (valueOfBin[n] == value) slotOfBin[n] = value;
    });
  };
  claim(backgroundBin, kQuantizedBackground);
  for (std::size_t i = 0; i < leaders.size(); ++i) claim(leaders[i], static_cast<int>(i) + 1);
  const std::vector<ColorSum> sums =
      SumColors<Depth>(rows, width, height, stride, sampling.colorStep, slotOfBin, leaders.size() + 1);
  colors.assign(leaders.size() + 1, RgbColor{});
  for (std::size_t v = 0; v < colors.size(); ++v) {
    const ColorSum& s = sums[v];
    if (s.count != 0) {
      // Rounded to the nearest level.
      const auto mean = [&](std::uint64_t sum) { return static_cast<BYTE>((sum + s.count / 2) / s.count); };
      colors[v] = {mean(s.red), mean(s.green), mean(s.blue)};
    } else {
      colors[v] = ToRgb(v == 0 ? background : CentreOf(leaders[v - 1]));
    }
  }
  if (uncountedInk) {
    // Never seen, so of no known colour: the opposite of the paper.
    const bool lightPaper = background.red + background.green + background.blue > 3 * 127;
    colors.push_back(lightPaper ? RgbColor{0, 0, 0} : RgbColor{255, 255, 255});
  }
}

// A 24-bit row, eight bytes read for every two pixels where the row goes on beyond them. Blue is
// each pixel's low byte: its top 5 bits go to bits 0-4 of the bin, green's to 5-9, red's to 10-14.
inline unsigned BinOfWord(std::uint64_t w) {
  return static_cast<unsigned>(((w >> 3) & 0x1F) | ((w >> 6) & 0x3E0) | ((w >> 9) & 0x7C00));
}

void Convert24(const std::array<BYTE, InkQuantizer::kBins>& values, const BYTE* row, BYTE* mapRow, std::size_t width) {
  std::size_t x = 0;
  for (; x + 3 <= width; x += 2) {  // bytes 3x .. 3x + 7 lie inside the row's three pixels x .. x + 2
    std::uint64_t w;
    std::memcpy(&w, row + 3 * x, sizeof w);
    mapRow[x] = values[BinOfWord(w)];
    mapRow[x + 1] = values[BinOfWord(w >> 24)];
  }
  for (; x < width; ++x) mapRow[x] = values[PixelAt<24>::Bin(row, x)];
}

template <unsigned Depth>
void Convert(const std::array<BYTE, InkQuantizer::kBins>& values, const BYTE* row, BYTE* mapRow, std::size_t width) {
  for (std::size_t x = 0; x < width; ++x) mapRow[x] = values[PixelAt<Depth>::Bin(row, x)];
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
    case 24:
      Learn<24>(rows, width, height, stride, values_, colors_);
      break;
    case 32:
      Learn<32>(rows, width, height, stride, values_, colors_);
      break;
    default:
      break;
  }
}

void InkQuantizer::ConvertRow(const BYTE* row, BYTE* mapRow, int width) const {
  const auto w = static_cast<std::size_t>(std::max(width, 0));
  switch (depth_) {
    case 16:
      Convert<16>(values_, row, mapRow, w);
      break;
    case 24:
      Convert24(values_, row, mapRow, w);
      break;
    case 32:
      Convert<32>(values_, row, mapRow, w);
      break;
    default:
      std::fill_n(mapRow, w, kQuantizedBackground);
      break;
  }
}

BYTE InkQuantizer::ValueOf(RgbColor color) const { return values_[BinOf(color.red, color.green, color.blue)]; }
