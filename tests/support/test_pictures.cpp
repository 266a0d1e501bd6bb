/*
 * Draws shapes into a canvas of byte values and encodes it as a DIB block, a BMP file or a PCX
 * file. The shapes write through Canvas::Set, which clips them. MakeDib and MakePaletteDib only
 * choose a format for PackDib, and BmpFileOf puts a file header before the block that comes out.
 * PcxBytes starts from the canvas again and shares only the little-endian writers. BatchPlotBmp
 * runs the whole path from drawing to BMP bytes.
 */
#include "tests/support/test_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Written here rather than through the program's byte-order helpers: these bytes check its readers.
void PutWord(BYTE* p, unsigned v) {
  // Low byte first: 0x1234 becomes 34 12. Bits above the 16th are dropped.
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
}
void PutDword(BYTE* p, std::uint32_t v) {
  PutWord(p, v & 0xFFFF);
  PutWord(p + 2, v >> 16);
}
// Rounds a row up to whole 32-bit units: 5 pixels of 8 bits are 40 bits, (40 + 31) / 32 = 2 units,
// 8 bytes.
std::size_t RowBytes(int width, unsigned bits) { return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4; }

constexpr std::size_t kInfoHeader = 40;
constexpr std::size_t kCoreHeader = 12;
constexpr std::size_t kFileHeader = 14;

}  // namespace

// Corners given in the wrong order draw nothing.
void Canvas::FillRect(int left, int top, int right, int bottom, BYTE value) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) Set(x, y, value);
}

void Canvas::Line(int x0, int y0, int x1, int y1, BYTE value) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, value);
    if (x0 == x1 && y0 == y1) break;
    // Both tests use the error from before this step, so x and y can move together. From (0, 0) to
    // (2, 1), err starts at 1 and e2 = 2 passes both tests, giving (1, 1); then e2 = 4 moves x
    // alone, to (2, 1).
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Canvas::Disc(int cx, int cy, int radius, BYTE value) {
  for (int y = -radius; y <= radius; ++y)
    for (int x = -radius; x <= radius; ++x)
      if (x * x + y * y <= radius * radius) Set(cx + x, cy + y, value);
}

void Canvas::Circle(int cx, int cy, int radius, BYTE value) {
  // Neighbouring steps lie 2 * pi / 16, about 0.4 pixel, apart, so rounding leaves no gap in the
  // outline. A radius of 0 draws nothing, where Disc sets one pixel.
  const int steps = 16 * radius;
  for (int i = 0; i < steps; ++i) {
    const double a = 2.0 * 3.14159265358979323846 * i / steps;
    Set(cx + static_cast<int>(std::lround(radius * std::cos(a))),
        cy + static_cast<int>(std::lround(radius * std::sin(a))), value);
  }
}

