// Stands in for the picture loader until the picture readers are part of the core: the linker
// takes this definition only when no other one exists (it lives in a library linked after the
// core). It refuses every picture the way the loader refuses an unreadable one, so the
// recent-file command behaves as it will with the real loader for files that cannot be opened.

#include <cerrno>
#include <cstdio>

#include "document/lumbra_doc.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"

BOOL CLumbraDoc::LoadBitmapFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    ReportSaveLoadException(path, CFileException::FromErrno(errno), FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    return FALSE;
  }
  std::fclose(file);
  SystemMessageBox("Couldn't load DIB", MB_OK | MB_ICONINFORMATION);
  return FALSE;
}
