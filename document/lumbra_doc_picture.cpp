// The document's picture block: loading a picture file, the preparation every new block passes
// through, and the paste's replacement of the block. The new picture is read and accepted before
// anything of the old one is given up: a failed load, or a Cancel at the save question, leaves the
// document as it was.

#include <cerrno>
#include <new>
#include <optional>

#include "document/digitizing_view.h"
#include "document/lumbra_doc.h"
#include "image/bitmap_loader.h"
#include "image/dib.h"
#include "image/dib_palette.h"
#include "platform/framework/afx_ids.h"
#include "platform/framework/app_context.h"
#include "platform/framework/file_exception.h"
#include "platform/framework/recent_file_list.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"
#include "resources/resource.h"

namespace {

// Why a picture of an outside decoder's format could not be had, where the general "Couldn't load
// DIB" that follows does not say it; no decoder, memory and the size limit have no message of
// their own.
void ReportDecodeFault(IUserPrompt& prompt, ReadFault fault, PictureFormat format, const PdfPageChoice& choice) {
  switch (fault) {
    case ReadFault::kUndecodable:
      AfxMessageBox(prompt, AfxFormatString1(IDS_PICTURE_DAMAGED, PictureFormatName(format)),
                    MB_OK | MB_ICONINFORMATION);
      break;
    case ReadFault::kLocked:
      AfxMessageBox(prompt, IDS_PDF_LOCKED, MB_OK | MB_ICONINFORMATION);
      break;
    case ReadFault::kNoSuchPage:
      AfxMessageBox(prompt, AfxFormatString1(IDS_PDF_NO_SUCH_PAGE, std::to_string(choice.page)),
                    MB_OK | MB_ICONINFORMATION);
      break;
    default:
      break;
  }
}

}  // namespace

