// Edit > Copy Bitmap and Edit > Paste Bitmap. Copy hands the clipboard a duplicate of the picture
// block; Paste takes BMP data first, then encoded picture data (PNG, JPEG, GIF, TIFF, WebP) read by
// the decoders Load Bitmap reads files with, so that it keeps the same colours, else any image as
// a device bitmap; it installs the new block only after it has passed every check, so a picture
// the document would refuse costs the user nothing.

#include "view/qt/view_clipboard.h"

#include <QPainter>
#include <algorithm>
#include <optional>
#include <vector>

#include "document/lumbra_doc.h"
#include "image/bmp_writer.h"
#include "image/clipboard_dib.h"
#include "image/device_bitmap.h"
#include "image/dib.h"
#include "image/picture_signature.h"
#include "platform/framework/afx_ids.h"
#include "platform/framework/app_context.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"
#include "platform/qt/clipboard.h"
#include "resources/resource.h"
#include "view/dib_pixels.h"
#include "view/qt/lumbra_view.h"

namespace {

// 64 M pixels: the ordinary image offered beside the BMP data takes 4 bytes a pixel, 256 MB at most.
constexpr qsizetype kMaxOrdinaryImagePixels = qsizetype{1} << 26;

// The picture for programs that take only an ordinary image; null for a picture too large for
// that, or one that cannot be drawn.
QImage OrdinaryImage(const GlobalBlock& dib) {
  const LONG width = ImageWidth(dib);
  const LONG height = ImageHeight(dib);
  if (width <= 0 || height <= 0 || static_cast<qsizetype>(width) * height > kMaxOrdinaryImagePixels) return QImage();
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return image;
  auto* pixels = reinterpret_cast<std::uint32_t*>(image.bits());
  const auto stride = static_cast<std::size_t>(image.bytesPerLine()) / sizeof(std::uint32_t);
  if (!DibToRgb32(dib, 0, 0, width, height, pixels, stride)) return QImage();
  return image;
}

// A colour seen over white, as a picture with transparent parts is seen on a page.
QRgb OverWhite(QRgb c) {
  const int a = qAlpha(c);
  const auto blend = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
  return qRgb(blend(qRed(c)), blend(qGreen(c)), blend(qBlue(c)));
}

// An image of any format as a device bitmap: opaque pixels and, for an image with a colour table
// of its own (at most 256 entries), that table as its palette.
DibResult ImageToDib(const QImage& image) {
  if (image.isNull()) return DeviceBitmapToDib(nullptr, nullptr);
  if (image.width() > kMaxDibSide || image.height() > kMaxDibSide) return DibResult::Fail(ReadFault::kTooLarge);

  std::optional<LOGPALETTE> palette;
  const QList<QRgb> table = image.colorTable();
  if (!table.isEmpty() && table.size() <= static_cast<qsizetype>(kMaxDevicePaletteEntries)) {
    palette.emplace();
    for (QRgb c : table) {
      const QRgb seen = OverWhite(c);
      palette->palPalEntry.push_back(PALETTEENTRY{static_cast<BYTE>(qRed(seen)), static_cast<BYTE>(qGreen(seen)),
                                                  static_cast<BYTE>(qBlue(seen)), 0});
    }
  }

  // The image is laid on white a band of rows at a time: no opaque copy of the whole picture
  // (4 bytes a pixel) is made beside the block.
  constexpr int kBandRows = 64;
  QImage band(image.width(), std::min(kBandRows, image.height()), QImage::Format_RGB32);
  if (band.isNull()) return DibResult::Fail(ReadFault::kNoMemory);
  int bandTop = -kBandRows;
  const auto row = [&](int y) -> const std::uint32_t* {
    if (y >= bandTop + band.height()) {
      bandTop = y;
      band.fill(Qt::white);
      QPainter painter(&band);
      // Only the band's rows: a painter would convert an image of another format whole.
      painter.drawImage(0, 0, image.copy(0, bandTop, image.width(), band.height()));
    }
    return reinterpret_cast<const std::uint32_t*>(band.constScanLine(y - bandTop));
  };
  return DeviceBitmapToDib(image.width(), image.height(), row, palette ? &*palette : nullptr);
}

// The first encoded picture the clipboard offers whose bytes a decoder tells, decoded as Load
// Bitmap decodes a file of it; nullopt when there is none (a PDF's page is no paste's to choose).
std::optional<DibResult> EncodedPictureToDib(IPictureDecoder* decoder) {
  for (const QString& format : ClipboardImageFormats()) {
    const std::vector<BYTE> bytes = ClipboardData(format);
    const std::optional<DecodedFormat> decoded =
        SniffDecodedFormat(std::span<const BYTE>(bytes).first(std::min(bytes.size(), kSignatureBytes)));
    if (!decoded || *decoded == DecodedFormat::kPdf) continue;
    return ReadPictureBytes(bytes, PictureFormatOf(*decoded), PdfPageChoice{}, {}, decoder);
  }
  return std::nullopt;
}

}  // namespace

