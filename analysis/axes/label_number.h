#pragma once
// Tick labels as plotting programs write them, read as numbers: a sign (also U+2212), decimals,
// thousands separators, 1e+03, 1.5×10³ or 1.5x10^3, 10 with a raised exponent, a percent sign.
// Anything else is refused: a label that is not plainly one number must never become one.

#include <optional>
#include <string_view>

// The number `text` writes, or nullopt. `raised`, when not empty, is the text set above the line
// after it (a superscript the picture gives as a box of its own): `text` must then end in "10"
// ("10", "1.5×10"), and the raised text is its exponent.
std::optional<double> ParseLabelNumber(std::string_view text, std::string_view raised = {});
