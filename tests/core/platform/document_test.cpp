/*
 * Checks the framework's document class with its views, its saving and opening of files, and its
 * single-document template. TestDoc and TestView derive from the real classes and record what the
 * framework calls on them, so a test drives a public method and then reads the records. A
 * ScriptedPrompt takes the user's place: it gives the prepared answers and file names and keeps
 * the messages, and it has to exist before the call that asks. Several tests save or open real
 * files in temporary folders, and set the modified flag first to see whether a call clears it.
 */
#include "platform/framework/document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/strings.h"
#include "tests/support/scripted_prompt.h"

namespace {

// A document whose saves are recorded and may be made to fail.
class TestDoc : public CDocument {
 public:
  // Records the path before failing, so refused saves count in `saved` too. Otherwise the base
  // class does the save, and the tests expect it to clear the modified flag.
  BOOL OnSaveDocument(const std::string& path) override {
    saved.push_back(path);
    if (!saveSucceeds) return FALSE;
    return CDocument::OnSaveDocument(path);
  }
  // Counts the calls only, and so shows whether opening a file got as far as dropping the old
  // contents.
  void DeleteContents() override { ++deleted; }
  std::string Proposed() const { return ProposedSaveName(); }

  std::vector<std::string> saved;
  bool saveSucceeds = true;
  int deleted = 0;
};

// A view that records its updates; one may remove another view while it is updated.
class TestView : public CView {
 public:
  // The update is recorded before the other view is removed. This view has to be attached itself,
  // as it reaches the document through GetDocument().
  void OnUpdate(CView* sender, LPARAM hint, void* /*pHint*/) override {
    updates.push_back({sender, hint});
    if (removeOnUpdate != nullptr) GetDocument()->RemoveView(removeOnUpdate);
  }
  void OnDocumentTitleChanged() override { ++titleChanges; }

