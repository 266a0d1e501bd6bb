#include "view/dib_zoomed.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "image/dib.h"
#include "view/dib_pixels.h"

namespace {

// The picture pixels one window pixel covers when reducing: [first, first + count).
struct Span {
  std::int64_t first;
  std::int64_t count;
};

// The last window pixel may cover less than the others: the picture ends at `length`.
Span Covered(std::int64_t window, ViewZoom zoom, std::int64_t length) {
  const std::int64_t first = window * zoom.den / zoom.num;
  const std::int64_t end = std::min(length, (window + 1) * zoom.den / zoom.num);
  return {first, std::max<std::int64_t>(1, end - first)};
}

// Up to kReduceSamples picture positions spread over the span, at the centres of equal parts.
int Samples(Span span, int* out) {
  const int n = static_cast<int>(std::min<std::int64_t>(span.count, kReduceSamples));
  for (int i = 0; i < n; ++i) out[i] = static_cast<int>(span.first + (2 * i + 1) * span.count / (2 * n));
  return n;
}

struct Rows {
  const BYTE* data;
  std::size_t rowBytes;
  LONG height;
  // Rows are stored bottom row first.
  const BYTE* Row(int y) const { return data + static_cast<std::size_t>(height - 1 - y) * rowBytes; }
};

// A window column's share of a 1-bit row: bytes first..last, the pixels outside masked off (the
// leftmost pixel is a byte's top bit).
struct BitSpan {
  int firstByte;
  int lastByte;
  BYTE firstMask;
  BYTE lastMask;
};

BitSpan BitsOf(Span span) {
  const auto first = static_cast<int>(span.first);
  const auto end = static_cast<int>(span.first + span.count);
  BitSpan b{first >> 3, (end - 1) >> 3, static_cast<BYTE>(0xFFu >> (first & 7)),
            static_cast<BYTE>((0xFFu << (7 - ((end - 1) & 7))) & 0xFFu)};
  if (b.firstByte == b.lastByte) {
    b.firstMask = static_cast<BYTE>(b.firstMask & b.lastMask);
    b.lastMask = 0;
  }
  return b;
}

struct OnesTable {
  std::array<BYTE, 256> count{};
  constexpr OnesTable() {
    for (unsigned i = 0; i < 256; ++i) count[i] = static_cast<BYTE>(std::popcount(i));
  }
};
constexpr OnesTable kOnes;

int CountOnes(const BYTE* row, const BitSpan& b) {
  // One byte at 1/8 and in most columns below it: a single lookup.
  if (b.firstByte == b.lastByte) return kOnes.count[row[b.firstByte] & b.firstMask];
  int ones = kOnes.count[row[b.firstByte] & b.firstMask] + kOnes.count[row[b.lastByte] & b.lastMask];
  for (int i = b.firstByte + 1; i < b.lastByte; ++i) ones += kOnes.count[row[i]];
  return ones;
}

std::uint32_t Channel(std::uint32_t c, int shift) { return (c >> shift) & 0xFF; }

// Rounded averages without a division per pixel: x / n as (x * ceil(2^32 / n)) >> 32, exact for
// the sums here (below 2^17) and n up to kMaxShare.
constexpr int kMaxShare = 4 * 64;  // 4 rows of the widest span at the smallest zoom, 1/64
struct Reciprocals {
  std::array<std::uint64_t, kMaxShare + 1> r{};
  constexpr Reciprocals() {
    for (std::uint64_t n = 1; n <= kMaxShare; ++n) r[n] = ((std::uint64_t{1} << 32) + n - 1) / n;
  }
};
constexpr Reciprocals kReciprocals;

std::uint32_t RoundedAverage(std::uint32_t sum, std::uint32_t n) {
  if (n > kMaxShare) return (sum + n / 2) / n;
  return static_cast<std::uint32_t>((std::uint64_t{sum + n / 2} * kReciprocals.r[n]) >> 32);
}

bool Magnified(const GlobalBlock& dib, ViewZoom zoom, int left, int top, int width, int height, std::uint32_t* out,
               std::size_t stride) {
  std::vector<int> column(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x)
    column[static_cast<std::size_t>(x)] = static_cast<int>(WindowToPicture(left + x, zoom));
  const int first = column.front();
  const int count = column.back() - first + 1;
  std::vector<std::uint32_t> source(static_cast<std::size_t>(count));
  int converted = -1;
  for (int y = 0; y < height; ++y) {
    const int row = static_cast<int>(WindowToPicture(top + y, zoom));
    // Window rows that show one picture row share its conversion.
    if (row != converted) {
      if (!DibToRgb32(dib, first, row, count, 1, source.data(), source.size())) return false;
      converted = row;
    }
    std::uint32_t* line = out + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x)
      line[x] = source[static_cast<std::size_t>(column[static_cast<std::size_t>(x)] - first)];
  }
  return true;
}

