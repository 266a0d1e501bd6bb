// Data out and work kept: File > Export, Edit > Copy Data as Table, File > Open Project and Save
// Project, File > Load Calibration and Save Calibration. They live in the view because a project
// and a calibration are the view's state too: its calibration steps and its modes.

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "document/calibration_file.h"
#include "document/export.h"
#include "document/file_text.h"
#include "document/lumbra_doc.h"
#include "document/project_file.h"
#include "document/qt/export_dlg.h"
#include "image/dib.h"
#include "platform/framework/atomic_file.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"
#include "resources/resource.h"
#include "view/qt/lumbra_view.h"

namespace {

namespace fs = std::filesystem;

// A string resource with %1 and %2 replaced, in one pass: an argument holding "%2" stays as it is.
std::string FormatString2(UINT id, std::string_view first, std::string_view second) {
  const std::string_view format = LoadStringResource(id);
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == '1' || format[i + 1] == '2')) {
      out += format[i + 1] == '1' ? first : second;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

void Tell(const std::string& text) { AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION); }

std::optional<std::string> AskFile(bool open, std::string_view filters, const std::string& proposed) {
  FileDialogRequest request;
  request.open = open;
  request.proposedName = proposed;
  request.filters = ParseFileFilters(filters);
  request.hideReadOnly = true;
  request.pathMustExist = true;
  request.fileMustExist = open;
  std::optional<std::string> chosen = UserPrompt().AskFileName(request);
  if (chosen && chosen->empty()) chosen.reset();
  return chosen;
}

// `path` with its extension replaced; "" for "".
std::string WithExtension(const std::string& path, std::string_view extension) {
  if (path.empty()) return path;
  return fs::path(path).replace_extension(extension).string();
}

// Written through the shared atomic routine: a failed write keeps the file that was there.
bool WriteOrTell(const std::string& path, const std::string& bytes) {
  const int error = WriteFileAtomically(path, bytes);
  if (error == 0) return true;
  Tell(FormatString2(IDS_CANNOT_WRITE, path, std::strerror(error)));
  return false;
}

std::optional<std::string> ReadOrTell(const std::string& path) {
  std::string error;
  std::optional<std::string> bytes = ReadOwnFile(path, error);
  if (!bytes) Tell(FormatString2(IDS_CANNOT_READ, path, error));
  return bytes;
}

}  // namespace

// --- File > Export, Edit > Copy Data as Table ---

void CLumbraView::OnFileExport() {
  CLumbraDoc* doc = GetDocument();
  CExportDlg dialog(this);
  dialog.SetOptions(m_exportOptions);
  if (dialog.DoModal() != IDOK) return;
  m_exportOptions = dialog.Options();
  const UINT filters = m_exportOptions.format == ExportFormat::kJson  ? IDS_EXPORT_JSON_FILTER
                       : m_exportOptions.format == ExportFormat::kTsv ? IDS_EXPORT_TSV_FILTER
                                                                      : IDS_EXPORT_CSV_FILTER;
  const std::string& base = !doc->GetPathName().empty() ? doc->GetPathName() : doc->m_strPicturePath;
  const std::optional<std::string> path =
      AskFile(false, LoadStringResource(filters), WithExtension(base, ExportExtension(m_exportOptions.format)));
  if (!path) return;
  CWaitCursor wait;
  WriteOrTell(*path, ExportTable(*doc, m_exportOptions));
}

void CLumbraView::OnUpdateFileExport(CCmdUI* pCmdUI) {
  const CLumbraDoc* doc = GetDocument();
  pCmdUI->Enable(doc != nullptr && doc->GetPointCount() > 0);
}

void CLumbraView::OnEditCopyTable() {
  const CLumbraDoc* doc = GetDocument();
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (doc == nullptr || clipboard == nullptr) return;
  // Numbers always with '.', whatever the spreadsheet's locale: the tab-separated text fills two
  // columns in any of them, and a reader of CSV finds that too.
  ExportOptions options;
  options.format = ExportFormat::kTsv;
  const std::string tsv = ExportTable(*doc, options);
  options.format = ExportFormat::kCsv;
  const std::string csv = ExportTable(*doc, options);
  auto* mime = new QMimeData;
  mime->setData(QStringLiteral("text/plain"), QByteArray(tsv.data(), static_cast<qsizetype>(tsv.size())));
  mime->setData(QStringLiteral("text/tab-separated-values"),
                QByteArray(tsv.data(), static_cast<qsizetype>(tsv.size())));
  mime->setData(QStringLiteral("text/csv"), QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
  clipboard->setMimeData(mime);
}

// --- File > Save Calibration, Load Calibration ---

void CLumbraView::OnFileSaveCalibration() {
  const CLumbraDoc* doc = GetDocument();
  const std::optional<std::string> path =
      AskFile(false, LoadStringResource(IDS_CALIBRATION_FILTER), WithExtension(doc->m_strPicturePath, ".scvcal"));
  if (!path) return;
  WriteOrTell(*path, WriteCalibrationFile(CalibrationOf(*doc)));
}

void CLumbraView::OnUpdateFileSaveCalibration(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bYLimitSet); }