GlobalBlock PackDib(const Canvas& canvas, const DibFormat& format) {
  const unsigned bits = format.bits;
  const std::size_t header = format.coreHeader ? kCoreHeader : kInfoHeader;
  const std::size_t entrySize = format.coreHeader ? 3 : 4;
  const std::size_t table = format.table.size() * entrySize;
  const std::size_t stride = RowBytes(canvas.Width(), bits);
  // Header, table and rows follow each other without gaps: 3 x 2 pixels of 8 bits with two colours
  // and the 40-byte header take 40 + 8 + 2 * 4 = 56 bytes.
  GlobalBlock dib = GlobalBlock::Alloc(header + table + stride * static_cast<std::size_t>(canvas.Height()));
  BYTE* p = dib.data();
  // The 1-bit and 4-bit cases OR pixels into their bytes, so these must start at 0. Row padding,
  // the fourth byte of a table entry and the header fields not set below rely on it too.
  std::fill_n(p, dib.size(), BYTE{0});
  if (format.coreHeader) {
    PutDword(p, kCoreHeader);
    PutWord(p + 4, static_cast<unsigned>(canvas.Width()));
    PutWord(p + 6, static_cast<unsigned>(canvas.Height()));
    PutWord(p + 8, 1);
    PutWord(p + 10, bits);
  } else {
    PutDword(p, kInfoHeader);
    PutDword(p + 4, static_cast<std::uint32_t>(canvas.Width()));
    PutDword(p + 8, static_cast<std::uint32_t>(canvas.Height()));
    PutWord(p + 12, 1);
    PutWord(p + 14, bits);
    // Left at 0, the field stands for a full table of 2^bits entries, which is how BmpFileOf reads
    // it.
    if (format.tableLengthInHeader) PutDword(p + 32, static_cast<std::uint32_t>(format.table.size()));
  }
  BYTE* entry = p + header;
  for (COLORREF c : format.table) {
    entry[0] = GetBValue(c);
    entry[1] = GetGValue(c);
    entry[2] = GetRValue(c);
    entry += entrySize;
  }
  BYTE* rows = p + header + table;
  const unsigned mask = bits < 8 ? (1u << bits) - 1 : 0xFFu;
  for (int y = 0; y < canvas.Height(); ++y) {
    BYTE* row = rows + static_cast<std::size_t>(canvas.Height() - 1 - y) * stride;  // bottom-up
    for (int x = 0; x < canvas.Width(); ++x) {
      const unsigned v = canvas.At(x, y) & mask;
      const auto ux = static_cast<std::size_t>(x);
      switch (bits) {
        case 1:
          // The leftmost pixel takes the highest bit: x = 10 goes to byte 1, bit 7 - 2 = 5.
          row[ux / 8] = static_cast<BYTE>(row[ux / 8] | (v << (7 - ux % 8)));
          break;
        case 4:
          // An even x takes the high half of the byte.
          row[ux / 2] = static_cast<BYTE>(row[ux / 2] | (ux % 2 == 0 ? v << 4 : v));
          break;
        case 8:
          row[ux] = static_cast<BYTE>(v);
          break;
        default:
          row[3 * ux] = row[3 * ux + 1] = row[3 * ux + 2] = static_cast<BYTE>(v);
          break;
      }
    }
  }
  return dib;
}

GlobalBlock MakeDib(const Canvas& canvas, unsigned bits, bool coreHeader) {
  DibFormat format;
  format.bits = bits;
  format.coreHeader = coreHeader;
  // 256 entries for 8 bits, 16 for 4, 2 for 1 and none for 24.
  format.table.assign(bits <= 8 ? (std::size_t{1} << bits) : 0, RGB(0, 0, 0));
  format.tableLengthInHeader = false;
  return PackDib(canvas, format);
}

GlobalBlock MakePaletteDib(const PalettePicture& p) {
  return PackDib(p, DibFormat{p.bits, p.coreHeader, p.table, true});
}

std::vector<BYTE> BmpFileOf(const GlobalBlock& dib) {
  const BYTE* d = dib.data();
  // The first field of a block is its header's own size, so its low byte tells the two kinds
  // apart. The block must hold the whole header, whose fields are read next.
  const bool core = dib.size() >= 4 && d[0] == kCoreHeader;
  const std::size_t header = core ? kCoreHeader : kInfoHeader;
  const unsigned bits = core ? static_cast<unsigned>(d[10] | d[11] << 8) : static_cast<unsigned>(d[14] | d[15] << 8);
  std::size_t entries = bits <= 8 ? (std::size_t{1} << bits) : 0;
  if (!core) {
    const std::uint32_t used = static_cast<std::uint32_t>(d[32] | d[33] << 8 | d[34] << 16 | d[35] << 24);
    if (used != 0) entries = used;
  }
  // The offset must skip exactly the table that PackDib wrote: 14 + 40 + 256 * 4 = 1078 for a full
  // 8-bit table, 14 + 40 + 2 * 4 = 62 when the header names two colours.
  const std::size_t offset = kFileHeader + header + entries * (core ? 3 : 4);
  std::vector<BYTE> out(kFileHeader + dib.size(), 0);
  out[0] = 'B';
  out[1] = 'M';
  PutDword(&out[2], static_cast<std::uint32_t>(out.size()));
  PutDword(&out[10], static_cast<std::uint32_t>(offset));
  std::copy_n(d, dib.size(), out.begin() + kFileHeader);
  return out;
}

