// The BMP reader, on whole files and on packed DIBs as the clipboard hands them over.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz_check.h"
#include "image/bmp_layout.h"
#include "image/bmp_reader.h"
#include "image/byte_order.h"

namespace {

// Whether the normal form of this DIB could be larger than the harness decodes. The layout is
// parsed as the decoder parses it, with the file header's offset to the rows when there is one.
bool TooLarge(std::span<const BYTE> dib, std::optional<std::size_t> bitsOffset = std::nullopt) {
  const BmpLayoutResult parsed = ParseBmpLayout(dib, bitsOffset);
  return parsed.fault == ReadFault::kNone && FuzzBlockTooLarge(parsed.layout.width, parsed.layout.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const BYTE> bytes(data, size);
  std::optional<std::size_t> bitsOffset;
  if (size >= kBmpFileHeaderSize && LoadU32(data + 10) >= kBmpFileHeaderSize) {
    bitsOffset = LoadU32(data + 10) - kBmpFileHeaderSize;
  }
  if (size < kBmpFileHeaderSize || !TooLarge(bytes.subspan(kBmpFileHeaderSize), bitsOffset)) {
    DibResult file = DecodeBmp(bytes);
    if (file.dib) CheckAcceptedBlock(file.dib);
  }
  if (!TooLarge(bytes)) {
    DibResult packed = DecodePackedDib(bytes);
    if (packed.dib) CheckAcceptedBlock(packed.dib);
  }
  return 0;
}
