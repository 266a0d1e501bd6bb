#include "platform/qt/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QString BmpMimeType() { return QString::fromLatin1(kBmpMimeType); }

const QMimeData* Offered() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard != nullptr ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

}  // namespace

ClipboardPicture ClipboardPictureOffered() {
  const QMimeData* data = Offered();
  if (data == nullptr) return ClipboardPicture::kNone;
  if (data->hasFormat(BmpMimeType())) return ClipboardPicture::kBmp;
  if (data->hasImage()) return ClipboardPicture::kImage;
  return ClipboardPicture::kNone;
}

void SetClipboardPicture(std::span<const BYTE> bmpFile, const QImage& image) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  clipboard->clear(QClipboard::Clipboard);
  if (bmpFile.empty()) return;
  auto* data = new QMimeData;
  data->setData(BmpMimeType(),
                QByteArray(reinterpret_cast<const char*>(bmpFile.data()), static_cast<qsizetype>(bmpFile.size())));
  if (!image.isNull()) data->setImageData(image);
  clipboard->setMimeData(data, QClipboard::Clipboard);  // the clipboard owns it from here
}

std::vector<BYTE> ClipboardBmpData() {
  const QMimeData* data = Offered();
  if (data == nullptr || !data->hasFormat(BmpMimeType())) return {};
  const QByteArray bytes = data->data(BmpMimeType());
  return std::vector<BYTE>(reinterpret_cast<const BYTE*>(bytes.constData()),
                           reinterpret_cast<const BYTE*>(bytes.constData()) + bytes.size());
}

QImage ClipboardImage() {
  const QMimeData* data = Offered();
  if (data == nullptr || !data->hasImage()) return QImage();
  return qvariant_cast<QImage>(data->imageData());
}
