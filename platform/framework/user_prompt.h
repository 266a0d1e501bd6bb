#pragma once
// How code without a window reaches the user: message boxes, file-name questions, the busy
// cursor, the progress display of long work, the axis-settings editor and the table editor. The
// program's context (app_context.h) carries one: the window layer's, in tests a scripted one, in
// the command-line program none of its own (messages go to standard error). A document uses its
// context's (CDocument::Prompt); the functions below without a prompt use the installed context's.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/framework/progress.h"
#include "platform/framework/types.h"

// Message box buttons and icons (combinable flags) and answers.
inline constexpr UINT MB_OK = 0x00;
inline constexpr UINT MB_OKCANCEL = 0x01;
inline constexpr UINT MB_YESNOCANCEL = 0x03;
inline constexpr UINT MB_YESNO = 0x04;
inline constexpr UINT MB_TYPEMASK = 0x0F;
inline constexpr UINT MB_ICONSTOP = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr UINT MB_ICONMASK = 0xF0;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct FileFilter {
  std::string description;  // "All Files (*.*)"
  std::string patterns;     // "*.*", or several joined by ';'
  friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

struct FileDialogRequest {
  bool open = true;          // an Open dialog; otherwise Save As
  std::string title;         // "File Save As"
  std::string proposedName;  // initial file name, may be empty
  std::vector<FileFilter> filters;
  bool hideReadOnly = true;
  bool pathMustExist = true;   // the directory must exist
  bool fileMustExist = false;  // Open dialogs: the file must exist
};

// The filters of a filter text "description|patterns|...||": each description exactly as written,
// each pattern list without the blanks around it.
std::vector<FileFilter> ParseFileFilters(std::string_view text);

// The answer of a user who declines every question of a box of `type`: No, else Cancel, and OK
// to a box that only tells. A prompt without a person behind it answers so.
int DeclinedAnswer(UINT type);

// The Plot Axes Settings command's view of the calibration: the three pixel positions, the four
// typed values and the two log flags, as the dialog shows them.
struct AxisSettings {
  CPoint ptOrigin;
  CPoint ptXLimit;
  CPoint ptYLimit;
  double dOriginX = 0.0;
  double dOriginY = 0.0;
  double dXLimit = 0.0;
  double dYLimit = 0.0;
  BOOL bXLog = FALSE;
  BOOL bYLog = FALSE;
};

class CDoubleArray;

class IUserPrompt {
 public:
  virtual ~IUserPrompt() = default;
  // An empty caption stands for the system's default caption. Returns IDOK, IDCANCEL, IDYES, IDNO.
  virtual int MessageBox(const std::string& text, const std::string& caption, UINT type) = 0;
  // The same box, with F1 in it opening the help topic of `helpContext` (help_ids.h).
  virtual int MessageBoxWithHelp(const std::string& text, const std::string& caption, UINT type,
                                 DWORD /*helpContext*/) {
    return MessageBox(text, caption, type);
  }
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<std::string> AskFileName(const FileDialogRequest& request) = 0;
  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}
  // The display of one long build (progress.h); nullptr stands for a silent one.
  virtual std::unique_ptr<IProgress> CreateProgress() { return nullptr; }
  // Shows `settings` for review. TRUE when the user confirmed; `settings` then holds the user's
  // values. FALSE when cancelled, whatever `settings` holds; without an editor the settings are
  // kept, as if the user had cancelled.
  virtual BOOL EditAxisSettings(AxisSettings& /*settings*/) { return FALSE; }
  // Edit > Data: shows the table for editing. TRUE when the user confirmed: both lists then hold
  // the edited table. FALSE when cancelled (and without an editor): the lists are untouched.
  virtual BOOL EditDataTable(CDoubleArray* /*pXValues*/, CDoubleArray* /*pYValues*/) { return FALSE; }
  // Which page of a PDF of nPages pages to load (1..nPages) and at what resolution (72..1200
  // dpi), starting from the values given. TRUE with the user's answer; FALSE when cancelled,
  // with both unchanged. Without a dialog the values given stand, as if confirmed.
  virtual BOOL AskPdfPage(int /*nPages*/, int& /*nPage*/, int& /*nDpi*/) { return TRUE; }
  // A line of text, `proposed` filled in and selected; nothing when the user cancelled (and
  // without a dialog).
  virtual std::optional<std::string> AskText(const std::string& /*caption*/, const std::string& /*label*/,
                                             const std::string& /*proposed*/) {
    return std::nullopt;
  }
};

// The prompt of the installed context (app_context.h). Without an installed one, messages go to
// standard error and questions are answered with Cancel (or No), so nothing is discarded unasked.
IUserPrompt& UserPrompt();

// A progress display from `prompt`; never null.
std::unique_ptr<IProgress> CreateProgress(IUserPrompt& prompt);

// A message box with the program's title as caption, from the prompt in force or from `prompt`.
int AfxMessageBox(std::string_view text, UINT type = MB_OK | MB_ICONEXCLAMATION);
int AfxMessageBox(UINT stringId, UINT type = MB_OK | MB_ICONEXCLAMATION);
int AfxMessageBox(IUserPrompt& prompt, std::string_view text, UINT type = MB_OK | MB_ICONEXCLAMATION);
int AfxMessageBox(IUserPrompt& prompt, UINT stringId, UINT type = MB_OK | MB_ICONEXCLAMATION);
// A message box whose F1 opens the topic of help id nIDHelp (context HID_BASE_PROMPT + nIDHelp).
int AfxMessageBox(UINT stringId, UINT type, UINT nIDHelp);
int AfxMessageBox(IUserPrompt& prompt, UINT stringId, UINT type, UINT nIDHelp);
// A message box with no owner and the system's default caption.
int SystemMessageBox(IUserPrompt& prompt, std::string_view text, UINT type);

// The busy cursor of `prompt` for the lifetime of the object.
class CWaitCursor {
 public:
  explicit CWaitCursor(IUserPrompt& prompt) : prompt_(prompt) { prompt_.BeginWaitCursor(); }
  ~CWaitCursor() { prompt_.EndWaitCursor(); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

 private:
  IUserPrompt& prompt_;
};