void CViewClipboard::OnCopyBitmap() {
  const CLumbraDoc* doc = m_view.GetDocument();
  if (doc == nullptr) return;
  CWaitCursor wait(doc->Prompt());
  // With no memory for the duplicate, the clipboard is left empty rather than holding a stale picture.
  std::vector<BYTE> bmpFile;
  QImage image;
  if (const GlobalBlock copy = DuplicateBlock(doc->m_hDib)) {
    bmpFile = BmpFileBytes(copy);
    if (!bmpFile.empty()) image = OrdinaryImage(copy);
  }
  SetClipboardPicture(bmpFile, image);
}

void CViewClipboard::OnPasteBitmap() {
  CLumbraDoc* doc = m_view.GetDocument();
  if (doc == nullptr) return;
  std::optional<CWaitCursor> wait(std::in_place, doc->Prompt());

  // Everything is copied out of the clipboard before the document is touched.
  DibResult picture;
  switch (ClipboardPictureOffered()) {
    case ClipboardPicture::kBmp:
      picture = PastedBmpToDib(ClipboardBmpData());
      break;
    case ClipboardPicture::kImage:
      if (std::optional<DibResult> decoded = EncodedPictureToDib(doc->Context().decoder)) {
        picture = std::move(*decoded);
      } else {
        picture = ImageToDib(ClipboardImage());
      }
      if (picture.dib) {
        const ReadFault fault = CheckNewPicture(picture.dib);
        if (fault != ReadFault::kNone) picture = DibResult::Fail(fault);
      }
      break;
    case ClipboardPicture::kNone:
      return;
  }
  if (!picture.dib) {
    wait.reset();
    const UINT message = picture.fault == ReadFault::kTooLarge ? IDS_DIB_TOO_LARGE : IDS_COULDNT_LOAD_DIB;
    SystemMessageBox(doc->Prompt(), LoadStringResource(message), MB_OK | MB_ICONINFORMATION);
    return;
  }

  // Cancel at the save question (or a failed save): the new block goes, nothing else changes.
  if (!doc->ReplaceDib(picture.dib)) return;
  doc->PrepareDib();
  if (!doc->m_hDib) return;
  // A pasted picture is an unsaved change: New and Exit ask before discarding it.
  doc->SetModifiedFlag(TRUE);
  doc->UpdateAllViews(nullptr, HINT_NEW_PICTURE);
  m_view.StartCalibration();
}

void CViewClipboard::OnUpdateCopyBitmap(CCmdUI* pCmdUI) {
  const CLumbraDoc* doc = m_view.GetDocument();
  pCmdUI->Enable(doc != nullptr && doc->m_hDib ? TRUE : FALSE);
}

void CViewClipboard::OnUpdatePasteBitmap(CCmdUI* pCmdUI) {
  // Asked on every update pass, so the command follows the clipboard as other programs change it.
  pCmdUI->Enable(ClipboardPictureOffered() != ClipboardPicture::kNone ? TRUE : FALSE);
}

bool CViewClipboard::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  static constexpr CommandEntry<CViewClipboard> kCommands[] = {
      OnCommand<CViewClipboard>(ID_EDIT_COPY, &CViewClipboard::OnCopyBitmap, &CViewClipboard::OnUpdateCopyBitmap),
      OnCommand<CViewClipboard>(ID_EDIT_PASTE, &CViewClipboard::OnPasteBitmap, &CViewClipboard::OnUpdatePasteBitmap),
  };
  return DispatchCommand<CViewClipboard>(this, kCommands, nID, pCmdUI);
}
