#include <webp/decode.h>

#include <cstddef>
#include <utility>

#include "image/dib.h"
#include "image/direct_decoders.h"
#include "image/pixel_buffer.h"

std::optional<DibResult> DecodeWebpDirectly(std::span<const BYTE> file) {
  WebPDecoderConfig config;
  if (WebPInitDecoderConfig(&config) == 0) return std::nullopt;
  // A header libwebp cannot read is the outside decoder's to judge (it reads it the same way).
  if (WebPGetFeatures(file.data(), file.size(), &config.input) != VP8_STATUS_OK) return std::nullopt;
  const WebPBitstreamFeatures& features = config.input;
  if (features.width <= 0 || features.height <= 0) return std::nullopt;
  if (features.width > kMaxDibSide || features.height > kMaxDibSide) return DibResult::Fail(ReadFault::kTooLarge);
  // Transparent and animated pictures stay the outside decoder's.
  if (features.has_alpha != 0 || features.has_animation != 0) return std::nullopt;
  DibResult picture = EmptyBlockFor(PixelFormat::kRgb24, features.width, features.height);
  if (!picture.dib) return DibResult::Fail(ReadFault::kNoMemory);
  // Decoded into the block's rows as they lie: bottom-up, so libwebp is told to flip them.
  const int h = features.height;
  BYTE* bottom = BlockRowFromTop(picture.dib, h - 1);
  const std::size_t stride = (3 * static_cast<std::size_t>(features.width) + 3) / 4 * 4;
  config.options.flip = 1;
  config.output.colorspace = MODE_BGR;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = bottom;
  config.output.u.RGBA.stride = static_cast<int>(stride);
  config.output.u.RGBA.size = stride * static_cast<std::size_t>(h);
  const VP8StatusCode status = WebPDecode(file.data(), file.size(), &config);
  WebPFreeDecBuffer(&config.output);
  if (status == VP8_STATUS_OUT_OF_MEMORY) return DibResult::Fail(ReadFault::kNoMemory);
  if (status != VP8_STATUS_OK) return DibResult::Fail(ReadFault::kUndecodable);
  return picture;
}
