// The BMP reader, on whole files and on packed DIBs as the clipboard hands them over.

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "image/picture_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const PictureInput input = PictureInput::Bytes({data, size});
  CheckRead(ReadBmpPicture(input, kFuzzLimits));
  CheckRead(ReadPackedDibPicture(input, kFuzzLimits));
  return 0;
}
