// The values of true-colour pictures for smart digitizing: the background after a tolerance, ink
// colours kept apart, at most 256 values, each with its colour.

#include "image/quantize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// A true-colour picture drawn in code, top row first; packed as 24-, 32- or 16-bit rows.
class RgbCanvas {
 public:
  RgbCanvas(int width, int height, RgbColor fill)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), fill) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  RgbColor At(int x, int y) const { return pixels_[Index(x, y)]; }
  void Set(int x, int y, RgbColor c) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[Index(x, y)] = c;
  }

  // Rows of `depth` bits a pixel, padded to 4 bytes, in the canvas's order.
  std::vector<BYTE> Rows(unsigned depth) const {
    const std::size_t stride = Stride(depth);
    std::vector<BYTE> rows(stride * static_cast<std::size_t>(height_), 0);
    for (int y = 0; y < height_; ++y) {
      BYTE* row = rows.data() + static_cast<std::size_t>(y) * stride;
      for (int x = 0; x < width_; ++x) {
        const RgbColor c = At(x, y);
        const auto ux = static_cast<std::size_t>(x);
        if (depth == 16) {
          const unsigned w = ((c.red >> 3u) << 10) | ((c.green >> 3u) << 5) | (c.blue >> 3u);
          row[2 * ux] = static_cast<BYTE>(w & 0xFF);
          row[2 * ux + 1] = static_cast<BYTE>(w >> 8);
        } else {
          BYTE* p = row + ux * (depth / 8);
          p[0] = c.blue;
          p[1] = c.green;
          p[2] = c.red;
        }
      }
    }
    return rows;
  }
  std::size_t Stride(unsigned depth) const { return (static_cast<std::size_t>(width_) * depth + 31) / 32 * 4; }

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }
  int width_;
  int height_;
  std::vector<RgbColor> pixels_;
};

// The map of the canvas, rows top first, and the quantizer that made it.
struct Quantized {
  InkQuantizer quantizer;
  std::vector<BYTE> map;
  int width;
  BYTE At(int x, int y) const { return map[static_cast<std::size_t>(y * width + x)]; }
};

Quantized Quantize(const RgbCanvas& canvas, unsigned depth = 24) {
  const std::vector<BYTE> rows = canvas.Rows(depth);
  const std::size_t stride = canvas.Stride(depth);
  InkQuantizer q(rows.data(), canvas.Width(), canvas.Height(), stride, depth);
  std::vector<BYTE> map(static_cast<std::size_t>(canvas.Width() * canvas.Height()));
  for (int y = 0; y < canvas.Height(); ++y) {
    q.ConvertRow(rows.data() + static_cast<std::size_t>(y) * stride,
                 map.data() + static_cast<std::size_t>(y * canvas.Width()), canvas.Width());
  }
  return {q, map, canvas.Width()};
}

// A fixed pseudo-random sequence, so that the noise is the same in every run.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  int Next(int amplitude) {  // -amplitude..amplitude
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(2 * amplitude + 1)) - amplitude;
  }
  RgbColor Around(RgbColor c, int amplitude) {
    const auto shift = [&](BYTE v) { return static_cast<BYTE>(std::clamp(v + Next(amplitude), 0, 255)); };
    return {shift(c.red), shift(c.green), shift(c.blue)};
  }

 private:
  std::uint32_t state_;
};

