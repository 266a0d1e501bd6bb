// The one shape of the readers: every reader of picture bytes refuses a block larger than the
// caller's bound before making it, and gives the same block under a bound it fits as without one.

#include "image/picture_reader.h"

#include <gtest/gtest.h>
#include <png.h>
#include <webp/encode.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "image/bitmap_loader.h"
#include "image/byte_order.h"
#include "image/dib.h"
#include "image/picture_signature.h"
#include "tests/support/test_pictures.h"
// Last: it needs <cstdio> before it.
#include <jpeglib.h>

namespace {

using Bytes = std::vector<BYTE>;

// The sum is cut to its low eight bits: (3, 2) in channel 1 gives 111 + 22 + 73 = 206, while (7,
// 0) in channel 0 gives 259, stored as 3.
BYTE Shade(int x, int y, int channel) { return static_cast<BYTE>(x * 37 + y * 11 + channel * 73); }

// Copies the whole block, header and table included, so that two blocks compare byte for byte and
// a packed DIB can serve as a reader's input after its block is gone.
Bytes BlockBytes(const GlobalBlock& dib) { return Bytes(dib.data(), dib.data() + dib.size()); }

Canvas Pattern(int width, int height) {
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) canvas.Set(x, y, Shade(x, y, 0));
  }
  return canvas;
}

// A BMP file with a 40-byte header and no table, of 32-bit rows: read by conversion to 24 bits.
Bytes Bmp32(int width, int height) {
  // 14 bytes of file header and 40 of info header come before the pixels. Rows of 32 bits are
  // whole multiples of four bytes, so no padding is counted: 6 x 4 makes 54 + 96 = 150 bytes.
  Bytes f(54 + 4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  f[0] = 'B';
  f[1] = 'M';
  StoreU32(&f[2], static_cast<DWORD>(f.size()));
  StoreU32(&f[10], 54);
  StoreU32(&f[14], 40);
  StoreU32(&f[18], static_cast<DWORD>(width));
  // A positive height means that the rows are stored bottom up.
  StoreU32(&f[22], static_cast<DWORD>(height));
  StoreU16(&f[26], 1);
  StoreU16(&f[28], 32);
  for (std::size_t i = 54; i < f.size(); ++i) f[i] = static_cast<BYTE>(i * 7);
  return f;
}

// An RLE8 BMP of `width` x `height` whose few bytes of data end the picture at once: a large
// block from a small file.
Bytes RleClaim(int width, int height) {
  // Two table entries of four bytes and two bytes of data follow the headers: 64 bytes whatever
  // sides are claimed, with the data at 54 + 8 = 62.
  Bytes f(54 + 4 * 2 + 2);
  f[0] = 'B';
  f[1] = 'M';
  StoreU32(&f[2], static_cast<DWORD>(f.size()));
  StoreU32(&f[10], 62);
  StoreU32(&f[14], 40);
  StoreU32(&f[18], static_cast<DWORD>(width));
  StoreU32(&f[22], static_cast<DWORD>(height));
  StoreU16(&f[26], 1);
  StoreU16(&f[28], 8);
  StoreU32(&f[30], 1);  // RLE8
  // Two colours in use keep the table at 8 bytes. Left at 0, the field would mean a full table of
  // 256 entries, which would run far past the data offset of 62.
  StoreU32(&f[46], 2);
  f[62] = 0;  // end of the picture
  f[63] = 1;
  return f;
}

// A 1 x 1 GIF of two colours.
Bytes Gif1x1() {
  return {'G', 'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0,   0,
          0,   0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0,    0x3B};
}

Bytes Png(int width, int height, bool grey) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
  const int channels = grey ? 1 : 3;
  // The size macro works from the width, height and format, so these must be set first. 11 x 7 in
  // RGB takes 231 bytes.
  Bytes pixels(PNG_IMAGE_SIZE(image));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c)
        pixels[static_cast<std::size_t>((y * width + x) * channels + c)] = Shade(x, y, c);
    }
  }
  // The first call has no buffer and only reports the size needed; the second writes. The row
  // stride of 0 tells libpng that rows are packed without gaps, as the index above lays them out.
  // A failure of either call gives an empty vector, which the bound test refuses as a file.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
  Bytes out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
  // The second call sets the size to the bytes it really wrote, so any surplus is cut off.
  out.resize(size);
  return out;
}

