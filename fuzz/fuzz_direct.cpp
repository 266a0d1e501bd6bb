// The direct PNG, JPEG, TIFF and WebP readers (libpng, libjpeg, libtiff and libwebp into the
// block) and the GIF reader, on any bytes: as each of them.

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "image/picture_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const PictureInput input = PictureInput::Bytes({data, size});
  for (const PictureReader reader :
       {ReadPngDirectly, ReadJpegDirectly, ReadTiffDirectly, ReadWebpDirectly, ReadGifPicture}) {
    CheckRead(reader(input, kFuzzLimits));
  }
  return 0;
}
