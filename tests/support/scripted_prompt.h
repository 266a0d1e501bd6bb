#pragma once
// A user who answers from a script: every message box and file question is recorded, and the
// answers are taken in order (Cancel when the script has run out). Long builds get the display
// `progress` makes (silent when it is empty); the axis settings go to `axisSettings` and the table
// to `dataTable` (cancelled when they are empty). The one fake of the user prompt. It is the test's
// context too (`context`, with no recent-file list and no decoder until the test gives them),
// installed for its lifetime as a program's main installs its own.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/app_context.h"
#include "platform/framework/user_prompt.h"

struct RecordedMessage {
  std::string text;
  std::string caption;
  UINT type;
};

class ScriptedPrompt : public IUserPrompt {
 public:
  ScriptedPrompt() = default;
  ScriptedPrompt(const ScriptedPrompt&) = delete;
  ScriptedPrompt& operator=(const ScriptedPrompt&) = delete;

  int MessageBox(const std::string& text, const std::string& caption, UINT type) override {
    messages.push_back({text, caption, type});
    if (answers.empty()) return (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::optional<std::string> AskFileName(const FileDialogRequest& request) override {
    fileRequests.push_back(request);
    if (fileNames.empty()) return std::nullopt;
    std::optional<std::string> name = fileNames.front();
    fileNames.pop_front();
    return name;
  }

  void BeginWaitCursor() override {
    ++waitDepth;
    ++waitCount;
  }
  void EndWaitCursor() override { --waitDepth; }

  std::unique_ptr<IProgress> CreateProgress() override { return progress ? progress() : nullptr; }
  // The PDF question keeps the page and takes the resolution of `pdfDpi` when it is set.
  BOOL AskPdfPage(int /*nPages*/, int& /*nPage*/, int& nDpi) override {
    if (pdfDpi) nDpi = *pdfDpi;
    return TRUE;
  }
  BOOL EditAxisSettings(AxisSettings& settings) override { return axisSettings ? axisSettings(settings) : FALSE; }
  BOOL EditDataTable(CDoubleArray* pXValues, CDoubleArray* pYValues) override {
    return dataTable ? dataTable(pXValues, pYValues) : FALSE;
  }

  // Text questions take `textAnswers` in order (Cancel when they have run out).
  std::optional<std::string> AskText(const std::string& caption, const std::string& /*label*/,
                                     const std::string& proposed) override {
    textRequests.push_back({caption, proposed});
    if (textAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = textAnswers.front();
    textAnswers.pop_front();
    return answer;
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const RecordedMessage& m : messages) texts.push_back(m.text);
    return texts;
  }

  std::deque<int> answers;                           // IDYES, IDNO, IDCANCEL, IDOK
  std::deque<std::optional<std::string>> fileNames;  // nullopt = Cancel
  std::vector<RecordedMessage> messages;
  std::vector<FileDialogRequest> fileRequests;
  int waitDepth = 0;
  int waitCount = 0;
  std::function<std::unique_ptr<IProgress>()> progress;
  std::function<BOOL(AxisSettings&)> axisSettings;
  std::optional<int> pdfDpi;
  std::function<BOOL(CDoubleArray*, CDoubleArray*)> dataTable;
  struct TextRequest {
    std::string caption;
    std::string proposed;
  };
  std::deque<std::optional<std::string>> textAnswers;  // nullopt = Cancel
  std::vector<TextRequest> textRequests;

  AppContext context{*this};

 private:
  CAppContextScope installed_{context};
};
