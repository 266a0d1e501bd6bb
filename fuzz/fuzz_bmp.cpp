// The BMP reader, on whole files and on packed DIBs as the clipboard hands them over.

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "image/bmp_layout.h"
#include "image/bmp_reader.h"

namespace {

// Whether the normal form of this DIB could be larger than the harness decodes.
bool TooLarge(std::span<const BYTE> dib) {
  const BmpLayoutResult parsed = ParseBmpLayout(dib, std::nullopt);
  return parsed.fault == ReadFault::kNone && FuzzBlockTooLarge(parsed.layout.width, parsed.layout.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const BYTE> bytes(data, size);
  if (size < kBmpFileHeaderSize || !TooLarge(bytes.subspan(kBmpFileHeaderSize))) {
    DibResult file = DecodeBmp(bytes);
    if (file.dib) CheckAcceptedBlock(file.dib);
  }
  if (!TooLarge(bytes)) {
    DibResult packed = DecodePackedDib(bytes);
    if (packed.dib) CheckAcceptedBlock(packed.dib);
  }
  return 0;
}
