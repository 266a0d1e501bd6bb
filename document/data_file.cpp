#include "document/data_file.h"

#include <filesystem>

#include "document/lumbra_doc.h"
#include "platform/framework/atomic_file.h"
#include "platform/framework/number_text.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"

std::string DataFileLine(double x, double y) {
  // Data files travel between systems: CR LF on every platform.
  return FormatNumber(x) + "  " + FormatNumber(y) + "\r\n";
}

std::string DataFileText(const CDoubleArray& xValues, const CDoubleArray& yValues) {
  std::string text;
  for (int i = 0; i < xValues.GetSize(); ++i) text += DataFileLine(xValues.GetValue(i), yValues.GetValue(i));
  return text;
}

bool WriteDataFile(std::FILE* file, const CDoubleArray& xValues, const CDoubleArray& yValues) {
  for (int i = 0; i < xValues.GetSize(); ++i) {
    const std::string line = DataFileLine(xValues.GetValue(i), yValues.GetValue(i));
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) return false;
  }
  return std::fflush(file) == 0 && std::ferror(file) == 0;
}

BOOL CLumbraDoc::OnSaveDocument(const std::string& path) {
  if (GetPointCount() == 0) return TRUE;

  // Through a temporary file: a full disk or a failed write leaves the previous file as it was.
  const bool saved = WriteFileAtomically(path, DataFileText(m_xValues, m_yValues)) == 0;
  if (!saved) {
    ReportSaveLoadException(path, CFileException(CFileException::none, -1), TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  m_bPastedPictureUnsaved = false;
  return TRUE;
}

void CLumbraDoc::SetPathName(const std::string& path, BOOL /*bAddToMRU*/) {
  // Saved data files never enter the recent-file list, which lists pictures only.
  m_strPathName = path;
  std::string title;
  if (!GetFileTitle(path, title)) return;
  SetTitle(AnsiUpper(title));
}

std::string CLumbraDoc::ProposedSaveName() const {
  if (m_strPicturePath.empty()) return CDocument::ProposedSaveName();
  std::string name = std::filesystem::path(m_strPicturePath).replace_extension(".dat").string();
  if (name == m_strPicturePath) name += ".dat";
  return name;
}
