// Loading a picture file into the document. The new picture is read and accepted before anything of
// the old one is given up: a failed load, or a Cancel at the save question, leaves the document as
// it was.

#include "image/bitmap_loader.h"

#include <cerrno>
#include <memory>
#include <optional>

#include "app/resource.h"
#include "document/digitizing_view.h"
#include "document/lumbra_doc.h"
#include "image/bmp_reader.h"
#include "image/decoded_picture.h"
#include "image/dib.h"
#include "image/pcx_reader.h"
#include "platform/framework/afx_ids.h"
#include "platform/framework/file_exception.h"
#include "platform/framework/recent_file_list.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Why a decoded picture could not be had, where the general "Couldn't load DIB" that follows
// does not say it; a missing decoder, memory and the size limit have no message of their own.
void ReportDecodeFault(ReadFault fault, PictureFormat format, const PdfPageChoice& choice) {
  switch (fault) {
    case ReadFault::kUndecodable:
      AfxMessageBox(AfxFormatString1(IDS_PICTURE_DAMAGED, PictureFormatName(format)), MB_OK | MB_ICONINFORMATION);
      break;
    case ReadFault::kLocked:
      AfxMessageBox(IDS_PDF_LOCKED, MB_OK | MB_ICONINFORMATION);
      break;
    case ReadFault::kNoSuchPage:
      AfxMessageBox(AfxFormatString1(IDS_PDF_NO_SUCH_PAGE, std::to_string(choice.page)), MB_OK | MB_ICONINFORMATION);
      break;
    default:
      break;
  }
}

CFileException FileErrorFromErrno() {
  const int error = errno;
  return CFileException::FromErrno(error != 0 ? error : EIO);
}

}  // namespace

std::optional<DecodedFormat> DecodedFormatOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::kBmp:
    case PictureFormat::kPcx:
      return std::nullopt;
    case PictureFormat::kPng:
      return DecodedFormat::kPng;
    case PictureFormat::kJpeg:
      return DecodedFormat::kJpeg;
    case PictureFormat::kGif:
      return DecodedFormat::kGif;
    case PictureFormat::kTiff:
      return DecodedFormat::kTiff;
    case PictureFormat::kWebp:
      return DecodedFormat::kWebp;
    case PictureFormat::kPdf:
      return DecodedFormat::kPdf;
  }
  return std::nullopt;
}

std::string_view PictureFormatName(PictureFormat format) {
  if (const std::optional<DecodedFormat> decoded = DecodedFormatOf(format)) return DecodedFormatName(*decoded);
  return format == PictureFormat::kPcx ? "PCX" : "BMP";
}

namespace {

PictureFormat FromDecoded(DecodedFormat format) {
  switch (format) {
    case DecodedFormat::kPng:
      return PictureFormat::kPng;
    case DecodedFormat::kJpeg:
      return PictureFormat::kJpeg;
    case DecodedFormat::kGif:
      return PictureFormat::kGif;
    case DecodedFormat::kTiff:
      return PictureFormat::kTiff;
    case DecodedFormat::kWebp:
      return PictureFormat::kWebp;
    case DecodedFormat::kPdf:
      return PictureFormat::kPdf;
  }
  return PictureFormat::kBmp;
}

}  // namespace

PictureFormat ChoosePictureFormat(std::span<const BYTE> firstBytes, std::string_view path) {
  if (firstBytes.size() >= 2 && firstBytes[0] == 'B' && firstBytes[1] == 'M') return PictureFormat::kBmp;
  if (!firstBytes.empty() && firstBytes[0] == kPcxManufacturer) return PictureFormat::kPcx;
  if (const std::optional<DecodedFormat> decoded = SniffDecodedFormat(firstBytes)) return FromDecoded(*decoded);
  // Only the test's own copy is upper-cased: the file is opened by the path as given.
  return AnsiUpper(path).find(".PCX") != std::string::npos ? PictureFormat::kPcx : PictureFormat::kBmp;
}

