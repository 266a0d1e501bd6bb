#include "image/quantize.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SCRIVEL_QUANTIZE_AVX2 1
#endif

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

#ifdef SCRIVEL_QUANTIZE_AVX2

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has;
}

// Two runs of 16 bytes, one in each half of the vector.
__attribute__((target("avx2"))) inline __m256i Load2x16(const BYTE* low, const BYTE* high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

// The eight pixels from `x` on, each in a 32-bit lane as blue | green << 8 | red << 16 (and the
// fourth byte of a 32-bit pixel as it is). At 24 bits the 16-byte reads take two pixels beyond.
template <unsigned Depth>
__attribute__((target("avx2"))) inline __m256i EightPixels(const BYTE* row, std::size_t x) {
  if constexpr (Depth == 24) {
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128, 0, 1, 2, -128,
                                            3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
    return _mm256_shuffle_epi8(Load2x16(row + 3 * x, row + 3 * x + 12), spread);
  } else {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 4 * x));
  }
}

// The bins of eight pixels, each 32-bit lane holding one as blue | green << 8 | red << 16.
__attribute__((target("avx2"))) inline __m256i BinsOf8(__m256i pixels) {
  const __m256i blue = _mm256_and_si256(_mm256_srli_epi32(pixels, 3), _mm256_set1_epi32(0x1F));
  const __m256i green = _mm256_and_si256(_mm256_srli_epi32(pixels, 6), _mm256_set1_epi32(0x3E0));
  const __m256i red = _mm256_and_si256(_mm256_srli_epi32(pixels, 9), _mm256_set1_epi32(0x7C00));
  return _mm256_or_si256(_mm256_or_si256(blue, green), red);
}

// The lows and highs of the paper box, each byte the bound of the channel at that byte of a pixel
// of `bytes` bytes, the vector's first byte being byte `first` of the pixel.
struct BoxBounds {
  __m256i low;
  __m256i high;
};

__attribute__((target("avx2"))) BoxBounds BoundsFor(const InkQuantizer::PaperBox& box, unsigned bytes, unsigned first) {
  alignas(32) BYTE low[32];
  alignas(32) BYTE high[32];
  for (unsigned j = 0; j < 32; ++j) {
    // In both 16-byte halves alike: 24-bit groups put one run of 48 bytes in each half.
    switch ((first + j % 16) % bytes) {
      case 0:
        low[j] = box.low.blue;
        high[j] = box.high.blue;
        break;
      case 1:
        low[j] = box.low.green;
        high[j] = box.high.green;
        break;
      case 2:
        low[j] = box.low.red;
        high[j] = box.high.red;
        break;
      default:  // the unused byte of 32 bits
        low[j] = 0;
        high[j] = 255;
        break;
    }
  }
  return {_mm256_load_si256(reinterpret_cast<const __m256i*>(low)),
          _mm256_load_si256(reinterpret_cast<const __m256i*>(high))};
}

// A set bit for every byte of `v` inside its bounds.
__attribute__((target("avx2"))) inline std::uint32_t InsideBits(__m256i v, const BoxBounds& b) {
  const __m256i outside = _mm256_or_si256(_mm256_subs_epu8(b.low, v), _mm256_subs_epu8(v, b.high));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(outside, _mm256_setzero_si256())));
}

// Counts the pixels of a row eight at a time into the four tallies; returns the pixels counted.
template <unsigned Depth>
__attribute__((target("avx2"))) std::size_t CountRowAvx2(const BYTE* row, std::size_t width, std::uint32_t* t0,
                                                         std::uint32_t* t1, std::uint32_t* t2, std::uint32_t* t3) {
  // 24 bits: four pixels of 12 bytes from each 16 read, so two pixels more must follow in the row.
  constexpr std::size_t kReach = Depth == 24 ? 10 : 8;
  alignas(32) std::uint32_t bins[8];
  std::uint32_t runBin = 0;
  std::uint32_t run = 0;
  std::size_t x = 0;
  for (; x + kReach <= width; x += 8) {
    const __m256i pixels = EightPixels<Depth>(row, x);
    const __m256i eight = BinsOf8(pixels);
    _mm256_store_si256(reinterpret_cast<__m256i*>(bins), eight);
    // Eight pixels of one bin (most of the paper) are counted in a register while the bin lasts.
    const __m256i same = _mm256_cmpeq_epi32(eight, _mm256_set1_epi32(static_cast<int>(runBin)));
    if (_mm256_movemask_epi8(same) == -1) {
      run += 8;
      continue;
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(eight, _mm256_set1_epi32(static_cast<int>(bins[0])))) == -1) {
      t0[runBin] += run;
      runBin = bins[0];
      run = 8;
      continue;
    }
    ++t0[bins[0]];
    ++t1[bins[1]];
    ++t2[bins[2]];
    ++t3[bins[3]];
    ++t0[bins[4]];
    ++t1[bins[5]];
    ++t2[bins[6]];
    ++t3[bins[7]];
  }
  t0[runBin] += run;
  return x;
}