std::vector<BYTE> PcxBytes(const Canvas& canvas, const PcxFormat& format) {
  const bool mono = format.bits == 1;
  const int width = canvas.Width();
  const int height = canvas.Height();
  // Lines have an even number of bytes: 17 pixels take 4 bytes at 1 bit, and 5 pixels take 6 at 8
  // bits.
  const std::size_t line =
      mono ? static_cast<std::size_t>((width + 15) / 16 * 2) : static_cast<std::size_t>(width + (width & 1));
  std::vector<BYTE> out(128, 0);
  out[0] = 10;  // the manufacturer byte
  out[1] = 5;
  out[2] = 1;
  out[3] = mono ? 1 : 8;
  // The header holds the last column and row, not the size: 2000 pixels are stored as 1999.
  PutWord(&out[8], static_cast<unsigned>(width - 1));
  PutWord(&out[10], static_cast<unsigned>(height - 1));
  PutWord(&out[12], format.dpi);
  PutWord(&out[14], format.dpi);
  out[65] = 1;
  PutWord(&out[66], static_cast<unsigned>(line));
  PutWord(&out[68], format.paletteInfo);
  std::vector<BYTE> bytes(line);
  for (int y = 0; y < height; ++y) {
    std::fill(bytes.begin(), bytes.end(), BYTE{0});
    for (int x = 0; x < width; ++x) {
      const BYTE v = canvas.At(x, y);
      if (mono) {
        if (v != 0) bytes[static_cast<std::size_t>(x / 8)] |= static_cast<BYTE>(0x80 >> (x % 8));
      } else {
        bytes[static_cast<std::size_t>(x)] = v;
      }
    }
    for (std::size_t i = 0; i < line;) {
      std::size_t n = 1;
      while (i + n < line && n < 63 && bytes[i + n] == bytes[i]) ++n;
      // A byte with its two top bits set is a run count, which leaves six bits for a length of up
      // to 63. A single value from 0xC0 up must therefore be written as a run of one: C5 becomes
      // C1 C5, while 05 stays 05. A hundred zeros become FF 00 E5 00.
      if (n > 1 || bytes[i] >= 0xC0) out.push_back(static_cast<BYTE>(0xC0 | n));
      out.push_back(bytes[i]);
      i += n;
    }
  }
  if (!mono) {
    // This byte marks the palette of 768 bytes that ends the file.
    out.push_back(0x0C);
    for (std::size_t i = 0; i < 256; ++i) {
      const COLORREF c = i < format.palette.size() ? format.palette[i] : RGB(0, 0, 0);
      // Red comes first here, where the DIB table starts with blue.
      out.insert(out.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    }
  }
  return out;
}

std::vector<COLORREF> GreyRamp() {
  std::vector<COLORREF> ramp;
  for (int i = 0; i < 256; ++i) ramp.push_back(RGB(static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i)));
  return ramp;
}

// The three pixel positions are the corner and the ends of the axes that BatchPlotBmp draws, so
// the two must change together.
const char* const kBatchPlotCalibration =
    "{\"scrivel\": \"calibration\", \"version\": 1, \"calibration\": {"
    "\"origin\": {\"pixel\": [100, 1400], \"x\": 0, \"y\": 0}, \"xLimit\": {\"pixel\": [1900, 1400], \"x\": 10},"
    " \"yLimit\": {\"pixel\": [100, 100], \"y\": 100}, \"xLog\": false, \"yLog\": false}}\n";

std::vector<BYTE> BatchPlotBmp(int i) {
  Canvas canvas(2000, 1500, 0);
  canvas.FillRect(100, 1400, 1900, 1401, 1);
  canvas.FillRect(100, 100, 101, 1400, 1);
  for (int x = 300; x < 1900; x += 200) canvas.Line(x, 1380, x, 1400, 1);
  int lastX = 150;
  int lastY = 1300 - i % 50;
  for (int x = 160; x <= 1850; x += 10) {
    // The angle runs to nearly 3 radians, so the curve rises and comes back: for i = 0 and x =
    // 1000 it is 1.5, and y = 1300 - 897.7, cut to 402. The shift repeats after 50 pictures.
    const int y = static_cast<int>(1300 - i % 50 - 1000 * std::sin((x - 150) / 1700.0 * 3.0) * 0.9);
    canvas.Line(lastX, lastY, x, y, 2);
    lastX = x;
    lastY = y;
  }
  return BmpFileOf(MakeDib(canvas, 8));
}
