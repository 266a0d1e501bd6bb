// The BMP reader, on whole files and on packed DIBs as the clipboard hands them over.

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "image/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const BYTE> bytes(data, size);
  DibResult file = DecodeBmp(bytes);
  if (file.dib) CheckAcceptedBlock(file.dib);
  DibResult packed = DecodePackedDib(bytes);
  if (packed.dib) CheckAcceptedBlock(packed.dib);
  return 0;
}