void CLumbraView::OnFileLoadCalibration() {
  CLumbraDoc* doc = GetDocument();
  const std::optional<std::string> path = AskFile(true, LoadStringResource(IDS_CALIBRATION_FILTER), "");
  if (!path) return;
  const std::optional<std::string> bytes = ReadOrTell(*path);
  if (!bytes) return;
  const CalibrationReadResult read = ReadCalibrationFile(*bytes);
  if (!read.calibration) {
    Tell(FormatString2(IDS_NOT_A_CALIBRATION, *path, read.error));
    return;
  }
  const std::string outside =
      CalibrationOutsidePicture(*read.calibration, ImageWidth(doc->m_hDib), ImageHeight(doc->m_hDib));
  if (!outside.empty()) {
    Tell(FormatString2(IDS_CALIBRATION_OUTSIDE, *path, outside));
    return;
  }
  // As after the third click: the pixels and values in place, every step done, and the settings
  // dialog for review, whose end computes the axes whether it is confirmed or not.
  const AxisCalibration& c = *read.calibration;
  doc->m_ptOrigin = c.origin;
  doc->m_ptXLimit = c.xLimit;
  doc->m_ptYLimit = c.yLimit;
  doc->m_dOriginX = c.originX;
  doc->m_dOriginY = c.originY;
  doc->m_dXLimit = c.xLimitValue;
  doc->m_dYLimit = c.yLimitValue;
  doc->m_bXLog = c.xLog ? TRUE : FALSE;
  doc->m_bYLog = c.yLog ? TRUE : FALSE;
  RestoreCalibrationSteps();
  doc->OnAxisSettings();
}

void CLumbraView::OnUpdateFileLoadCalibration(CCmdUI* pCmdUI) {
  const CLumbraDoc* doc = GetDocument();
  pCmdUI->Enable(doc != nullptr && doc->m_hDib && !doc->IsBuildingColorMap());
}

void CLumbraView::RestoreCalibrationSteps() {
  DestroyPrompt();
  m_bOriginSet = TRUE;
  m_bXLimitSet = TRUE;
  m_bYLimitSet = TRUE;
  viewport()->update();
}

// --- File > Save Project, Open Project ---

void CLumbraView::OnFileSaveProject() {
  CLumbraDoc* doc = GetDocument();
  if (doc->m_strPicturePath.empty()) {
    AfxMessageBox(IDS_PICTURE_HAS_NO_FILE, MB_OK | MB_ICONINFORMATION);
    return;
  }
  // Opening refuses a project whose points lie off its picture, so none is written that way.
  const std::vector<ProjectPoint> points = ProjectPointsOf(*doc);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const CPoint p = points[i].pixel;
    if (p.x < 0 || p.y < 0 || p.x >= doc->m_sizeDib.cx || p.y >= doc->m_sizeDib.cy) {
      AfxMessageBox(AfxFormatString1(IDS_PROJECT_POINT_OFF_PICTURE, std::to_string(i + 1)), MB_OK | MB_ICONINFORMATION);
      return;
    }
  }
  const std::optional<std::string> path =
      AskFile(false, LoadStringResource(IDS_PROJECT_FILTER), WithExtension(doc->m_strPicturePath, kProjectExtension));
  if (!path) return;
  CWaitCursor wait;
  ProjectData project;
  std::string error;
  if (!PictureChecksum(doc->m_strPicturePath, project.picture, error)) {
    Tell(FormatString2(IDS_CANNOT_READ, doc->m_strPicturePath, error));
    return;
  }
  project.picture.path = PicturePathForProject(doc->m_strPicturePath, *path);
  std::error_code ec;
  project.picture.absolutePath = fs::absolute(doc->m_strPicturePath, ec).lexically_normal().string();
  if (m_bYLimitSet) project.calibration = CalibrationOf(*doc);
  project.centroidMode = m_bCentroidMode != FALSE;
  project.autoLineMode = m_bAutoLineMode != FALSE;
  project.points = ProjectPointsOf(*doc);
  if (!WriteOrTell(*path, WriteProjectFile(project))) return;
  // The work is kept: New, another picture or Exit need not ask until something changes again.
  doc->SetModifiedFlag(FALSE);
  if (std::string title; GetFileTitle(*path, title)) doc->SetTitle(title);
}

void CLumbraView::OnUpdateFileSaveProject(CCmdUI* pCmdUI) {
  const CLumbraDoc* doc = GetDocument();
  pCmdUI->Enable(doc != nullptr && doc->m_hDib);
}

void CLumbraView::OnFileOpenProject() {
  const std::optional<std::string> path = AskFile(true, LoadStringResource(IDS_PROJECT_FILTER), "");
  if (path) OpenProjectFile(*path);
}

