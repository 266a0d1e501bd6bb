#include "image/direct_decoders.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include "image/dib.h"
#include "image/picture_reader.h"

// Last: it needs <cstdio> before it, and its TRUE and FALSE macros would rename the constants of
// the headers above.
#include <jpeglib.h>

std::optional<DibResult> DirectResult(DirectOutcome outcome, DibResult picture) {
  switch (outcome) {
    case DirectOutcome::kTooLarge:
      return DibResult::Fail(ReadFault::kTooLarge);
    case DirectOutcome::kNoMemory:
      return DibResult::Fail(ReadFault::kNoMemory);
    case DirectOutcome::kDamaged:
      return DibResult::Fail(ReadFault::kUndecodable);
    case DirectOutcome::kLeftAlone:
    case DirectOutcome::kRetry:
      return std::nullopt;
    case DirectOutcome::kDone:
      break;
  }
  return picture;
}

namespace {

struct PeekErrors {
  jpeg_error_mgr base;  // first: libjpeg hands this back as the whole
  std::jmp_buf jump;
};

[[noreturn]] void OnPeekError(j_common_ptr info) { std::longjmp(reinterpret_cast<PeekErrors*>(info->err)->jump, 1); }
void OnPeekMessage(j_common_ptr, int) {}

// The frame header, read by libjpeg without decoding anything. No object with a destructor lives
// in this frame: libjpeg may jump out of it.
bool ReadJpegHeader(jpeg_decompress_struct& info, PeekErrors& errors, std::span<const BYTE> file) {
  if (setjmp(errors.jump)) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  return jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
}

// A bound on the block is applied to the sides the header claims before decoding starts: libjpeg
// takes its own buffers (for a progressive picture, of the whole picture) before the block is made.
// The smallest block a picture of those sides can give is judged: 8 bits for one component.
ReadFault AdmitJpeg(std::span<const BYTE> file) {
  jpeg_decompress_struct info{};
  PeekErrors errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnPeekError;
  errors.base.emit_message = OnPeekMessage;
  ReadFault fault = ReadFault::kNone;
  if (ReadJpegHeader(info, errors, file)) {
    const bool grey = info.num_components == 1;
    const std::uint64_t rows = DibRowBytes(info.image_width, grey ? 8 : 24) * std::uint64_t{info.image_height};
    fault = AdmitBlock(info.image_width, info.image_height, kInfoHeaderSize + (grey ? 1024 : 0) + rows);
  }
  jpeg_destroy_decompress(&info);
  return fault;
}

}  // namespace

std::optional<DibResult> ReadPngDirectly(const PictureInput& input, const ReadLimits& limits) {
  const ReadLimitsScope scope(limits);
  return DecodePngDirectly(input.bytes);
}

std::optional<DibResult> ReadJpegDirectly(const PictureInput& input, const ReadLimits& limits) {
  const ReadLimitsScope scope(limits);
  // Without a bound of the caller's the side limit is all there is, and the decoder applies it.
  if (limits.blockBytes != ReadLimits{}.blockBytes) {
    const ReadFault fault = AdmitJpeg(input.bytes);
    if (fault != ReadFault::kNone) return DibResult::Fail(fault);
  }
  return DecodeJpegDirectly(input.bytes);
}

std::optional<DibResult> ReadTiffDirectly(const PictureInput& input, const ReadLimits& limits) {
  // Nothing libtiff can open, and its reads would copy from a null buffer.
  if (input.bytes.empty()) return std::nullopt;
  const ReadLimitsScope scope(limits);
  return DecodeTiffDirectly(input.bytes);
}

std::optional<DibResult> ReadWebpDirectly(const PictureInput& input, const ReadLimits& limits) {
  const ReadLimitsScope scope(limits);
  return DecodeWebpDirectly(input.bytes);
}
