/*
 * Turns plain pixel rows into a packed block: a 40-byte header, a colour table where the depth
 * needs one, then the rows bottom up. BlockFromPixels checks the buffer, picks the depth and table
 * size, has AllocBlock write the header and table, and packs row after row. Decoders that produce
 * rows themselves start from one of the empty blocks, laid out by the same AllocBlock, and reach
 * the rows through BlockRowFromTop or PutIndexRow. The bound on memory is not a parameter:
 * AdmitBlock takes it from the limits in force on the calling thread, so a ReadLimitsScope has to
 * be alive around these calls.
 */
#include "image/pixel_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "image/byte_order.h"
#include "image/dib.h"
#include "image/picture_reader.h"

namespace {

// `tableEntries` sets both the size of the block and where its rows begin, so it has to agree with
// what the header's depth and `colorsUsed` tell a later reader.
struct BlockShape {
  unsigned bits = 0;
  std::size_t tableEntries = 0;  // entries written
  DWORD colorsUsed = 0;          // the header's field: 0 = as many as the depth holds
};

// The smallest depth that holds every index used; 1- and 4-bit tables are written in full.
BlockShape IndexedShape(std::size_t entries) {
  if (entries <= 2) return {1, 2, 0};
  // Three colours get a 4-bit table of 16 entries, the 13 unused ones black.
  if (entries <= 16) return {4, 16, 0};
  // 200 entries are announced as 200; 256 are what 8 bits hold, so the field is 0.
  return {8, entries, entries == 256 ? 0u : static_cast<DWORD>(entries)};
}

// Looks at `width` bytes of each row and skips the padding, whose bytes are no indices. With no
// rows the answer is 0, the same as for a picture that uses index 0 alone.
std::size_t HighestIndexUsed(const PixelBuffer& buffer) {
  BYTE highest = 0;
  const auto width = static_cast<std::size_t>(buffer.width);
  for (int y = 0; y < buffer.height; ++y) {
    const BYTE* row = buffer.pixels.data() + static_cast<std::size_t>(y) * buffer.stride;
    for (std::size_t x = 0; x < width; ++x) highest = std::max(highest, row[x]);
  }
  return highest;
}

// A table entry is four bytes in the order blue, green, red, zero.
void PutTableEntry(BYTE* table, std::size_t i, RgbColor c) {
  BYTE* q = table + 4 * i;
  q[0] = c.blue;
  q[1] = c.green;
  q[2] = c.red;
  q[3] = 0;
}

// The block of `width` x `height` with its header and table written and its rows zero.
// `room`: at least so many bytes after the header, for pixels wider than the block's on their way in.
DibResult AllocBlock(int width, int height, const BlockShape& shape, bool greyTable,
                     const std::vector<RgbColor>& palette, std::uint64_t room = 0) {
  // Sides of at most 32767: the rows of a 24-bit block stay below 3.3 GB, which fits the 32-bit
  // image-size field and (on the machines this runs on) a size_t.
  const std::uint64_t stride = DibRowBytes(width, shape.bits);
  const std::uint64_t rows = stride * static_cast<std::uint64_t>(height);
  // A 24-bit picture of 5 x 2 has rows of 15 bytes padded to 16, so 40 + 0 + 32 = 72 bytes.
  const std::uint64_t total = kInfoHeaderSize + 4 * shape.tableEntries + rows;
  // The larger of the two, not their sum, because the incoming pixels lie where the rows will be.
  // For 4 x 2 in 24 bits with 26 bytes of room, 66 bytes are taken instead of 64, and the limit is
  // judged against the 66.
  const std::uint64_t allocated = std::max(total, kInfoHeaderSize + room);
  if (const ReadFault fault = AdmitBlock(width, height, allocated); fault != ReadFault::kNone) {
    return DibResult::Fail(fault);
  }
  DibResult result;
  result.dib = GlobalBlock::Alloc(static_cast<std::size_t>(allocated));
  if (!result.dib) return DibResult::Fail(ReadFault::kNoMemory);

  // The fields not stored below, such as compression and resolution, and the rows themselves count
  // on Alloc's memory being zero.
  BYTE* p = result.dib.data();
  StoreU32(p, kInfoHeaderSize);
  StoreU32(p + 4, static_cast<DWORD>(width));
  // A positive height marks the rows as bottom up.
  StoreU32(p + 8, static_cast<DWORD>(height));
  StoreU16(p + 12, 1);
  StoreU16(p + 14, static_cast<WORD>(shape.bits));
  StoreU32(p + 20, static_cast<DWORD>(rows));
  StoreU32(p + 32, shape.colorsUsed);

  BYTE* table = p + kInfoHeaderSize;
  for (std::size_t i = 0; i < shape.tableEntries; ++i) {
    if (greyTable) {
      const auto level = static_cast<BYTE>(i);
      PutTableEntry(table, i, {level, level, level});
    } else if (i < palette.size()) {
      // Entries past the palette's end are not written and so stay black.
      PutTableEntry(table, i, palette[i]);
    }
  }
  return result;
}

// Sets bits without clearing any at depths 1 and 4, so `out` must be zero beforehand.
void PackIndexRow(const BYTE* in, BYTE* out, std::size_t width, unsigned bits) {
  switch (bits) {
    case 1:
      // The leftmost pixel is the highest bit: indices 1, 0, 1 give 0xA0.
      for (std::size_t x = 0; x < width; ++x)
        if (in[x] & 1) out[x / 8] = static_cast<BYTE>(out[x / 8] | (0x80u >> (x % 8)));
      break;
    case 4:
      // The left pixel of a pair takes the high half: indices 2, 15, 7 give 0x2F, 0x70.
      for (std::size_t x = 0; x < width; ++x)
        out[x / 2] = static_cast<BYTE>(out[x / 2] | (x % 2 == 0 ? (in[x] & 0x0Fu) << 4 : in[x] & 0x0Fu));
      break;
    default:
      std::memcpy(out, in, width);
      break;
  }
}

// The block keeps blue first, so the pixel 10, 20, 30 is stored as 30, 20, 10.
void PackRgbRow(const BYTE* in, BYTE* out, std::size_t width) {
  for (std::size_t x = 0; x < width; ++x) {
    out[3 * x] = in[3 * x + 2];
    out[3 * x + 1] = in[3 * x + 1];
    out[3 * x + 2] = in[3 * x];
  }
}

// The block's order already, with a fourth byte to leave out.
void PackBgrxRow(const BYTE* in, BYTE* out, std::size_t width) {
  for (std::size_t x = 0; x < width; ++x) {
    out[3 * x] = in[4 * x];
    out[3 * x + 1] = in[4 * x + 1];
    out[3 * x + 2] = in[4 * x + 2];
  }
}

}  // namespace

