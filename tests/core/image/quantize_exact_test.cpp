// The quantizer's fast paths (vectors, threads, the paper box) give exactly the values and colours
// of the plain algorithm, written out here one pixel and one bin at a time, on pictures that sit on
// the edges: colours right at the tolerances, more inks than values, gradients, odd widths with
// padding, pictures large enough to be sampled and shared out, at 16, 24 and 32 bits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "image/quantize.h"

namespace {

// Five bits a channel: 32768 bins, each a cube of 8 levels a side.
constexpr unsigned kBins = 32 * 32 * 32;

// Keeps the top five bits of each channel, red highest: {200, 20, 20} gives 25, 2, 2 and so bin 25
// * 1024 + 2 * 32 + 2 = 25666.
unsigned BinOf(RgbColor c) { return ((c.red >> 3u) << 10) | ((c.green >> 3u) << 5) | (c.blue >> 3u); }

struct Centre {
  int red;
  int green;
  int blue;
};

// The level 4 above each channel's lower edge, so white falls in a bin centred on 252, not 255. A
// centre converted back by BinOf gives the same bin.
Centre CentreOf(unsigned bin) {
  return {static_cast<int>(((bin >> 10) & 31) * 8 + 4), static_cast<int>(((bin >> 5) & 31) * 8 + 4),
          static_cast<int>((bin & 31) * 8 + 4)};
}

// Left squared, so that comparisons with squared tolerances stay in exact integers; the largest
// value, 3 * 248 * 248 = 184512, fits an int.
int Distance2(Centre a, Centre b) {
  return (a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green) +
         (a.blue - b.blue) * (a.blue - b.blue);
}

// The bin itself and those touching it, 27 inside the cube and 8 at a corner, in ascending order.
// Without the clamping, blue 31 + 1 would carry into the green bits and name an unrelated bin.
std::vector<unsigned> Neighbours(unsigned bin) {
  std::vector<unsigned> out;
  const int r0 = static_cast<int>((bin >> 10) & 31);
  const int g0 = static_cast<int>((bin >> 5) & 31);
  const int b0 = static_cast<int>(bin & 31);
  for (int r = std::max(r0 - 1, 0); r <= std::min(r0 + 1, 31); ++r)
    for (int g = std::max(g0 - 1, 0); g <= std::min(g0 + 1, 31); ++g)
      for (int b = std::max(b0 - 1, 0); b <= std::min(b0 + 1, 31); ++b)
        out.push_back(static_cast<unsigned>((r << 10) | (g << 5) | b));
  return out;
}

// A picture packed as the quantizer reads it: rows `stride` bytes apart, the padding after each
// row and the unused byte of 32 bits filled with bytes that must not matter.
struct Packed {
  int width = 0;
  int height = 0;
  unsigned depth = 24;
  std::size_t stride = 0;
  std::vector<BYTE> rows;

