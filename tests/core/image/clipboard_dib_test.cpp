// The picture block to and from the clipboard: the duplicate each side keeps, the round trip of a
// copied block through its BMP file form, and the pasted BMP data that is refused.

#include "image/clipboard_dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "image/bmp_writer.h"
#include "image/byte_order.h"
#include "image/device_bitmap.h"
#include "image/dib.h"
#include "tests/support/test_pictures.h"

namespace {

// Copies the block into a vector, so that one EXPECT_EQ compares both the size and the contents of
// two blocks.
std::vector<BYTE> Bytes(const GlobalBlock& b) { return std::vector<BYTE>(b.data(), b.data() + b.size()); }

// A width of 5 leaves padding at the end of the rows at 1, 4, 8 and 24 bits alike: 5 pixels take
// 1, 3, 5 and 15 bytes, stored as 4, 4, 8 and 16. The two pixels set lie in opposite corners.
// Value 1 is a valid index at the palette depths used here; 24 bits has no table, so 200 can be
// used there.
PalettePicture Picture(unsigned bits, bool core, std::vector<COLORREF> table) {
  PalettePicture p;
  p.width = 5;
  p.height = 3;
  p.bits = bits;
  p.coreHeader = core;
  p.table = std::move(table);
  p.Set(0, 0, 1);
  p.Set(4, 2, bits == 24 ? BYTE{200} : BYTE{1});
  return p;
}

TEST(DuplicateBlockTest, CopiesTheWholeBlockIntoStorageOfItsOwn) {
  GlobalBlock source = GlobalBlock::Alloc(37);
  // The bytes run from 1 to 181 without repeating, so a byte that is missed or moved shows up in
  // the comparison.
  for (std::size_t i = 0; i < source.size(); ++i) source.data()[i] = static_cast<BYTE>(i * 5 + 1);
  const GlobalBlock copy = DuplicateBlock(source);
  ASSERT_TRUE(copy);
  EXPECT_EQ(Bytes(copy), Bytes(source));
  EXPECT_NE(copy.data(), source.data());
  // Different addresses alone would not show that the copy is independent. The source changes
  // after the copy, and the copy must still hold 0 * 5 + 1.
  source.data()[0] = 0xAA;
  EXPECT_EQ(copy.data()[0], 1);
}

TEST(DuplicateBlockTest, NoBlockGivesNoBlock) { EXPECT_FALSE(DuplicateBlock(GlobalBlock())); }

// Holds a function instead of a block, so each picture is built while its test runs.
struct RoundTripCase {
  const char* name;
  GlobalBlock (*make)();
};

// GoogleTest finds this by argument lookup and prints the name where it would otherwise dump the
// bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

GlobalBlock EightBit() { return MakePaletteDib(Picture(8, false, {RGB(255, 255, 255), RGB(0, 0, 0), RGB(9, 8, 7)})); }
GlobalBlock OneBit() { return MakePaletteDib(Picture(1, false, {RGB(255, 255, 255), RGB(0, 0, 0)})); }
// A core header has no field for the number of colours used, so a 4-bit picture carries all 16
// entries. Entry 1, which the set pixels use, differs from the rest.
GlobalBlock FourBitCore() {
  std::vector<COLORREF> table(16, RGB(1, 2, 3));
  table[1] = RGB(200, 100, 50);
  return MakePaletteDib(Picture(4, true, table));
}
GlobalBlock TrueColour() { return MakePaletteDib(Picture(24, false, {})); }
// The stride equals the width here, so the rows follow each other without a gap. The fault is
// dropped; a refusal would show as an empty block in the test's first assertion.
GlobalBlock Converted() {
  const std::uint32_t pixels[] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu, 0x808080u, 0x123456u};
  const DeviceBitmap bitmap{3, 2, pixels, 3};
  return DeviceBitmapToDib(&bitmap, nullptr).dib;
}

const RoundTripCase kRoundTrips[] = {
    {"eight_bit_16_entries", EightBit},    {"one_bit", OneBit},
    {"four_bit_core_header", FourBitCore}, {"true_colour", TrueColour},
    {"converted_image", Converted},
};

class ClipboardRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(ClipboardRoundTripTest, CopyThenPasteGivesABlockWithTheSameBytes) {
  const GlobalBlock original = GetParam().make();
  ASSERT_TRUE(original);
  // The original must be acceptable by itself, or a later failure could not be blamed on the copy
  // or the paste.
  ASSERT_EQ(CheckNewPicture(original), ReadFault::kNone);
  const GlobalBlock copied = DuplicateBlock(original);
  const std::vector<BYTE> file = BmpFileBytes(copied);
  // The file form is the block with the 14-byte BMP file header in front.
  ASSERT_EQ(file.size(), original.size() + 14);
  const DibResult pasted = PastedBmpToDib(file);
  ASSERT_EQ(pasted.fault, ReadFault::kNone);
  EXPECT_EQ(Bytes(pasted.dib), Bytes(original));
}

INSTANTIATE_TEST_SUITE_P(Pictures, ClipboardRoundTripTest, testing::ValuesIn(kRoundTrips),
                         [](const auto& row) { return std::string(row.param.name); });

// An 8-bit 4 x 2 picture in its file form, for variants that change one field.
std::vector<BYTE> GoodFile() {
  // Rows of 4 pixels at 8 bits fill 4 bytes exactly, so the two rows take 8 bytes with no padding.
  PalettePicture p;
  p.width = 4;
  p.height = 2;
  p.bits = 8;
  p.table = {RGB(255, 255, 255), RGB(0, 0, 0)};
  return BmpFileBytes(MakePaletteDib(p));
}

struct BadCase {
  const char* name;
  std::vector<BYTE> (*make)();
  ReadFault fault;  // kTooLarge, or the usual reason for the rest
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

const BadCase kBadCases[] = {
    {"empty", [] { return std::vector<BYTE>(); }, ReadFault::kTooShort},
    {"not_bm",
     [] {
       std::vector<BYTE> f = GoodFile();
       f[0] = 'X';
       return f;
     },
     ReadFault::kNotBmp},
    {"height_says_1000_rows",
     [] {
       std::vector<BYTE> f = GoodFile();
       // The 14 skips the file header, and 8 is the place of the height in the information header.
       // 1000 rows of 4 bytes would need 4000 bytes.
       StoreU32(&f[14 + 8], 1000);
       return f;
     },
     ReadFault::kTruncated},
    {"colours_used_beyond_the_data",
     [] {
       std::vector<BYTE> f = GoodFile();
       // Offset 32 holds the number of colours used; 200 entries of 4 bytes ask for an 800-byte
       // table.
       StoreU32(&f[14 + 32], 200);
       return f;
     },
     ReadFault::kBadHeader},
    {"width_40000",
     [] {
       std::vector<BYTE> f = GoodFile();
       StoreU32(&f[14 + 4], 40000);
       return f;
     },
     ReadFault::kTooLarge},
    {"negative_width",
     [] {
       std::vector<BYTE> f = GoodFile();
       // Stored as 0xFFFFFFFC. A negative width is expected to count as too large, not as a bad
       // header.
       StoreU32(&f[14 + 4], static_cast<DWORD>(-4));
       return f;
     },
     ReadFault::kTooLarge},
};

class PastedBmpRefusalTest : public testing::TestWithParam<BadCase> {};

TEST_P(PastedBmpRefusalTest, IsRefusedWithItsReason) {
  const std::vector<BYTE> file = GetParam().make();
  const DibResult r = PastedBmpToDib(file);
  EXPECT_FALSE(r.dib);
  // The reason picks the message: too large has its own, every other one is a picture that cannot
  // be read, whichever detail the reader names.
  if (GetParam().fault == ReadFault::kTooLarge) {
    EXPECT_EQ(r.fault, ReadFault::kTooLarge);
  } else {
    EXPECT_NE(r.fault, ReadFault::kNone);
    EXPECT_NE(r.fault, ReadFault::kTooLarge);
  }
}

INSTANTIATE_TEST_SUITE_P(Data, PastedBmpRefusalTest, testing::ValuesIn(kBadCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CheckNewPictureTest, NamesWhatThePreparationWouldRefuse) {
  GlobalBlock good = EightBit();
  EXPECT_EQ(CheckNewPicture(good), ReadFault::kNone);
  GlobalBlock wide = EightBit();
  // The block has no file header, so the width is at offset 4 directly. 32768 is one more than the
  // widest picture accepted.
  StoreU32(wide.data() + 4, 32768);
  EXPECT_EQ(CheckNewPicture(wide), ReadFault::kTooLarge);
  GlobalBlock cut = EightBit();
  // One byte less leaves the last row incomplete while the header still declares it. Each check
  // takes a fresh block because these edits work in place.
  cut.Shrink(cut.size() - 1);
  EXPECT_EQ(CheckNewPicture(cut), ReadFault::kTruncated);
}

}  // namespace