#endif

using Counts = std::vector<std::uint32_t>;

struct Sampling {
  int countStep = 1;
  int colorStep = 1;
};

Sampling SamplingFor(int width, int height) {
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= kCountWholeUpTo) return {1, 1};
  return {kCountRowStep, kColorRowStep};
}

// Counting and summing a large picture is shared out over threads: each worker takes runs of rows
// in turn (so that a worker the machine holds back leaves more runs to the others) and keeps
// tallies of its own, added together afterwards, so the totals are those of one pass.
constexpr unsigned kMostWorkers = 8;
constexpr std::uint64_t kLeastPixelsPerWorker = std::uint64_t{1} << 20;
constexpr std::uint64_t kPixelsPerRun = std::uint64_t{1} << 18;

// The rows y = 0, step, 2 step ... below height, in runs of `runRows` of them.
struct RowSharing {
  int height = 0;
  int step = 1;
  int runRows = 1;
  std::size_t workers = 1;
  int Rows() const { return (height + step - 1) / step; }
  std::size_t Runs() const { return static_cast<std::size_t>((Rows() + runRows - 1) / runRows); }
  // The first and the end (one past the last) row of run r.
  int Begin(std::size_t r) const { return static_cast<int>(r) * runRows * step; }
  int End(std::size_t r) const { return std::min(height, Begin(r + 1)); }
};

RowSharing SharingFor(int width, int height, int step) {
  RowSharing s{height, step, 1, 1};
  const auto w = static_cast<std::uint64_t>(width);
  s.runRows = static_cast<int>(std::clamp<std::uint64_t>(kPixelsPerRun / w, 1, static_cast<std::uint64_t>(s.Rows())));
  const unsigned cores = std::max(1u, std::min(std::thread::hardware_concurrency(), kMostWorkers));
  const std::uint64_t pixels = w * static_cast<std::uint64_t>(s.Rows());
  s.workers = static_cast<std::size_t>(std::clamp<std::uint64_t>(pixels / kLeastPixelsPerWorker, 1, cores));
  return s;
}

// Calls work(worker, begin, end) for every run of rows, worker 0 on the calling thread and each
// other on a thread of its own (or on the calling thread too when one cannot be started).
// `work` must not throw: whatever it needs is allocated before.
template <typename Work>
void ShareRows(const RowSharing& sharing, const Work& work) {
  std::atomic<std::size_t> next{0};
  const std::size_t runs = sharing.Runs();
  const auto worker = [&](std::size_t w) {
    for (std::size_t r = next.fetch_add(1, std::memory_order_relaxed); r < runs;
         r = next.fetch_add(1, std::memory_order_relaxed))
      work(w, sharing.Begin(r), sharing.End(r));
  };
  std::vector<std::thread> threads;
  threads.reserve(sharing.workers);
  for (std::size_t w = 1; w < sharing.workers; ++w) {
    try {
      threads.emplace_back(worker, w);
    } catch (const std::exception&) {  // no thread to be had (or no memory for one): do it here
      worker(w);
    }
  }
  worker(0);
  for (std::thread& t : threads) t.join();
}

constexpr std::size_t kTallies = 4;

