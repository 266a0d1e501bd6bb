#pragma once
// The user prompt of the window layer: message boxes with the program's icons and buttons, the
// file dialogs, and the busy cursor. Every dialog runs through RunModalDialog, so tests answer
// them through the modal hook; buttons carry their answer (IDOK, IDYES, ...) as control id.

#include "platform/framework/user_prompt.h"

class QtUserPrompt : public IUserPrompt {
 public:
  // The program's main puts it in its context (app_context.h).
  QtUserPrompt() = default;
  ~QtUserPrompt() override;
  QtUserPrompt(const QtUserPrompt&) = delete;
  QtUserPrompt& operator=(const QtUserPrompt&) = delete;

  int MessageBox(const std::string& text, const std::string& caption, UINT type) override;
  int MessageBoxWithHelp(const std::string& text, const std::string& caption, UINT type, DWORD helpContext) override;
  std::optional<std::string> AskFileName(const FileDialogRequest& request) override;
  std::optional<std::string> AskText(const std::string& caption, const std::string& label,
                                     const std::string& proposed) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;

 private:
  int m_waitDepth = 0;
};

// The caption of a message box that asks for the system's default one.
inline constexpr const char* kSystemDefaultCaption = "Error";