std::size_t PixelRowBytes(PixelFormat format, int width) {
  // A negative width counts as 0; cast directly, it would become a huge size.
  const auto w = static_cast<std::size_t>(std::max(width, 0));
  switch (format) {
    case PixelFormat::kRgb24:
      return 3 * w;
    case PixelFormat::kBgrx32:
      return 4 * w;
    default:
      return w;
  }
}

DibResult BlockFromPixels(const PixelBuffer& buffer) {
  // Comes before all arithmetic on the sides, since the casts to unsigned types below need them
  // non-negative.
  if (buffer.width < 0 || buffer.height < 0 || buffer.width > kMaxDibSide || buffer.height > kMaxDibSide) {
    return DibResult::Fail(ReadFault::kTooLarge);
  }
  const std::size_t rowBytes = PixelRowBytes(buffer.format, buffer.width);
  if (buffer.height > 0 && rowBytes > 0) {
    // The last row need not be padded to the stride.
    if (buffer.stride < rowBytes) return DibResult::Fail(ReadFault::kBadHeader);
    // Two rows of 5 RGB pixels at stride 16 need 16 + 15 = 31 bytes. Without the test for height
    // above 0, `height - 1` would wrap when cast.
    const std::uint64_t needed =
        static_cast<std::uint64_t>(buffer.stride) * static_cast<std::uint64_t>(buffer.height - 1) + rowBytes;
    if (needed > buffer.pixels.size()) return DibResult::Fail(ReadFault::kTruncated);
  }
  if (buffer.format == PixelFormat::kIndexed8 && buffer.palette.size() > 256) {
    return DibResult::Fail(ReadFault::kBadHeader);
  }

  BlockShape shape;
  switch (buffer.format) {
    case PixelFormat::kRgb24:
    case PixelFormat::kBgrx32:
      shape = {24, 0, 0};
      break;
    case PixelFormat::kGrey8:
      shape = {8, 256, 0};
      break;
    case PixelFormat::kIndexed8: {
      // A palette of 2 colours with an index 5 in the pixels counts as 6 entries, so the block
      // gets 4 bits and 16 entries, and index 5 shows black.
      const std::size_t used = rowBytes == 0 ? 0 : HighestIndexUsed(buffer) + 1;
      shape = IndexedShape(std::max({buffer.palette.size(), used, std::size_t{1}}));
      break;
    }
  }

  DibResult result =
      AllocBlock(buffer.width, buffer.height, shape, buffer.format == PixelFormat::kGrey8, buffer.palette);
  if (!result.dib) return result;
  BYTE* p = result.dib.data();
  const std::uint64_t stride = DibRowBytes(buffer.width, shape.bits);
  BYTE* table = p + kInfoHeaderSize;
  BYTE* bits = table + 4 * shape.tableEntries;
  const auto width = static_cast<std::size_t>(buffer.width);
  // With a width of 0 the stride and pixels were never checked, so no row may be read.
  for (int y = 0; y < buffer.height && rowBytes > 0; ++y) {
    const BYTE* in = buffer.pixels.data() + static_cast<std::size_t>(y) * buffer.stride;
    // The top row goes last: in a picture of 3 rows, row 0 lands at position 2.
    BYTE* out = bits + static_cast<std::size_t>(buffer.height - 1 - y) * static_cast<std::size_t>(stride);
    if (buffer.format == PixelFormat::kRgb24) {
      PackRgbRow(in, out, width);
    } else if (buffer.format == PixelFormat::kBgrx32) {
      PackBgrxRow(in, out, width);
    } else {
      // Grey rows come here too and are copied at 8 bits. The depth was chosen from the highest
      // index used, so packing cuts none off.
      PackIndexRow(in, out, width, shape.bits);
    }
  }
  return result;
}

