#include "image/picture_reader.h"

#include "image/bmp_reader.h"
#include "image/dib.h"
#include "image/direct_decoders.h"
#include "image/pcx_reader.h"
#include "image/picture_decoders.h"

namespace {

const ReadLimits kNoLimits;
// Initial-exec: the decoder module, loaded late, holds its own copy, and a variable of the dynamic
// model there is one that LeakSanitizer's scan of the threads crashes on at the program's exit.
thread_local const ReadLimits* t_limits __attribute__((tls_model("initial-exec"))) = &kNoLimits;

}  // namespace

ReadFault AdmitBlock(std::int64_t width, std::int64_t height, std::uint64_t bytes) {
  if (width < 0 || height < 0 || width > kMaxDibSide || height > kMaxDibSide) return ReadFault::kTooLarge;
  if (bytes > LimitsInForce().blockBytes || bytes > std::numeric_limits<std::size_t>::max()) {
    return ReadFault::kNoMemory;
  }
  return ReadFault::kNone;
}

const ReadLimits& LimitsInForce() { return *t_limits; }

ReadLimitsScope::ReadLimitsScope(const ReadLimits& limits) : previous_(t_limits), limits_(limits) {
  t_limits = &limits_;
}

ReadLimitsScope::~ReadLimitsScope() { t_limits = previous_; }

std::optional<DibResult> ReadBmpPicture(const PictureInput& input, const ReadLimits& limits) {
  const ReadLimitsScope scope(limits);
  if (input.file != nullptr) return ReadBmpFile(input.file, input.bytes);
  return DecodeBmp(input.bytes);
}

std::optional<DibResult> ReadPackedDibPicture(const PictureInput& input, const ReadLimits& limits) {
  const ReadLimitsScope scope(limits);
  return DecodePackedDib(input.bytes);
}

std::optional<DibResult> ReadPcxPicture(const PictureInput& input, const ReadLimits& limits) {
  const ReadLimitsScope scope(limits);
  if (input.file != nullptr) return ReadPcxFile(input.file, input.bytes);
  return DecodePcx(input.bytes);
}

std::optional<DibResult> ReadGifPicture(const PictureInput& input, const ReadLimits& limits) {
  const ReadLimitsScope scope(limits);
  return DecodeGif(input.bytes);
}

std::optional<DibResult> ReadWithPictureDecoder(const PictureInput& input, const ReadLimits& limits) {
  if (input.decoder == nullptr) return DibResult::Fail(ReadFault::kUnsupported);
  // The decoder may be a module with its own copy of the limits in force: they are handed over.
  return input.decoder->DecodePicture(input.bytes, input.page, limits);
}
