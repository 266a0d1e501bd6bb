#pragma once
// The one shape of every reader of picture bytes: a file (its bytes in memory, or an open file) in,
// a block or the fault that refuses it out, within the most memory the caller lets its block take.
// Each reader asks AdmitBlock before it allocates its block, so that a header's claim is judged
// against the sides every block keeps and the caller's bound in one place, once, and never after
// the memory is taken.
//
// Errors in this layer: a reader tells no one and throws nothing for a bad picture; it returns the
// fault (read_fault.h) that names why, and the caller words it. The one exception is a file that
// cannot be read while a reader reads it (CFileException, as the system's error number says),
// which the loader catches; running out of memory is the kNoMemory fault, never a throw.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>

#include "image/read_fault.h"
#include "platform/framework/types.h"

inline constexpr int kDefaultPdfDpi = 300;
inline constexpr int kMinPdfDpi = 72;
inline constexpr int kMaxPdfDpi = 1200;

struct PdfPageChoice {
  int page = 1;  // counted from 1
  int dpi = kDefaultPdfDpi;
  friend bool operator==(const PdfPageChoice&, const PdfPageChoice&) = default;
};

struct ReadLimits {
  // Bytes the block may take at most, header, table and rows counted; a picture whose block would
  // be larger is refused (kNoMemory) before anything of its size is allocated. By default only
  // the side limit bounds it.
  std::uint64_t blockBytes = std::numeric_limits<std::uint64_t>::max();
};

class IPictureDecoder;

// What a reader is given.
struct PictureInput {
  // The whole file; with `file`, only the bytes already read from its start (to tell its format).
  std::span<const BYTE> bytes;
  // An open file, which may be a pipe, standing just after `bytes`: for the readers that read only
  // what their picture needs. Such a reader throws CFileException when the file cannot be read.
  std::FILE* file = nullptr;
  // The page of a PDF, and its resolution.
  PdfPageChoice page;
  // The decoder of the formats outside libraries read (image/picture_decoders.h); none refuses them.
  IPictureDecoder* decoder = nullptr;

  static PictureInput Bytes(std::span<const BYTE> whole) { return {whole, nullptr, {}, nullptr}; }
  static PictureInput Open(std::FILE* open, std::span<const BYTE> consumed) { return {consumed, open, {}, nullptr}; }
};

// A reader: the picture, a refusal (no block, and its fault), or nullopt when it leaves the file to
// the next reader of its format.
using PictureReader = std::optional<DibResult> (*)(const PictureInput& input, const ReadLimits& limits);

// Whether a block of `bytes` for a picture of `width` x `height` may be allocated: kTooLarge for a
// side outside 0..kMaxDibSide, kNoMemory for more bytes than the limits in force allow (or than
// memory can be asked for), else kNone.
ReadFault AdmitBlock(std::int64_t width, std::int64_t height, std::uint64_t bytes);

// The limits that AdmitBlock applies on this thread: those of the innermost ReadLimitsScope, the
// defaults outside any.
const ReadLimits& LimitsInForce();

// Puts `limits` in force on this thread while it lives. Every reader's entry holds one: the decoders
// allocate their blocks through the block helpers (image/pixel_buffer.h), which need not carry them.
class ReadLimitsScope {
 public:
  explicit ReadLimitsScope(const ReadLimits& limits);
  ~ReadLimitsScope();
  ReadLimitsScope(const ReadLimitsScope&) = delete;
  ReadLimitsScope& operator=(const ReadLimitsScope&) = delete;

 private:
  const ReadLimits* previous_;
  ReadLimits limits_;
};

// The readers, each of them a PictureReader. BMP and PCX read an open file too; the others take the
// whole file in memory (`file` null). None of them leaves a file alone but the direct readers of
// PNG, JPEG, TIFF and WebP (image/direct_decoders.h); the input's decoder takes what they leave.
std::optional<DibResult> ReadBmpPicture(const PictureInput& input, const ReadLimits& limits);
// A packed DIB with no file header, as the clipboard holds it; bytes only.
std::optional<DibResult> ReadPackedDibPicture(const PictureInput& input, const ReadLimits& limits);
std::optional<DibResult> ReadPcxPicture(const PictureInput& input, const ReadLimits& limits);
std::optional<DibResult> ReadPngDirectly(const PictureInput& input, const ReadLimits& limits);
std::optional<DibResult> ReadJpegDirectly(const PictureInput& input, const ReadLimits& limits);
std::optional<DibResult> ReadTiffDirectly(const PictureInput& input, const ReadLimits& limits);
std::optional<DibResult> ReadWebpDirectly(const PictureInput& input, const ReadLimits& limits);
std::optional<DibResult> ReadGifPicture(const PictureInput& input, const ReadLimits& limits);
// The input's decoder (image/picture_decoders.h); kUnsupported when there is none.
std::optional<DibResult> ReadWithPictureDecoder(const PictureInput& input, const ReadLimits& limits);