  const BYTE* Row(int y) const { return rows.data() + static_cast<std::size_t>(y) * stride; }
  RgbColor At(int x, int y) const {
    const BYTE* row = Row(y);
    const auto ux = static_cast<std::size_t>(x);
    if (depth == 16) {
      const unsigned w = row[2 * ux] | (unsigned{row[2 * ux + 1]} << 8);
      // Repeats the top bits below, so that 31 becomes 255 and 16 becomes 132. The upper five bits
      // are unchanged, so the colour stays in its bin.
      const auto widen = [](unsigned five) { return static_cast<BYTE>((five << 3) | (five >> 2)); };
      return {widen((w >> 10) & 31), widen((w >> 5) & 31), widen(w & 31)};
    }
    const BYTE* p = row + ux * (depth / 8);
    return {p[2], p[1], p[0]};
  }
};

using Picture = std::vector<RgbColor>;  // width * height, row by row

Packed Pack(const Picture& pixels, int width, int height, unsigned depth) {
  // Rounds the row up to whole 4-byte units: 7 pixels of 24 bits are 168 bits, (168 + 31) / 32 = 6
  // units, 24 bytes of which 21 hold pixels.
  Packed p{width, height, depth, (static_cast<std::size_t>(width) * depth + 31) / 32 * 4, {}};
  p.rows.resize(p.stride * static_cast<std::size_t>(height));
  // Fills everything first; the pixels written next leave this varying pattern only in the padding
  // and in the fourth byte of 32-bit pixels.
  for (std::size_t i = 0; i < p.rows.size(); ++i) p.rows[i] = static_cast<BYTE>(0xA5 ^ (i * 37));
  for (int y = 0; y < height; ++y) {
    BYTE* row = p.rows.data() + static_cast<std::size_t>(y) * p.stride;
    for (int x = 0; x < width; ++x) {
      const RgbColor c =
          pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
      const auto ux = static_cast<std::size_t>(x);
      if (depth == 16) {
        const unsigned w = ((c.red >> 3u) << 10) | ((c.green >> 3u) << 5) | (c.blue >> 3u);
        row[2 * ux] = static_cast<BYTE>(w & 0xFF);
        row[2 * ux + 1] = static_cast<BYTE>(w >> 8);  // the top bit stays 0
      } else {
        BYTE* q = row + ux * (depth / 8);
        q[0] = c.blue;
        q[1] = c.green;
        q[2] = c.red;
      }
    }
  }
  return p;
}

// The values of every bin and the colour of every value, by the plain algorithm.
struct Reference {
  std::vector<int> values;
  std::vector<RgbColor> colors;
};

// Works in stages that each need the one before: count the bins, find the background, choose
// leading inks by frequency, spread their values to uncounted bins, then average the colours. Ties
// are settled by bin order, so the fast paths must settle them alike to match.
Reference PlainQuantize(const Packed& p) {
  // Above 262144 pixels only every second row is counted and every eighth averaged. 203 x 61 is
  // read whole; 1030 x 700 = 721000 is sampled. The 64-bit product keeps large sides from
  // overflowing.
  const bool sampled = static_cast<std::uint64_t>(p.width) * static_cast<std::uint64_t>(p.height) > (1u << 18);
  const int countStep = sampled ? 2 : 1;
  const int colorStep = sampled ? 8 : 1;

  std::vector<std::uint64_t> counts(kBins, 0);
  for (int y = 0; y < p.height; y += countStep)
    for (int x = 0; x < p.width; ++x) ++counts[BinOf(p.At(x, y))];

  unsigned backgroundBin = 0;
  std::uint64_t best = 0;
  for (unsigned bin = 0; bin < kBins; ++bin) {
    // An empty bin cannot be the background, however full the bins around it are.
    if (counts[bin] == 0) continue;
    std::uint64_t sum = 0;
    for (const unsigned n : Neighbours(bin)) sum += counts[n];
    // The whole neighbourhood's count is compared, so noise spread over adjacent bins still adds
    // up. On a tie the strict comparison keeps the lower bin.
    if (sum > best) {
      best = sum;
      backgroundBin = bin;
    }
  }
  Centre background = CentreOf(backgroundBin);
  {
    // Moves the background from its bin's centre to the weighted mean of the neighbourhood's
    // centres, rounded down: 3 pixels at 252 and 1 at 244 give 1000 / 4 = 250. The total is 0 only
    // when nothing was counted, and then the centre stands.
    std::uint64_t total = 0;
    std::uint64_t r = 0;
    std::uint64_t g = 0;
    std::uint64_t b = 0;
    for (const unsigned n : Neighbours(backgroundBin)) {
      const Centre c = CentreOf(n);
      total += counts[n];
      r += counts[n] * static_cast<std::uint64_t>(c.red);
      g += counts[n] * static_cast<std::uint64_t>(c.green);
      b += counts[n] * static_cast<std::uint64_t>(c.blue);
    }
    if (total != 0)
      background = {static_cast<int>(r / total), static_cast<int>(g / total), static_cast<int>(b / total)};
  }

  Reference ref;
  // -1 marks a bin with no value yet; 0 is the background and inks start at 1.
  ref.values.assign(kBins, -1);
  std::vector<unsigned> inkBins;
  for (unsigned bin = 0; bin < kBins; ++bin) {
    // Applies to uncounted bins too, and a distance exactly at the tolerance is still background.
    if (Distance2(CentreOf(bin), background) <= kBackgroundTolerance * kBackgroundTolerance) {
      ref.values[bin] = 0;
    } else if (counts[bin] != 0) {
      inkBins.push_back(bin);
    }
  }
  // Most frequent first, since an earlier ink becomes the leader that later ones join. A stable
  // sort keeps equal counts in ascending bin order; another order could give other leaders and
  // values.
  std::stable_sort(inkBins.begin(), inkBins.end(), [&](unsigned a, unsigned b) { return counts[a] > counts[b]; });
  std::vector<unsigned> leaders;
  for (const unsigned bin : inkBins) {
    int nearest = -1;
    int nearest2 = 0;
    for (std::size_t i = 0; i < leaders.size(); ++i) {
      const int d2 = Distance2(CentreOf(bin), CentreOf(leaders[i]));
      // The strict comparison leaves a tie with the earlier, at least as frequent, leader.
      if (nearest < 0 || d2 < nearest2) {
        nearest = static_cast<int>(i);
        nearest2 = d2;
      }
    }
    // The + 1 is the background's value. Once leaders and background fill kMaxMapValues, every
    // further ink joins its nearest leader however far away it is.
    if (nearest >= 0 && (nearest2 <= kInkTolerance * kInkTolerance || leaders.size() + 1 >= kMaxMapValues)) {
      ref.values[bin] = nearest + 1;
    } else {
      leaders.push_back(bin);
      ref.values[bin] = static_cast<int>(leaders.size());
    }
  }
  // Uncounted colours take the value of the counted ink that reaches them first, step by step.
  std::vector<unsigned> frontier(inkBins);
  while (!frontier.empty()) {
    std::vector<unsigned> next;
    for (const unsigned bin : frontier) {
      for (const unsigned n : Neighbours(bin)) {
        // Skips bins that have a value, background included, so the spread goes round the
        // background and never through it. Each bin enters the frontier at most once, which ends
        // the loop.
        if (ref.values[n] != -1) continue;
        ref.values[n] = ref.values[bin];
        next.push_back(n);
      }
    }
    frontier.swap(next);
  }
  bool uncountedInk = false;
  for (unsigned bin = 0; bin < kBins; ++bin) {
    // Left over are bins the spread could not reach, which is all those outside the background
    // when the picture has no ink. They take value 1: the first ink if there is one, otherwise an
    // extra ink whose colour is added at the end.
    if (ref.values[bin] == -1) {
      ref.values[bin] = 1;
      uncountedInk = leaders.empty();
    }
  }

  // Marks the bins whose pixels count towards a value's colour: those around its centre that also
  // hold that value. Distant colours that merely joined an ink therefore do not shift its mean. No
  // bin can be claimed twice, because it has a single value.
  std::vector<int> slot(kBins, -1);
  const auto claim = [&](unsigned centre, int value) {
    for (const unsigned n : Neighbours(centre))
      if (ref.values[n] == value) slot[n] = value;
  };
  claim(backgroundBin, 0);
  for (std::size_t i = 0; i < leaders.size(); ++i) claim(leaders[i], static_cast<int>(i) + 1);
  struct Sum {
    std::uint64_t count = 0, red = 0, green = 0, blue = 0;
  };
  std::vector<Sum> sums(leaders.size() + 1);
  for (int y = 0; y < p.height; y += colorStep) {
    for (int x = 0; x < p.width; ++x) {
      const RgbColor c = p.At(x, y);
      const int s = slot[BinOf(c)];
      if (s < 0) continue;
      Sum& sum = sums[static_cast<std::size_t>(s)];
      ++sum.count;
      sum.red += c.red;
      sum.green += c.green;
      sum.blue += c.blue;
    }
  }
  for (std::size_t v = 0; v < sums.size(); ++v) {
    const Sum& s = sums[v];
    if (s.count != 0) {
      // Adding half the count rounds to nearest: a total of 7 over 2 pixels gives (7 + 1) / 2 = 4.
      const auto mean = [&](std::uint64_t total) { return static_cast<BYTE>((total + s.count / 2) / s.count); };
      ref.colors.push_back({mean(s.red), mean(s.green), mean(s.blue)});
    } else {
      // Reached when no averaged pixel fell in the claimed bins, for instance an ink found on row
      // 2 of a sampled picture, where only rows 0, 8, 16 and so on are averaged.
      const Centre c = v == 0 ? background : CentreOf(leaders[v - 1]);
      ref.colors.push_back({static_cast<BYTE>(c.red), static_cast<BYTE>(c.green), static_cast<BYTE>(c.blue)});
    }
  }
  if (uncountedInk) {
    // The ink no pixel showed contrasts with the paper: black when the mean channel is above 127,
    // otherwise white.
    const bool lightPaper = background.red + background.green + background.blue > 3 * 127;
    ref.colors.push_back(lightPaper ? RgbColor{0, 0, 0} : RgbColor{255, 255, 255});
  }
  return ref;
}

// A fixed pseudo-random sequence, the same in every run.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed) {}
  unsigned Below(unsigned n) {
    state_ = state_ * 1664525u + 1013904223u;
    // Drops the low 8 bits, which repeat after short periods in a generator that wraps at a power
    // of two.
    return (state_ >> 8) % n;
  }
  BYTE Level() { return static_cast<BYTE>(Below(256)); }
  // Amplitude 12 draws 0..24 and shifts it to -12..12; the clamp keeps 255 + 12 at 255 instead of
  // wrapping to a dark level.
  BYTE Around(int level, int amplitude) {
    return static_cast<BYTE>(
        std::clamp(level + static_cast<int>(Below(static_cast<unsigned>(2 * amplitude + 1))) - amplitude, 0, 255));
  }

