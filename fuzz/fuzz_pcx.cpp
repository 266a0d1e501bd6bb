// The PCX decoder.

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "image/picture_reader.h"

// CheckRead aborts on a refusal without a fault, but lets an empty optional pass.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckRead(ReadPcxPicture(PictureInput::Bytes({data, size}), kFuzzLimits));
  return 0;
}