Bytes Jpeg(int width, int height, bool grey) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error manager must be in place before the compressor is created, since creation can
  // already report errors. The standard one ends the process on a fatal error, so no failure comes
  // back to be checked.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* memory = nullptr;
  unsigned long size = 0;
  // With a null pointer and size 0 the library allocates the output itself and enlarges it as
  // needed.
  jpeg_mem_dest(&info, &memory, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on the input colour space, so they come after it is set.
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  Bytes row(static_cast<std::size_t>(width * info.input_components));
  for (int y = 0; y < height; ++y) {
    // The byte's index stands in for x, so the three samples of an RGB pixel differ by 37 each,
    // before wrapping.
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = Shade(static_cast<int>(i), y, 0);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Finishing flushes the last bytes and settles the pointer and size, so the copy must come after
  // it. The buffer then belongs to the caller: destroying the compressor does not free it.
  jpeg_finish_compress(&info);
  Bytes out(memory, memory + size);
  std::free(memory);
  jpeg_destroy_compress(&info);
  return out;
}

Bytes Webp(int width, int height) {
  Bytes rgb(3 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<BYTE>(i * 29);
  std::uint8_t* out = nullptr;
  // Returns 0 when encoding fails, which leaves the file empty for the caller to notice. The
  // output is the library's allocation and goes back through its own free function.
  const std::size_t size = WebPEncodeLosslessRGB(rgb.data(), width, height, 3 * width, &out);
  Bytes file(out, out + size);
  WebPFree(out);
  return file;
}

// An uncompressed 8-bit grey TIFF of one strip, little-endian.
Bytes TiffGrey(int width, int height) {
  struct Entry {
    WORD tag;
    WORD type;  // 3 SHORT, 4 LONG
    DWORD value;
  };
  const DWORD pixels = static_cast<DWORD>(width * height);
  const std::size_t entries = 9;
  // Header, entry count, nine entries of 12 bytes and the offset of a next directory: 8 + 2 + 108
  // + 4 = 122, where the strip begins.
  const DWORD dataAt = static_cast<DWORD>(8 + 2 + 12 * entries + 4);
  // TIFF wants the entries in ascending order of tag, so a new one must go in its place and be
  // counted in the constant above. The strip's offset and byte count must agree with the layout of
  // the file built below.
  const Entry directory[entries] = {{256, 3, static_cast<DWORD>(width)},
                                    {257, 3, static_cast<DWORD>(height)},
                                    {258, 3, 8},
                                    {259, 3, 1},
                                    {262, 3, 1},
                                    {273, 4, dataAt},
                                    {277, 3, 1},
                                    {278, 3, static_cast<DWORD>(height)},
                                    {279, 4, pixels}};
  Bytes f(dataAt + pixels);
  f[0] = 'I';
  f[1] = 'I';
  StoreU16(&f[2], 42);
  // The directory follows the header directly. The four bytes after its last entry are never
  // written and stay 0, which says that no other directory follows.
  StoreU32(&f[4], 8);
  StoreU16(&f[8], static_cast<WORD>(entries));
  for (std::size_t i = 0; i < entries; ++i) {
    BYTE* e = &f[10 + 12 * i];
    StoreU16(e, directory[i].tag);
    StoreU16(e + 2, directory[i].type);
    StoreU32(e + 4, 1);
    // A SHORT sits in the first two bytes of the four-byte value field; the other two stay 0.
    if (directory[i].type == 3) {
      StoreU16(e + 8, static_cast<WORD>(directory[i].value));
    } else {
      StoreU32(e + 8, directory[i].value);
    }
  }
  for (DWORD i = 0; i < pixels; ++i) f[dataAt + i] = static_cast<BYTE>(i * 13);
  return f;
}

// The file is held as a function, so nothing is encoded while the static table is built, only when
// a test asks for it.
struct ReaderCase {
  const char* name;
  PictureReader reader;
  std::function<Bytes()> file;
};

std::ostream& operator<<(std::ostream& os, const ReaderCase& c) { return os << c.name; }

// The names become parts of test names, so they must be unique and hold only letters, digits and
// underscores.
const ReaderCase kReaderCases[] = {
    {"bmp_kept_as_it_is", ReadBmpPicture, [] { return BmpFileOf(MakeDib(Pattern(7, 5), 8)); }},
    {"bmp_converted", ReadBmpPicture, [] { return Bmp32(6, 4); }},
    {"bmp_run_length", ReadBmpPicture, [] { return RleClaim(40, 30); }},
    {"packed_dib", ReadPackedDibPicture,
     [] {
       const GlobalBlock dib = MakeDib(Pattern(9, 3), 4);
       return BlockBytes(dib);
     }},
    {"pcx_mono", ReadPcxPicture,
     [] {
       // 33 pixels of one bit fill four bytes and one bit of a fifth, so the line does not end on
       // a byte boundary.
       return PcxBytes(Pattern(33, 4), {1, {}, 0, 0});
     }},
    {"pcx_256", ReadPcxPicture,
     [] {
       return PcxBytes(Pattern(13, 6), {8, GreyRamp(), 0, 0});
     }},
    {"gif", ReadGifPicture, Gif1x1},
    {"png_rgb", ReadPngDirectly, [] { return Png(11, 7, false); }},
    {"png_grey", ReadPngDirectly, [] { return Png(5, 9, true); }},
    {"jpeg_rgb", ReadJpegDirectly, [] { return Jpeg(17, 9, false); }},
    {"jpeg_grey", ReadJpegDirectly, [] { return Jpeg(10, 3, true); }},
    {"tiff_grey", ReadTiffDirectly, [] { return TiffGrey(6, 5); }},
    {"webp_lossless", ReadWebpDirectly, [] { return Webp(8, 6); }},
};

class ReaderBound : public testing::TestWithParam<ReaderCase> {};

// Reads the same file three times: without a bound to learn the block's size, with exactly that
// size, and with one byte less.
TEST_P(ReaderBound, CountsExactlyTheBlockAndChangesNothingItFits) {
  const Bytes file = GetParam().file();
  ASSERT_FALSE(file.empty());
  const PictureInput input = PictureInput::Bytes(file);
  const std::optional<DibResult> unbounded = GetParam().reader(input, {});
  // The result may be missing altogether, so the message falls back to a fault name that needs no
  // result.
  ASSERT_TRUE(unbounded && unbounded->dib) << ReadFaultName(unbounded ? unbounded->fault : ReadFault::kNone);
  const std::uint64_t size = unbounded->dib.size();

  const std::optional<DibResult> fits = GetParam().reader(input, {size});
  ASSERT_TRUE(fits && fits->dib);
  EXPECT_EQ(BlockBytes(fits->dib), BlockBytes(unbounded->dib));

  const std::optional<DibResult> over = GetParam().reader(input, {size - 1});
  // A refusal for size must arrive as a result with a fault; an empty optional would not pass for
  // one.
  ASSERT_TRUE(over);
  EXPECT_FALSE(over->dib);
  EXPECT_EQ(over->fault, ReadFault::kNoMemory);
}

INSTANTIATE_TEST_SUITE_P(EveryReader, ReaderBound, testing::ValuesIn(kReaderCases),
                         [](const testing::TestParamInfo<ReaderCase>& row) { return std::string(row.param.name); });

// No bytes at all (a null buffer, as an empty vector holds): no block, and a refusal says why.
TEST(PictureReaderTest, EveryReaderRefusesOrLeavesAnEmptyFile) {
  const std::vector<BYTE> none;
  for (const ReaderCase& c : kReaderCases) {
    const std::optional<DibResult> read = c.reader(PictureInput::Bytes(none), {});
    // A reader may also give no result for such input; only one that does answer has to name a
    // fault.
    if (!read) continue;
    EXPECT_FALSE(read->dib) << c.name;
    EXPECT_NE(read->fault, ReadFault::kNone) << c.name;
  }
}

TEST(ReaderBoundTest, ASmallFileClaimingAGigabyteIsRefusedUnderTheBound) {
  // 32767 x 32767 at 8 bits: a block of a gigabyte from 64 bytes.
  const Bytes file = RleClaim(32767, 32767);
  // The bound is 1,048,576 bytes. The sides are within the permitted 32767, so the fault expected
  // is the one for memory, not the one for size.
  const std::optional<DibResult> read = ReadBmpPicture(PictureInput::Bytes(file), {std::uint64_t{1} << 20});
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->dib);
  EXPECT_EQ(read->fault, ReadFault::kNoMemory);
}

TEST(AdmitBlockTest, JudgesTheSidesThenTheBoundInForce) {
  struct Case {
    const char* name;
    std::int64_t width;
    std::int64_t height;
    std::uint64_t bytes;
    ReadFault expected;
  };
  // The byte count is judged as given, not worked out from the sides: 32767 x 32767 with 1000
  // bytes is admitted. The last row breaks both rules and shows which fault wins.
  const Case cases[] = {
      {"nothing at all", 0, 0, 40, ReadFault::kNone},
      {"the largest sides", 32767, 32767, 1000, ReadFault::kNone},
      {"a side too wide", 32768, 1, 1000, ReadFault::kTooLarge},
      {"a side too tall", 1, 32768, 1000, ReadFault::kTooLarge},
      {"a negative side", -1, 1, 1000, ReadFault::kTooLarge},
      {"exactly the bound", 10, 10, 5000, ReadFault::kNone},
      {"a byte beyond the bound", 10, 10, 5001, ReadFault::kNoMemory},
      {"sides before bytes", 40000, 1, 99999, ReadFault::kTooLarge},
  };
  // The scope needs a name: an unnamed temporary would end with this statement, before the first
  // case is judged.
  const ReadLimitsScope scope({5000});
  for (const Case& c : cases) EXPECT_EQ(AdmitBlock(c.width, c.height, c.bytes), c.expected) << c.name;
}

TEST(ReadLimitsScopeTest, InnermostRulesAndTheOuterReturnsAfterIt) {
  EXPECT_EQ(LimitsInForce().blockBytes, ReadLimits{}.blockBytes);
  {
    const ReadLimitsScope outer({100});
    {
      const ReadLimitsScope inner({10});
      // 11 bytes would fit the outer bound of 100, so the refusal can only come from the inner
      // one.
      EXPECT_EQ(AdmitBlock(1, 1, 11), ReadFault::kNoMemory);
    }
    // 11 bytes fit again once the inner scope has ended, and the refusal of 101 shows that the
    // outer bound is back, not merely that the inner one is gone.
    EXPECT_EQ(AdmitBlock(1, 1, 11), ReadFault::kNone);
    EXPECT_EQ(AdmitBlock(1, 1, 101), ReadFault::kNoMemory);
  }
  EXPECT_EQ(LimitsInForce().blockBytes, ReadLimits{}.blockBytes);
}

TEST(ReadLimitsScopeTest, AReaderLeavesNoBoundBehind) {
  const Bytes file = BmpFileOf(MakeDib(Pattern(4, 4), 8));
  // Ten bytes are fewer than the info header alone, so the reader takes its refusal path, and the
  // bound must be lifted on that path too.
  const std::optional<DibResult> refused = ReadBmpPicture(PictureInput::Bytes(file), {10});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->fault, ReadFault::kNoMemory);
  EXPECT_EQ(LimitsInForce().blockBytes, ReadLimits{}.blockBytes);
}

// The loader hands its bound to the reader it walks to, both to one that reads the open file and
// to those that take it whole.
TEST(ReadPictureFileTest, GivesTheBoundToTheReaderOfTheFile) {
  const Bytes files[] = {BmpFileOf(MakeDib(Pattern(7, 5), 8)), Png(11, 7, false)};
  for (const Bytes& bytes : files) {
    std::vector<BYTE> copy = bytes;
    const auto read = [&copy](const ReadLimits& limits) {
      // Each call opens a new stream, since reading moves the position and the next read must
      // begin at the first byte. The copy lives outside the lambda and outlasts the streams.
      PictureFilePtr file(fmemopen(copy.data(), copy.size(), "rb"));
      PdfPageChoice pdf;
      return ReadPictureFile(file, "picture", pdf, {}, limits).picture;
    };
    const DibResult whole = read({});
    ASSERT_TRUE(whole.dib);
    EXPECT_TRUE(read({whole.dib.size()}).dib);
    const DibResult over = read({whole.dib.size() - 1});
    EXPECT_FALSE(over.dib);
    EXPECT_EQ(over.fault, ReadFault::kNoMemory);
  }
}

}  // namespace