 private:
  std::uint32_t state_;
};

// Levels whose bins lie right at the background tolerance of white paper (bin centre 252) and at
// the edge of the box of paper levels that rows are first tested against: the centres 188 and 180
// are 64 and 72 away, 220 and 212 are 32 and 40.
constexpr BYTE kEdgeLevels[] = {255, 248, 247, 224, 223, 216, 215, 212, 208, 207, 191, 188, 184, 183, 180, 0};

Picture ToleranceEdges(int width, int height) {
  Picture pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), RgbColor{255, 255, 255});
  Random random(3);
  // The size in bytes serves as the number of levels because each is a single BYTE.
  constexpr unsigned kLevels = sizeof kEdgeLevels;
  for (RgbColor& c : pixels) {
    if (random.Below(3) != 0) continue;  // two thirds paper
    // Braces evaluate their parts from left to right, so the three draws always go to red, green
    // and blue in that order.
    c = {kEdgeLevels[random.Below(kLevels)], kEdgeLevels[random.Below(kLevels)], kEdgeLevels[random.Below(kLevels)]};
  }
  return pixels;
}

Picture ManyInks(int width, int height) {
  Picture pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), RgbColor{250, 248, 245});
  Random random(11);
  for (RgbColor& c : pixels) {
    // About two fifths of the pixels get a random colour, some 5200 of 157 x 83, far more than
    // there are values to give.
    if (random.Below(5) < 2) c = {random.Level(), random.Level(), random.Level()};
  }
  return pixels;
}

