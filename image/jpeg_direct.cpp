#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

#include "image/dib.h"
#include "image/direct_decoders.h"
#include "image/pixel_buffer.h"

// Last: it needs <cstdio> before it, and its TRUE and FALSE macros would rename the constants of
// the headers above.
#include <jpeglib.h>

namespace {

using Outcome = DirectOutcome;

struct JpegErrors {
  jpeg_error_mgr base;  // first: libjpeg hands this back as the whole
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

// Warnings are counted (in num_warnings), never printed.
void OnMessage(j_common_ptr) {}

bool HasExif(j_decompress_ptr info) {
  static constexpr BYTE kExif[] = {'E', 'x', 'i', 'f', 0, 0};
  for (jpeg_saved_marker_ptr m = info->marker_list; m != nullptr; m = m->next) {
    if (m->marker == JPEG_APP0 + 1 && m->data_length >= sizeof kExif &&
        std::memcmp(m->data, kExif, sizeof kExif) == 0) {
      return true;
    }
  }
  return false;
}

// Everything libjpeg may jump out of. No object with a destructor lives in this frame: the block
// is kept in `picture`.
Outcome Decode(jpeg_decompress_struct& info, JpegErrors& errors, std::span<const BYTE> file, DibResult& picture) {
  if (setjmp(errors.jump)) return Outcome::kLeftAlone;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return Outcome::kLeftAlone;
  if (info.image_width > static_cast<JDIMENSION>(kMaxDibSide) ||
      info.image_height > static_cast<JDIMENSION>(kMaxDibSide)) {
    return Outcome::kTooLarge;
  }
  if (HasExif(&info)) return Outcome::kLeftAlone;
  PixelFormat format = PixelFormat::kRgb24;
  if (info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1) {
    info.out_color_space = JCS_GRAYSCALE;
    format = PixelFormat::kGrey8;
  } else if ((info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB) && info.num_components == 3) {
    info.out_color_space = JCS_EXT_BGR;  // the block's order
  } else {
    return Outcome::kLeftAlone;
  }
  jpeg_start_decompress(&info);
  const int components = format == PixelFormat::kGrey8 ? 1 : 3;
  if (info.output_width != info.image_width || info.output_height != info.image_height ||
      info.output_components != components) {
    return Outcome::kLeftAlone;
  }
  const int w = static_cast<int>(info.output_width);
  const int h = static_cast<int>(info.output_height);
  picture = EmptyBlockFor(format, w, h);
  if (!picture.dib) return Outcome::kNoMemory;
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = BlockRowFromTop(picture.dib, static_cast<int>(info.output_scanline));
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return Outcome::kLeftAlone;
  }
  jpeg_finish_decompress(&info);
  // A warning (data cut off, a corrupt segment) leaves the verdict to the outside decoder.
  return info.err->num_warnings == 0 ? Outcome::kDone : Outcome::kLeftAlone;
}

}  // namespace

std::optional<DibResult> DecodeJpegDirectly(std::span<const BYTE> file) {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.output_message = OnMessage;
  DibResult picture;
  const Outcome outcome = Decode(info, errors, file, picture);
  jpeg_destroy_decompress(&info);
  return DirectResult(outcome, std::move(picture));
}