template <unsigned Depth>
void CountRows(const BYTE* rows, std::size_t width, int begin, int end, std::size_t stride, int step,
               std::uint32_t* tallies) {
  // Four interleaved tallies, so that a run of one colour does not make each increment wait for
  // the one before.
  std::uint32_t* const t0 = tallies;
  std::uint32_t* const t1 = tallies + InkQuantizer::kBins;
  std::uint32_t* const t2 = tallies + 2 * InkQuantizer::kBins;
  std::uint32_t* const t3 = tallies + 3 * InkQuantizer::kBins;
  for (int y = begin; y < end; y += step) {
    const BYTE* row = rows + static_cast<std::size_t>(y) * stride;
    std::size_t x = 0;
#ifdef SCRIVEL_QUANTIZE_AVX2
    if constexpr (Depth != 16) {
      if (HasAvx2()) x = CountRowAvx2<Depth>(row, width, t0, t1, t2, t3);
    }
#endif
    for (; x + 4 <= width; x += 4) {
      ++t0[PixelAt<Depth>::Bin(row, x)];
      ++t1[PixelAt<Depth>::Bin(row, x + 1)];
      ++t2[PixelAt<Depth>::Bin(row, x + 2)];
      ++t3[PixelAt<Depth>::Bin(row, x + 3)];
    }
    for (; x < width; ++x) ++t0[PixelAt<Depth>::Bin(row, x)];
  }
}

template <unsigned Depth>
Counts CountBins(const BYTE* rows, int width, int height, std::size_t stride, int step) {
  // At most 32767 x 32767 pixels: the counts fit 32 bits.
  const RowSharing sharing = SharingFor(width, height, step);
  constexpr std::size_t kPerWorker = kTallies * InkQuantizer::kBins;
  // Each worker clears its own tallies, so that their first touch of the memory is shared out too.
  const std::unique_ptr<std::uint32_t[]> tallies(new std::uint32_t[kPerWorker * sharing.workers]);
  std::vector<char> cleared(sharing.workers, 0);
  ShareRows(sharing, [&](std::size_t w, int begin, int end) {
    std::uint32_t* const own = tallies.get() + w * kPerWorker;
    if (cleared[w] == 0) {
      std::fill_n(own, kPerWorker, 0u);
      cleared[w] = 1;
    }
    CountRows<Depth>(rows, static_cast<std::size_t>(width), begin, end, stride, step, own);
  });
  for (std::size_t w = 0; w < sharing.workers; ++w) {
    // A worker that found no run left has nothing to add.
    if (cleared[w] == 0) std::fill_n(tallies.get() + w * kPerWorker, kPerWorker, 0u);
  }
  Counts total(tallies.get(), tallies.get() + InkQuantizer::kBins);
  for (std::size_t t = 1; t < kTallies * sharing.workers; ++t)
    for (std::size_t bin = 0; bin < total.size(); ++bin) total[bin] += tallies[t * InkQuantizer::kBins + bin];
  return total;
}

struct ColorSum {
  std::uint64_t count = 0;
  std::uint64_t red = 0;
  std::uint64_t green = 0;
  std::uint64_t blue = 0;
  void Add(RgbColor c) {
    ++count;
    red += c.red;
    green += c.green;
    blue += c.blue;
  }
  void Add(const ColorSum& s) {
    count += s.count;
    red += s.red;
    green += s.green;
    blue += s.blue;
  }
};

#ifdef SCRIVEL_QUANTIZE_AVX2

