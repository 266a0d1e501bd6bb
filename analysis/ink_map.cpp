/*
 * Gives each of the 256 map values a display colour: one fixed colour for the background,
 * otherwise a grey by luminance, drawn towards the curve's colour by its ink share.
 */
#include "analysis/ink_map.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The clamp keeps the result between both ends, so ends within 0..255 cannot wrap; 200 to 0 at
// share 0.25 gives 150.
BYTE Mix(int from, int to, double share) {
  return static_cast<BYTE>(std::lround(from + (to - from) * std::clamp(share, 0.0, 1.0)));
}

// The grey of an ink other than the curve's: its luminance squeezed into the grey range.
int InkGrey(const CurveRgb* colour) {
  const double luminance = colour == nullptr ? 128.0 : 0.299 * colour->r + 0.587 * colour->g + 0.114 * colour->b;
  return static_cast<int>(
      std::lround(kInkMapGreyDarkest + (kInkMapGreyLightest - kInkMapGreyDarkest) * luminance / 255.0));
}

}  // namespace

std::array<CurveRgb, 256> InkMapColors(std::span<const CurveRgb> palette, BYTE background,
                                       const std::optional<InkShares>& curve) {
  std::array<CurveRgb, 256> colors{};
  for (std::size_t v = 0; v < colors.size(); ++v) {
    if (v == background) {
      colors[v] = kInkMapBackground;
      continue;
    }
    // A value beyond the palette passes null and gets luminance 128.
    const int grey = InkGrey(v < palette.size() ? &palette[v] : nullptr);
    const double share = curve ? (*curve)[v] : 0.0;
    colors[v] = {Mix(grey, kInkMapCurve.r, share), Mix(grey, kInkMapCurve.g, share), Mix(grey, kInkMapCurve.b, share)};
  }
  return colors;
}