PictureFormat ChoosePictureFormat(std::FILE* file, std::string_view path, SniffedBytes& sniffed) {
  sniffed.count = std::fread(sniffed.bytes, 1, sizeof sniffed.bytes, file);
  if (sniffed.count != sizeof sniffed.bytes && std::ferror(file)) throw FileErrorFromErrno();
  return ChoosePictureFormat(sniffed.view(), path);
}

BOOL CLumbraDoc::LoadBitmapFile(const std::string& path) {
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    ReportSaveLoadException(path, FileErrorFromErrno(), FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    return FALSE;
  }

  DibResult picture;
  {
    std::optional<CWaitCursor> wait(std::in_place);
    try {
      // The first bytes are handed on, not sought back to: a pipe cannot seek.
      SniffedBytes sniffed;
      const PictureFormat format = ChoosePictureFormat(file.get(), path, sniffed);
      if (format == PictureFormat::kBmp) {
        picture = ReadBmpFile(file.get(), sniffed.view());
        file.reset();
      } else if (const std::optional<DecodedFormat> decoded = DecodedFormatOf(format)) {
        const PdfPageQuestion ask = [&wait](int pages, PdfPageChoice& choice) {
          wait.reset();  // the user's turn
          const BOOL answered = UserPrompt().AskPdfPage(pages, choice.page, choice.dpi);
          wait.emplace();
          return answered != FALSE;
        };
        DecodedRead read = ReadDecodedPicture(file.get(), sniffed.view(), *decoded, m_pdfPage, ask);
        file.reset();
        if (read.cancelled) return FALSE;
        picture = std::move(read.picture);
        ReportDecodeFault(picture.fault, format, m_pdfPage);
      } else {
        picture = ReadPcxFile(file.get(), sniffed.view());
        file.reset();
        if (!picture.dib && picture.fault != ReadFault::kTooLarge) {
          AfxMessageBox(IDS_PCX_UNSUPPORTED, MB_OK | MB_ICONINFORMATION);
        }
      }
    } catch (const CFileException& e) {
      file.reset();
      wait.reset();
      ReportSaveLoadException(path, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
      return FALSE;
    }
    // What the preparation would refuse is refused here, while the old picture is still in place.
    if (picture.dib && !DibSizeAllowed(picture.dib)) picture = DibResult::Fail(ReadFault::kTooLarge);
    if (picture.dib && !DibFitsBlock(picture.dib)) picture = DibResult::Fail(ReadFault::kTruncated);
    if (picture.fault == ReadFault::kTooLarge) {
      SystemMessageBox(LoadStringResource(IDS_DIB_TOO_LARGE), MB_OK | MB_ICONINFORMATION);
    }
  }
  if (!picture.dib) {
    SystemMessageBox(LoadStringResource(IDS_COULDNT_LOAD_DIB), MB_OK | MB_ICONINFORMATION);
    return FALSE;
  }

  // Unsaved points are the user's to keep: Cancel (or a failed save) leaves everything as it was.
  if (!SaveModified()) return FALSE;
  {
    CWaitCursor wait;
    DeleteContents();
    m_hDib = std::move(picture.dib);
    PrepareDib();
  }
  if (!m_hDib) {
    // Only the palette object can fail here, for want of memory.
    SystemMessageBox(LoadStringResource(IDS_COULDNT_LOAD_DIB), MB_OK | MB_ICONINFORMATION);
    return FALSE;
  }

  SetModifiedFlag(FALSE);
  UpdateAllViews(nullptr, HINT_NEW_PICTURE);
  if (auto* view = dynamic_cast<CDigitizingView*>(GetFirstView())) view->StartCalibration();
  AfxAddToRecentFileList(path);
  return TRUE;
}

void CLumbraDoc::OnLoadBitmap() {
  FileDialogRequest request;
  request.open = true;
  request.filters = ParseFileFilters(kLoadBitmapFilter);
  request.hideReadOnly = true;
  const std::optional<std::string> chosen = UserPrompt().AskFileName(request);
  if (!chosen || chosen->empty()) return;
  LoadBitmapFile(*chosen);
}
