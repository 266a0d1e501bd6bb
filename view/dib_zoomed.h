#pragma once
// The colours of a picture block's pixels at a zoom, for the display: an area of window pixels
// (the scrolled contents at that zoom) worked out from the pixels of the block that it shows, and
// from no others, so a paint costs the area painted whatever the picture's size.
//
// Magnified, every window pixel takes the colour of the picture pixel under its centre (the one
// WindowToPicture names), so pixels are crisp squares and a click lands on the pixel drawn under
// it. Reduced, a window pixel is the average of the picture pixels it covers: for a 1-bit scan
// every pixel of up to 4 rows spread over them, otherwise up to kReduceSamples x kReduceSamples
// pixels spread evenly, so that thin lines fade instead of vanishing.

#include <cstddef>
#include <cstdint>

#include "platform/framework/global_block.h"
#include "view/zoom.h"

inline constexpr int kReduceSamples = 3;

// Writes window pixels (left, top, width, height) at `zoom` to `out`, `stride` values apart. FALSE,
// with nothing written, when the block cannot be drawn or the area reaches beyond the zoomed
// picture (ZoomedLength of its width and height).
bool DibToRgb32Zoomed(const GlobalBlock& dib, ViewZoom zoom, int left, int top, int width, int height,
                      std::uint32_t* out, std::size_t stride);