// Sums the pixels of a row eight at a time: those inside `block` (the bins of the background's
// slot) in vectors into `paper`, the others one by one into their slots; returns the pixels done.
template <unsigned Depth>
__attribute__((target("avx2"))) std::size_t SumRowAvx2(const BYTE* row, std::size_t width,
                                                       const InkQuantizer::PaperBox& block,
                                                       const std::vector<int>& slotOfBin, std::vector<ColorSum>& sums,
                                                       ColorSum& paper) {
  constexpr std::size_t kReach = Depth == 24 ? 10 : 8;
  const BoxBounds bounds = BoundsFor(block, 4, 0);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i channel[3] = {_mm256_set1_epi32(0xFF), _mm256_set1_epi32(0xFF00), _mm256_set1_epi32(0xFF0000)};
  __m256i total[3] = {zero, zero, zero};  // blue, green, red, in 64-bit lanes
  std::uint64_t count = 0;
  std::size_t x = 0;
  for (; x + kReach <= width; x += 8) {
    const __m256i pixels = EightPixels<Depth>(row, x);
    const __m256i outside =
        _mm256_or_si256(_mm256_subs_epu8(bounds.low, pixels), _mm256_subs_epu8(pixels, bounds.high));
    const __m256i inside = _mm256_cmpeq_epi32(outside, zero);
    const __m256i kept = _mm256_and_si256(pixels, inside);
    for (unsigned c = 0; c < 3; ++c)
      total[c] = _mm256_add_epi64(total[c], _mm256_sad_epu8(_mm256_and_si256(kept, channel[c]), zero));
    const auto in = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(inside)));
    count += static_cast<unsigned>(__builtin_popcount(in));
    for (unsigned out = ~in & 0xFFu; out != 0; out &= out - 1) {
      const std::size_t px = x + static_cast<unsigned>(__builtin_ctz(out));
      const int slot = slotOfBin[PixelAt<Depth>::Bin(row, px)];
      if (slot >= 0) sums[static_cast<std::size_t>(slot)].Add(PixelAt<Depth>::Color(row, px));
    }
  }
  alignas(32) std::uint64_t lanes[3][4];
  for (unsigned c = 0; c < 3; ++c) _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[c]), total[c]);
  paper.count += count;
  paper.blue += lanes[0][0] + lanes[0][1] + lanes[0][2] + lanes[0][3];
  paper.green += lanes[1][0] + lanes[1][1] + lanes[1][2] + lanes[1][3];
  paper.red += lanes[2][0] + lanes[2][1] + lanes[2][2] + lanes[2][3];
  return x;
}

#endif

template <unsigned Depth>
void SumRows(const BYTE* rows, std::size_t width, int begin, int end, std::size_t stride, int step,
             const std::vector<int>& slotOfBin, const InkQuantizer::PaperBox& block, std::vector<ColorSum>& sums) {
  // The background's sums, by far the most pixels, stay in registers rather than each waiting for
  // the store of the pixel before.
  ColorSum paper;
  for (int y = begin; y < end; y += step) {
    const BYTE* row = rows + static_cast<std::size_t>(y) * stride;
    std::size_t x = 0;
#ifdef SCRIVEL_QUANTIZE_AVX2
    if constexpr (Depth != 16) {
      if (HasAvx2()) x = SumRowAvx2<Depth>(row, width, block, slotOfBin, sums, paper);
    }
#else
    (void)block;
#endif
    for (; x < width; ++x) {
      const int slot = slotOfBin[PixelAt<Depth>::Bin(row, x)];
      if (slot == kQuantizedBackground) {
        paper.Add(PixelAt<Depth>::Color(row, x));
      } else if (slot > 0) {
        sums[static_cast<std::size_t>(slot)].Add(PixelAt<Depth>::Color(row, x));
      }
    }
  }
  sums[kQuantizedBackground].Add(paper);
}

