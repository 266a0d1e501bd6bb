/*
 * Moves pictures between the program and the system clipboard, where one QMimeData object can
 * offer the same picture in several formats. Each reading function asks for the current offer anew
 * and returns copies, so two calls in a row may see different contents when another program writes
 * in between. Writing replaces the whole content with a single new object.
 */
#include "platform/qt/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

namespace {

QString BmpMimeType() { return QString::fromLatin1(kBmpMimeType); }

// The object belongs to the clipboard and may go away when the content changes, so use it at once
// and do not store it.
const QMimeData* Offered() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard != nullptr ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

// An image format other than our BMP data, in a form a reader here can decode ("image/png",
// "image/jpeg", ...): what a program that is not a Qt one offers.
QString EncodedImageFormat(const QMimeData& data) {
  const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
  // The order of the offer decides: the first format that a reader can decode is taken.
  for (const QString& format : data.formats()) {
    if (format.startsWith(QLatin1String("image/")) && readable.contains(format.toLatin1())) return format;
  }
  return QString();
}

bool OffersImage(const QMimeData& data) { return data.hasImage() || !EncodedImageFormat(data).isEmpty(); }

}  // namespace

ClipboardPicture ClipboardPictureOffered() {
  const QMimeData* data = Offered();
  if (data == nullptr) return ClipboardPicture::kNone;
  // Comes first because SetClipboardPicture puts an ordinary image beside the BMP data, and such
  // an offer must count as BMP.
  if (data->hasFormat(BmpMimeType())) return ClipboardPicture::kBmp;
  if (OffersImage(*data)) return ClipboardPicture::kImage;
  return ClipboardPicture::kNone;
}

void SetClipboardPicture(std::span<const BYTE> bmpFile, const QImage& image) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  // Clearing comes before the test for emptiness, so a call with an empty bmpFile still removes
  // the old content.
  clipboard->clear(QClipboard::Clipboard);
  if (bmpFile.empty()) return;
  auto* data = new QMimeData;
  // QByteArray copies the bytes here, so the caller's buffer need not outlive the call.
  data->setData(BmpMimeType(),
                QByteArray(reinterpret_cast<const char*>(bmpFile.data()), static_cast<qsizetype>(bmpFile.size())));
  if (!image.isNull()) data->setImageData(image);
  clipboard->setMimeData(data, QClipboard::Clipboard);  // the clipboard owns it from here
}

std::vector<BYTE> ClipboardData(const QString& format) {
  const QMimeData* data = Offered();
  if (data == nullptr || !data->hasFormat(format)) return {};
  const QByteArray bytes = data->data(format);
  return std::vector<BYTE>(reinterpret_cast<const BYTE*>(bytes.constData()),
                           reinterpret_cast<const BYTE*>(bytes.constData()) + bytes.size());
}

std::vector<BYTE> ClipboardBmpData() { return ClipboardData(BmpMimeType()); }

QStringList ClipboardImageFormats() {
  QStringList formats;
  const QMimeData* data = Offered();
  if (data == nullptr) return formats;
  for (const QString& format : data->formats()) {
    // BMP data is left out because ClipboardBmpData delivers it.
    if (format.startsWith(QLatin1String("image/")) && format != BmpMimeType()) formats << format;
  }
  return formats;
}

QImage ClipboardImage() {
  const QMimeData* data = Offered();
  if (data == nullptr) return QImage();
  // An image that Qt can deliver itself is preferred; encoded data is decoded only when there is
  // none.
  if (data->hasImage()) return qvariant_cast<QImage>(data->imageData());
  const QString format = EncodedImageFormat(*data);
  if (format.isEmpty()) return QImage();
  // The decoder recognises the format from the bytes themselves; data it cannot decode gives a
  // null image.
  return QImage::fromData(data->data(format));
}
