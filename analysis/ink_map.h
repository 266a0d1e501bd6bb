#pragma once
// The Ink Map: the colour map as the smart modes see it, drawn as a colour for each map value.
// The background is white, every other ink a grey as dark as its own colour (so a pale grid stays
// visible but plainly not the curve), and the clicked curve's ink red by its share of the curve's
// colour: its core full red, its fringes between grey and red.

#include <array>
#include <optional>
#include <span>

#include "analysis/follow_curve.h"
#include "platform/framework/types.h"

// The share of the curve's colour in each map value, as FollowCurveInk learns it from a click.
using InkShares = std::array<double, 256>;

inline constexpr CurveRgb kInkMapBackground{255, 255, 255};
inline constexpr CurveRgb kInkMapCurve{220, 0, 0};
// Other inks are greys in this range, darker for darker colours: never white, never as dark as
// the curve could be mistaken for.
inline constexpr int kInkMapGreyLightest = 200;
inline constexpr int kInkMapGreyDarkest = 64;

// A colour for every map value. `palette` gives each value's colour (a value beyond it is drawn as
// a middle grey); `curve`, when there is one, the clicked curve's shares.
std::array<CurveRgb, 256> InkMapColors(std::span<const CurveRgb> palette, BYTE background,
                                       const std::optional<InkShares>& curve = std::nullopt);
