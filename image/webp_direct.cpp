#include <webp/decode.h>
#include <webp/demux.h>

#include <cstddef>
#include <cstring>
#include <utility>

#include "image/dib.h"
#include "image/direct_decoders.h"
#include "image/fault_ahead.h"
#include "image/pixel_buffer.h"

namespace {

// A colour of `alpha` 0..255 over white paper, rounded as the outside decoder's path rounds it.
BYTE OverWhite(unsigned channel, unsigned alpha) {
  return static_cast<BYTE>((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

// Where a picture's pixels come from: the whole file, or an animation's first frame placed on
// its canvas (the rest of which stays transparent).
struct WebpSource {
  const BYTE* bytes = nullptr;
  std::size_t size = 0;
  int canvasWidth = 0;
  int canvasHeight = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

VP8StatusCode DecodeInto(const WebpSource& source, WEBP_CSP_MODE mode, BYTE* topLeft, std::size_t stride) {
  WebPDecoderConfig config;
  if (WebPInitDecoderConfig(&config) == 0) return VP8_STATUS_INVALID_PARAM;
  // Decoded into the block's rows as they lie: bottom-up, so libwebp is told to flip them.
  config.options.flip = 1;
  // A lossy picture's loop filter and output run on a second thread beside the decoding of the
  // next rows, to the same pixels.
  config.options.use_threads = 1;
  config.output.colorspace = mode;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = topLeft;
  config.output.u.RGBA.stride = static_cast<int>(stride);
  // What libwebp writes: every row but the last to its stride, the last to its pixels.
  const std::size_t pixel = mode == MODE_BGRA ? 4 : 3;
  config.output.u.RGBA.size =
      stride * static_cast<std::size_t>(source.height - 1) + pixel * static_cast<std::size_t>(source.width);
  const VP8StatusCode status = WebPDecode(source.bytes, source.size, &config);
  WebPFreeDecBuffer(&config.output);
  return status;
}

std::optional<DibResult> Refusal(VP8StatusCode status) {
  if (status == VP8_STATUS_OUT_OF_MEMORY) return DibResult::Fail(ReadFault::kNoMemory);
  return DibResult::Fail(ReadFault::kUndecodable);
}

// A picture without transparency: decoded straight into the 24-bit rows.
std::optional<DibResult> DecodeOpaque(const WebpSource& source) {
  DibResult picture = EmptyBlockFor(PixelFormat::kRgb24, source.width, source.height);
  if (!picture.dib) return DibResult::Fail(ReadFault::kNoMemory);
  FaultAhead ahead;
  ahead.Start(picture.dib);
  const std::size_t stride = DibRowBytes(source.width, 24);
  const VP8StatusCode status = DecodeInto(source, MODE_BGR, BlockRowFromTop(picture.dib, source.height - 1), stride);
  if (status != VP8_STATUS_OK) return Refusal(status);
  return picture;
}

// A transparent picture: decoded at 4 bytes a pixel into room the block is made with, then laid
// on white and packed to 24 bits in place, so that no image of its own is kept beside the block.
// Pixels of the canvas that the frame does not reach stay zero: transparent, so white.
std::optional<DibResult> DecodeTransparent(const WebpSource& source) {
  const int w = source.canvasWidth;
  const int h = source.canvasHeight;
  const std::size_t wide = 4 * static_cast<std::size_t>(w);
  DibResult picture = EmptyRgbBlockWithRoom(w, h, wide * static_cast<std::size_t>(h));
  if (!picture.dib) return picture;
  FaultAhead ahead;
  ahead.Start(picture.dib);
  BYTE* rows = picture.dib.data() + kInfoHeaderSize;
  // The frame's bottom row, counted from the bottom of the canvas, at its left edge.
  const auto bottom = static_cast<std::size_t>(h - source.top - source.height);
  BYTE* frame = rows + bottom * wide + 4 * static_cast<std::size_t>(source.left);
  const VP8StatusCode status = DecodeInto(source, MODE_BGRA, frame, wide);
  // Every page is written by now; the block's tail is given back below.
  ahead.Stop();
  if (status != VP8_STATUS_OK) return Refusal(status);
  // Each row packed where the block keeps it: that place never lies past the row's own 4-byte
  // pixels still to be read, so nothing is overwritten before it is read.
  const std::size_t stride = DibRowBytes(w, 24);
  const std::size_t packed = 3 * static_cast<std::size_t>(w);
  for (int y = 0; y < h; ++y) {
    const BYTE* in = rows + static_cast<std::size_t>(y) * wide;
    BYTE* out = rows + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < w; ++x, in += 4, out += 3) {
      const BYTE b = in[0];
      const BYTE g = in[1];
      const BYTE r = in[2];
      const BYTE a = in[3];
      out[0] = OverWhite(b, a);
      out[1] = OverWhite(g, a);
      out[2] = OverWhite(r, a);
    }
    std::memset(out, 0, stride - packed);
  }
  picture.dib.Shrink(kInfoHeaderSize + stride * static_cast<std::size_t>(h));
  return picture;
}

// An animation's first frame on its canvas, as the outside decoder composes it: on a transparent
// canvas, copied as it is when it is not blended, or when the animation has no transparency and
// it covers the whole canvas. Blending a transparent frame (Qt's painter works on premultiplied
// colour, rounded by the processor's own reciprocal) and a frame that leaves part of an opaque
// canvas unset (Qt leaves that part undefined) stay the outside decoder's.
std::optional<DibResult> DecodeFirstFrame(std::span<const BYTE> file, bool alpha) {
  const WebPData data{file.data(), file.size()};
  WebPDemuxer* demuxer = WebPDemux(&data);
  // A file the demuxer cannot take is the outside decoder's to judge (it takes it the same way).
  if (demuxer == nullptr) return std::nullopt;
  WebpSource source;
  source.canvasWidth = static_cast<int>(WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_WIDTH));
  source.canvasHeight = static_cast<int>(WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_HEIGHT));
  WebPIterator frame{};
  std::optional<DibResult> result;
  if (WebPDemuxGetFrame(demuxer, 1, &frame) != 0) {
    source.bytes = frame.fragment.bytes;
    source.size = frame.fragment.size;
    source.left = frame.x_offset;
    source.top = frame.y_offset;
    source.width = frame.width;
    source.height = frame.height;
    const bool inside = source.left >= 0 && source.top >= 0 && source.width > 0 && source.height > 0 &&
                        source.left + source.width <= source.canvasWidth &&
                        source.top + source.height <= source.canvasHeight;
    const bool whole = source.left == 0 && source.top == 0 && source.width == source.canvasWidth &&
                       source.height == source.canvasHeight;
    if (inside && alpha && frame.blend_method == WEBP_MUX_NO_BLEND) {
      result = DecodeTransparent(source);
    } else if (inside && !alpha && whole && frame.has_alpha == 0) {
      result = DecodeOpaque(source);
    }
  }
  WebPDemuxReleaseIterator(&frame);
  WebPDemuxDelete(demuxer);
  return result;
}

}  // namespace

std::optional<DibResult> DecodeWebpDirectly(std::span<const BYTE> file) {
  WebPBitstreamFeatures features;
  // A header libwebp cannot read is the outside decoder's to judge (it reads it the same way).
  if (WebPGetFeatures(file.data(), file.size(), &features) != VP8_STATUS_OK) return std::nullopt;
  if (features.width <= 0 || features.height <= 0) return std::nullopt;
  if (features.width > kMaxDibSide || features.height > kMaxDibSide) return DibResult::Fail(ReadFault::kTooLarge);
  if (features.has_animation != 0) return DecodeFirstFrame(file, features.has_alpha != 0);
  WebpSource source{file.data(), file.size(), features.width, features.height, 0, 0, features.width, features.height};
  return features.has_alpha != 0 ? DecodeTransparent(source) : DecodeOpaque(source);
}