BOOL CLumbraView::OpenProjectFile(const std::string& path) {
  CLumbraDoc* doc = GetDocument();
  if (doc == nullptr || doc->IsBuildingColorMap()) return FALSE;
  const std::optional<std::string> bytes = ReadOrTell(path);
  if (!bytes) return FALSE;
  const ProjectReadResult read = ReadProjectFile(*bytes);
  if (!read.project) {
    Tell(FormatString2(IDS_NOT_A_PROJECT, path, read.error));
    return FALSE;
  }
  const ProjectData& project = *read.project;

  // The picture where the project says, else where the user points to it.
  const std::vector<std::string> candidates = PictureCandidates(project.picture, path);
  std::string picture;
  for (const std::string& candidate : candidates) {
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) {
      picture = candidate;
      break;
    }
  }
  if (picture.empty()) {
    const std::string& missing = candidates.empty() ? project.picture.path : candidates.front();
    if (AfxMessageBox(AfxFormatString1(IDS_PICTURE_MISSING, missing), MB_YESNO | MB_ICONQUESTION) != IDYES) {
      return FALSE;
    }
    const std::optional<std::string> found = AskFile(true, LoadStringResource(IDS_LOAD_BITMAP_FILTER), missing);
    if (!found) return FALSE;
    picture = *found;
  }
  ProjectPicture now;
  std::string error;
  if (!PictureChecksum(picture, now, error)) {
    Tell(FormatString2(IDS_CANNOT_READ, picture, error));
    return FALSE;
  }
  if ((now.bytes != project.picture.bytes || now.crc32 != project.picture.crc32) &&
      AfxMessageBox(AfxFormatString1(IDS_PICTURE_CHANGED, picture), MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return FALSE;
  }

  // The calibration and the points must lie on the picture read, before the document gives up
  // anything: a project that does not fit it is refused whole.
  const CLumbraDoc::PictureCheck fits = [&](const GlobalBlock& dib) -> BOOL {
    const long width = ImageWidth(dib);
    const long height = ImageHeight(dib);
    if (project.calibration) {
      const std::string outside = CalibrationOutsidePicture(*project.calibration, width, height);
      if (!outside.empty()) {
        Tell(FormatString2(IDS_CALIBRATION_OUTSIDE, path, outside));
        return FALSE;
      }
    }
    const std::string outside = PointsOutsidePicture(project.points, width, height);
    if (!outside.empty()) {
      Tell(FormatString2(IDS_PROJECT_POINTS_OUTSIDE, path, outside));
      return FALSE;
    }
    return TRUE;
  };
  // The loader asks to save unsaved points first; when it fails, or the user cancels, nothing has
  // changed.
  if (!doc->LoadBitmapFile(picture, fits)) return FALSE;
  if (project.calibration) {
    ApplyCalibration(*doc, *project.calibration);
    RestoreCalibrationSteps();
  }
  RestoreProjectPoints(*doc, project.points);
  if (project.calibration && (project.centroidMode || project.autoLineMode) && doc->EnsureColorMap()) {
    // The modes need the colour map, which the user agreed to when the project was saved.
    m_bCentroidMode = project.centroidMode ? TRUE : FALSE;
    m_bAutoLineMode = project.centroidMode ? FALSE : TRUE;
  }
  if (std::string title; GetFileTitle(path, title)) doc->SetTitle(title);
  OnSetCursor();
  doc->UpdateAllViews(nullptr, HINT_REPAINT);
  return TRUE;
}

bool CLumbraView::OnDataOutCommand(UINT nID, CCmdUI* pCmdUI) {
  static constexpr CommandEntry<CLumbraView> kCommands[] = {
      OnCommand<CLumbraView>(ID_FILE_EXPORT, &CLumbraView::OnFileExport, &CLumbraView::OnUpdateFileExport),
      OnCommand<CLumbraView>(ID_EDIT_COPY_TABLE, &CLumbraView::OnEditCopyTable, &CLumbraView::OnUpdateFileExport),
      OnCommand<CLumbraView>(ID_FILE_OPEN_PROJECT, &CLumbraView::OnFileOpenProject),
      OnCommand<CLumbraView>(ID_FILE_SAVE_PROJECT, &CLumbraView::OnFileSaveProject,
                             &CLumbraView::OnUpdateFileSaveProject),
      OnCommand<CLumbraView>(ID_FILE_LOAD_CALIBRATION, &CLumbraView::OnFileLoadCalibration,
                             &CLumbraView::OnUpdateFileLoadCalibration),
      OnCommand<CLumbraView>(ID_FILE_SAVE_CALIBRATION, &CLumbraView::OnFileSaveCalibration,
                             &CLumbraView::OnUpdateFileSaveCalibration),
  };
  return DispatchCommand<CLumbraView>(this, kCommands, nID, pCmdUI);
}