  struct Update {
    CView* sender;
    LPARAM hint;
  };
  std::vector<Update> updates;
  CView* removeOnUpdate = nullptr;
  int titleChanges = 0;
};

TEST(DocumentViewsTest, UpdatesEveryViewButTheSenderEvenWhenOneLeavesOnTheWay) {
  TestDoc doc;
  TestView first, second, third;
  doc.AddView(&first);
  doc.AddView(&second);
  doc.AddView(&second);  // a view is listed once
  doc.AddView(&third);
  ASSERT_EQ(doc.GetViews().size(), 3u);
  EXPECT_EQ(doc.GetFirstView(), &first);
  EXPECT_EQ(second.GetDocument(), &doc);

  doc.UpdateAllViews(&first, 7);
  EXPECT_TRUE(first.updates.empty());
  ASSERT_EQ(second.updates.size(), 1u);
  EXPECT_EQ(second.updates[0].sender, &first);
  EXPECT_EQ(second.updates[0].hint, 7);
  EXPECT_EQ(third.updates.size(), 1u);

  // The walk goes over the views as they were when it began.
  second.removeOnUpdate = &third;
  // A null sender leaves nobody out, so `first` gets its first update. `second` removes `third`
  // midway, yet `third` is still called and reaches two updates, though it is no longer in the
  // list afterwards.
  doc.UpdateAllViews(nullptr, 1);
  EXPECT_EQ(first.updates.size(), 1u);
  EXPECT_EQ(third.updates.size(), 2u);
  EXPECT_EQ(doc.GetViews().size(), 2u);
  EXPECT_EQ(third.GetDocument(), nullptr);
}

TEST(DocumentViewsTest, ViewsAndDocumentsOutliveEachOtherSafely) {
  TestView survivor;
  {
    TestDoc doc;
    doc.AddView(&survivor);
    {
      TestView gone;
      doc.AddView(&gone);
    }  // a view destroyed first leaves the list
    EXPECT_EQ(doc.GetViews().size(), 1u);
    doc.SetTitle("plot");
    EXPECT_EQ(survivor.titleChanges, 1);
  }
  EXPECT_EQ(survivor.GetDocument(), nullptr);  // and a document destroyed first lets go of its views
}

TEST(DocumentSaveModifiedTest, AsksWithTheBestNameAndFollowsTheAnswer) {
  // Yes saves to the document's path unasked: no file there yet, in a folder that exists.
  const std::string path = (std::filesystem::path(testing::TempDir()) / "document_save_modified.dat").string();
  std::filesystem::remove(path);
  // The rows below keep c_str() pointers into `path` and `question`, so both strings must stay
  // unchanged until the loop ends.
  const std::string question = "Save Changes to " + path + "?";
  const struct {
    const char* path;
    const char* title;
    int answer;
    bool saveSucceeds;
    BOOL result;
    std::size_t saves;
    const char* question;
  } cases[] = {
      {path.c_str(), "run.dat", IDYES, true, TRUE, 1, question.c_str()},
      // A failed save keeps the closing from going on.
      {path.c_str(), "run.dat", IDYES, false, FALSE, 1, question.c_str()},
      {path.c_str(), "run.dat", IDNO, true, TRUE, 0, question.c_str()},
      {path.c_str(), "run.dat", IDCANCEL, true, FALSE, 0, question.c_str()},
      {"", "scan.bmp", IDNO, true, TRUE, 0, "Save Changes to scan.bmp?"},
      {"", "", IDNO, true, TRUE, 0, "Save Changes to Untitled?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    ScriptedPrompt prompt;
    prompt.answers = {c.answer};
    TestDoc doc;
    // Rows with an empty path skip this call, so the question falls back to the title, and to
    // "Untitled" if that is empty too.
    if (*c.path != '\0') doc.SetPathName(c.path);
    doc.SetTitle(c.title);
    doc.saveSucceeds = c.saveSucceeds;
    doc.SetModifiedFlag();
    EXPECT_EQ(doc.SaveModified(), c.result);
    EXPECT_EQ(doc.saved.size(), c.saves);
    // The flag is cleared only by a save that was made and succeeded: the second row has one save
    // that fails, so the document must still be modified.
    EXPECT_EQ(doc.IsModified(), c.saves == 0 || !c.saveSucceeds);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, c.question);
    // The mask drops the icon and default-button bits, leaving the set of buttons.
    EXPECT_EQ(prompt.messages[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
  }

  ScriptedPrompt quiet;
  TestDoc unmodified;
  EXPECT_TRUE(unmodified.SaveModified());
  EXPECT_TRUE(quiet.messages.empty());
}

TEST(DocumentSaveAsTest, ProposesTheTitleCutAtTheFirstUnsafeCharacter) {
  // Besides the unsafe characters, the length ends the name: "longtitle.bmp" has none in its first
  // eight and becomes "longtitl". A colon passes, so "c:\x" is cut at the backslash.
  const struct {
    const char* title;
    const char* proposed;
  } cases[] = {
      {"plot", "plot"}, {"longtitle.bmp", "longtitl"}, {"two words", "two"}, {"a#b", "a"},  {"50%", "50"},
      {"x;y", "x"},     {"dir/name", "dir"},           {"c:\\x", "c:"},      {" lead", ""}, {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TestDoc doc;
    doc.SetTitle(c.title);
    EXPECT_EQ(doc.Proposed(), c.proposed);
  }

  // Save As offers that name, and the chosen file becomes the document's.
  ScriptedPrompt prompt;
  prompt.fileNames = {std::string("/tmp/chosen.dat")};
  TestDoc doc;
  doc.SetTitle("scan 2.bmp");
  doc.SetModifiedFlag();
  // A null path makes DoSave ask for a name; the later calls ask again though the document has a
  // path by then.
  EXPECT_TRUE(doc.DoSave(nullptr));
  ASSERT_EQ(prompt.fileRequests.size(), 1u);
  EXPECT_EQ(prompt.fileRequests[0].proposedName, "scan");
  EXPECT_FALSE(prompt.fileRequests[0].open);
  EXPECT_EQ(doc.GetPathName(), "/tmp/chosen.dat");
  EXPECT_EQ(doc.GetTitle(), "chosen.dat");
  EXPECT_FALSE(doc.IsModified());

  // Cancelled, or an empty name: nothing is saved and nothing changes.
  prompt.fileNames = {std::nullopt, std::string()};
  doc.SetModifiedFlag();
  EXPECT_FALSE(doc.DoSave(nullptr));
  EXPECT_FALSE(doc.DoSave(nullptr));
  // The one entry is from the first save; neither of the two given up reached OnSaveDocument.
  EXPECT_EQ(doc.saved.size(), 1u);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetPathName(), "/tmp/chosen.dat");
}

TEST(GetFileTitleTest, TakesTheNameAfterTheLastSeparator) {
  // Either slash separates, whichever comes last. A name of 255 characters is accepted, one of 256
  // refused, and a refusal leaves the title empty.
  const struct {
    std::string path;
    BOOL ok;
    std::string title;
  } cases[] = {
      {"/home/me/plot.bmp", TRUE, "plot.bmp"},
      {"plot.bmp", TRUE, "plot.bmp"},
      {"C:\\scans\\fig 2.pcx", TRUE, "fig 2.pcx"},
      {"mixed/dir\\name", TRUE, "name"},
      {"/home/me/", FALSE, ""},
      {"", FALSE, ""},
      {"/" + std::string(255, 'n'), TRUE, std::string(255, 'n')},
      {"/" + std::string(256, 'n'), FALSE, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.substr(0, 40));
    std::string title;
    EXPECT_EQ(GetFileTitle(c.path, title), c.ok);
    EXPECT_EQ(title, c.title);
  }
}

TEST(DocumentOpenTest, AFileThatCannotBeReadIsReportedByItsCause) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "document_open_test";
  std::filesystem::create_directories(folder);
  const std::string missing = (folder / "nowhere.dat").string();
  const std::string throughFile = (folder / "file.dat").string();
  // The empty file serves twice: as a path component that is not a folder, and at the end as a
  // file that opens.
  std::FILE* f = std::fopen(throughFile.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);

  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {missing, FormatString1(LoadStringResource(AFX_IDP_FILE_NOT_FOUND), missing)},
      // ENOTDIR: a file used as a folder is a bad path, told as not found too.
      {throughFile + "/inner", FormatString1(LoadStringResource(AFX_IDP_FILE_NOT_FOUND), throughFile + "/inner")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ScriptedPrompt prompt;
    TestDoc doc;
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.OnOpenDocument(c.path));
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(doc.deleted, 0);  // what the document holds is kept
    EXPECT_TRUE(doc.IsModified());
  }

  ScriptedPrompt prompt;
  TestDoc doc;
  doc.SetModifiedFlag();
  // Opening does not ask about unsaved changes: the old contents are dropped once and the flag set
  // above is cleared.
  EXPECT_TRUE(doc.OnOpenDocument(throughFile));
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_EQ(doc.deleted, 1);
  EXPECT_FALSE(doc.IsModified());
}

TEST(DocumentOpenTest, EachFileCauseHasItsMessage) {
  using Cause = CFileException::Cause;
  const struct {
    Cause cause;
    UINT message;
  } cases[] = {
      {CFileException::fileNotFound, AFX_IDP_FILE_NOT_FOUND},
      {CFileException::badPath, AFX_IDP_FILE_NOT_FOUND},
      {CFileException::accessDenied, AFX_IDP_FILE_ACCESS_DENIED_READ},
      {CFileException::generic, AFX_IDP_FILE_GENERIC_READ},
      {CFileException::tooManyOpenFiles, AFX_IDP_FILE_GENERIC_READ},
      {CFileException::hardIO, AFX_IDP_FILE_GENERIC_READ},
      {CFileException::badSeek, AFX_IDP_FILE_GENERIC_READ},
      {CFileException::diskFull, AFX_IDP_FILE_DISKFULL},
      // Causes without a text of their own take the caller's.
      {CFileException::sharingViolation, AFX_IDP_FAILED_TO_OPEN_DOC},
      {CFileException::endOfFile, AFX_IDP_FAILED_TO_OPEN_DOC},
      {CFileException::none, AFX_IDP_FAILED_TO_OPEN_DOC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cause));
    ScriptedPrompt prompt;
    TestDoc doc;
    // FALSE says the failure came from loading, not saving, which is why the rows expect the READ
    // texts.
    doc.ReportSaveLoadException("f.dat", CFileException(c.cause), FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{FormatString1(LoadStringResource(c.message), "f.dat")});
  }
}

