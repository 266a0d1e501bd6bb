/*
 * Carries messages and questions to the user through an IUserPrompt. The AfxMessageBox overloads
 * without a prompt take the installed context's and hand over to those with one, which turn string
 * ids into text and add the program's title. Beside them stand the choice of a declining answer
 * and the splitting of file-filter texts.
 */
#include "platform/framework/user_prompt.h"

#include "platform/framework/app_context.h"
#include "platform/framework/help_ids.h"
#include "platform/framework/strings.h"

IUserPrompt& UserPrompt() { return AfxGetContext().prompt; }

std::unique_ptr<IProgress> CreateProgress(IUserPrompt& prompt) {
  // A prompt may return nullptr for a silent display; replacing it here spares callers the test.
  std::unique_ptr<IProgress> progress = prompt.CreateProgress();
  if (!progress) progress = std::make_unique<CSilentProgress>();
  return progress;
}

int AfxMessageBox(std::string_view text, UINT type) { return AfxMessageBox(UserPrompt(), text, type); }

int AfxMessageBox(UINT stringId, UINT type) { return AfxMessageBox(UserPrompt(), stringId, type); }

int AfxMessageBox(IUserPrompt& prompt, std::string_view text, UINT type) {
  // If no title string is found the caption is empty, which the prompt takes as the system's
  // default caption.
  return prompt.MessageBox(std::string(text), std::string(LoadStringResource(AFX_IDS_APP_TITLE)), type);
}

int AfxMessageBox(IUserPrompt& prompt, UINT stringId, UINT type) {
  return AfxMessageBox(prompt, LoadStringResource(stringId), type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT nIDHelp) {
  return AfxMessageBox(UserPrompt(), stringId, type, nIDHelp);
}

int AfxMessageBox(IUserPrompt& prompt, UINT stringId, UINT type, UINT nIDHelp) {
  return prompt.MessageBoxWithHelp(std::string(LoadStringResource(stringId)),
                                   std::string(LoadStringResource(AFX_IDS_APP_TITLE)), type, HID_BASE_PROMPT + nIDHelp);
}

int SystemMessageBox(IUserPrompt& prompt, std::string_view text, UINT type) {
  return prompt.MessageBox(std::string(text), std::string(), type);
}

int DeclinedAnswer(UINT type) {
  // The mask removes the icon flags: MB_YESNO | MB_ICONQUESTION is 0x24 and leaves 0x04.
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
      return IDNO;
    case MB_YESNOCANCEL:
    case MB_OKCANCEL:
      return IDCANCEL;
    default:
      return IDOK;
  }
}

std::vector<FileFilter> ParseFileFilters(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  // Each bar ends a piece, and what follows the last bar is one more, perhaps empty.
  // "Text|*.txt||" gives "Text", "*.txt" and two empty pieces, hence one filter. A description
  // with no piece after it is dropped by the loop below.
  for (std::size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|', start)) {
    pieces.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  pieces.push_back(text.substr(start));
  std::vector<FileFilter> filters;
  // The list ends at the first empty description (the "||" at its end).
  for (std::size_t i = 0; i + 1 < pieces.size() && !pieces[i].empty(); i += 2) {
    std::string_view patterns = pieces[i + 1];
    const std::size_t first = patterns.find_first_not_of(' ');
    patterns = first == std::string_view::npos ? std::string_view() : patterns.substr(first);
    // For a list of blanks only, find_last_not_of returns npos, and adding 1 wraps it to 0, so the
    // result is empty.
    patterns = patterns.substr(0, patterns.find_last_not_of(' ') + 1);
    filters.push_back({std::string(pieces[i]), std::string(patterns)});
  }
  return filters;
}