Picture Gradient(int width, int height) {
  Picture pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels.push_back({static_cast<BYTE>(x * 255 / std::max(width - 1, 1)),
                        static_cast<BYTE>(y * 255 / std::max(height - 1, 1)),
                        static_cast<BYTE>((x + y) * 127 / std::max(width + height - 2, 1))});
  return pixels;
}

// Noisy paper of `paper`, a grid, two curves and runs of one colour of every length.
Picture Plot(int width, int height, RgbColor paper, RgbColor inkA, RgbColor inkB) {
  Picture pixels;
  Random random(5);
  for (int y = 0; y < height; ++y) {
    const int curve = height / 2 + static_cast<int>(height / 3 * std::sin(y * 0.02));
    for (int x = 0; x < width; ++x) {
      // Later lines paint over earlier ones: grid over paper, then the curve, the diagonal and the
      // runs.
      RgbColor c{random.Around(paper.red, 12), random.Around(paper.green, 12), random.Around(paper.blue, 12)};
      if (x % 50 == 0 || y % 50 == 0) c = {random.Around(190, 6), random.Around(190, 6), random.Around(190, 6)};
      if (std::abs(x - curve) < 3) c = {random.Around(inkA.red, 8), random.Around(inkA.green, 8), inkA.blue};
      if (std::abs(x - y) < 2) c = inkB;
      if (y % 7 == 3 && x % 23 < y % 13) c = inkB;  // runs of 0..12 pixels
      pixels.push_back(c);
    }
  }
  return pixels;
}