DibResult EmptyBlockFor(PixelFormat format, int width, int height) {
  if (width < 0 || height < 0 || width > kMaxDibSide || height > kMaxDibSide) {
    return DibResult::Fail(ReadFault::kTooLarge);
  }
  switch (format) {
    case PixelFormat::kRgb24:
    case PixelFormat::kBgrx32:
      // These shapes must stay the same as those BlockFromPixels picks for the same formats.
      return AllocBlock(width, height, {24, 0, 0}, false, {});
    case PixelFormat::kGrey8:
      return AllocBlock(width, height, {8, 256, 0}, true, {});
    case PixelFormat::kIndexed8:
      break;
  }
  return DibResult::Fail(ReadFault::kBadHeader);
}

DibResult EmptyRgbBlockWithRoom(int width, int height, std::size_t room) {
  if (width < 0 || height < 0 || width > kMaxDibSide || height > kMaxDibSide) {
    return DibResult::Fail(ReadFault::kTooLarge);
  }
  // The header describes the plain picture and says nothing of the extra room, which stays until
  // the caller shrinks the block.
  return AllocBlock(width, height, {24, 0, 0}, false, {}, room);
}

std::size_t IndexedTableEntries(std::size_t paletteSize) {
  // A palette of 5 gives 16, one of 17 gives 17. The PNG reader derives its block's depth from
  // this number, so it has to come from the same IndexedShape as the block.
  return IndexedShape(std::max(paletteSize, std::size_t{1})).tableEntries;
}

DibResult EmptyIndexedBlockFor(int width, int height, const std::vector<RgbColor>& palette) {
  if (width < 0 || height < 0 || width > kMaxDibSide || height > kMaxDibSide) {
    return DibResult::Fail(ReadFault::kTooLarge);
  }
  if (palette.empty() || palette.size() > 256) return DibResult::Fail(ReadFault::kBadHeader);
  // No pixels are seen here, so the table cannot grow for an index beyond it; the caller has to
  // check its indices, as the PNG reader does with IndicesBelow.
  return AllocBlock(width, height, IndexedShape(palette.size()), false, palette);
}

void PutIndexRow(GlobalBlock& dib, int y, const BYTE* indices) {
  BYTE* row = BlockRowFromTop(dib, y);
  // Packing sets bits: a row written before is cleared first.
  std::memset(row, 0, static_cast<std::size_t>(DibRowBytes(ImageWidth(dib), BitCount(dib))));
  // At 1 and 4 bits only an index's low bits are kept: a 5 put into a 1-bit block would become 1.
  PackIndexRow(indices, row, static_cast<std::size_t>(ImageWidth(dib)), BitCount(dib));
}

BYTE* BlockRowFromTop(GlobalBlock& dib, int y) {
  const std::uint64_t stride = DibRowBytes(ImageWidth(dib), BitCount(dib));
  // In a block 10 rows high, row 0 lies 9 strides in and row 9 at the start. A `y` equal to the
  // height gives -1, which the cast turns into a huge offset.
  const auto fromBottom = static_cast<std::uint64_t>(ImageHeight(dib) - 1 - y);
  return PixelData(dib) + static_cast<std::size_t>(fromBottom * stride);
}