// The exact colours of the sampled pixels whose bin has a slot, summed per slot.
template <unsigned Depth>
std::vector<ColorSum> SumColors(const BYTE* rows, int width, int height, std::size_t stride, int step,
                                const std::vector<int>& slotOfBin, const InkQuantizer::PaperBox& block,
                                std::size_t slots) {
  const RowSharing sharing = SharingFor(width, height, step);
  std::vector<std::vector<ColorSum>> sums(sharing.workers, std::vector<ColorSum>(slots));
  ShareRows(sharing, [&](std::size_t w, int begin, int end) {
    SumRows<Depth>(rows, static_cast<std::size_t>(width), begin, end, stride, step, slotOfBin, block, sums[w]);
  });
  for (std::size_t b = 1; b < sums.size(); ++b)
    for (std::size_t slot = 0; slot < slots; ++slot) sums[0][slot].Add(sums[b][slot]);
  return std::move(sums[0]);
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

// Every level whose bin centre lies within kPaperBoxReach of the background's channel, for each
// channel: a bin with all three so near is within kBackgroundTolerance of the background.
constexpr int kPaperBoxReach = 36;
static_assert(3 * kPaperBoxReach * kPaperBoxReach <= kBackgroundTolerance * kBackgroundTolerance);

InkQuantizer::PaperBox PaperBoxAround(const BinColor& background) {
  const auto range = [](int centre, BYTE& low, BYTE& high) {
    low = 255;
    high = 0;
    for (int level = 0; level < 256; ++level) {
      const int binCentre = (level >> 3) * 8 + 4;
      if (std::abs(binCentre - centre) > kPaperBoxReach) continue;
      low = std::min(low, static_cast<BYTE>(level));
      high = std::max(high, static_cast<BYTE>(level));
    }
  };
  InkQuantizer::PaperBox box;
  range(background.red, box.low.red, box.high.red);
  range(background.green, box.low.green, box.high.green);
  range(background.blue, box.low.blue, box.high.blue);
  return box;
}

// The levels of the background bin's neighbourhood, channel by channel, when the bins inside are
// exactly those of the background's slot (so that its pixels are summed many at a time); else an
// empty box.
InkQuantizer::PaperBox SlotBlock(unsigned backgroundBin, const std::vector<int>& slotOfBin) {
  const auto range = [](unsigned bin, BYTE& low, BYTE& high) {
    low = static_cast<BYTE>(std::max(static_cast<int>(bin) - 1, 0) * 8);
    high = static_cast<BYTE>(std::min(static_cast<int>(bin) + 1, static_cast<int>(kChannelBins) - 1) * 8 + 7);
  };
  InkQuantizer::PaperBox block;
  range((backgroundBin >> 10) & 31, block.low.red, block.high.red);
  range((backgroundBin >> 5) & 31, block.low.green, block.high.green);
  range(backgroundBin & 31, block.low.blue, block.high.blue);
  for (unsigned bin = 0; bin < InkQuantizer::kBins; ++bin) {
    const BinColor c = CentreOf(bin);
    const auto within = [](int level, BYTE low, BYTE high) { return level >= low && level <= high; };
    const bool inside = within(c.red, block.low.red, block.high.red) &&
                        within(c.green, block.low.green, block.high.green) &&
                        within(c.blue, block.low.blue, block.high.blue);
    if (inside != (slotOfBin[bin] == kQuantizedBackground)) return {};
  }
  return block;
}

template <unsigned Depth>
void Learn(const BYTE* rows, int width, int height, std::size_t stride, std::array<BYTE, InkQuantizer::kBins>& values,
           std::vector<RgbColor>& colors, InkQuantizer::PaperBox& paper) {
  const Sampling sampling = SamplingFor(width, height);
  const Counts counts = CountBins<Depth>(rows, width, height, stride, sampling.countStep);
  const unsigned backgroundBin = BackgroundBin(counts);
  const BinColor background = NeighbourhoodCentre(counts, backgroundBin);
  paper = PaperBoxAround(background);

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
  const std::vector<ColorSum> sums = SumColors<Depth>(rows, width, height, stride, sampling.colorStep, slotOfBin,
                                                      SlotBlock(backgroundBin, slotOfBin), leaders.size() + 1);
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

using Values = std::array<BYTE, InkQuantizer::kBins>;

void Convert24(const Values& values, const BYTE* row, BYTE* mapRow, std::size_t width) {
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
void Convert(const Values& values, const BYTE* row, BYTE* mapRow, std::size_t width) {
  for (std::size_t x = 0; x < width; ++x) mapRow[x] = values[PixelAt<Depth>::Bin(row, x)];
}

#ifdef SCRIVEL_QUANTIZE_AVX2

// The pixels of a group whose channels are not all inside the paper box, through the table; the
// others keep the background value already written. `inside` has one bit a byte, set for a byte
// inside its channel's range; a pixel is Depth / 8 bits of it, and only its first three count.
template <unsigned Depth>
void ConvertOutsiders(const Values& values, std::uint64_t inside, std::uint64_t firstBits, const BYTE* row,
                      BYTE* mapRow, std::size_t x0) {
  constexpr unsigned kBytes = Depth / 8;
  std::uint64_t outside = ~(inside & (inside >> 1) & (inside >> 2)) & firstBits;
  while (outside != 0) {
    const std::size_t x = x0 + static_cast<unsigned>(__builtin_ctzll(outside)) / kBytes;
    mapRow[x] = values[PixelAt<Depth>::Bin(row, x)];
    outside &= outside - 1;
  }
}

// 32 pixels at a time, as two runs of 16 (48 bytes each, one in each half of the vectors, so the
// channel of every byte is the same in both halves); returns the pixels done.
__attribute__((target("avx2"))) std::size_t ConvertPaper24(const Values& values, const InkQuantizer::PaperBox& box,
                                                           const BYTE* row, BYTE* mapRow, std::size_t width) {
  const BoxBounds bounds[3] = {BoundsFor(box, 3, 0), BoundsFor(box, 3, 1), BoundsFor(box, 3, 2)};
  constexpr std::uint64_t kFirstBits = 0x249249249249;  // bits 0, 3, ... 45: each pixel's first byte
  std::size_t x = 0;
  for (; x + 32 <= width; x += 32) {
    const BYTE* p = row + 3 * x;
    std::uint32_t inside[3];
    for (unsigned k = 0; k < 3; ++k) inside[k] = InsideBits(Load2x16(p + 16 * k, p + 48 + 16 * k), bounds[k]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(mapRow + x), _mm256_setzero_si256());
    if ((inside[0] & inside[1] & inside[2]) == 0xFFFFFFFFu) continue;
    const auto run = [&](unsigned half) {
      const unsigned shift = 16 * half;
      return std::uint64_t{(inside[0] >> shift) & 0xFFFF} | std::uint64_t{(inside[1] >> shift) & 0xFFFF} << 16 |
             std::uint64_t{(inside[2] >> shift) & 0xFFFF} << 32;
    };
    ConvertOutsiders<24>(values, run(0), kFirstBits, row, mapRow, x);
    ConvertOutsiders<24>(values, run(1), kFirstBits, row, mapRow, x + 16);
  }
  return x;
}

// 32 pixels at a time, eight in each vector.
__attribute__((target("avx2"))) std::size_t ConvertPaper32(const Values& values, const InkQuantizer::PaperBox& box,
                                                           const BYTE* row, BYTE* mapRow, std::size_t width) {
  const BoxBounds bounds = BoundsFor(box, 4, 0);
  constexpr std::uint64_t kFirstBits = 0x11111111;  // bits 0, 4, ... 28
  std::size_t x = 0;
  for (; x + 32 <= width; x += 32) {
    const BYTE* p = row + 4 * x;
    std::uint32_t inside[4];
    for (unsigned k = 0; k < 4; ++k)
      inside[k] = InsideBits(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k)), bounds);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(mapRow + x), _mm256_setzero_si256());
    if ((inside[0] & inside[1] & inside[2] & inside[3]) == 0xFFFFFFFFu) continue;
    for (unsigned k = 0; k < 4; ++k) {
      if (inside[k] != 0xFFFFFFFFu) ConvertOutsiders<32>(values, inside[k], kFirstBits, row, mapRow, x + 8 * k);
    }
  }
  return x;
}

