/*
 * One process-wide pointer holds the current context; scopes swap it and put it back, and while it
 * is null, lookups fall back to a standard-error context.
 */
#include "platform/framework/app_context.h"

#include <cstdio>

#include "platform/framework/user_prompt.h"

namespace {

class StandardErrorUserPrompt final : public IUserPrompt {
 public:
  int MessageBox(const std::string& text, const std::string& /*caption*/, UINT type) override {
    std::fprintf(stderr, "%s\n", text.c_str());
    return DeclinedAnswer(type);
  }
  std::optional<std::string> AskFileName(const FileDialogRequest&) override { return std::nullopt; }
};

// Function-local, so that code run by a static initialiser finds it made.
AppContext& StandardErrorContext() {
  static AppContext context(StandardErrorPrompt());
  return context;
}

// Returned by reference so that scopes can assign through it.
AppContext*& Installed() {
  static AppContext* installed = nullptr;
  return installed;
}

}  // namespace

IUserPrompt& StandardErrorPrompt() {
  static StandardErrorUserPrompt prompt;
  return prompt;
}

AppContext& AfxGetContext() {
  AppContext* installed = Installed();
  return installed != nullptr ? *installed : StandardErrorContext();
}

// Nested scopes must end in reverse order of creation, or a destructor reinstates the wrong
// context.
CAppContextScope::CAppContextScope(AppContext& context) : previous_(Installed()) { Installed() = &context; }

CAppContextScope::~CAppContextScope() { Installed() = previous_; }
