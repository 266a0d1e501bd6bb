// The direct PNG and JPEG readers (libpng and libjpeg into the block) and the GIF reader, on any
// bytes: as PNG, as JPEG and as GIF.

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
  // The logical screen's sides, little-endian after the signature: the block is the screen's size.
  if (size >= 10 && !FuzzBlockTooLarge(data[6] | data[7] << 8, data[8] | data[9] << 8)) {
    const DibResult gif = DecodeGif(file);
    if (gif.dib) CheckAcceptedBlock(gif.dib);
  }
  return 0;
}
