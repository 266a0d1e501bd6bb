// Every file of the BMP Suite corpus: what should decode decodes pixel for pixel like the suite's
// reference picture, in the normal form the program keeps; what should be refused is refused for
// the right reason. Both ways in, from bytes and from an open file, give the same block.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "image/bmp_reader.h"
#include "image/dib.h"
#include "tests/support/corpus.h"
#include "tests/support/reference_image.h"

namespace {

// Decodes each file named in one table and checks the result in stages: the fault, then the layout
// of the block, then the colours against a reference PNG if the row names one. A second test on
// the same rows reads the file through ReadBmpFile and expects the fault and block that DecodeBmp
// gives for the bytes. A separate test repeats that comparison for a few files sent through a
// pipe. Files missing from the corpus lead to a skip, not a failure.
const std::string kSuite = std::string(SCRIVEL_CORPUS_DIR) + "/bmpsuite/";

// A row that decodes but has no reference still has its layout checked, only not its colours. The
// text in why is printed when the fault is not the expected one. Rows that leave out tolerance
// must match exactly.
struct BmpCase {
  const char* file;
  ReadFault fault;        // kNone: decodes
  const char* reference;  // ref/NAME.png to compare with; nullptr: no picture to compare
  const char* why;
  // Bit fields of odd widths: the references were drawn from 8-bit sources, so a channel that
  // went through a field of another width may come back one off.
  int tolerance = 0;
};

// Several files share a reference because they store the same picture in different ways: RLE8,
// top-down rows and the 12-byte header all have to come out as "pal8". Refused rows name the exact
// fault, so a refusal for another reason fails.
const BmpCase kCases[] = {
    {"g/pal1.bmp", ReadFault::kNone, "pal1", ""},
    {"g/pal1bg.bmp", ReadFault::kNone, "pal1bg", "colours from the table"},
    {"g/pal1wb.bmp", ReadFault::kNone, "pal1", "entry 0 is white"},
    {"g/pal4.bmp", ReadFault::kNone, "pal4", "12-entry table"},
    {"g/pal4gs.bmp", ReadFault::kNone, "pal4gs", ""},
    {"g/pal4rle.bmp", ReadFault::kNone, "pal4", "RLE4"},
    {"g/pal8-0.bmp", ReadFault::kNone, "pal8", "colours used 0"},
    {"g/pal8.bmp", ReadFault::kNone, "pal8", ""},
    {"g/pal8gs.bmp", ReadFault::kNone, "pal8gs", ""},
    {"g/pal8nonsquare.bmp", ReadFault::kNone, "pal8nonsquare-e", "resolution fields not examined"},
    {"g/pal8os2.bmp", ReadFault::kNone, "pal8", "core header"},
    {"g/pal8rle.bmp", ReadFault::kNone, "pal8", "RLE8"},
    {"g/pal8topdown.bmp", ReadFault::kNone, "pal8", "top-down rows flipped"},
    {"g/pal8v4.bmp", ReadFault::kNone, "pal8", "108-byte header"},
    {"g/pal8v5.bmp", ReadFault::kNone, "pal8", "124-byte header"},
    {"g/pal8w124.bmp", ReadFault::kNone, "pal8w124", ""},
    {"g/pal8w125.bmp", ReadFault::kNone, "pal8w125", ""},
    {"g/pal8w126.bmp", ReadFault::kNone, "pal8w126", ""},
    {"g/rgb16-565.bmp", ReadFault::kNone, "rgb16-565", ""},
    {"g/rgb16-565pal.bmp", ReadFault::kNone, "rgb16-565", "masks then a table"},
    {"g/rgb16.bmp", ReadFault::kNone, "rgb16", ""},
    {"g/rgb16bfdef.bmp", ReadFault::kNone, "rgb16", ""},
    {"g/rgb24.bmp", ReadFault::kNone, "rgb24", ""},
    {"g/rgb24pal.bmp", ReadFault::kNone, "rgb24", ""},
    {"g/rgb32.bmp", ReadFault::kNone, "rgb24", ""},
    {"g/rgb32bf.bmp", ReadFault::kNone, "rgb24", ""},
    {"g/rgb32bfdef.bmp", ReadFault::kNone, "rgb24", ""},

    {"q/pal1huffmsb.bmp", ReadFault::kUnsupported, nullptr, "OS/2 Huffman"},
    {"q/pal1p1.bmp", ReadFault::kNone, "pal1p1", "1-entry table"},
    {"q/pal2.bmp", ReadFault::kNone, "pal2", "2 bits widened to 4"},
    {"q/pal2color.bmp", ReadFault::kNone, "pal2color", ""},
    {"q/pal4rlecut.bmp", ReadFault::kNone, "pal4rlecut-0", "skipped pixels are index 0"},
    {"q/pal4rletrns.bmp", ReadFault::kNone, "pal4rletrns-0", ""},
    {"q/pal8offs.bmp", ReadFault::kNone, "pal8", "offset to the bits honoured"},
    {"q/pal8os2-hs.bmp", ReadFault::kNone, "pal8", ""},
    {"q/pal8os2-sz.bmp", ReadFault::kNone, "pal8", ""},
    {"q/pal8os2sp.bmp", ReadFault::kNone, "pal8", "core header, 252-entry table"},
    {"q/pal8os2v2-16.bmp", ReadFault::kNone, "pal8", "16-byte OS/2 header"},
    {"q/pal8os2v2-40sz.bmp", ReadFault::kNone, "pal8", ""},
    {"q/pal8os2v2-sz.bmp", ReadFault::kNone, "pal8", ""},
    {"q/pal8os2v2.bmp", ReadFault::kNone, "pal8", "64-byte OS/2 header"},
    {"q/pal8oversizepal.bmp", ReadFault::kNone, "pal8", "300-entry table"},
    {"q/pal8rlecut.bmp", ReadFault::kNone, "pal8rlecut-0", ""},
    {"q/pal8rletrns.bmp", ReadFault::kNone, "pal8rletrns-0", ""},
    {"q/rgb16-231.bmp", ReadFault::kNone, "rgb16-231", "fields scaled", 1},
    {"q/rgb16-3103.bmp", ReadFault::kNone, "rgb16-3103", "", 1},
    {"q/rgb16faketrns.bmp", ReadFault::kNone, "rgb16", "top bit ignored"},
    {"q/rgb24jpeg.bmp", ReadFault::kUnsupported, nullptr, "embedded JPEG"},
    {"q/rgb24largepal.bmp", ReadFault::kNone, "rgb24", ""},
    {"q/rgb24lprof.bmp", ReadFault::kNone, "rgb24", ""},
    {"q/rgb24png.bmp", ReadFault::kUnsupported, nullptr, "embedded PNG"},
    {"q/rgb24prof.bmp", ReadFault::kNone, "rgb24", ""},
    {"q/rgb24prof2.bmp", ReadFault::kNone, nullptr, "colours as stored, profile ignored"},
    {"q/rgb24rle24.bmp", ReadFault::kUnsupported, nullptr, "OS/2 RLE24"},
    {"q/rgb32-111110.bmp", ReadFault::kNone, "rgb24", "", 1},
    {"q/rgb32-7187.bmp", ReadFault::kNone, "rgb32-7187", "", 1},
    {"q/rgb32-xbgr.bmp", ReadFault::kNone, "rgb24", ""},
    {"q/rgb32fakealpha.bmp", ReadFault::kNone, "rgb24", ""},
    {"q/rgb32h52.bmp", ReadFault::kNone, "rgb24", "52-byte header"},
    {"q/rgba16-1924.bmp", ReadFault::kNone, "rgba16-1924", "alpha ignored", 1},
    {"q/rgba16-4444.bmp", ReadFault::kNone, "rgba16-4444", ""},
    {"q/rgba16-5551.bmp", ReadFault::kNone, "rgba16-5551", ""},
    {"q/rgba32-1.bmp", ReadFault::kNone, "rgba32", ""},
    {"q/rgba32-1010102.bmp", ReadFault::kNone, "rgba32-1010102", "", 1},
    {"q/rgba32-2.bmp", ReadFault::kNone, "rgba32", ""},
    {"q/rgba32-61754.bmp", ReadFault::kNone, "rgba32-61754", "", 1},
    {"q/rgba32-81284.bmp", ReadFault::kNone, "rgba32-81284", "", 1},
    {"q/rgba32abf.bmp", ReadFault::kNone, "rgba32", "ALPHABITFIELDS"},
    {"q/rgba32h56.bmp", ReadFault::kNone, "rgba32", "56-byte header"},
    {"q/rgba64.bmp", ReadFault::kUnsupported, nullptr, "64 bits per pixel"},

    {"b/badbitcount.bmp", ReadFault::kUnsupported, nullptr, ""},
    {"b/badbitssize.bmp", ReadFault::kNone, "pal1", "image size not needed"},
    {"b/baddens1.bmp", ReadFault::kNone, "pal1", ""},
    {"b/baddens2.bmp", ReadFault::kNone, "pal1", ""},
    {"b/badfilesize.bmp", ReadFault::kNone, "pal1", ""},
    {"b/badheadersize.bmp", ReadFault::kBadHeader, nullptr, "no 66-byte header"},
    {"b/badpalettesize.bmp", ReadFault::kBadHeader, nullptr, "table beyond the file"},
    {"b/badplanes.bmp", ReadFault::kNone, "pal1", "planes not examined"},
    {"b/badrle.bmp", ReadFault::kBadRle, nullptr, ""},
    {"b/badrle4.bmp", ReadFault::kBadRle, nullptr, ""},
    {"b/badrle4bis.bmp", ReadFault::kBadRle, nullptr, ""},
    {"b/badrle4ter.bmp", ReadFault::kBadRle, nullptr, ""},
    {"b/badrlebis.bmp", ReadFault::kBadRle, nullptr, ""},
    {"b/badrleter.bmp", ReadFault::kBadRle, nullptr, ""},
    {"b/badwidth.bmp", ReadFault::kTooLarge, nullptr, "negative width"},
    {"b/pal8badindex.bmp", ReadFault::kNone, nullptr, "indices beyond the table stay"},
    {"b/reallybig.bmp", ReadFault::kTooLarge, nullptr, "over 32767, refused before allocating"},
    {"b/rgb16-880.bmp", ReadFault::kNone, "rgb16-880", "blue has no bits", 1},
    {"b/rletopdown.bmp", ReadFault::kUnsupported, nullptr, "RLE is never top-down"},
    {"b/shortfile.bmp", ReadFault::kTruncated, nullptr, "rows beyond the end"},
};

void PrintTo(const BmpCase& c, std::ostream* os) { *os << c.file; }

// GoogleTest accepts only letters, digits and underscores here, and names must be unique.
// "g/pal8-0.bmp" becomes "g_pal8_0_bmp" and, with the last four characters cut, "g_pal8_0".
std::string CaseName(const testing::TestParamInfo<BmpCase>& info) {
  std::string name = info.param.file;
  for (char& ch : name) {
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  // Relies on each file name ending in a dot and three letters.
  return name.substr(0, name.size() - 4);
}

class BmpCorpusTest : public testing::TestWithParam<BmpCase> {
 protected:
  void SetUp() override {
    // Checks the picture and its reference. A row without a reference puts an empty string in the
    // second place, which the loop takes as nothing missing.
    for (const std::string& file :
         {std::string("bmpsuite/") + GetParam().file,
          GetParam().reference == nullptr ? std::string()
                                          : std::string("bmpsuite/ref/") + GetParam().reference + ".png"}) {
      if (const std::string missing = file.empty() ? std::string() : MissingCorpusFile(file); !missing.empty()) {
        GTEST_SKIP() << missing;
      }
    }
  }
};

TEST_P(BmpCorpusTest, DecodesOrRefusesAsTheSuiteAdvises) {
  const BmpCase& c = GetParam();
  const std::vector<std::uint8_t> bytes = ReadFileBytes(kSuite + c.file);
  // A file that could not be read must not pass for one that the decoder was right to refuse.
  ASSERT_FALSE(bytes.empty());
  const DibResult result = DecodeBmp(bytes);
  // The names are compared instead of the enum values so that a failure message can be read.
  ASSERT_EQ(ReadFaultName(result.fault), ReadFaultName(c.fault)) << c.why;
  // A block comes back exactly when there is no fault; a refused file must not leave a partial
  // one.
  EXPECT_EQ(static_cast<bool>(result.dib), c.fault == ReadFault::kNone);
  // Refused rows are done here; everything below needs a block.
  if (!result.dib) return;

  const GlobalBlock& dib = result.dib;
  // The normal form: 40- or 12-byte header, uncompressed rows of a kept depth, right after the table.
  EXPECT_TRUE(HeaderSize(dib) == 40 || HeaderSize(dib) == 12);
  // Only the 40-byte header has a compression field, at offset 16, where 0 means uncompressed. The
  // 12-byte header has none to check.
  if (IsInfoHeader(dib)) {
    EXPECT_EQ(DibDword(dib, 16), 0u) << "compression";
  }
  const WORD bits = BitCount(dib);
  // Files of 2, 16 or 32 bits per pixel therefore have to be converted to one of these depths.
  EXPECT_TRUE(bits == 1 || bits == 4 || bits == 8 || bits == 24) << bits;
  // A negative height would mean top-down rows, which must have been flipped by now. The size
  // computed below also needs a height that is not negative.
  EXPECT_GE(ImageHeight(dib), 0);
  EXPECT_TRUE(DibSizeAllowed(dib));
  // The remaining checks find the table and the rows by their offsets, so a block too small for
  // them ends the test.
  ASSERT_TRUE(DibFitsBlock(dib));
  // Rows are padded to a multiple of 4 bytes: 127 pixels take 127 bytes at 8 bits, padded to 128,
  // and 381 at 24 bits, padded to 384. At 8 bits, 64 such rows make 8192 bytes after the table.
  EXPECT_EQ(dib.size(),
            PixelDataOffset(dib) + DibRowBytes(ImageWidth(dib), bits) * static_cast<std::uint64_t>(ImageHeight(dib)))
      << "nothing beyond the rows";
  if (bits <= 8) {
    // At 8 bits the limit is 256, so the file with a 300-entry table must have it cut.
    EXPECT_LE(ColorCount(dib), 1u << bits) << "no table entry that no pixel can use";
  }

  if (c.reference == nullptr) return;
  const std::optional<RgbImage> expected = ReadPng(kSuite + "ref/" + c.reference + ".png");
  ASSERT_TRUE(expected);
  const std::optional<RgbImage> actual = DibColors(dib);
  ASSERT_TRUE(actual);
  // One index, computed from the reference's width, is used for both pictures, so sizes that
  // differ must stop the test before the loops.
  ASSERT_EQ(actual->width, expected->width);
  ASSERT_EQ(actual->height, expected->height);
  int mismatches = 0;
  int undefined = 0;
  int compared = 0;
  for (int y = 0; y < expected->height; ++y) {
    for (int x = 0; x < expected->width; ++x) {
      // Pixels are stored row by row: x = 3, y = 2 in a picture 127 wide is 2 * 127 + 3 = 257.
      const std::size_t i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(expected->width) + static_cast<std::size_t>(x);
      // An empty alpha list means that no pixel is marked; otherwise 0 marks one without a colour.
      if (!actual->alpha.empty() && actual->alpha[i] == 0) {
        ++undefined;  // an index without a table entry: the reference shows some colour of its own
        continue;
      }
      // Where the reference is transparent, its colour is not the stored one (alpha is ignored).
      if (expected->alpha[i] != 255) continue;
      ++compared;
      const Rgb a = actual->pixels[i];
      const Rgb e = expected->pixels[i];
      // With a tolerance of 1, 132 against 131 passes and 133 against 131 does not. Each channel
      // is judged by itself.
      auto near = [&c](std::uint8_t u, std::uint8_t v) { return std::abs(int(u) - int(v)) <= c.tolerance; };
      // The count goes up only when a channel is off, since && stops early otherwise. The first
      // three bad pixels are reported one by one; later ones are still counted for the check after
      // the loops.
      if (!(near(a.r, e.r) && near(a.g, e.g) && near(a.b, e.b)) && ++mismatches <= 3) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << "): got " << int(a.r) << "," << int(a.g) << "," << int(a.b)
                      << " expected " << int(e.r) << "," << int(e.g) << "," << int(e.b);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  // Skipped pixels cannot mismatch, so a picture skipped as a whole would pass without these two
  // limits. For 127 by 64, or 8128 pixels, fewer than 4064 may lack a colour and more than 2032
  // must have been compared.
  EXPECT_LT(undefined, expected->width * expected->height / 2) << "most pixels have colours";
  EXPECT_GT(compared, expected->width * expected->height / 4) << "the comparison saw the picture";
}

// Runs for the refused rows as well: both ways in must give the same fault, not just the same
// pictures.
TEST_P(BmpCorpusTest, OpenFileGivesTheSameBlockAsBytes) {
  const BmpCase& c = GetParam();
  const std::string path = kSuite + c.file;
  const DibResult fromBytes = DecodeBmp(ReadFileBytes(path));
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  const DibResult fromFile = ReadBmpFile(file);
  // ReadBmpFile leaves the file open, so closing it stays with the caller.
  std::fclose(file);
  EXPECT_EQ(ReadFaultName(fromFile.fault), ReadFaultName(fromBytes.fault));
  // Checked first, because the comparison below reads as many bytes from the second block as the
  // first one has.
  ASSERT_EQ(fromFile.dib.size(), fromBytes.dib.size());
  if (fromFile.dib) {
    EXPECT_TRUE(std::equal(fromFile.dib.data(), fromFile.dib.data() + fromFile.dib.size(), fromBytes.dib.data()));
  }
}

// Each row runs through both tests of the fixture.
INSTANTIATE_TEST_SUITE_P(Suite, BmpCorpusTest, testing::ValuesIn(kCases), CaseName);

}  // namespace

namespace {

// A pipe has no length to size the block by: the reader gathers it first, with the same result.
TEST(BmpPipeTest, PipeGivesTheSameBlockAsBytes) {
  // One plain file, one with RLE, one whose bits start at an unusual offset and one cut short, so
  // a refusal is compared over a pipe too.
  for (const char* file : {"g/pal8.bmp", "g/pal8rle.bmp", "q/pal8offs.bmp", "b/shortfile.bmp"}) {
    SCOPED_TRACE(file);
    if (const std::string missing = MissingCorpusFile(std::string("bmpsuite/") + file); !missing.empty()) {
      // Leaves the whole test, so the files after the missing one are not tried either.
      GTEST_SKIP() << missing;
    }
    const std::string path = kSuite + file;
    const DibResult fromBytes = DecodeBmp(ReadFileBytes(path));
    // The quotes keep a path with spaces in one piece for the shell. A stream from popen has to be
    // closed with pclose, not fclose.
    std::FILE* pipe = ::popen(("cat '" + path + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    const DibResult fromPipe = ReadBmpFile(pipe);
    ::pclose(pipe);
    EXPECT_EQ(fromPipe.fault, fromBytes.fault);
    ASSERT_EQ(fromPipe.dib.size(), fromBytes.dib.size());
    // If both blocks are empty, as for a refused file, there is nothing to compare and the result
    // is true.
    EXPECT_TRUE(std::equal(fromPipe.dib.data(), fromPipe.dib.data() + fromPipe.dib.size(), fromBytes.dib.data()));
  }
}

}  // namespace
