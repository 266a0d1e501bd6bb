// The GIF reader: the first frame as a palette block of its exact colours, interlaced rows in
// their places, the transparent colour white, the screen's background around a smaller frame, and
// the refusals of data that cannot fill the frame before its block is made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "image/dib.h"
#include "image/direct_decoders.h"
#include "image/pixel_buffer.h"
#include "tests/support/displayed_pixels.h"

namespace {

using Bytes = std::vector<BYTE>;

struct GifFrame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool interlaced = false;
  std::vector<BYTE> indices;  // rows top first
  int minCodeBits = 0;        // 0: the smallest the table allows, at least 2
};

struct Gif {
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<RgbColor> table;  // global, a power of two of at least 2 entries; empty for none
  BYTE background = 0;
  int transparent = -1;
  GifFrame frame;
};

void Put16(Bytes& out, int v) {
  out.push_back(static_cast<BYTE>(v & 0xFF));
  out.push_back(static_cast<BYTE>(v >> 8));
}

int TableBits(std::size_t entries) {
  int bits = 1;
  while ((std::size_t{2} << (bits - 1)) < entries) ++bits;
  return bits;
}

// The frame's indices in LZW codes that never grow past their first width: a clear code before
// every run of literals short enough for that.
Bytes Encode(const GifFrame& f, int minCodeBits) {
  std::vector<BYTE> order;
  const auto row = [&](int y) {
    for (int x = 0; x < f.width; ++x) order.push_back(f.indices[static_cast<std::size_t>(y * f.width + x)]);
  };
  if (f.interlaced) {
    for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
      for (int y = start; y < f.height; y += step) row(y);
  } else {
    for (int y = 0; y < f.height; ++y) row(y);
  }
  const unsigned clear = 1u << minCodeBits;
  const int bits = minCodeBits + 1;
  Bytes data;
  std::uint32_t acc = 0;
  int held = 0;
  const auto code = [&](unsigned c) {
    acc |= c << held;
    held += bits;
    while (held >= 8) {
      data.push_back(static_cast<BYTE>(acc & 0xFF));
      acc >>= 8;
      held -= 8;
    }
  };
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i % (clear - 2) == 0) code(clear);
    code(order[i]);
  }
  code(clear + 1);
  if (held > 0) data.push_back(static_cast<BYTE>(acc));
  return data;
}

Bytes WriteGif(const Gif& g) {
  Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(out, g.screenWidth);
  Put16(out, g.screenHeight);
  const int tableBits = g.table.empty() ? 1 : TableBits(g.table.size());
  out.push_back(static_cast<BYTE>(g.table.empty() ? 0 : 0x80 | (tableBits - 1)));
  out.push_back(g.background);
  out.push_back(0);
  for (const RgbColor& c : g.table) out.insert(out.end(), {c.red, c.green, c.blue});
  if (g.transparent >= 0) out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, static_cast<BYTE>(g.transparent), 0});
  const GifFrame& f = g.frame;
  out.push_back(0x2C);
  Put16(out, f.left);
  Put16(out, f.top);
  Put16(out, f.width);
  Put16(out, f.height);
  out.push_back(f.interlaced ? 0x40 : 0);
  const int minCodeBits = f.minCodeBits > 0 ? f.minCodeBits : std::max(2, tableBits);
  out.push_back(static_cast<BYTE>(minCodeBits));
  const Bytes data = Encode(f, minCodeBits);
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, data.size() - at);
    out.push_back(static_cast<BYTE>(n));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  out.push_back(0);
  out.push_back(0x3B);
  return out;
}

std::vector<RgbColor> Table(std::size_t entries) {
  std::vector<RgbColor> table(entries);
  for (std::size_t i = 0; i < entries; ++i)
    table[i] = {static_cast<BYTE>(i * 37 + 11), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 91 + 5)};
  return table;
}

// A picture that fills its whole screen, each index in turn.
Gif Whole(int width, int height, std::size_t entries) {
  Gif g;
  g.screenWidth = width;
  g.screenHeight = height;
  g.table = Table(entries);
  g.frame.width = width;
  g.frame.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) g.frame.indices.push_back(static_cast<BYTE>((x * 7 + y * 3) % entries));
  return g;
}

// What the screen should show: `g`'s frame over its background, the transparent colour white.
std::vector<std::uint32_t> Expected(const Gif& g) {
  const auto colour = [&g](BYTE index) {
    return static_cast<int>(index) == g.transparent ? 0xFFFFFFFFu : Argb(g.table[index]);
  };
  std::vector<std::uint32_t> out(static_cast<std::size_t>(g.screenWidth * g.screenHeight), colour(g.background));
  const GifFrame& f = g.frame;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (f.left + x < g.screenWidth && f.top + y < g.screenHeight)
        out[static_cast<std::size_t>((f.top + y) * g.screenWidth + f.left + x)] =
            colour(f.indices[static_cast<std::size_t>(y * f.width + x)]);
  return out;
}

struct ShownCase {
  std::string name;
  Gif gif;
  int bits;  // the block's depth
};

class GifShown : public testing::TestWithParam<ShownCase> {};

