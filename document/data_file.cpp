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

std::string CurveFileName(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || byte < 0x20 || byte == 0x7F) c = '_';
  }
  if (!out.empty() && out[0] == '.') out[0] = '_';
  return out + ".dat";
}

std::string CLumbraDoc::ProposedSaveName() const {
  // The first curve's file keeps the name it always had; each other curve's names it too.
  if (m_nCurrentCurve > 0) {
    if (m_strPicturePath.empty()) return CurveFileName(CurveName(m_nCurrentCurve));
    const std::filesystem::path picture(m_strPicturePath);
    return (picture.parent_path() / (picture.stem().string() + "_" + CurveFileName(CurveName(m_nCurrentCurve))))
        .string();
  }
  if (m_strPicturePath.empty()) return CDocument::ProposedSaveName();
  std::string name = std::filesystem::path(m_strPicturePath).replace_extension(".dat").string();
  if (name == m_strPicturePath) name += ".dat";
  return name;
}