double Distance(RgbColor a, RgbColor b) {
  const double dr = a.red - b.red;
  const double dg = a.green - b.green;
  const double db = a.blue - b.blue;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

constexpr RgbColor kWhite{255, 255, 255};
constexpr RgbColor kRed{230, 20, 30};
constexpr RgbColor kBlue{20, 40, 220};
constexpr RgbColor kGrid{205, 205, 205};

enum class Ink { kPaper, kRedCurve, kBlueCurve, kGridLine };

// A plot as a JPEG holds one: white paper, a grey grid, a red sine and a blue line, every pixel
// moved by up to `noise` levels a channel. `truth` says what each pixel was drawn as.
RgbCanvas NoisyPlot(int noise, std::vector<Ink>& truth) {
  const int w = 160;
  const int h = 120;
  RgbCanvas canvas(w, h, kWhite);
  truth.assign(static_cast<std::size_t>(w * h), Ink::kPaper);
  const auto draw = [&](int x, int y, Ink ink) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    truth[static_cast<std::size_t>(y * w + x)] = ink;
  };
  for (int x = 0; x < w; x += 20)
    for (int y = 0; y < h; ++y) draw(x, y, Ink::kGridLine);
  for (int y = 0; y < h; y += 20)
    for (int x = 0; x < w; ++x) draw(x, y, Ink::kGridLine);
  for (int x = 0; x < w; ++x) {
    const int y = 60 + static_cast<int>(std::lround(30 * std::sin(x / 15.0)));
    for (int t = -1; t <= 1; ++t) draw(x, y + t, Ink::kRedCurve);
    const int yb = 10 + x / 2;
    for (int t = -1; t <= 1; ++t) draw(x, yb + t, Ink::kBlueCurve);
  }
  Noise random(7);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Ink ink = truth[static_cast<std::size_t>(y * w + x)];
      const RgbColor base = ink == Ink::kRedCurve    ? kRed
                            : ink == Ink::kBlueCurve ? kBlue
                            : ink == Ink::kGridLine  ? kGrid
                                                     : kWhite;
      canvas.Set(x, y, random.Around(base, noise));
    }
  }
  return canvas;
}

TEST(InkQuantizer, NoisyPlotGivesBackgroundAndOneValuePerInk) {
  std::vector<Ink> truth;
  const RgbCanvas canvas = NoisyPlot(10, truth);
  const Quantized q = Quantize(canvas);

  std::set<BYTE> seen[4];
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x)
      seen[static_cast<int>(truth[static_cast<std::size_t>(y * canvas.Width() + x)])].insert(q.At(x, y));

  // Every paper pixel, however the noise moved it, is background; each ink is one value of its own.
  EXPECT_EQ(seen[0], std::set<BYTE>{kQuantizedBackground});
  for (int ink = 1; ink <= 3; ++ink) {
    ASSERT_EQ(seen[ink].size(), 1u) << "ink " << ink;
    EXPECT_NE(*seen[ink].begin(), kQuantizedBackground) << "ink " << ink;
  }
  EXPECT_NE(*seen[1].begin(), *seen[2].begin());
  EXPECT_NE(*seen[1].begin(), *seen[3].begin());
  EXPECT_NE(*seen[2].begin(), *seen[3].begin());
  EXPECT_EQ(q.quantizer.InkCount(), 3u);

  // Each value keeps the colour it stands for (the noise averages out).
  EXPECT_LT(Distance(q.quantizer.Colors()[0], kWhite), 8.0);
  EXPECT_LT(Distance(q.quantizer.Colors()[*seen[1].begin()], kRed), 8.0);
  EXPECT_LT(Distance(q.quantizer.Colors()[*seen[2].begin()], kBlue), 8.0);
  EXPECT_LT(Distance(q.quantizer.Colors()[*seen[3].begin()], kGrid), 8.0);
}

TEST(InkQuantizer, CleanPictureKeepsExactColors) {
  std::vector<Ink> truth;
  const RgbCanvas canvas = NoisyPlot(0, truth);
  const Quantized q = Quantize(canvas);
  ASSERT_EQ(q.quantizer.InkCount(), 3u);
  EXPECT_EQ(q.quantizer.Colors()[0], kWhite);
  std::set<RgbColor, bool (*)(const RgbColor&, const RgbColor&)> colors([](const RgbColor& a, const RgbColor& b) {
    return std::tie(a.red, a.green, a.blue) < std::tie(b.red, b.green, b.blue);
  });
  colors.insert(q.quantizer.Colors().begin() + 1, q.quantizer.Colors().end());
  EXPECT_EQ(colors.count(kRed), 1u);
  EXPECT_EQ(colors.count(kBlue), 1u);
  EXPECT_EQ(colors.count(kGrid), 1u);
}

