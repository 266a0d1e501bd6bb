#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "image/dib.h"
#include "image/direct_decoders.h"
#include "image/fault_ahead.h"
#include "image/pixel_buffer.h"

namespace {

// GIF's codes are at most 12 bits wide, so its string table never holds more than 4096 entries,
// and no code stands for more than 4096 pixels.
constexpr int kMaxCodeBits = 12;
constexpr std::size_t kMaxCodes = std::size_t{1} << kMaxCodeBits;

class Bytes {
 public:
  explicit Bytes(std::span<const BYTE> file) : file_(file) {}
  bool Has(std::size_t n) const { return file_.size() - at_ >= n; }
  BYTE U8() { return file_[at_++]; }
  unsigned U16() {
    const unsigned v = file_[at_] | (unsigned{file_[at_ + 1]} << 8);
    at_ += 2;
    return v;
  }
  void Skip(std::size_t n) { at_ += n; }
  std::size_t at() const { return at_; }
  std::span<const BYTE> file() const { return file_; }

 private:
  std::span<const BYTE> file_;
  std::size_t at_ = 0;
};

// Skips a chain of data sub-blocks up to and with its terminator; false when the file ends first.
bool SkipSubBlocks(Bytes& in, std::size_t* dataBytes = nullptr) {
  std::size_t total = 0;
  for (;;) {
    if (!in.Has(1)) return false;
    const BYTE size = in.U8();
    if (size == 0) break;
    if (!in.Has(size)) return false;
    in.Skip(size);
    total += size;
  }
  if (dataBytes != nullptr) *dataBytes = total;
  return true;
}

std::vector<RgbColor> ReadTable(Bytes& in, std::size_t entries) {
  std::vector<RgbColor> table(entries);
  for (RgbColor& c : table) {
    c.red = in.U8();
    c.green = in.U8();
    c.blue = in.U8();
  }
  return table;
}

// The image data's codes, read least significant bit first across the sub-blocks.
class CodeReader {
 public:
  CodeReader(std::span<const BYTE> file, std::size_t at) : file_(file), at_(at) {}
  // The next code of `bits` bits; false at the end of the data.
  bool Next(int bits, unsigned& code) {
    while (held_ < bits) {
      if (left_ == 0) {
        if (ended_ || at_ >= file_.size()) return false;
        left_ = file_[at_++];
        if (left_ == 0) {
          ended_ = true;
          return false;
        }
      }
      if (at_ >= file_.size()) return false;
      acc_ |= std::uint32_t{file_[at_++]} << held_;
      --left_;
      held_ += 8;
    }
    code = acc_ & ((1u << bits) - 1);
    acc_ >>= bits;
    held_ -= bits;
    return true;
  }

 private:
  std::span<const BYTE> file_;
  std::size_t at_;
  std::size_t left_ = 0;  // bytes left in the current sub-block
  std::uint32_t acc_ = 0;
  int held_ = 0;
  bool ended_ = false;
};

struct Frame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool interlaced = false;
};

// The frame's row that the `n`th row of its data fills.
int FrameRow(const Frame& f, int n) {
  if (!f.interlaced) return n;
  static constexpr int kStart[] = {0, 4, 2, 1};
  static constexpr int kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    const int rows = f.height > kStart[pass] ? (f.height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
    if (n < rows) return kStart[pass] + n * kStep[pass];
    n -= rows;
  }
  return -1;
}

