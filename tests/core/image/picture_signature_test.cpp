// The table of signatures and readers that the loader walks.

#include "image/picture_signature.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/picture_decoders.h"

namespace {

using namespace std::string_view_literals;

// Checks the way from a picture's first bytes to its format, from the format to its readers, and
// from a PDF to the decoder that the caller hands in. The first test compares both sniffing
// functions against one table of openings, and the second walks the list of formats and looks up
// the readers of each. The last one passes a stub decoder to ReadPictureBytes and looks at what
// reached it and what came back.
std::vector<BYTE> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Written out by hand: a format that is not added here is not checked by the test that walks this
// list.
constexpr PictureFormat kFormats[] = {PictureFormat::kBmp,  PictureFormat::kPcx, PictureFormat::kPng,
                                      PictureFormat::kJpeg, PictureFormat::kGif, PictureFormat::kTiff,
                                      PictureFormat::kWebp, PictureFormat::kPdf};

TEST(PictureSignatureTest, TellsEachFormatByItsFirstBytes) {
  struct Case {
    std::string_view first;
    std::optional<PictureFormat> format;
  };
  // The sv suffix keeps the zero bytes: "BM\0\0"sv is four bytes long, while a plain C string
  // would end after two.
  const Case cases[] = {
      {"BM\0\0"sv, PictureFormat::kBmp},
      {"\x0A\x05\x01\x08"sv, PictureFormat::kPcx},
      {"\x89PNG\r\n\x1a\n\0\0\0\x0D"sv, PictureFormat::kPng},
      {"\xFF\xD8\xFF\xE0"sv, PictureFormat::kJpeg},
      {"GIF87a"sv, PictureFormat::kGif},
      {"GIF89a"sv, PictureFormat::kGif},
      {"II*\0\x08\0\0\0"sv, PictureFormat::kTiff},
      {"MM\0*\0\0\0\x08"sv, PictureFormat::kTiff},
      {"RIFF\x10\0\0\0WEBP"sv, PictureFormat::kWebp},
      {"%PDF-1.4"sv, PictureFormat::kPdf},
      // Its second part missing, or elsewhere: a RIFF file of another kind.
      {"RIFF\x10\0\0\0WAVE"sv, std::nullopt},
      {"RIFF\x10\0\0\0WEB"sv, std::nullopt},
      {"GIF88a"sv, std::nullopt},
      {"B"sv, std::nullopt},
      {""sv, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::vector<BYTE> first = BytesOf(c.first);
    EXPECT_EQ(SniffPictureFormat(first), c.format) << std::string(c.first);
    // The decoded formats among them, and nothing for BMP and PCX.
    const std::optional<DecodedFormat> decoded = c.format ? DecodedFormatOf(*c.format) : std::nullopt;
    // The expected value comes from the row's format, so the two sniffers must agree; a row
    // without a format expects nothing from either.
    EXPECT_EQ(SniffDecodedFormat(first), decoded) << std::string(c.first);
  }
}

TEST(PictureSignatureTest, EveryFormatHasItsReadersAndOnlyBmpAndPcxReadTheOpenFile) {
  for (const PictureFormat format : kFormats) {
    const PictureReaders& readers = ReadersOf(format);
    EXPECT_EQ(readers.format, format) << PictureFormatName(format);
    EXPECT_NE(readers.readers[0], nullptr) << PictureFormatName(format);
    const bool own = format == PictureFormat::kBmp || format == PictureFormat::kPcx;
    EXPECT_EQ(readers.readsOpenFile, own) << PictureFormatName(format);
    // A format without a decoded counterpart skips the round trip; for the others, mapping there
    // and back must give the same format.
    if (const std::optional<DecodedFormat> decoded = DecodedFormatOf(format)) {
      EXPECT_EQ(PictureFormatOf(*decoded), format);
    }
  }
}

// A decoder that refuses every picture without saying why, and keeps the limits it was given.
class SilentDecoder final : public IPictureDecoder {
 public:
  PdfInfo InspectPdf(std::span<const BYTE>) override { return {1, ReadFault::kNone}; }
  DibResult DecodePicture(std::span<const BYTE>, const PdfPageChoice& choice, const ReadLimits& limits) override {
    page = choice;
    bound = limits.blockBytes;
    // An empty result has no block, yet its fault is kNone, so on its own it does not say that
    // decoding failed.
    return {};
  }
  PdfPageChoice page;
  std::uint64_t bound = 0;
};

TEST(ReadPictureBytesTest, LeavesToTheInstalledDecoderWithTheBoundAndNamesASilentRefusal) {
  const std::vector<BYTE> pdf = BytesOf("%PDF-1.4\n"sv);
  // With no decoder passed, a PDF ends in kUnsupported.
  EXPECT_EQ(ReadPictureBytes(pdf, PictureFormat::kPdf, {}).fault, ReadFault::kUnsupported);

  SilentDecoder decoder;
  const DibResult read = ReadPictureBytes(pdf, PictureFormat::kPdf, {3, 150}, {12345}, &decoder);
  EXPECT_FALSE(read.dib);
  // The decoder returned kNone without a block; the caller must see a real fault instead.
  EXPECT_EQ(read.fault, ReadFault::kUndecodable);
  EXPECT_EQ(decoder.bound, 12345u);
  EXPECT_EQ(decoder.page, (PdfPageChoice{3, 150}));
}

}  // namespace