// A 1-bit picture counts the set pixels of every row a window pixel covers (up to kRowsOf1Bit rows,
// spread evenly), exactly across each row: a scan's thin lines are 1-bit, and its pixels are 8
// to a byte, so this costs less than sampling would.
constexpr int kRowsOf1Bit = 4;

// The colour of every count of set pixels out of n, two-colour picture: worked out once per share,
// the share changing only at the picture's last row and column, so two shares are kept.
class Shades {
 public:
  explicit Shades(const std::array<std::uint32_t, 256>& lookup) : m_clear(lookup[0]), m_set(lookup[1]) {}

  std::uint32_t Of(std::uint32_t ones, std::uint32_t n) {
    // Beyond the tables (zooms below the smallest the view offers): worked out pixel by pixel.
    if (n > kMaxShare) return Mix(ones, n);
    return For(n)[ones];
  }
  // The n + 1 colours of share n, n at most kMaxShare.
  const std::uint32_t* For(std::uint32_t n) {
    for (std::size_t i : {m_last, 1 - m_last}) {
      if (m_for[i] == n) {
        m_last = i;
        return m_table[i].data();
      }
    }
    m_last = 1 - m_last;  // the share not used last makes way
    m_for[m_last] = n;
    for (std::uint32_t ones = 0; ones <= n; ++ones) m_table[m_last][ones] = Mix(ones, n);
    return m_table[m_last].data();
  }

 private:
  // Rounded to the nearest level; 64 bits for the shares of absurdly small zooms.
  std::uint32_t Mix(std::uint64_t ones, std::uint64_t n) const {
    std::uint32_t colour = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
      const std::uint64_t sum = Channel(m_clear, shift) * (n - ones) + Channel(m_set, shift) * ones;
      colour |= static_cast<std::uint32_t>((sum + n / 2) / n) << shift;
    }
    return colour;
  }

  std::uint32_t m_clear;
  std::uint32_t m_set;
  std::array<std::uint32_t, 2> m_for{0, 0};  // share 0 never occurs: an empty slot
  std::size_t m_last = 0;
  std::array<std::array<std::uint32_t, kMaxShare + 1>, 2> m_table{};
};

