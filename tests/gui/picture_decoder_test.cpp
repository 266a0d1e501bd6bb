// The decoders of other picture formats: each format into the block it should give, transparent
// parts on white, PDF pages at a resolution, and the refusals (not a picture, cut off, a header
// claiming a size beyond the limit, a broken or locked PDF) before anything of the size is made.

#include "image/qt/picture_decoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "image/dib.h"
#include "support/gui_support.h"
#include "support/qt_reference_block.h"
#include "view/dib_pixels.h"

Q_DECLARE_METATYPE(ReadFault)

namespace {

using Bytes = std::vector<BYTE>;

Bytes ToBytes(const QByteArray& a) { return Bytes(a.begin(), a.end()); }

Bytes Encode(const QImage& image, const char* format, int quality = -1, int compression = -1) {
  QByteArray out;
  QBuffer device(&out);
  device.open(QIODevice::WriteOnly);
  QImageWriter writer(&device, format);
  if (quality >= 0) writer.setQuality(quality);
  if (compression >= 0) writer.setCompression(compression);
  if (!writer.write(image)) qFatal("cannot write %s: %s", format, qPrintable(writer.errorString()));
  return ToBytes(out);
}

// A picture with a white background, a red bar and a blue block, 24 x 16.
QImage Plot() {
  QImage image(24, 16, QImage::Format_RGB888);
  image.fill(Qt::white);
  for (int x = 2; x < 22; ++x) image.setPixelColor(x, 4, QColor(200, 0, 0));
  for (int y = 9; y < 14; ++y)
    for (int x = 10; x < 16; ++x) image.setPixelColor(x, y, QColor(0, 0, 180));
  return image;
}

// A GIF of 4 x 2 pixels in two frames; the first frame uses colours 0 and 1, the second 2 and 3.
// Codes are written 3 bits wide, a clear code after every second pixel, so that the LZW table
// never grows past what 3 bits hold.
Bytes TwoFrameGif() {
  // The header with a global table of 4 colours. One array: GCC 12's optimiser misreads an insert
  // after a list-initialised vector as writing past it.
  const BYTE head[] = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 2,   0, 0xF1, 0, 0,
                       255, 255, 255, 200, 0,   0,   0, 0, 180, 0, 160,  0};
  Bytes g(std::begin(head), std::end(head));
  g.reserve(256);
  const auto frame = [&g](BYTE a, BYTE b) {
    const BYTE descriptor[] = {0x2C, 0, 0, 0, 0, 4, 0, 2, 0, 0};
    g.insert(g.end(), std::begin(descriptor), std::end(descriptor));
    g.push_back(2);  // minimum code size
    const std::vector<unsigned> codes = {4, a, b, 4, b, a, 4, a, a, 4, b, b, 5};
    Bytes data;
    unsigned acc = 0;
    int bits = 0;
    for (const unsigned code : codes) {
      acc |= code << bits;
      bits += 3;
      while (bits >= 8) {
        data.push_back(static_cast<BYTE>(acc & 0xFF));
        acc >>= 8;
        bits -= 8;
      }
    }
    if (bits > 0) data.push_back(static_cast<BYTE>(acc));
    g.push_back(static_cast<BYTE>(data.size()));
    g.insert(g.end(), data.begin(), data.end());
    g.push_back(0);
  };
  frame(0, 1);
  frame(2, 3);
  g.push_back(0x3B);
  return g;
}

// A one-page PDF of `widthPt` x `heightPt` points with a black square of 20 points at (10, 10).
Bytes VectorPdf(double widthPt, double heightPt) {
  QByteArray out;
  QBuffer device(&out);
  device.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&device);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(widthPt, heightPt), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.fillRect(QRectF(10, 10, 20, 20), Qt::black);
    writer.newPage();
    painter.fillRect(QRectF(0, 0, 5, 5), Qt::black);
  }
  return ToBytes(out);
}

Bytes AsBytes(const char* text) { return Bytes(text, text + std::strlen(text)); }

