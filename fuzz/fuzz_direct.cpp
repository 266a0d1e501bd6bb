// The direct PNG, JPEG, TIFF and WebP readers (libpng, libjpeg, libtiff and libwebp into the
// block) and the GIF reader, on any bytes: as each of them.

#include <webp/decode.h>

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "image/direct_decoders.h"

namespace {

std::uint32_t BigEndian(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

// The sides the first frame header of a JPEG claims; false when none is seen.
bool JpegSides(const std::uint8_t* data, std::size_t size, std::int64_t& width, std::int64_t& height) {
  for (std::size_t i = 0; i + 8 < size; ++i) {
    const std::uint8_t m = data[i + 1];
    if (data[i] == 0xFF && m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
      height = BigEndian(data + i + 5, 2);
      width = BigEndian(data + i + 7, 2);
      return true;
    }
  }
  return false;
}

// The sides a TIFF's first directory gives; false when it gives none that can be read.
bool TiffSides(const std::uint8_t* data, std::size_t size, std::int64_t& width, std::int64_t& height) {
  if (size < 8 || !((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M'))) return false;
  const bool big = data[0] == 'M';
  const auto get = [data, big](std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      const int k = big ? i : bytes - 1 - i;
      v = v << 8 | data[at + static_cast<std::size_t>(k)];
    }
    return v;
  };
  const std::size_t directory = get(4, 4);
  if (directory > size - 2) return false;
  const std::size_t entries = get(directory, 2);
  width = height = -1;
  for (std::size_t i = 0; i < entries && directory + 2 + 12 * (i + 1) <= size; ++i) {
    const std::size_t entry = directory + 2 + 12 * i;
    const std::uint32_t tag = get(entry, 2);
    const std::uint32_t type = get(entry + 2, 2);
    const std::int64_t value = type == 3 ? get(entry + 8, 2) : get(entry + 8, 4);
    if (tag == 256) width = value;
    if (tag == 257) height = value;
  }
  return width >= 0 && height >= 0;
}

void Check(const std::optional<DibResult>& result) {
  if (result && result->dib) CheckAcceptedBlock(result->dib);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const BYTE> file(data, size);
  // The IHDR chunk's sides, where a PNG has them.
  if (size < 24 || !FuzzBlockTooLarge(BigEndian(data + 16, 4), BigEndian(data + 20, 4))) {
    Check(DecodePngDirectly(file));
  }
  std::int64_t width = 0;
  std::int64_t height = 0;
  if (JpegSides(data, size, width, height) && !FuzzBlockTooLarge(width, height)) Check(DecodeJpegDirectly(file));
  if (TiffSides(data, size, width, height) && !FuzzBlockTooLarge(width, height)) Check(DecodeTiffDirectly(file));
  int webpWidth = 0;
  int webpHeight = 0;
  if (WebPGetInfo(data, size, &webpWidth, &webpHeight) != 0 && !FuzzBlockTooLarge(webpWidth, webpHeight)) {
    Check(DecodeWebpDirectly(file));
  }
  // The logical screen's sides, little-endian after the signature: the block is the screen's size.
  if (size >= 10 && !FuzzBlockTooLarge(data[6] | data[7] << 8, data[8] | data[9] << 8)) {
    const DibResult gif = DecodeGif(file);
    if (gif.dib) CheckAcceptedBlock(gif.dib);
  }
  return 0;
}