// The set pixels of each of the 8 bytes of w, each in its own byte (0 to 8): bits never cross
// from one byte into another, so the bytes keep their order in memory.
constexpr std::uint64_t OnesPerByte(std::uint64_t w) {
  w -= (w >> 1) & 0x5555555555555555u;
  w = (w & 0x3333333333333333u) + ((w >> 2) & 0x3333333333333333u);
  return (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
}

// How many window columns from the first on each cover exactly one whole byte, the next byte each
// time: every column at 1/8 (the picture's last may end inside its byte).
std::size_t ByteColumns(const std::vector<BitSpan>& bits) {
  std::size_t x = 0;
  while (x < bits.size() && bits[x].firstByte == bits[0].firstByte + static_cast<int>(x) &&
         bits[x].lastByte == bits[x].firstByte && bits[x].firstMask == 0xFF) {
    ++x;
  }
  return x;
}

bool Reduced1Bit(const GlobalBlock& dib, ViewZoom zoom, int left, int top, int width, int height, std::uint32_t* out,
                 std::size_t stride) {
  const Rows rows{PixelData(dib), static_cast<std::size_t>(DibRowBytes(ImageWidth(dib), 1)), ImageHeight(dib)};
  Shades shades(DibColorLookup(dib));
  std::vector<Span> columns(static_cast<std::size_t>(width));
  std::vector<BitSpan> bits(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    columns[static_cast<std::size_t>(x)] = Covered(left + x, zoom, ImageWidth(dib));
    bits[static_cast<std::size_t>(x)] = BitsOf(columns[static_cast<std::size_t>(x)]);
  }
  const std::size_t byteColumns = ByteColumns(bits);
  // Eight byte columns at a time, one 64-bit word of each row: their counts side by side.
  const std::size_t wordColumns = byteColumns - byteColumns % 8;
  for (int y = 0; y < height; ++y) {
    const Span covered = Covered(top + y, zoom, ImageHeight(dib));
    const int rowCount = static_cast<int>(std::min<std::int64_t>(covered.count, kRowsOf1Bit));
    const BYTE* sampleRows[kRowsOf1Bit];
    for (int r = 0; r < rowCount; ++r) {
      sampleRows[r] = rows.Row(static_cast<int>(covered.first + (2 * r + 1) * covered.count / (2 * rowCount)));
    }
    std::uint32_t* line = out + static_cast<std::size_t>(y) * stride;
    if (wordColumns > 0) {
      // At most 8 set pixels a byte in each of kRowsOf1Bit rows: the sums stay inside their bytes.
      const std::uint32_t* shade = shades.For(static_cast<std::uint32_t>(8 * rowCount));
      const auto firstByte = static_cast<std::size_t>(bits[0].firstByte);
      for (std::size_t x = 0; x < wordColumns; x += 8) {
        std::uint64_t sums = 0;
        for (int r = 0; r < rowCount; ++r) {
          std::uint64_t word = 0;
          std::memcpy(&word, sampleRows[r] + firstByte + x, sizeof word);
          sums += OnesPerByte(word);
        }
        BYTE ones[8];
        std::memcpy(ones, &sums, sizeof ones);
        for (std::size_t i = 0; i < 8; ++i) line[x + i] = shade[ones[i]];
      }
    }
    // Column by column, every row of the column in turn: the counts stay in registers.
    for (std::size_t x = wordColumns; x < bits.size(); ++x) {
      const BitSpan span = bits[x];
      std::uint32_t on = 0;
      for (int r = 0; r < rowCount; ++r) on += static_cast<std::uint32_t>(CountOnes(sampleRows[r], span));
      line[x] = shades.Of(on, static_cast<std::uint32_t>(columns[x].count * rowCount));
    }
  }
  return true;
}

// A colour with its channels 21 bits apart (red highest): the sum of up to kReduceSamples^2
// colours adds all three channels in one addition, none reaching into the next.
constexpr int kWideShift = 21;
constexpr std::uint64_t kWideMask = (std::uint64_t{1} << kWideShift) - 1;

constexpr std::uint64_t Wide(std::uint64_t red, std::uint64_t green, std::uint64_t blue) {
  return (red << (2 * kWideShift)) | (green << kWideShift) | blue;
}

template <int Bits>
std::uint64_t WideAt(const BYTE* row, int x, const std::array<std::uint64_t, 256>& wide) {
  if constexpr (Bits == 8) {
    return wide[row[x]];
  } else if constexpr (Bits == 4) {
    return wide[(x % 2 == 0) ? (row[x / 2] >> 4) : (row[x / 2] & 0x0F)];
  } else {
    const BYTE* p = row + static_cast<std::size_t>(x) * 3;
    return Wide(p[2], p[1], p[0]);
  }
}

template <int Bits>
bool ReducedSampled(const GlobalBlock& dib, ViewZoom zoom, int left, int top, int width, int height, std::uint32_t* out,
                    std::size_t stride) {
  const Rows rows{PixelData(dib), static_cast<std::size_t>(DibRowBytes(ImageWidth(dib), Bits)), ImageHeight(dib)};
  const std::array<std::uint32_t, 256> lookup = DibColorLookup(dib);
  std::array<std::uint64_t, 256> wide{};
  for (std::size_t i = 0; i < wide.size(); ++i)
    wide[i] = Wide(Channel(lookup[i], 16), Channel(lookup[i], 8), Channel(lookup[i], 0));
  // Per window column: how many samples and at which picture columns.
  std::vector<int> columns(static_cast<std::size_t>(width) * kReduceSamples);
  std::vector<int> counts(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    counts[static_cast<std::size_t>(x)] =
        Samples(Covered(left + x, zoom, ImageWidth(dib)), &columns[static_cast<std::size_t>(x) * kReduceSamples]);
  }
  for (int y = 0; y < height; ++y) {
    int sampleRowIndex[kReduceSamples];
    const int rowCount = Samples(Covered(top + y, zoom, ImageHeight(dib)), sampleRowIndex);
    const BYTE* sampleRows[kReduceSamples];
    for (int r = 0; r < rowCount; ++r) sampleRows[r] = rows.Row(sampleRowIndex[r]);
    std::uint32_t* line = out + static_cast<std::size_t>(y) * stride;
    for (std::size_t x = 0; x < counts.size(); ++x) {
      const int* sample = &columns[x * kReduceSamples];
      const int count = counts[x];
      std::uint64_t sum = 0;
      if (count == kReduceSamples && rowCount == kReduceSamples) {
        // Every sample, as at 1/3 and below away from the picture's end: loops of known length.
        for (const BYTE* row : sampleRows)
          for (int i = 0; i < kReduceSamples; ++i) sum += WideAt<Bits>(row, sample[i], wide);
      } else {
        for (int r = 0; r < rowCount; ++r)
          for (int i = 0; i < count; ++i) sum += WideAt<Bits>(sampleRows[r], sample[i], wide);
      }
      const auto n = static_cast<std::uint32_t>(count * rowCount);
      // Rounded to the nearest level.
      const auto average = [&](int shift) {
        return RoundedAverage(static_cast<std::uint32_t>((sum >> shift) & kWideMask), n);
      };
      line[x] = 0xFF000000u | (average(2 * kWideShift) << 16) | (average(kWideShift) << 8) | average(0);
    }
  }
  return true;
}

bool Reduced(const GlobalBlock& dib, ViewZoom zoom, int left, int top, int width, int height, std::uint32_t* out,
             std::size_t stride) {
  switch (BitCount(dib)) {
    case 1:
      return Reduced1Bit(dib, zoom, left, top, width, height, out, stride);
    case 4:
      return ReducedSampled<4>(dib, zoom, left, top, width, height, out, stride);
    case 8:
      return ReducedSampled<8>(dib, zoom, left, top, width, height, out, stride);
    default:
      return ReducedSampled<24>(dib, zoom, left, top, width, height, out, stride);
  }
}

}  // namespace

bool DibToRgb32Zoomed(const GlobalBlock& dib, ViewZoom zoom, int left, int top, int width, int height,
                      std::uint32_t* out, std::size_t stride) {
  if (!DibDrawable(dib) || out == nullptr || zoom.num <= 0 || zoom.den <= 0) return false;
  const std::int64_t zoomedWidth = ZoomedLength(ImageWidth(dib), zoom);
  const std::int64_t zoomedHeight = ZoomedLength(ImageHeight(dib), zoom);
  if (left < 0 || top < 0 || width <= 0 || height <= 0 || left + std::int64_t{width} > zoomedWidth ||
      top + std::int64_t{height} > zoomedHeight || stride < static_cast<std::size_t>(width)) {
    return false;
  }
  if (zoom == kActualSize) return DibToRgb32(dib, left, top, width, height, out, stride);
  return zoom.Reduces() ? Reduced(dib, zoom, left, top, width, height, out, stride)
                        : Magnified(dib, zoom, left, top, width, height, out, stride);
}