// A JPEG whose frame header claims `width` x `height`.
Bytes JpegClaiming(int width, int height) {
  Bytes jpeg = Encode(Plot(), "jpeg", 75);
  for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<BYTE>(height >> 8);
      jpeg[i + 6] = static_cast<BYTE>(height);
      jpeg[i + 7] = static_cast<BYTE>(width >> 8);
      jpeg[i + 8] = static_cast<BYTE>(width);
      return jpeg;
    }
  }
  qFatal("no frame header");
}

std::vector<std::uint32_t> Shown(const GlobalBlock& dib) {
  const int w = ImageWidth(dib);
  const int h = ImageHeight(dib);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  if (!DibToRgb32(dib, 0, 0, w, h, out.data(), static_cast<std::size_t>(w))) out.clear();
  return out;
}

int Distance(std::uint32_t a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

}  // namespace

class PictureDecoderTest : public QObject {
  Q_OBJECT

 private slots:
  void eachFormatGivesItsBlock_data();
  void eachFormatGivesItsBlock();
  void gifGivesItsFirstFrame();
  void transparentPartsAreWhite();
  void trueColourAsThePlainWayGivesIt_data();
  void trueColourAsThePlainWayGivesIt();
  void pdfPageAtTheChosenResolution();
  void pdfPageInBandsIsThePageWhole_data();
  void pdfPageInBandsIsThePageWhole();
  void refusals_data();
  void refusals();
  void lockedPdfSaysSo();
  void boundRefusesTheBlockBeforeItIsMade_data();
  void boundRefusesTheBlockBeforeItIsMade();
};

void PictureDecoderTest::eachFormatGivesItsBlock_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<int>("bits");
  QTest::addColumn<int>("tolerance");  // per pixel, summed over the channels
  const QImage plot = Plot();
  const auto row = [](const char* name, const Bytes& b, int bits, int tolerance) {
    QTest::newRow(name) << QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())) << bits
                        << tolerance;
  };
  row("png_true_colour", Encode(plot, "png"), 24, 0);
  row("png_palette", Encode(plot.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither), "png"), 4, 0);
  row("png_grey", Encode(plot.convertToFormat(QImage::Format_Grayscale8), "png"), 8, 0);
  row("jpeg_quality_75", Encode(plot, "jpeg", 75), 24, 120);
  row("tiff_true_colour", Encode(plot, "tiff"), 24, 0);
  row("tiff_one_bit_fax", Encode(plot.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither), "tiff", -1, 1), 1, 0);
  row("webp_lossless", Encode(plot, "webp", 100), 24, 0);
}

// Lossless formats give exactly the pixels written; palette and grey pictures keep their kind.
void PictureDecoderTest::eachFormatGivesItsBlock() {
  QFETCH(QByteArray, file);
  QFETCH(int, bits);
  QFETCH(int, tolerance);
  const Bytes bytes = ToBytes(file);
  const DibResult result = DecodePicture(bytes);
  QCOMPARE(result.fault, ReadFault::kNone);
  QCOMPARE(int(BitCount(result.dib)), bits);
  QCOMPARE(ImageWidth(result.dib), 24);
  QCOMPARE(ImageHeight(result.dib), 16);
  QVERIFY(DibFitsBlock(result.dib));
  QImage expected;
  QVERIFY(expected.loadFromData(file));
  expected = expected.convertToFormat(QImage::Format_RGB32);
  const std::vector<std::uint32_t> shown = Shown(result.dib);
  QCOMPARE(shown.size(), std::size_t{24 * 16});
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x)
      QVERIFY2(Distance(shown[static_cast<std::size_t>(y * 24 + x)], expected.pixel(x, y)) <= tolerance,
               qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
}

void PictureDecoderTest::gifGivesItsFirstFrame() {
  const DibResult result = DecodePicture(TwoFrameGif());
  QCOMPARE(result.fault, ReadFault::kNone);
  QCOMPARE(ImageWidth(result.dib), 4);
  QCOMPARE(ImageHeight(result.dib), 2);
  const std::vector<std::uint32_t> expected = {0xFFFFFFFF, 0xFFC80000, 0xFFC80000, 0xFFFFFFFF,
                                               0xFFFFFFFF, 0xFFFFFFFF, 0xFFC80000, 0xFFC80000};
  QCOMPARE(Shown(result.dib), expected);
}

