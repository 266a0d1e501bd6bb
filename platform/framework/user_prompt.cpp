#include "platform/framework/user_prompt.h"

#include <cstdio>

#include "platform/framework/strings.h"

namespace {

class StandardErrorPrompt final : public IUserPrompt {
 public:
  int MessageBox(const std::string& text, const std::string& /*caption*/, UINT type) override {
    std::fprintf(stderr, "%s\n", text.c_str());
    switch (type & MB_TYPEMASK) {
      case MB_YESNO: return IDNO;
      case MB_YESNOCANCEL:
      case MB_OKCANCEL: return IDCANCEL;
      default: return IDOK;
    }
  }
  std::optional<std::string> AskFileName(const FileDialogRequest&) override { return std::nullopt; }
};

StandardErrorPrompt g_standardErrorPrompt;
IUserPrompt* g_prompt = &g_standardErrorPrompt;

}  // namespace

IUserPrompt& UserPrompt() { return *g_prompt; }

IUserPrompt* SetUserPrompt(IUserPrompt* prompt) {
  IUserPrompt* previous = g_prompt == &g_standardErrorPrompt ? nullptr : g_prompt;
  g_prompt = prompt ? prompt : &g_standardErrorPrompt;
  return previous;
}

int AfxMessageBox(std::string_view text, UINT type) {
  return UserPrompt().MessageBox(std::string(text), std::string(LoadStringResource(AFX_IDS_APP_TITLE)), type);
}

int AfxMessageBox(UINT stringId, UINT type) { return AfxMessageBox(LoadStringResource(stringId), type); }

int SystemMessageBox(std::string_view text, UINT type) {
  return UserPrompt().MessageBox(std::string(text), std::string(), type);
}