struct ExactCase {
  std::string name;
  int width;
  int height;
  std::function<Picture(int, int)> draw;
};

const RgbColor kWhite{255, 255, 255};
const RgbColor kBlack{0, 0, 0};
const RgbColor kRed{200, 20, 20};
const RgbColor kBlue{10, 10, 200};

std::vector<ExactCase> Cases() {
  std::vector<ExactCase> cases = {
      {"tolerance_edges", 203, 61, ToleranceEdges},
      {"many_inks", 157, 83, ManyInks},
      {"gradient", 255, 64, Gradient},
      {"light_plot", 130, 90, [](int w, int h) { return Plot(w, h, kWhite, kRed, kBlue); }},
      {"dark_plot", 130, 90,
       [](int w, int h) {
         return Plot(w, h, kBlack, {255, 255, 0}, {0, 255, 255});
       }},
      {"yellowish_plot", 97, 40,
       [](int w, int h) {
         return Plot(w, h, {250, 240, 180}, kRed, kBlue);
       }},
      // Sampled, and counted on several threads: 2100 x 2000 counts 2.1 million pixels.
      {"large_plot", 2100, 2000, [](int w, int h) { return Plot(w, h, kWhite, kRed, kBlue); }},
      {"large_tolerance_edges", 1030, 700, ToleranceEdges},
  };
  // Widths around the groups of 8 and 32 pixels and the 10 a group of 8 reads at 24 bits.
  for (const int width : {1, 2, 7, 8, 9, 10, 11, 31, 32, 33, 39, 40, 41, 42, 63, 64, 65, 75})
    cases.push_back({"width_" + std::to_string(width), width, 5, ToleranceEdges});
  return cases;
}

struct DepthCase {
  ExactCase picture;
  unsigned depth;
};

// Each picture at each depth: 8 named ones and 18 widths make 26, so 78 cases.
std::vector<DepthCase> AllCases() {
  std::vector<DepthCase> out;
  for (const ExactCase& c : Cases())
    for (const unsigned depth : {16u, 24u, 32u}) out.push_back({c, depth});
  return out;
}

// GoogleTest finds this by argument-dependent lookup and prints it for a failing case instead of
// the raw bytes.
void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.picture.name << " at " << c.depth << " bits"; }

class InkQuantizerExact : public testing::TestWithParam<DepthCase> {};

TEST_P(InkQuantizerExact, GivesThePlainAlgorithmsValuesAndColours) {
  const DepthCase& c = GetParam();
  const Packed packed =
      Pack(c.picture.draw(c.picture.width, c.picture.height), c.picture.width, c.picture.height, c.depth);
  // Computed from the packed rows, not the drawn picture, because 16 bits drop the low three bits
  // of each channel and so change the mean colours.
  const Reference reference = PlainQuantize(packed);
  const InkQuantizer q(packed.rows.data(), packed.width, packed.height, packed.stride, packed.depth);

  ASSERT_EQ(q.Colors(), reference.colors);
  // Covers all the bins, so values given to colours absent from the picture must match as well.
  for (unsigned bin = 0; bin < kBins; ++bin) {
    const Centre centre = CentreOf(bin);
    const RgbColor colour{static_cast<BYTE>(centre.red), static_cast<BYTE>(centre.green),
                          static_cast<BYTE>(centre.blue)};
    ASSERT_EQ(q.ValueOf(colour), reference.values[bin]) << "bin " << bin;
  }
  // Each row into a map row of its own exact size, so that the sanitizer sees a write beyond it.
  for (int y = 0; y < packed.height; ++y) {
    std::vector<BYTE> map(static_cast<std::size_t>(packed.width));
    q.ConvertRow(packed.Row(y), map.data(), packed.width);
    for (int x = 0; x < packed.width; ++x)
      ASSERT_EQ(map[static_cast<std::size_t>(x)], reference.values[BinOf(packed.At(x, y))])
          << "pixel " << x << ", " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, InkQuantizerExact, testing::ValuesIn(AllCases()), [](const auto& row) {
  return row.param.picture.name + "_bits" + std::to_string(row.param.depth);
});

}  // namespace
