#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

#include "image/dib.h"
#include "image/direct_decoders.h"
#include "image/fault_ahead.h"
#include "image/pixel_buffer.h"
#include "image/turned_rows.h"

// Last: it needs <cstdio> before it, and its TRUE and FALSE macros would rename the constants of
// the headers above.
#include <jpeglib.h>
// After it: the codes of its messages.
#include <jerror.h>

namespace {

using Outcome = DirectOutcome;

struct JpegErrors {
  jpeg_error_mgr base;  // first: libjpeg hands this back as the whole
  std::jmp_buf jump;
  bool dataLost = false;  // a warning that rows were made up or data was skipped
};

[[noreturn]] void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

// The warnings after which libjpeg fills what it could not read with grey, or decodes garbage.
bool LosesData(int code) {
  switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      return true;
    default:
      return false;
  }
}

// Warnings are counted and judged, never printed; trace messages (level above 0) are ignored.
void OnMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  ++errors->base.num_warnings;
  if (LosesData(errors->base.msg_code)) errors->dataLost = true;
}

// The orientation an Exif segment gives (1 when it names none), or 0 when the segment cannot be
// read: its TIFF header, then the entries of its first directory, in either byte order.
unsigned ExifOrientation(const BYTE* data, std::size_t size) {
  const BYTE* tiff = data + 6;
  const std::size_t length = size - 6;
  if (length < 8) return 0;
  const bool big = tiff[0] == 'M' && tiff[1] == 'M';
  if (!big && !(tiff[0] == 'I' && tiff[1] == 'I')) return 0;
  const auto u16 = [tiff, big](std::size_t at) {
    return big ? static_cast<unsigned>((tiff[at] << 8) | tiff[at + 1])
               : static_cast<unsigned>(tiff[at] | (tiff[at + 1] << 8));
  };
  const auto u32 = [&u16, big](std::size_t at) {
    return big ? (std::size_t{u16(at)} << 16) | u16(at + 2) : (std::size_t{u16(at + 2)} << 16) | u16(at);
  };
  if (u16(2) != 42) return 0;
  const std::size_t directory = u32(4);
  if (directory > length - 2) return 0;
  const unsigned entries = u16(directory);
  if (entries > (length - directory - 2) / 12) return 0;
  for (unsigned i = 0; i < entries; ++i) {
    const std::size_t entry = directory + 2 + 12 * std::size_t{i};
    if (u16(entry) == 0x0112) return u16(entry + 2) == 3 && u32(entry + 4) == 1 ? u16(entry + 8) : 0;
  }
  return 1;
}

// How the picture's Exif data, if any, turns it: 1 to 8 (1 when there is none), or 0 when it
// cannot be read or names another value, so that the outside decoder decides.
unsigned OrientationByExif(j_decompress_ptr info) {
  static constexpr BYTE kExif[] = {'E', 'x', 'i', 'f', 0, 0};
  for (jpeg_saved_marker_ptr m = info->marker_list; m != nullptr; m = m->next) {
    if (m->marker == JPEG_APP0 + 1 && m->data_length >= sizeof kExif &&
        std::memcmp(m->data, kExif, sizeof kExif) == 0) {
      const unsigned orientation = ExifOrientation(m->data, m->data_length);
      return orientation <= 8 ? orientation : 0;
    }
  }
  return 1;
}

// A kind left to the outside decoder is still read to its end here, one row at a time in
// libjpeg's own pool, so that a damaged one is refused now rather than shown with grey rows.
Outcome CheckLeftAlone(jpeg_decompress_struct& info, const JpegErrors& errors) {
  jpeg_start_decompress(&info);
  const auto rowBytes = static_cast<JDIMENSION>(info.output_width * static_cast<JDIMENSION>(info.output_components));
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, rowBytes, 1);
  while (info.output_scanline < info.output_height) {
    if (jpeg_read_scanlines(&info, row, 1) != 1) return Outcome::kDamaged;
  }
  jpeg_finish_decompress(&info);
  return errors.dataLost ? Outcome::kDamaged : Outcome::kLeftAlone;
}

// Everything libjpeg may jump out of. No object with a destructor lives in this frame: the block
// is kept in `picture`.
Outcome Decode(jpeg_decompress_struct& info, JpegErrors& errors, std::span<const BYTE> file, DibResult& picture,
               FaultAhead& ahead) {
  // An error is libjpeg's refusal of the data, which the outside decoder (libjpeg too) shares.
  if (setjmp(errors.jump)) return Outcome::kDamaged;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return Outcome::kDamaged;
  if (info.image_width > static_cast<JDIMENSION>(kMaxDibSide) ||
      info.image_height > static_cast<JDIMENSION>(kMaxDibSide)) {
    return Outcome::kTooLarge;
  }
  const unsigned orientation = OrientationByExif(&info);
  if (orientation == 0) return CheckLeftAlone(info, errors);
  PixelFormat format = PixelFormat::kRgb24;
  if (info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1) {
    info.out_color_space = JCS_GRAYSCALE;
    format = PixelFormat::kGrey8;
  } else if ((info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB) && info.num_components == 3) {
    info.out_color_space = JCS_EXT_BGR;  // the block's order
  } else {
    return CheckLeftAlone(info, errors);
  }
  jpeg_start_decompress(&info);
  const int components = format == PixelFormat::kGrey8 ? 1 : 3;
  if (info.output_width != info.image_width || info.output_height != info.image_height ||
      info.output_components != components) {
    return Outcome::kLeftAlone;
  }
  const int w = static_cast<int>(info.output_width);
  const int h = static_cast<int>(info.output_height);
  const auto turn = static_cast<int>(orientation);
  const bool transposed = OrientationTransposes(turn);
  picture = EmptyBlockFor(format, transposed ? h : w, transposed ? w : h);
  if (!picture.dib) return Outcome::kNoMemory;
  ahead.Start(picture.dib);
  if (turn == 1) {
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = BlockRowFromTop(picture.dib, static_cast<int>(info.output_scanline));
      if (jpeg_read_scanlines(&info, &row, 1) != 1) return Outcome::kDamaged;
    }
  } else {
    // A turned picture's rows go through one row, in libjpeg's own pool, to their places.
    const auto rowBytes = static_cast<JDIMENSION>(info.output_width * static_cast<JDIMENSION>(components));
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, rowBytes, 1);
    TurnedRows rows(picture.dib, turn, w, h, format == PixelFormat::kGrey8 ? 8 : 24);
    while (info.output_scanline < info.output_height) {
      const auto y = static_cast<int>(info.output_scanline);
      if (jpeg_read_scanlines(&info, row, 1) != 1) return Outcome::kDamaged;
      rows.Put(y, row[0]);
    }
  }
  jpeg_finish_decompress(&info);
  // Other warnings (bytes between segments, an unknown revision) leave the picture whole.
  return errors.dataLost ? Outcome::kDamaged : Outcome::kDone;
}

}  // namespace

std::optional<DibResult> DecodeJpegDirectly(std::span<const BYTE> file) {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  DibResult picture;
  // After the picture: its thread is stopped before the block could be freed.
  FaultAhead ahead;
  const Outcome outcome = Decode(info, errors, file, picture, ahead);
  jpeg_destroy_decompress(&info);
  return DirectResult(outcome, std::move(picture));
}
