// The PCX decoder.

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "image/byte_order.h"
#include "image/pcx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Input shorter than a header has no sides to check and goes straight to the decoder.
  if (size >= kPcxHeaderSize) {
    // Both bounds are inclusive: 0 to 639 gives 640. A span of 40001 wraps to -25535, whose
    // magnitude FuzzBlockTooLarge uses.
    const auto width = static_cast<std::int16_t>(LoadU16(data + 8) - LoadU16(data + 4) + 1);
    const auto height = static_cast<std::int16_t>(LoadU16(data + 10) - LoadU16(data + 6) + 1);
    if (FuzzBlockTooLarge(width, height)) return 0;
  }
  DibResult result = DecodePcx(std::span<const BYTE>(data, size));
  if (result.dib) CheckAcceptedBlock(result.dib);
  return 0;
}