// The background is the most frequent colour after the tolerance: noisy paper whose every exact
// colour is rarer than one solid ink still wins, because its near colours count together.
TEST(InkQuantizer, BackgroundIsMostFrequentAfterTolerance) {
  RgbCanvas canvas(100, 100, kWhite);
  Noise random(3);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) canvas.Set(x, y, x < 35 ? kBlue : random.Around({244, 240, 236}, 6));
  const Quantized q = Quantize(canvas);
  EXPECT_EQ(q.At(0, 0), q.At(1, 50)) << "the solid ink is one value";
  EXPECT_NE(q.At(0, 0), kQuantizedBackground);
  for (int y = 0; y < 100; ++y)
    for (int x = 35; x < 100; ++x) ASSERT_EQ(q.At(x, y), kQuantizedBackground) << x << "," << y;
  EXPECT_LT(Distance(q.quantizer.Colors()[0], {244, 240, 236}), 3.0);
}

// An antialiased black line of 2.4 pixels across, at a fractional height: the light fringe (close
// to the paper) is background, the rest ink, and the ink's middle stays where the line is.
TEST(InkQuantizer, AntialiasedLineKeepsOnlyItsCoreAsInk) {
  const int w = 120;
  const int h = 40;
  RgbCanvas canvas(w, h, kWhite);
  const auto centreAt = [](int x) { return 15.3 + 0.1 * x; };
  std::vector<double> coverage(static_cast<std::size_t>(w * h), 0.0);
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      // The part of the pixel row [y, y+1) inside the band centre +- 1.2.
      const double top = std::max<double>(y, centreAt(x) - 1.2);
      const double bottom = std::min<double>(y + 1, centreAt(x) + 1.2);
      const double c = std::max(0.0, bottom - top);
      coverage[static_cast<std::size_t>(y * w + x)] = c;
      const auto level = static_cast<BYTE>(std::lround(255 * (1 - c)));
      canvas.Set(x, y, {level, level, level});
    }
  }
  const Quantized q = Quantize(canvas);
  for (int x = 0; x < w; ++x) {
    double sum = 0;
    double count = 0;
    for (int y = 0; y < h; ++y) {
      const RgbColor c = canvas.At(x, y);
      const bool ink = q.At(x, y) != kQuantizedBackground;
      // Colours are judged by their bin of 8 levels a channel, whose centre is up to 7 away.
      const double fromPaper = Distance(c, kWhite);
      if (fromPaper <= kBackgroundTolerance - 8) {
        ASSERT_FALSE(ink) << "fringe pixel " << x << "," << y;
      }
      if (fromPaper > kBackgroundTolerance + 8) {
        ASSERT_TRUE(ink) << "pixel " << x << "," << y;
      }
      if (ink) {
        sum += y + 0.5;
        ++count;
      }
    }
    ASSERT_GT(count, 0) << "column " << x;
    EXPECT_NEAR(sum / count, centreAt(x), 0.5) << "column " << x;
  }
}

// A photograph has thousands of colours: at most 256 values, and every pixel's value keeps a
// colour near its own.
TEST(InkQuantizer, GradientPhotoStaysWithin256ValuesNearTheirColors) {
  const int side = 256;
  RgbCanvas canvas(side, side, kWhite);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      canvas.Set(x, y, {static_cast<BYTE>(x), static_cast<BYTE>(y), static_cast<BYTE>((x + 2 * y) / 3)});
  const Quantized q = Quantize(canvas);
  const std::vector<RgbColor>& colors = q.quantizer.Colors();
  EXPECT_LE(colors.size(), kMaxMapValues);
  EXPECT_GT(colors.size(), 20u) << "a gradient is more than a few inks";
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const BYTE v = q.At(x, y);
      ASSERT_LT(v, colors.size());
      // Bins are 8 levels a channel: a colour and its bin's centre are up to 7 apart, two bins 14.
      const double bound = v == kQuantizedBackground ? kBackgroundTolerance + 14.0 : kInkTolerance + 2 * 14.0;
      ASSERT_LT(Distance(colors[v], canvas.At(x, y)), bound) << x << "," << y;
    }
  }
}