void CLumbraDoc::PrepareDib() {
  m_pPalette.reset();
  if (!m_hDib) return;

  if (!DibSizeAllowed(m_hDib)) {
    m_hDib.Free();
    SystemMessageBox(Prompt(), LoadStringResource(IDS_DIB_TOO_LARGE), MB_OK | MB_ICONINFORMATION);
    return;
  }
  // Drawing, the palette and the colour map read the rows the header declares.
  if (!DibFitsBlock(m_hDib)) {
    m_hDib.Free();
    SystemMessageBox(Prompt(), LoadStringResource(IDS_COULDNT_LOAD_DIB), MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The colour map describes the old picture.
  FreeColorMap();
  m_sizeDib = CSize(static_cast<std::int16_t>(ImageWidth(m_hDib)), static_cast<std::int16_t>(ImageHeight(m_hDib)));

  CPalette* palette = new (std::nothrow) CPalette;
  if (palette == nullptr) {
    m_hDib.Free();
    return;
  }
  m_pPalette.reset(palette);
  if (!BuildPalette(m_hDib, m_pPalette.get())) m_pPalette.reset();
}

BOOL CLumbraDoc::ReplaceDib(GlobalBlock& hNew) {
  if (!SaveModified()) return FALSE;
  m_hDib = std::move(hNew);
  m_pDrawing.reset();
  m_bPdfPage = false;
  m_strPicturePath.clear();
  DeleteContents();
  m_bPastedPictureUnsaved = true;
  // A pasted picture has no name: the title no longer names the picture it replaced.
  if (m_strPathName.empty()) {
    SetTitle(std::string(LoadStringResource(AFX_IDS_UNTITLED)));
  } else {
    SetPathName(m_strPathName);
  }
  return TRUE;
}

BOOL CLumbraDoc::LoadBitmapFile(const std::string& path, const PictureCheck& accept) {
  PictureFilePtr file = OpenPictureFile(path);
  if (!file) {
    const int error = errno;
    ReportSaveLoadException(path, CFileException::FromErrno(error != 0 ? error : EIO), FALSE,
                            AFX_IDP_FAILED_TO_OPEN_DOC);
    return FALSE;
  }

  DibResult picture;
  PageDrawingRead drawing;
  bool pdfPage = false;
  {
    std::optional<CWaitCursor> wait(std::in_place, Prompt());
    try {
      // A PDF's page and resolution are the user's to choose, without the busy cursor.
      const PdfPageQuestion ask = [this, &wait](int pages, PdfPageChoice& choice) {
        wait.reset();
        const BOOL answered = Prompt().AskPdfPage(pages, choice.page, choice.dpi);
        wait.emplace(Prompt());
        return answered != FALSE;
      };
      PictureRead read = ReadPictureFile(file, path, m_pdfPage, ask, {}, Context().decoder);
      if (read.cancelled) return FALSE;
      picture = std::move(read.picture);
      drawing = std::move(read.drawing);
      pdfPage = read.format == PictureFormat::kPdf;
      if (read.format == PictureFormat::kPcx && !picture.dib && picture.fault != ReadFault::kTooLarge) {
        AfxMessageBox(Prompt(), IDS_PCX_UNSUPPORTED, MB_OK | MB_ICONINFORMATION);
      }
      if (DecodedFormatOf(read.format)) ReportDecodeFault(Prompt(), picture.fault, read.format, m_pdfPage);
    } catch (const CFileException& e) {
      wait.reset();
      ReportSaveLoadException(path, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
      return FALSE;
    }
    // What the preparation would refuse has been refused by the readers (AdmitBlock) before its
    // block was allocated, while the old picture is still in place.
    if (picture.fault == ReadFault::kTooLarge) {
      SystemMessageBox(Prompt(), LoadStringResource(IDS_DIB_TOO_LARGE), MB_OK | MB_ICONINFORMATION);
    }
  }
  if (!picture.dib) {
    SystemMessageBox(Prompt(), LoadStringResource(IDS_COULDNT_LOAD_DIB), MB_OK | MB_ICONINFORMATION);
    return FALSE;
  }

  if (accept && !accept(picture.dib)) return FALSE;
  // Unsaved points are the user's to keep: Cancel (or a failed save) leaves everything as it was.
  if (!SaveModified()) return FALSE;
  {
    CWaitCursor wait(Prompt());
    DeleteContents();
    m_hDib = std::move(picture.dib);
    m_pDrawing = m_hDib ? drawing.drawing : nullptr;
    m_bPdfPage = pdfPage;
    m_pointSource = PointSource::kNone;
    PrepareDib();
  }
  if (!m_hDib) {
    m_pDrawing.reset();
    // Only the palette object can fail here, for want of memory.
    SystemMessageBox(Prompt(), LoadStringResource(IDS_COULDNT_LOAD_DIB), MB_OK | MB_ICONINFORMATION);
    return FALSE;
  }

  // The page itself is had: its drawing alone is given up, and the pixels serve instead.
  if (drawing.fault == DrawingFault::kTooLarge)
    AfxMessageBox(Prompt(), IDS_DRAWING_TOO_LARGE, MB_OK | MB_ICONINFORMATION);
  m_strPicturePath = path;
  m_bPastedPictureUnsaved = false;
  if (std::string title; GetFileTitle(path, title)) SetTitle(title);
  SetModifiedFlag(FALSE);
  UpdateAllViews(nullptr, HINT_NEW_PICTURE);
  if (auto* view = dynamic_cast<CDigitizingView*>(GetFirstView())) view->StartCalibration();
  AddToRecentFileList(Context(), path);
  return TRUE;
}

void CLumbraDoc::OnLoadBitmap() {
  FileDialogRequest request;
  request.open = true;
  request.filters = ParseFileFilters(LoadStringResource(IDS_LOAD_BITMAP_FILTER));
  request.hideReadOnly = true;
  const std::optional<std::string> chosen = Prompt().AskFileName(request);
  if (!chosen || chosen->empty()) return;
  LoadBitmapFile(*chosen);
}