#endif

// The pixels from the start of a row that the paper box converts many at a time, or none.
std::size_t ConvertPaper(unsigned depth, const Values& values, const InkQuantizer::PaperBox& box, const BYTE* row,
                         BYTE* mapRow, std::size_t width) {
#ifdef SCRIVEL_QUANTIZE_AVX2
  if (HasAvx2()) {
    if (depth == 24) return ConvertPaper24(values, box, row, mapRow, width);
    if (depth == 32) return ConvertPaper32(values, box, row, mapRow, width);
  }
#else
  (void)depth, (void)values, (void)box, (void)row, (void)mapRow, (void)width;
#endif
  return 0;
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
      Learn<16>(rows, width, height, stride, values_, colors_, paper_);
      break;
    case 24:
      Learn<24>(rows, width, height, stride, values_, colors_, paper_);
      break;
    case 32:
      Learn<32>(rows, width, height, stride, values_, colors_, paper_);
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
    case 24: {
      const std::size_t done = ConvertPaper(24, values_, paper_, row, mapRow, w);
      Convert24(values_, row + 3 * done, mapRow + done, w - done);
      break;
    }
    case 32: {
      const std::size_t done = ConvertPaper(32, values_, paper_, row, mapRow, w);
      Convert<32>(values_, row + 4 * done, mapRow + done, w - done);
      break;
    }
    default:
      std::fill_n(mapRow, w, kQuantizedBackground);
      break;
  }
}

BYTE InkQuantizer::ValueOf(RgbColor color) const { return values_[BinOf(color.red, color.green, color.blue)]; }
