// The PCX decoder.

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "image/pcx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DibResult result = DecodePcx(std::span<const BYTE>(data, size));
  if (result.dib) CheckAcceptedBlock(result.dib);
  return 0;
}