// 341 colours, each more than the ink tolerance from every other (the corners and the centres of
// cubes of 48 levels): more inks than values, so the least frequent join their nearest kept ink.
TEST(InkQuantizer, NoMoreThan256Values) {
  std::vector<RgbColor> palette;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        palette.push_back(
            {static_cast<BYTE>(4 + 48 * r), static_cast<BYTE>(4 + 48 * g), static_cast<BYTE>(4 + 48 * b)});
  for (int r = 0; r < 5; ++r)
    for (int g = 0; g < 5; ++g)
      for (int b = 0; b < 5; ++b)
        palette.push_back(
            {static_cast<BYTE>(28 + 48 * r), static_cast<BYTE>(28 + 48 * g), static_cast<BYTE>(28 + 48 * b)});
  RgbCanvas canvas(static_cast<int>(palette.size()), 40, kWhite);
  for (int i = 0; i < canvas.Width(); ++i)
    for (int y = 0; y < 40 - i / 10; ++y)
      canvas.Set(i, y, palette[static_cast<std::size_t>(i)]);  // the earlier, the more frequent
  const Quantized q = Quantize(canvas);
  const std::vector<RgbColor>& colors = q.quantizer.Colors();
  ASSERT_EQ(colors.size(), kMaxMapValues);
  for (int i = 0; i < canvas.Width(); ++i) {
    const BYTE v = q.At(i, 0);
    ASSERT_LT(v, colors.size());
    // A colour near the paper is paper; one that found a value of its own keeps it exactly; the
    // others are near theirs.
    if (Distance(canvas.At(i, 0), kWhite) <= kBackgroundTolerance - 8) {
      EXPECT_EQ(v, kQuantizedBackground) << "colour " << i;
    } else if (i < 200 && v != kQuantizedBackground) {
      EXPECT_EQ(colors[v], canvas.At(i, 0)) << "colour " << i;
    }
    EXPECT_LT(Distance(colors[v], canvas.At(i, 0)), 42 * 1.8) << "colour " << i;
  }
}

struct DepthCase {
  std::string name;
  unsigned depth;
};

class InkQuantizerDepth : public testing::TestWithParam<DepthCase> {};

// The same plot at each depth gives the same values (colours in 16 bits lose their low 3 bits,
// which no bin tells apart).
TEST_P(InkQuantizerDepth, SameValuesAsTwentyFourBits) {
  std::vector<Ink> truth;
  const RgbCanvas canvas = NoisyPlot(10, truth);
  const Quantized reference = Quantize(canvas, 24);
  const Quantized q = Quantize(canvas, GetParam().depth);
  EXPECT_EQ(q.map, reference.map);
  EXPECT_EQ(q.quantizer.InkCount(), reference.quantizer.InkCount());
}

INSTANTIATE_TEST_SUITE_P(Depths, InkQuantizerDepth,
                         testing::Values(DepthCase{"bits16", 16}, DepthCase{"bits24", 24}, DepthCase{"bits32", 32}),
                         [](const auto& row) { return row.param.name; });

TEST(InkQuantizer, ValueOfAgreesWithConvertRow) {
  std::vector<Ink> truth;
  const RgbCanvas canvas = NoisyPlot(10, truth);
  const Quantized q = Quantize(canvas);
  for (int y = 0; y < canvas.Height(); y += 3)
    for (int x = 0; x < canvas.Width(); x += 3) ASSERT_EQ(q.quantizer.ValueOf(canvas.At(x, y)), q.At(x, y));
}

struct EmptyCase {
  std::string name;
  int width;
  int height;
  unsigned depth;
};

class InkQuantizerNothing : public testing::TestWithParam<EmptyCase> {};

// No pixels, or a depth it does not read: one value, background, and rows of background.
TEST_P(InkQuantizerNothing, GivesOnlyBackground) {
  const EmptyCase& c = GetParam();
  const std::vector<BYTE> rows(64, 0x5A);
  const InkQuantizer q(rows.data(), c.width, c.height, 16, c.depth);
  EXPECT_EQ(q.Colors().size(), 1u);
  EXPECT_EQ(q.InkCount(), 0u);
  std::vector<BYTE> map(4, 0xEE);
  q.ConvertRow(rows.data(), map.data(), c.depth == 8 ? 4 : 0);
  if (c.depth == 8) {
    EXPECT_EQ(map, std::vector<BYTE>(4, kQuantizedBackground));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, InkQuantizerNothing,
                         testing::Values(EmptyCase{"zero_width", 0, 4, 24}, EmptyCase{"zero_height", 4, 0, 24},
                                         EmptyCase{"eight_bits", 4, 4, 8}),
                         [](const auto& row) { return row.param.name; });

}  // namespace
