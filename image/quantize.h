#pragma once
// The colour map values of a true-colour picture, chosen for digitizing rather than for looks.
// Smart digitizing asks one thing of a pixel: is it ink, that is, not background? On a JPEG or a
// photographed page the background is thousands of near-equal colours, so the values are chosen so:
//  - the background is the most frequent colour after a small tolerance (colours are counted in
//    bins of 8 levels a channel, and a bin counts together with its 26 neighbours);
//  - every colour within kBackgroundTolerance of it (JPEG noise, paper texture, the light fringe of
//    antialiasing) gets the background value, 0;
//  - the other colours, most frequent first, each become a new ink value unless they lie within
//    kInkTolerance of an ink already kept; at most 255 inks, after which a colour joins the
//    nearest ink. A red and a blue curve and a light grey grid so stay apart.
// Each value keeps its colour: the mean of its own colour's pixels. Pictures beyond 512 x 512 are
// counted on every second row (every line two pixels thick is counted) and their colours measured
// on every eighth; a colour beyond the tolerance that no counted row holds is still ink, with the
// value of the nearest counted ink.

#include <array>
#include <cstddef>
#include <vector>

#include "platform/framework/types.h"

struct RgbColor {
  BYTE red = 0;
  BYTE green = 0;
  BYTE blue = 0;
  friend constexpr bool operator==(const RgbColor&, const RgbColor&) = default;
};

// Euclidean distances in levels of 0..255 per channel. The background's tolerance takes in a JPEG
// of quality 75 (flat areas move by under 20, the ringing and smeared colour beside a line by up
// to 60) and the fringe of antialiasing up to a quarter of the ink; white to (210, 210, 210) is
// 78, so a grid of that grey or darker stays ink.
inline constexpr int kBackgroundTolerance = 64;
inline constexpr int kInkTolerance = 40;
inline constexpr std::size_t kMaxMapValues = 256;
inline constexpr BYTE kQuantizedBackground = 0;

class InkQuantizer {
 public:
  // 16 (5-5-5), 24 (blue, green, red) and 32 bits (blue, green, red, unused) a pixel.
  static bool SupportsDepth(unsigned depth);

  // Learns the colours of `height` rows of `width` pixels, `stride` bytes apart from `rows` on,
  // at `depth` bits a pixel (one SupportsDepth accepts). The order of the rows does not matter.
  InkQuantizer(const BYTE* rows, int width, int height, std::size_t stride, unsigned depth);

  // The map values of one row of `width` pixels of the depth the quantizer learnt.
  void ConvertRow(const BYTE* row, BYTE* mapRow, int width) const;

  // The value of one colour, as ConvertRow gives it.
  BYTE ValueOf(RgbColor color) const;

  BYTE Background() const { return kQuantizedBackground; }
  // The colour of each value, the background's first; at least one entry, at most kMaxMapValues.
  const std::vector<RgbColor>& Colors() const { return colors_; }
  std::size_t InkCount() const { return colors_.size() - 1; }

  static constexpr std::size_t kBins = 32 * 32 * 32;  // 5 bits a channel

  // Levels of each channel so near the background's colour that a pixel with all three channels
  // inside is background: rows are converted many pixels at a time against these, and through the
  // table only where a pixel lies outside. Empty (low above high) before anything is learnt.
  struct PaperBox {
    RgbColor low{255, 255, 255};
    RgbColor high{0, 0, 0};
  };

 private:
  unsigned depth_;
  std::array<BYTE, kBins> values_{};  // bin -> map value
  std::vector<RgbColor> colors_;
  PaperBox paper_;
};