void PictureDecoderTest::transparentPartsAreWhite() {
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(0, 0, 0, 0));      // fully transparent
  image.setPixel(1, 0, qRgba(255, 0, 0, 255));  // opaque red
  const DibResult result = DecodePicture(Encode(image, "png"));
  QCOMPARE(result.fault, ReadFault::kNone);
  QCOMPARE(Shown(result.dib), (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFFFF0000}));
}

void PictureDecoderTest::trueColourAsThePlainWayGivesIt_data() {
  QTest::addColumn<QByteArray>("file");
  // Every alpha a channel can have over every value, at widths whose 24-bit rows are padded by
  // 0 to 3 bytes, one column and one row included.
  const auto noise = [](int width, int height, QImage::Format format) {
    QImage image(width, height, QImage::Format_ARGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < width; ++x) {
        state = state * 1664525u + 1013904223u;
        row[x] = state;
      }
    }
    return image.convertToFormat(format);
  };
  const auto row = [](const char* name, const Bytes& b) {
    QTest::newRow(name) << QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
  };
  row("png_rgba_37_wide", Encode(noise(37, 23, QImage::Format_ARGB32), "png"));
  row("png_rgba_one_column", Encode(noise(1, 9, QImage::Format_ARGB32), "png"));
  row("png_rgba_one_row", Encode(noise(50, 1, QImage::Format_ARGB32), "png"));
  row("png_rgb_38_wide", Encode(noise(38, 5, QImage::Format_RGB32), "png"));
  row("tiff_rgba_39_wide", Encode(noise(39, 17, QImage::Format_ARGB32), "tiff"));
  row("tiff_rgba_premultiplied_40_wide", Encode(noise(40, 17, QImage::Format_ARGB32_Premultiplied), "tiff"));
  row("tiff_rgb_41_wide", Encode(noise(41, 3, QImage::Format_RGB32), "tiff"));
  row("jpeg_33_wide", Encode(noise(33, 12, QImage::Format_RGB32), "jpeg", 90));
  row("webp_alpha_35_wide", Encode(noise(35, 11, QImage::Format_ARGB32), "webp", 100));
}

// A 32-bit picture decoded inside its own block and packed there is the block made the plain way.
void PictureDecoderTest::trueColourAsThePlainWayGivesIt() {
  QFETCH(QByteArray, file);
  const Bytes bytes = ToBytes(file);
  const std::optional<GlobalBlock> plain = TrueColourBlockThePlainWay(bytes);
  QVERIFY(plain.has_value());
  const DibResult result = DecodePicture(bytes);
  QCOMPARE(result.fault, ReadFault::kNone);
  QCOMPARE(result.dib.size(), plain->size());
  QVERIFY(std::memcmp(result.dib.data(), plain->data(), plain->size()) == 0);
}

void PictureDecoderTest::pdfPageAtTheChosenResolution() {
  const Bytes pdf = VectorPdf(200, 100);
  QCOMPARE(InspectPdf(pdf).pages, 2);
  QCOMPARE(InspectPdf(pdf).fault, ReadFault::kNone);
  for (const int dpi : {72, 144}) {
    const PageSize size = PdfPagePixels(pdf, 1, dpi);
    QCOMPARE(size.width, 200LL * dpi / 72);
    QCOMPARE(size.height, 100LL * dpi / 72);
    const DibResult result = DecodePicture(pdf, {1, dpi});
    QCOMPARE(result.fault, ReadFault::kNone);
    QCOMPARE(static_cast<long long>(ImageWidth(result.dib)), size.width);
    QCOMPARE(static_cast<long long>(ImageHeight(result.dib)), size.height);
    const std::vector<std::uint32_t> shown = Shown(result.dib);
    const int scale = dpi / 72;
    const auto at = [&](int x, int y) { return shown[static_cast<std::size_t>(y * ImageWidth(result.dib) + x)]; };
    QCOMPARE(at(20 * scale, 20 * scale), 0xFF000000u);  // inside the square
    QCOMPARE(at(5 * scale, 5 * scale), 0xFFFFFFFFu);    // paper
    QCOMPARE(at(100 * scale, 50 * scale), 0xFFFFFFFFu);
  }
  // Sizes that are no whole number of pixels are rounded as Poppler renders them.
  const Bytes odd = VectorPdf(154, 116);
  const DibResult rendered = DecodePicture(odd, {1, 300});
  QCOMPARE(rendered.fault, ReadFault::kNone);
  QCOMPARE(static_cast<long long>(ImageWidth(rendered.dib)), PdfPagePixels(odd, 1, 300).width);
  QCOMPARE(static_cast<long long>(ImageHeight(rendered.dib)), PdfPagePixels(odd, 1, 300).height);
  QCOMPARE(ImageHeight(rendered.dib), 483);
  // The second page has its square in the corner.
  const DibResult second = DecodePicture(pdf, {2, 72});
  QCOMPARE(second.fault, ReadFault::kNone);
  QCOMPARE(Shown(second.dib)[static_cast<std::size_t>(2 * 200 + 2)], 0xFF000000u);
}

