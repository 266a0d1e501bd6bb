// Loading a picture file into the document. The new picture is read and accepted before anything of
// the old one is given up: a failed load, or a Cancel at the save question, leaves the document as
// it was.

#include "image/bitmap_loader.h"

#include <cerrno>
#include <memory>
#include <optional>

#include "resources/resource.h"
#include "document/digitizing_view.h"
#include "document/lumbra_doc.h"
#include "image/bmp_reader.h"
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

CFileException FileErrorFromErrno() {
  const int error = errno;
  return CFileException::FromErrno(error != 0 ? error : EIO);
}

}  // namespace

std::string_view PictureFormatName(PictureFormat format) { return format == PictureFormat::kPcx ? "PCX" : "BMP"; }

PictureFormat ChoosePictureFormat(std::span<const BYTE> firstBytes, std::string_view path) {
  if (firstBytes.size() >= 2 && firstBytes[0] == 'B' && firstBytes[1] == 'M') return PictureFormat::kBmp;
  if (!firstBytes.empty() && firstBytes[0] == kPcxManufacturer) return PictureFormat::kPcx;
  // Only the test's own copy is upper-cased: the file is opened by the path as given.
  return AnsiUpper(path).find(".PCX") != std::string::npos ? PictureFormat::kPcx : PictureFormat::kBmp;
}

PictureFormat ChoosePictureFormat(std::FILE* file, std::string_view path) {
  BYTE first[2] = {0, 0};
  const std::size_t got = std::fread(first, 1, sizeof first, file);
  if (got != sizeof first && std::ferror(file)) throw FileErrorFromErrno();
  if (std::fseek(file, 0, SEEK_SET) != 0) throw CFileException(CFileException::badSeek, errno);
  return ChoosePictureFormat(std::span<const BYTE>(first, got), path);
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
      const PictureFormat format = ChoosePictureFormat(file.get(), path);
      if (format == PictureFormat::kBmp) {
        picture = ReadBmpFile(file.get());
        file.reset();
      } else {
        file.reset();
        picture = ReadPcxFile(path);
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
