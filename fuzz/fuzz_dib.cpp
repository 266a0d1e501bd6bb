// PrepareDib and the palette on any block at all, as a pasted one may be: whatever it keeps must
// be readable as its header declares, and the palette must match the colour table.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "document/lumbra_doc.h"
#include "fuzz_check.h"
#include "platform/framework/app_context.h"
#include "platform/framework/user_prompt.h"

namespace {

class SilentPrompt final : public IUserPrompt {
 public:
  int MessageBox(const std::string&, const std::string&, UINT) override { return IDOK; }
  std::optional<std::string> AskFileName(const FileDialogRequest&) override { return std::nullopt; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SilentPrompt prompt;
  static AppContext context{prompt};
  CLumbraDoc doc;
  doc.SetContext(&context);
  doc.m_hDib = GlobalBlock::Alloc(size);
  if (size != 0) std::memcpy(doc.m_hDib.data(), data, size);
  doc.PrepareDib();
  if (doc.m_hDib) {
    CheckAcceptedBlock(doc.m_hDib, /*reader=*/false);
    if (doc.m_pPalette && doc.m_pPalette->GetEntryCount() != ColorCount(doc.m_hDib)) std::abort();
    if (doc.m_sizeDib.cx != ImageWidth(doc.m_hDib) || doc.m_sizeDib.cy != ImageHeight(doc.m_hDib)) std::abort();
  }
  return 0;
}