void PictureDecoderTest::pdfPageInBandsIsThePageWhole_data() {
  QTest::addColumn<int>("bandRows");
  QTest::newRow("one row a band") << 1;
  QTest::newRow("seven rows a band, the last one shorter") << 7;
  QTest::newRow("the whole page in one") << 1000;
}

// A large page is rendered in bands of rows (Poppler makes no bitmap of 2 GB or more): the bands,
// of whatever height, give the block the page rendered whole gives, with its slanted and
// antialiased edges crossing them.
void PictureDecoderTest::pdfPageInBandsIsThePageWhole() {
  QFETCH(int, bandRows);
  QByteArray out;
  QBuffer device(&out);
  device.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&device);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(100, 60), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 0, 0), 1.3));
    painter.drawLine(QPointF(3, 2), QPointF(97, 55));
    painter.setBrush(QColor(0, 0, 180));
    painter.drawEllipse(QPointF(40, 30), 17.3, 11.7);
  }
  const Bytes pdf = ToBytes(out);
  const int dpi = 150;
  const DibResult whole = DecodePicture(pdf, {1, dpi});
  QCOMPARE(whole.fault, ReadFault::kNone);
  const std::size_t rowBytes = 4 * static_cast<std::size_t>(ImageWidth(whole.dib));
  const DibResult banded = DecodePdfPageInBands(pdf, {1, dpi}, rowBytes * static_cast<std::size_t>(bandRows));
  QCOMPARE(banded.fault, ReadFault::kNone);
  QCOMPARE(banded.dib.size(), whole.dib.size());
  QVERIFY(std::memcmp(banded.dib.data(), whole.dib.data(), whole.dib.size()) == 0);
  // The drawing is there, not only paper.
  const std::vector<std::uint32_t> shown = Shown(banded.dib);
  QVERIFY(std::count(shown.begin(), shown.end(), 0xFFFFFFFFu) < static_cast<std::ptrdiff_t>(shown.size() * 9 / 10));
}

void PictureDecoderTest::refusals_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<int>("page");
  QTest::addColumn<int>("dpi");
  QTest::addColumn<ReadFault>("fault");
  const auto row = [](const char* name, const Bytes& b, int page, int dpi, ReadFault fault) {
    QTest::newRow(name) << QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())) << page
                        << dpi << fault;
  };
  const Bytes png = Encode(Plot(), "png");
  const Bytes pdf = VectorPdf(200, 100);
  row("not_a_picture", AsBytes("just some text, not a picture"), 1, 300, ReadFault::kUndecodable);
  row("empty", Bytes{}, 1, 300, ReadFault::kUndecodable);
  row("png_cut_in_half", Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)), 1, 300,
      ReadFault::kUndecodable);
  row("png_signature_only", Bytes(png.begin(), png.begin() + 8), 1, 300, ReadFault::kUndecodable);
  // What Qt's readers report as unreadable stays so: no picture of blank rows.
  for (const char* format : {"tiff", "webp"}) {
    const Bytes whole = Encode(Plot(), format, 100);
    for (const double part : {0.5, 0.95})
      row(qPrintable(QStringLiteral("%1_cut_to_%2").arg(QLatin1String(format)).arg(part)),
          Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(whole.size()) * part)),
          1, 300, ReadFault::kUndecodable);
  }
  row("jpeg_claiming_60000_square", JpegClaiming(60000, 60000), 1, 300, ReadFault::kTooLarge);
  row("jpeg_claiming_32768_wide", JpegClaiming(32768, 10), 1, 300, ReadFault::kTooLarge);
  row("broken_pdf", AsBytes("%PDF-1.4\nthis is no PDF at all\n%%EOF\n"), 1, 300, ReadFault::kUndecodable);
  row("pdf_cut_short", Bytes(pdf.begin(), pdf.begin() + 40), 1, 300, ReadFault::kUndecodable);
  row("pdf_page_0", pdf, 0, 300, ReadFault::kNoSuchPage);
  row("pdf_page_beyond_the_last", pdf, 3, 300, ReadFault::kNoSuchPage);
  row("pdf_dpi_below_72", pdf, 1, 71, ReadFault::kBadHeader);
  row("pdf_dpi_above_1200", pdf, 1, 1201, ReadFault::kBadHeader);
  // 2000 points at 1200 dpi are 33334 pixels: refused before anything of that size is rendered.
  row("pdf_page_beyond_the_limit", VectorPdf(2000, 100), 1, 1200, ReadFault::kTooLarge);
  row("locked_pdf", ToBytes(LockedPdf()), 1, 300, ReadFault::kLocked);
}