// Writes the LZW-coded indices of `frame` into `dib`, clipped to it; false when the data ends
// before the frame is full, a code is undefined, or an index lies outside the colour table.
bool DecodeFrame(CodeReader& codes, int minCodeBits, const Frame& frame, BYTE background, std::size_t entries,
                 GlobalBlock& dib) {
  const int width = ImageWidth(dib);
  const auto clear = 1u << minCodeBits;
  const unsigned end = clear + 1;
  std::vector<std::uint16_t> prefix(kMaxCodes);
  std::vector<BYTE> suffix(kMaxCodes);
  std::vector<BYTE> stack(kMaxCodes + 1);
  std::vector<BYTE> row(static_cast<std::size_t>(width), background);  // one row of the picture
  for (unsigned c = 0; c < clear; ++c) suffix[c] = static_cast<BYTE>(c);

  int bits = minCodeBits + 1;
  unsigned next = clear + 2;
  int previous = -1;
  BYTE first = 0;
  int x = 0;
  int n = 0;  // rows of data done
  const auto put = [&](BYTE index) {
    if (index >= entries) return false;
    const int px = frame.left + x;
    if (px < width) row[static_cast<std::size_t>(px)] = index;
    if (++x == frame.width) {
      const int y = frame.top + FrameRow(frame, n);
      if (y < ImageHeight(dib)) PutIndexRow(dib, y, row.data());
      std::fill(row.begin(), row.end(), background);
      x = 0;
      ++n;
    }
    return true;
  };
  while (n < frame.height) {
    unsigned code = 0;
    if (!codes.Next(bits, code)) return false;
    if (code == clear) {
      bits = minCodeBits + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (code == end) return false;
    if (previous < 0) {
      if (code >= clear) return false;
      first = static_cast<BYTE>(code);
      if (!put(first)) return false;
      previous = static_cast<int>(code);
      continue;
    }
    if (code > next || (code == next && next >= kMaxCodes)) return false;
    std::size_t depth = 0;
    unsigned walk = code;
    if (code == next) {
      stack[depth++] = first;
      walk = static_cast<unsigned>(previous);
    }
    while (walk >= clear) {
      stack[depth++] = suffix[walk];
      walk = prefix[walk];
    }
    stack[depth++] = static_cast<BYTE>(walk);
    first = static_cast<BYTE>(walk);
    while (depth > 0 && n < frame.height)
      if (!put(stack[--depth])) return false;
    if (next < kMaxCodes) {
      prefix[next] = static_cast<std::uint16_t>(previous);
      suffix[next] = first;
      ++next;
      if (next == (1u << bits) && bits < kMaxCodeBits) ++bits;
    }
    previous = static_cast<int>(code);
  }
  return true;
}

DibResult Decode(std::span<const BYTE> file) {
  const auto damaged = [] { return DibResult::Fail(ReadFault::kUndecodable); };
  Bytes in(file);
  if (!in.Has(13)) return damaged();
  in.Skip(6);  // "GIF87a" or "GIF89a", as the format was told
  int screenWidth = static_cast<int>(in.U16());
  int screenHeight = static_cast<int>(in.U16());
  const BYTE flags = in.U8();
  const BYTE backgroundIndex = in.U8();
  in.Skip(1);  // aspect ratio
  std::vector<RgbColor> table;
  if (flags & 0x80) {
    const std::size_t entries = std::size_t{2} << (flags & 7);
    if (!in.Has(3 * entries)) return damaged();
    table = ReadTable(in, entries);
  }
  const bool globalTable = !table.empty();

  int transparent = -1;
  for (;;) {
    if (!in.Has(1)) return damaged();
    const BYTE introducer = in.U8();
    if (introducer == 0x21) {
      if (!in.Has(1)) return damaged();
      const BYTE label = in.U8();
      // Graphic control: the transparent index of the frame that follows.
      if (label == 0xF9 && in.Has(6) && in.file()[in.at()] == 4) {
        const std::span<const BYTE> control = in.file().subspan(in.at() + 1, 4);
        transparent = (control[0] & 1) != 0 ? control[3] : -1;
      }
      if (!SkipSubBlocks(in)) return damaged();
      continue;
    }
    if (introducer != 0x2C) return damaged();  // the trailer, or bytes of no block: no frame
    break;
  }

  if (!in.Has(9)) return damaged();
  Frame frame;
  frame.left = static_cast<int>(in.U16());
  frame.top = static_cast<int>(in.U16());
  frame.width = static_cast<int>(in.U16());
  frame.height = static_cast<int>(in.U16());
  const BYTE frameFlags = in.U8();
  frame.interlaced = (frameFlags & 0x40) != 0;
  if (frameFlags & 0x80) {
    const std::size_t entries = std::size_t{2} << (frameFlags & 7);
    if (!in.Has(3 * entries)) return damaged();
    table = ReadTable(in, entries);
  }
  if (table.empty()) return damaged();  // no colours to show the indices in
  // A screen of no size is the frame's.
  if (screenWidth == 0 || screenHeight == 0) {
    screenWidth = frame.left + frame.width;
    screenHeight = frame.top + frame.height;
  }
  if (screenWidth > kMaxDibSide || screenHeight > kMaxDibSide) return DibResult::Fail(ReadFault::kTooLarge);
  if (frame.width == 0 || frame.height == 0) return damaged();

  if (!in.Has(1)) return damaged();
  const int minCodeBits = in.U8();
  if (minCodeBits < 1 || minCodeBits > 8) return damaged();
  const std::size_t dataAt = in.at();
  std::size_t dataBytes = 0;
  if (!SkipSubBlocks(in, &dataBytes)) {
    // Cut off inside the data: what is there may still fill the frame; the decoding tells.
    dataBytes = file.size() - dataAt;
  }
  // Each code takes at least minCodeBits + 1 bits and stands for at most 4096 pixels: data too
  // short for the frame is refused before the picture's block is made.
  const std::uint64_t mostPixels = std::uint64_t{dataBytes} * 8 / static_cast<unsigned>(minCodeBits + 1) * kMaxCodes;
  if (std::uint64_t{static_cast<unsigned>(frame.width)} * static_cast<unsigned>(frame.height) > mostPixels) {
    return damaged();
  }

  // Transparent parts are white, as on paper; the colours of all the others stay exact.
  if (transparent >= 0 && static_cast<std::size_t>(transparent) < table.size()) {
    table[static_cast<std::size_t>(transparent)] = {255, 255, 255};
  }
  const std::size_t entries = IndexedTableEntries(table.size());
  // Where the frame does not reach, the screen's background shows.
  const BYTE background = globalTable && backgroundIndex < entries ? backgroundIndex : BYTE{0};
  DibResult picture = EmptyIndexedBlockFor(screenWidth, screenHeight, table);
  if (!picture.dib) return picture;
  FaultAhead ahead;
  ahead.Start(picture.dib);
  if (background != 0) {
    const std::vector<BYTE> row(static_cast<std::size_t>(screenWidth), background);
    for (int y = 0; y < screenHeight; ++y) PutIndexRow(picture.dib, y, row.data());
  }
  if (frame.left < screenWidth && frame.top < screenHeight) {
    CodeReader codes(file, dataAt);
    if (!DecodeFrame(codes, minCodeBits, frame, background, entries, picture.dib)) return damaged();
  }
  return picture;
}

}  // namespace

DibResult DecodeGif(std::span<const BYTE> file) {
  try {
    return Decode(file);
  } catch (const std::bad_alloc&) {
    return DibResult::Fail(ReadFault::kNoMemory);
  }
}