TEST(SingleDocTemplateTest, RenewsTheOneDocumentOnlyWhenItMay) {
  auto owned = std::make_unique<TestDoc>();
  // The move hands over ownership but leaves the object where it is, so this reference stays valid
  // while docTemplate lives.
  TestDoc& doc = *owned;
  CSingleDocTemplate docTemplate(std::move(owned));
  TestView view;
  doc.AddView(&view);
  doc.SetPathName("/data/kept.dat");
  doc.SetModifiedFlag();

  // Cancel at the save question: the document stays as it is.
  ScriptedPrompt prompt;
  prompt.answers = {IDCANCEL};
  EXPECT_EQ(docTemplate.OpenDocumentFile(nullptr), nullptr);
  EXPECT_EQ(doc.GetPathName(), "/data/kept.dat");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(view.updates.empty());

  // No: renewed, untitled, and every view gets its first update.
  prompt.answers = {IDNO};
  // The same object comes back: the template renews its document instead of making another, so the
  // view stays attached.
  EXPECT_EQ(docTemplate.OpenDocumentFile(nullptr), &doc);
  EXPECT_EQ(doc.GetPathName(), "");
  EXPECT_EQ(doc.GetTitle(), "Untitled");
  EXPECT_FALSE(doc.IsModified());
  ASSERT_EQ(view.updates.size(), 1u);
  EXPECT_EQ(view.updates[0].hint, 0);
  EXPECT_EQ(doc.m_pDocTemplate, &docTemplate);
}

}  // namespace