void PictureDecoderTest::refusals() {
  QFETCH(QByteArray, file);
  QFETCH(int, page);
  QFETCH(int, dpi);
  QFETCH(ReadFault, fault);
  const Bytes bytes = ToBytes(file);
  const DibResult result = DecodePicture(bytes, {page, dpi});
  QCOMPARE(result.fault, fault);
  QVERIFY(!result.dib);
}

void PictureDecoderTest::lockedPdfSaysSo() {
  const PdfInfo info = InspectPdf(ToBytes(LockedPdf()));
  QCOMPARE(info.fault, ReadFault::kLocked);
  QCOMPARE(info.pages, 0);
}

QTEST_MAIN(PictureDecoderTest)
void PictureDecoderTest::boundRefusesTheBlockBeforeItIsMade_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<int>("dpi");
  const QImage plot = Plot();
  const auto row = [](const char* name, const Bytes& b, int dpi) {
    QTest::newRow(name) << QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())) << dpi;
  };
  row("png_true_colour", Encode(plot, "png"), 0);
  row("png_palette", Encode(plot.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither), "png"), 0);
  row("png_grey", Encode(plot.convertToFormat(QImage::Format_Grayscale8), "png"), 0);
  row("jpeg", Encode(plot, "jpeg", 75), 0);
  row("tiff", Encode(plot, "tiff"), 0);
  row("webp", Encode(plot, "webp", 100), 0);
  row("pdf_page", VectorPdf(24, 16), 72);
}

// The bound the loader gives reaches the decoder through its interface: a block one byte beyond it
// is refused, and under a bound with room for Qt's 4 bytes a pixel (which some of its readers
// decode into the block itself) the block is the one made without a bound.
void PictureDecoderTest::boundRefusesTheBlockBeforeItIsMade() {
  QFETCH(QByteArray, file);
  QFETCH(int, dpi);
  const Bytes bytes = ToBytes(file);
  const PdfPageChoice page{1, dpi == 0 ? kDefaultPdfDpi : dpi};
  QtPictureDecoder decoder;
  const DibResult unbounded = decoder.DecodePicture(bytes, page, {});
  QCOMPARE(unbounded.fault, ReadFault::kNone);
  QCOMPARE(ImageWidth(unbounded.dib), 24);
  QCOMPARE(ImageHeight(unbounded.dib), 16);

  const DibResult roomy = decoder.DecodePicture(bytes, page, {kInfoHeaderSize + 4 * 24 * 16});
  QCOMPARE(roomy.fault, ReadFault::kNone);
  QCOMPARE(roomy.dib.size(), unbounded.dib.size());
  QVERIFY(std::memcmp(roomy.dib.data(), unbounded.dib.data(), unbounded.dib.size()) == 0);

  const DibResult over = decoder.DecodePicture(bytes, page, {unbounded.dib.size() - 1});
  QVERIFY(!over.dib);
  QCOMPARE(over.fault, ReadFault::kNoMemory);
}

#include "picture_decoder_test.moc"
