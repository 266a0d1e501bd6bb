// The data-out commands ask and tell; the document layer (document/work_files.h) decides what is
// written and what is refused. They live with the view because a project and a calibration are
// the view's state too: its calibration steps and its modes.

#include "view/qt/view_data_out.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "document/calibration_file.h"
#include "document/export.h"
#include "document/file_text.h"
#include "document/lumbra_doc.h"
#include "document/project_file.h"
#include "document/qt/export_dlg.h"
#include "document/work_files.h"
#include "image/dib.h"
#include "platform/framework/app_context.h"
#include "platform/framework/atomic_file.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"
#include "resources/resource.h"
#include "view/qt/lumbra_view.h"

namespace {

// A string resource with %1, %2 and %3 replaced, in one pass: an argument holding "%2" stays as it is.
std::string FormatString3(UINT id, std::string_view first, std::string_view second, std::string_view third = {}) {
  const std::string_view format = LoadStringResource(id);
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '3') {
      out += format[i + 1] == '1' ? first : format[i + 1] == '2' ? second : third;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

std::string FormatString2(UINT id, std::string_view first, std::string_view second) {
  return FormatString3(id, first, second);
}

void Tell(IUserPrompt& prompt, const std::string& text) { AfxMessageBox(prompt, text, MB_OK | MB_ICONEXCLAMATION); }

// A fault about the file at `path`: its message names the file, then what is wrong.
void TellAbout(IUserPrompt& prompt, const std::string& path, const WorkFileFault& fault) {
  Tell(prompt, FormatString2(fault.message, path, fault.detail));
}

std::optional<std::string> AskFile(IUserPrompt& prompt, bool open, std::string_view filters,
                                   const std::string& proposed) {
  FileDialogRequest request;
  request.open = open;
  request.proposedName = proposed;
  request.filters = ParseFileFilters(filters);
  request.hideReadOnly = true;
  request.pathMustExist = true;
  request.fileMustExist = open;
  std::optional<std::string> chosen = prompt.AskFileName(request);
  if (chosen && chosen->empty()) chosen.reset();
  return chosen;
}

// Written through the shared atomic routine: a failed write keeps the file that was there.
bool WriteOrTell(IUserPrompt& prompt, const std::string& path, const std::string& bytes) {
  const int error = WriteFileAtomically(path, bytes);
  if (error == 0) return true;
  Tell(prompt, FormatString2(IDS_CANNOT_WRITE, path, std::strerror(error)));
  return false;
}

std::optional<std::string> ReadOrTell(IUserPrompt& prompt, const std::string& path) {
  std::string error;
  std::optional<std::string> bytes = ReadOwnFile(path, error);
  if (!bytes) Tell(prompt, FormatString2(IDS_CANNOT_READ, path, error));
  return bytes;
}

}  // namespace

IUserPrompt& CViewDataOut::Prompt() const { return m_view.Context().prompt; }

// --- File > Export, Edit > Copy Data as Table ---

void CViewDataOut::OnFileExport() {
  CLumbraDoc* doc = m_view.GetDocument();
  CExportDlg dialog(&m_view);
  dialog.SetOptions(m_exportOptions);
  dialog.m_bPerCurve = m_bExportPerCurve ? TRUE : FALSE;
  if (dialog.DoModal() != IDOK) return;
  m_exportOptions = dialog.Options();
  m_bExportPerCurve = dialog.m_bPerCurve != FALSE;
  const UINT filters = m_exportOptions.format == ExportFormat::kJson  ? IDS_EXPORT_JSON_FILTER
                       : m_exportOptions.format == ExportFormat::kTsv ? IDS_EXPORT_TSV_FILTER
                                                                      : IDS_EXPORT_CSV_FILTER;
  const std::optional<std::string> path =
      AskFile(Prompt(), false, LoadStringResource(filters), ProposedExportName(*doc, m_exportOptions.format));
  if (!path) return;
  CWaitCursor wait(Prompt());
  if (!m_bExportPerCurve || doc->CurveCount() < 2) {
    WriteOrTell(Prompt(), *path, ExportTable(*doc, m_exportOptions));
    return;
  }
  // One file each, beside the one chosen: its name, "_" and the curve's. Two curves whose names
  // make one file are refused before anything is written.
  const std::vector<std::string> paths = CurveExportPaths(*doc, *path);
  for (int c = 0; c < doc->CurveCount(); ++c) {
    for (int other = 0; other < c; ++other) {
      if (paths[static_cast<std::size_t>(c)] != paths[static_cast<std::size_t>(other)]) continue;
      Tell(Prompt(), FormatString3(IDS_EXPORT_NAMES_CLASH, doc->CurveName(other), doc->CurveName(c),
                                   paths[static_cast<std::size_t>(c)]));
      return;
    }
  }
  for (int c = 0; c < doc->CurveCount(); ++c) {
    ExportOptions one = m_exportOptions;
    one.curve = c;
    if (!WriteOrTell(Prompt(), paths[static_cast<std::size_t>(c)], ExportTable(*doc, one))) return;
  }
}

void CViewDataOut::OnUpdateFileExport(CCmdUI* pCmdUI) {
  const CLumbraDoc* doc = m_view.GetDocument();
  // Every curve is written: a new, empty current curve leaves the others to export.
  bool points = false;
  for (int c = 0; doc != nullptr && c < doc->CurveCount() && !points; ++c)
    points = doc->CurveTable(c).GetPointCount() > 0;
  pCmdUI->Enable(points);
}

void CViewDataOut::OnEditCopyTable() {
  const CLumbraDoc* doc = m_view.GetDocument();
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

void CViewDataOut::OnFileSaveCalibration() {
  const CLumbraDoc* doc = m_view.GetDocument();
  const std::optional<std::string> path =
      AskFile(Prompt(), false, LoadStringResource(IDS_CALIBRATION_FILTER), ProposedCalibrationName(*doc));
  if (!path) return;
  WriteOrTell(Prompt(), *path, WriteCalibrationFile(CalibrationOf(*doc)));
}

void CViewDataOut::OnUpdateFileSaveCalibration(CCmdUI* pCmdUI) { pCmdUI->Enable(m_view.m_bYLimitSet); }

void CViewDataOut::OnFileLoadCalibration() {
  CLumbraDoc* doc = m_view.GetDocument();
  const std::optional<std::string> path = AskFile(Prompt(), true, LoadStringResource(IDS_CALIBRATION_FILTER), "");
  if (!path) return;
  const std::optional<std::string> bytes = ReadOrTell(Prompt(), *path);
  if (!bytes) return;
  const CalibrationForPicture read =
      ReadCalibrationForPicture(*bytes, ImageWidth(doc->m_hDib), ImageHeight(doc->m_hDib));
  if (!read.calibration) {
    TellAbout(Prompt(), *path, read.fault);
    return;
  }
  // As after the third click: the pixels and values in place, every step done, and the settings
  // dialog for review, whose end computes the axes whether it is confirmed or not.
  ApplyCalibration(*doc, *read.calibration);
  m_view.RestoreCalibrationSteps();
  doc->OnAxisSettings();
}

void CViewDataOut::OnUpdateFileLoadCalibration(CCmdUI* pCmdUI) {
  const CLumbraDoc* doc = m_view.GetDocument();
  pCmdUI->Enable(doc != nullptr && doc->m_hDib && !doc->IsBuildingColorMap());
}

// --- File > Save Project, Open Project ---

void CViewDataOut::OnFileSaveProject() {
  CLumbraDoc* doc = m_view.GetDocument();
  if (const WorkFileFault fault = CheckProjectSave(*doc)) {
    const std::string text = fault.detail.empty() ? std::string(LoadStringResource(fault.message))
                                                  : AfxFormatString1(fault.message, fault.detail);
    AfxMessageBox(Prompt(), text, MB_OK | MB_ICONINFORMATION);
    return;
  }
  const std::optional<std::string> path =
      AskFile(Prompt(), false, LoadStringResource(IDS_PROJECT_FILTER), ProposedProjectName(*doc));
  if (!path) return;
  CWaitCursor wait(Prompt());
  DigitizingModes modes;
  modes.centroid = m_view.m_bCentroidMode != FALSE;
  modes.autoLine = m_view.m_bAutoLineMode != FALSE;
  modes.followCurve = m_view.m_bFollowMode != FALSE;
  std::string error;
  const std::optional<ProjectData> project = ProjectOf(*doc, m_view.m_bYLimitSet != FALSE, modes, *path, error);
  if (!project) {
    Tell(Prompt(), FormatString2(IDS_CANNOT_READ, doc->m_strPicturePath, error));
    return;
  }
  if (!WriteOrTell(Prompt(), *path, WriteProjectFile(*project))) return;
  // The work is kept, every curve of it: New, another picture or Exit need not ask until something
  // changes again.
  doc->MarkAllCurvesSaved();
  if (std::string title; GetFileTitle(*path, title)) doc->SetTitle(title);
}

void CViewDataOut::OnUpdateFileSaveProject(CCmdUI* pCmdUI) {
  const CLumbraDoc* doc = m_view.GetDocument();
  pCmdUI->Enable(doc != nullptr && doc->m_hDib);
}

void CViewDataOut::OnFileOpenProject() {
  const std::optional<std::string> path = AskFile(Prompt(), true, LoadStringResource(IDS_PROJECT_FILTER), "");
  if (path) OpenProjectFile(*path);
}

bool CViewDataOut::OpenProjectFile(const std::string& path) {
  CLumbraDoc* doc = m_view.GetDocument();
  if (doc == nullptr || doc->IsBuildingColorMap()) return false;
  const std::optional<std::string> bytes = ReadOrTell(Prompt(), path);
  if (!bytes) return false;
  const ProjectReadResult read = ReadProjectFile(*bytes);
  if (!read.project) {
    Tell(Prompt(), FormatString2(IDS_NOT_A_PROJECT, path, read.error));
    return false;
  }
  const ProjectData& project = *read.project;

  // The picture where the project says, else where the user points to it.
  std::string picture = FindProjectPicture(project.picture, path);
  if (picture.empty()) {
    const std::vector<std::string> candidates = PictureCandidates(project.picture, path);
    const std::string& missing = candidates.empty() ? project.picture.path : candidates.front();
    if (AfxMessageBox(Prompt(), AfxFormatString1(IDS_PICTURE_MISSING, missing), MB_YESNO | MB_ICONQUESTION) != IDYES) {
      return false;
    }
    const std::optional<std::string> found =
        AskFile(Prompt(), true, LoadStringResource(IDS_LOAD_BITMAP_FILTER), missing);
    if (!found) return false;
    picture = *found;
  }
  ProjectPicture now;
  std::string error;
  if (!PictureChecksum(picture, now, error)) {
    Tell(Prompt(), FormatString2(IDS_CANNOT_READ, picture, error));
    return false;
  }
  if (PictureChanged(project.picture, now) &&
      AfxMessageBox(Prompt(), AfxFormatString1(IDS_PICTURE_CHANGED, picture), MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return false;
  }

  // The calibration and the points must lie on the picture read, before the document gives up
  // anything: a project that does not fit it is refused whole.
  const CLumbraDoc::PictureCheck fits = [&](const GlobalBlock& dib) -> bool {
    const WorkFileFault fault = CheckProjectFits(project, ImageWidth(dib), ImageHeight(dib));
    if (fault) TellAbout(Prompt(), path, fault);
    return !fault;
  };
  // The loader asks to save unsaved points first; when it fails, or the user cancels, nothing has
  // changed.
  if (!doc->LoadBitmapFile(picture, fits)) return false;
  ApplyProject(*doc, project);
  if (project.calibration) m_view.RestoreCalibrationSteps();
  // The modes need the colour map, which the user agreed to when the project was saved.
  if (const DigitizingModes modes = ProjectModes(project); modes.Any() && doc->EnsureColorMap()) {
    m_view.m_bCentroidMode = modes.centroid ? TRUE : FALSE;
    m_view.m_bAutoLineMode = modes.autoLine ? TRUE : FALSE;
    m_view.m_bFollowMode = modes.followCurve ? TRUE : FALSE;
  }
  if (std::string title; GetFileTitle(path, title)) doc->SetTitle(title);
  m_view.OnSetCursor();
  doc->UpdateAllViews(nullptr, HINT_REPAINT);
  return true;
}

bool CViewDataOut::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  static constexpr CommandEntry<CViewDataOut> kCommands[] = {
      OnCommand<CViewDataOut>(ID_FILE_EXPORT, &CViewDataOut::OnFileExport, &CViewDataOut::OnUpdateFileExport),
      OnCommand<CViewDataOut>(ID_EDIT_COPY_TABLE, &CViewDataOut::OnEditCopyTable, &CViewDataOut::OnUpdateFileExport),
      OnCommand<CViewDataOut>(ID_FILE_OPEN_PROJECT, &CViewDataOut::OnFileOpenProject),
      OnCommand<CViewDataOut>(ID_FILE_SAVE_PROJECT, &CViewDataOut::OnFileSaveProject,
                              &CViewDataOut::OnUpdateFileSaveProject),
      OnCommand<CViewDataOut>(ID_FILE_LOAD_CALIBRATION, &CViewDataOut::OnFileLoadCalibration,
                              &CViewDataOut::OnUpdateFileLoadCalibration),
      OnCommand<CViewDataOut>(ID_FILE_SAVE_CALIBRATION, &CViewDataOut::OnFileSaveCalibration,
                              &CViewDataOut::OnUpdateFileSaveCalibration),
  };
  return DispatchCommand<CViewDataOut>(this, kCommands, nID, pCmdUI);
}