TEST_P(GifShown, GivesItsFirstFrameInItsExactColours) {
  const ShownCase& c = GetParam();
  const DibResult read = DecodeGif(WriteGif(c.gif));
  ASSERT_EQ(read.fault, ReadFault::kNone);
  EXPECT_TRUE(DibFitsBlock(read.dib));
  EXPECT_EQ(BitCount(read.dib), c.bits);
  EXPECT_EQ(ImageWidth(read.dib), c.gif.screenWidth);
  EXPECT_EQ(ImageHeight(read.dib), c.gif.screenHeight);
  // The colour table is the GIF's own, entry for entry.
  const std::size_t table = c.gif.table.size();
  ASSERT_GE(ColorCount(read.dib), table);
  for (std::size_t i = 0; i < table; ++i) {
    const BYTE* e = read.dib.data() + kInfoHeaderSize + 4 * i;
    const RgbColor want = static_cast<int>(i) == c.gif.transparent ? RgbColor{255, 255, 255} : c.gif.table[i];
    EXPECT_EQ(Argb({e[2], e[1], e[0]}), Argb(want)) << "entry " << i;
  }
  EXPECT_EQ(Displayed(read.dib), Expected(c.gif));
}

std::vector<ShownCase> ShownCases() {
  std::vector<ShownCase> cases;
  cases.push_back({"two_colours_one_bit", Whole(37, 5, 2), 1});
  cases.push_back({"sixteen_colours_four_bits", Whole(19, 6, 16), 4});
  cases.push_back({"thirty_two_colours_eight_bits", Whole(23, 7, 32), 8});
  cases.push_back({"two_hundred_and_fifty_six_colours", Whole(64, 9, 256), 8});
  Gif interlaced = Whole(5, 11, 4);
  interlaced.frame.interlaced = true;
  cases.push_back({"interlaced_rows_in_their_places", interlaced, 4});
  Gif transparent = Whole(9, 4, 4);
  transparent.transparent = 2;
  cases.push_back({"transparent_colour_white", transparent, 4});
  Gif framed = Whole(6, 3, 8);
  framed.screenWidth = 10;
  framed.screenHeight = 7;
  framed.frame.left = 3;
  framed.frame.top = 2;
  framed.background = 5;
  cases.push_back({"background_around_a_smaller_frame", framed, 4});
  Gif sticking = Whole(6, 4, 4);
  sticking.screenWidth = 8;
  sticking.screenHeight = 5;
  sticking.frame.left = 4;
  sticking.frame.top = 2;
  cases.push_back({"frame_beyond_the_screen_clipped", sticking, 4});
  Gif wideCodes = Whole(13, 3, 2);
  wideCodes.frame.minCodeBits = 8;
  cases.push_back({"two_colours_in_eight_bit_codes", wideCodes, 1});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Gif, GifShown, testing::ValuesIn(ShownCases()),
                         [](const testing::TestParamInfo<ShownCase>& i) { return i.param.name; });

struct RefusedCase {
  std::string name;
  Bytes file;
  ReadFault fault;
};

class GifRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(GifRefused, IsRefusedWithItsFault) {
  const RefusedCase& c = GetParam();
  const DibResult read = DecodeGif(c.file);
  EXPECT_EQ(read.fault, c.fault);
  EXPECT_FALSE(read.dib);
}

Bytes Cut(const Bytes& b, std::size_t keep) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(keep)); }

std::vector<RefusedCase> RefusedCases() {
  std::vector<RefusedCase> cases;
  const Bytes whole = WriteGif(Whole(40, 30, 16));
  // The 39 bytes of a file whose header claims a screen of 15622 x 11264 (1.2 GB as Qt's image):
  // its few bytes of data cannot fill it, and it is refused before any block of that size exists.
  Bytes claim = WriteGif(Whole(2, 2, 2));
  claim[6] = 15622 & 0xFF;
  claim[7] = 15622 >> 8;
  claim[8] = 11264 & 0xFF;
  claim[9] = 11264 >> 8;
  const std::size_t frameAt = 13 + 6;
  claim[frameAt + 5] = 15622 & 0xFF;
  claim[frameAt + 6] = 15622 >> 8;
  claim[frameAt + 7] = 11264 & 0xFF;
  claim[frameAt + 8] = 11264 >> 8;
  cases.push_back({"header_claiming_15622_x_11264", claim, ReadFault::kUndecodable});
  cases.push_back({"cut_in_half", Cut(whole, whole.size() / 2), ReadFault::kUndecodable});
  cases.push_back({"data_ended_early",
                   [&whole] {
                     Bytes b = Cut(whole, whole.size() - 40);
                     b.insert(b.end(), {0, 0x3B});
                     return b;
                   }(),
                   ReadFault::kUndecodable});
  cases.push_back({"header_only", Cut(whole, 13), ReadFault::kUndecodable});
  Bytes noFrame = Cut(whole, 13 + 3 * 16);
  noFrame.push_back(0x3B);
  cases.push_back({"trailer_without_a_frame", noFrame, ReadFault::kUndecodable});
  Gif beyond = Whole(4, 2, 2);
  beyond.frame.indices[5] = 3;  // a two-colour table, codes of two bits
  cases.push_back({"index_beyond_the_table", WriteGif(beyond), ReadFault::kUndecodable});
  Gif noTable = Whole(4, 2, 4);
  noTable.table.clear();
  cases.push_back({"no_colour_table",
                   [&noTable] {
                     Gif g = noTable;
                     g.frame.minCodeBits = 2;
                     return WriteGif(g);
                   }(),
                   ReadFault::kUndecodable});
  Bytes wide = WriteGif(Whole(2, 2, 2));
  wide[6] = 40000 & 0xFF;
  wide[7] = 40000 >> 8;
  cases.push_back({"screen_40000_wide", wide, ReadFault::kTooLarge});
  cases.push_back({"empty", Bytes{}, ReadFault::kUndecodable});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Gif, GifRefused, testing::ValuesIn(RefusedCases()),
                         [](const testing::TestParamInfo<RefusedCase>& i) { return i.param.name; });

}  // namespace
