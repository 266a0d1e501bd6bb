/*
 * Checks how a document saves its points as text, and what becomes of its path, title and modified
 * flag when that succeeds, fails or is cancelled. Tests put points straight into the document,
 * queue the user's answers in a scripted prompt, run a save and then look at the file's bytes and
 * at the messages and file requests recorded. Failures are real ones, from a missing directory, a
 * full device, a read-only file or a file size limit, and must leave the data marked as modified.
 * A second fixture covers the question asked before replacing a file that this document did not
 * write.
 */
#include "document/data_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "document/lumbra_doc.h"
#include "tests/support/scripted_prompt.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own, a prompt and an empty document.
class DataFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run in parallel out of each other's files.
    // Removing the directory first clears what an interrupted run with the same id may have left.
    dir_ = fs::temp_directory_path() / ("scrivel-data-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Gives the owner full access again before the removal, which needs to list and write the
    // directory.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  // Appends to three parallel arrays, where one index stands for one point, so they must grow
  // together. The pixel position is only a placeholder, as the saved lines hold the values alone.
  // The flag is set by hand so that a test can see whether saving clears it.
  void AddPoint(double x, double y) {
    doc_.m_pixelPositions.Add(CPoint());
    doc_.m_xValues.AddValue(x);
    doc_.m_yValues.AddValue(y);
    doc_.SetModifiedFlag(TRUE);
  }

  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the helper returns.
  static void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  // Binary mode keeps \r\n visible to the comparisons. A file that cannot be opened reads as an
  // empty string, so tests about existence ask fs::exists instead.
  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
  // Declared before the document, so it is built first and destroyed last.
  ScriptedPrompt prompt_;
  CLumbraDoc doc_;
};

TEST_F(DataFileTest, TwoPointsGiveExactBytesAndClearTheModifiedFlag) {
  AddPoint(5, 50);
  AddPoint(10, 100);
  const fs::path path = dir_ / "DATA.TXT";
  ASSERT_TRUE(doc_.OnSaveDocument(path.string()));
  // Two spaces separate the values and each line, the last one too, ends in \r\n.
  EXPECT_EQ(ReadAll(path), std::string("5  50\r\n10  100\r\n"));
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_TRUE(prompt_.messages.empty());
}

TEST(DataFileLine, UsesGeneralFormatWithThreeDigitExponents) {
  // Six significant digits: 31.6227766 becomes 31.6228. Exponents are padded to three digits,
  // 1e-007 where printf on Linux gives 1e-07. The form with an exponent starts at 1e6, while
  // 0.0001 is still written out.
  EXPECT_EQ(DataFileLine(31.6227766, -2.5), "31.6228  -2.5\r\n");
  EXPECT_EQ(DataFileLine(1e-7, 2e21), "1e-007  2e+021\r\n");
  EXPECT_EQ(DataFileLine(1e6, 0.0001), "1e+006  0.0001\r\n");
}

TEST_F(DataFileTest, EmptyTableWritesNothingAndSucceeds) {
  const fs::path path = dir_ / "EMPTY.TXT";
  doc_.SetModifiedFlag(TRUE);
  EXPECT_TRUE(doc_.OnSaveDocument(path.string()));
  EXPECT_FALSE(fs::exists(path));
  // Success here does not mean saved: with no points no file is made, so the flag stays set.
  EXPECT_TRUE(doc_.IsModified());
}

TEST_F(DataFileTest, UnopenableFileReportsFailureAndKeepsEverything) {
  AddPoint(5, 50);
  // An earlier path, so the checks at the end can tell that a failed save does not take over the
  // new name.
  doc_.SetPathName("/keep/OLD.TXT");
  const fs::path path = dir_ / "missing-dir" / "DATA.TXT";
  EXPECT_FALSE(doc_.OnSaveDocument(path.string()));
  ASSERT_EQ(prompt_.messages.size(), 1u);
  EXPECT_EQ(prompt_.messages[0].text, "Failed to save document.");
  EXPECT_EQ(prompt_.messages[0].caption, "Scrivel");
  EXPECT_EQ(prompt_.messages[0].type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_TRUE(doc_.IsModified());
  EXPECT_EQ(doc_.GetPathName(), "/keep/OLD.TXT");
  EXPECT_EQ(doc_.GetTitle(), "OLD.TXT");
}

// A full disk must not pass for a saved file: the data stays modified and in hand.
TEST_F(DataFileTest, WriteErrorOnFullDeviceIsReportedAsFailure) {
  // Linux's /dev/full can be opened, but writing to it fails with "no space left on device".
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full is not available";
  for (int i = 0; i < 2000; ++i) AddPoint(i, i * 0.5);  // more than one stdio buffer
  EXPECT_FALSE(doc_.OnSaveDocument("/dev/full"));
  ASSERT_EQ(prompt_.Texts(), std::vector<std::string>{"Failed to save document."});
  EXPECT_TRUE(doc_.IsModified());
  EXPECT_EQ(doc_.GetPointCount(), 2000);
}

// Buffered writing of 7 bytes meets no error; it comes up only when the buffer is flushed. A save
// that ignored the result of closing would report success and clear the flag.
TEST_F(DataFileTest, ErrorOnlyAtCloseIsReportedAsFailure) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full is not available";
  AddPoint(5, 50);  // small enough to stay in the buffer until fclose
  EXPECT_FALSE(doc_.OnSaveDocument("/dev/full"));
  EXPECT_EQ(prompt_.Texts(), std::vector<std::string>{"Failed to save document."});
  EXPECT_TRUE(doc_.IsModified());
}

TEST_F(DataFileTest, SaveAsReadOnlyFileFailsAndKeepsTitle) {
  // Permission bits do not stop root, so the save would succeed and the test would prove nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  AddPoint(5, 50);
  const fs::path path = dir_ / "ro.txt";
  std::ofstream(path) << "old";
  fs::permissions(path, fs::perms::owner_read);
  // Queues the name the user picks in the Save As dialog.
  prompt_.fileNames.push_back(path.string());
  EXPECT_FALSE(doc_.DoSave(nullptr));
  EXPECT_EQ(prompt_.Texts(), std::vector<std::string>{"Failed to save document."});
  EXPECT_EQ(ReadAll(path), "old");
  // The chosen name is taken over only after a successful write, so the document still has no
  // path.
  EXPECT_EQ(doc_.GetPathName(), "");
}

struct TitleCase {
  const char* path;
  const char* title;
};

TEST(SetPathName, StoresThePathAndUpperCasesTheFileName) {
  // Both kinds of slash end the directory part. The last case turns the two bytes C3 A9 into C3
  // 89, so letters beyond ASCII are upper-cased too, as UTF-8 characters.
  const TitleCase cases[] = {
      {"c:\\plots\\curve1.dat", "CURVE1.DAT"},
      {"/home/user/plots/curve1.dat", "CURVE1.DAT"},
      {"data.txt", "DATA.TXT"},
      {"/tmp/m\xC3\xA9sure.txt", "M\xC3\x89SURE.TXT"},
  };
  for (const TitleCase& c : cases) {
    CLumbraDoc doc;
    doc.SetTitle("Untitled");
    doc.SetPathName(c.path);
    EXPECT_EQ(doc.GetPathName(), c.path);
    EXPECT_EQ(doc.GetTitle(), c.title);
  }
  CLumbraDoc doc;
  doc.SetTitle("Untitled");
  doc.SetPathName("/tmp/dir/");  // no file name part: the title stays
  EXPECT_EQ(doc.GetPathName(), "/tmp/dir/");
  EXPECT_EQ(doc.GetTitle(), "Untitled");
}

TEST_F(DataFileTest, SaveAsProposesTheTitleAndTakesTheChosenName) {
  AddPoint(5, 50);
  doc_.SetTitle("Untitled");
  const fs::path path = dir_ / "curve.dat";
  prompt_.fileNames.push_back(path.string());
  EXPECT_TRUE(doc_.DoFileSave());  // no path yet: Save behaves as Save As
  ASSERT_EQ(prompt_.fileRequests.size(), 1u);
  const FileDialogRequest& request = prompt_.fileRequests[0];
  EXPECT_FALSE(request.open);
  EXPECT_EQ(request.title, "File Save As");
  EXPECT_EQ(request.proposedName, "Untitled");
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters[0].description, "All Files (*.*)");
  EXPECT_TRUE(request.hideReadOnly);
  EXPECT_TRUE(request.pathMustExist);
  // The path keeps the spelling the user chose; only the title is upper-cased.
  EXPECT_EQ(doc_.GetPathName(), path.string());
  EXPECT_EQ(doc_.GetTitle(), "CURVE.DAT");
  EXPECT_EQ(ReadAll(path), "5  50\r\n");
  EXPECT_EQ(prompt_.waitCount, 1);
  EXPECT_EQ(prompt_.waitDepth, 0);

  // With a path that may be written, Save asks nothing.
  AddPoint(1, 2);
  // The document wrote this file itself, so no replace question comes up. The whole table is
  // written again, not appended: the first point appears once.
  EXPECT_TRUE(doc_.DoFileSave());
  EXPECT_EQ(prompt_.fileRequests.size(), 1u);
  EXPECT_EQ(ReadAll(path), "5  50\r\n1  2\r\n");
}

TEST_F(DataFileTest, SaveAsProposedNameIsCutAtEightCharactersAndBadCharacters) {
  // The name ends at the eighth character or at the first space, #, % or semicolon, whichever
  // comes first: "MY DATA" gives "MY".
  const std::pair<const char*, const char*> cases[] = {
      {"Untitled", "Untitled"}, {"LONGTITLE.TXT", "LONGTITL"}, {"MY DATA", "MY"}, {"A#B", "A"}, {"x%y;z", "x"}};
  for (const auto& [title, proposed] : cases) {
    doc_.SetTitle(title);
    // An empty answer cancels the dialog. DoSave then returns FALSE, and the loop can go on to the
    // next title with nothing written.
    prompt_.fileNames.push_back(std::nullopt);
    EXPECT_FALSE(doc_.DoSave(nullptr));
    EXPECT_EQ(prompt_.fileRequests.back().proposedName, proposed) << title;
  }
}

// A title that names the loaded picture must not lead Save As onto the picture itself: the
// proposal is a data file beside it.
TEST_F(DataFileTest, SaveAsBesideALoadedPictureProposesADataFile) {
  // An extension is replaced by .dat and a missing one is added. A picture already ending in .dat
  // gets a second .dat, because replacing would give back its own name.
  const std::pair<const char*, const char*> cases[] = {
      {"/plots/scan.bmp", "/plots/scan.dat"},
      {"/plots/scan", "/plots/scan.dat"},
      {"/plots/points.dat", "/plots/points.dat.dat"},  // never the picture's own name
  };
  for (const auto& [picture, proposed] : cases) {
    doc_.m_strPicturePath = picture;
    // The title is the same in all three cases while the picture path varies, so the proposals
    // must come from the path.
    doc_.SetTitle("scan.bmp");
    prompt_.fileNames.push_back(std::nullopt);
    EXPECT_FALSE(doc_.DoSave(nullptr));
    EXPECT_EQ(prompt_.fileRequests.back().proposedName, proposed) << picture;
  }
}

TEST_F(DataFileTest, SaveAsCancelWritesNothing) {
  AddPoint(5, 50);
  doc_.SetTitle("Untitled");
  prompt_.fileNames.push_back(std::nullopt);
  EXPECT_FALSE(doc_.DoSave(nullptr));
  // The whole directory is checked, so a temporary file left behind would be noticed as well.
  EXPECT_TRUE(fs::is_empty(dir_));
  EXPECT_EQ(doc_.GetTitle(), "Untitled");
  EXPECT_TRUE(doc_.IsModified());
}

TEST_F(DataFileTest, SaveAsOnEmptyTableCreatesNoFileButTakesTheName) {
  doc_.SetTitle("Untitled");
  const fs::path path = dir_ / "none.dat";
  prompt_.fileNames.push_back(path.string());
  // With no points the save succeeds without creating a file, and that success is enough for the
  // document to take the chosen name.
  EXPECT_TRUE(doc_.DoSave(nullptr));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(doc_.GetTitle(), "NONE.DAT");
}

}  // namespace

namespace {

// Save on a path this document did not write itself: the replace question first.
class SaveOverForeignFileTest : public DataFileTest {
 protected:
  // The document after the framework's Open of `path`: that file's name, nothing read from it.
  void OpenAs(const fs::path& path) {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(doc_.OnOpenDocument(path.string()));
    doc_.SetPathName(path.string());
  }
  static std::string ReplaceQuestion(const fs::path& path) {
    return path.string() + " already exists.\nDo you want to replace it?";
  }
};

TEST_F(SaveOverForeignFileTest, SaveAfterOpenAsksBeforeReplacing) {
  const fs::path victim = dir_ / "victim.bmp";
  WriteText(victim, "BM picture bytes");
  OpenAs(victim);
  AddPoint(5, 50);

  // The answer to the replace question, while fileNames answers the file dialog that follows a No.
  prompt_.answers = {IDNO};
  prompt_.fileNames.push_back(std::nullopt);  // No: Save As, cancelled
  EXPECT_FALSE(doc_.DoFileSave());
  ASSERT_EQ(prompt_.messages.size(), 1u);
  EXPECT_EQ(prompt_.messages[0].text, ReplaceQuestion(victim));
  // The mask drops the icon bits, so only the choice of buttons is compared.
  EXPECT_EQ(prompt_.messages[0].type & MB_TYPEMASK, MB_YESNO);
  ASSERT_EQ(prompt_.fileRequests.size(), 1u);
  EXPECT_EQ(prompt_.fileRequests[0].title, "File Save As");
  // With no picture loaded and a path already set, the proposal is the complete path, not the
  // shortened title.
  EXPECT_EQ(prompt_.fileRequests[0].proposedName, victim.string());
  EXPECT_EQ(ReadAll(victim), "BM picture bytes");
  EXPECT_TRUE(doc_.IsModified());

  prompt_.answers = {IDYES};
  EXPECT_TRUE(doc_.DoFileSave());
  // Messages add up over the test: 2 means one more question since the first save. Cancelling had
  // not made the file the document's own.
  EXPECT_EQ(prompt_.messages.size(), 2u);
  EXPECT_EQ(ReadAll(victim), "5  50\r\n");

  // Written by this document now: the next Save goes ahead.
  AddPoint(10, 100);
  EXPECT_TRUE(doc_.DoFileSave());
  EXPECT_EQ(prompt_.messages.size(), 2u);
  EXPECT_EQ(ReadAll(victim), "5  50\r\n10  100\r\n");
}

TEST_F(SaveOverForeignFileTest, NoRunsSaveAsWhichMayChooseAnotherName) {
  const fs::path opened = dir_ / "opened.txt";
  WriteText(opened, "someone else's\n");
  OpenAs(opened);
  AddPoint(5, 50);
  const fs::path other = dir_ / "other.txt";
  prompt_.answers = {IDNO};
  prompt_.fileNames.push_back(other.string());
  // A No does not end the save. Its result is that of Save As, so this is TRUE, and the path moves
  // to the new file while the opened one keeps its bytes.
  EXPECT_TRUE(doc_.DoFileSave());
  EXPECT_EQ(ReadAll(opened), "someone else's\n");
  EXPECT_EQ(ReadAll(other), "5  50\r\n");
  EXPECT_EQ(doc_.GetPathName(), other.string());
}

// The data saved for one picture is not replaced unasked by the next picture's points.
TEST_F(SaveOverForeignFileTest, NewPictureMakesTheSavedFileForeignAgain) {
  const fs::path path = dir_ / "curve.dat";
  AddPoint(5, 50);
  prompt_.fileNames.push_back(path.string());
  ASSERT_TRUE(doc_.DoSave(nullptr));

  // Clearing the contents keeps the path but ends the document's claim to the file, so the next
  // save asks again.
  doc_.DeleteContents();  // as a load or a paste does
  AddPoint(7, 70);
  prompt_.answers = {IDNO};
  EXPECT_FALSE(doc_.DoFileSave());  // No, then Save As cancelled
  // Exactly one question in the whole test: the first save, to a new name, asked nothing.
  EXPECT_EQ(prompt_.Texts(), std::vector<std::string>{ReplaceQuestion(path)});
  EXPECT_EQ(ReadAll(path), "5  50\r\n");
}

TEST_F(SaveOverForeignFileTest, MissingFileIsWrittenWithoutAsking) {
  const fs::path opened = dir_ / "gone.txt";
  WriteText(opened, "x");
  OpenAs(opened);
  // The path still comes from opening, but there is no longer a file to replace, so the question
  // is skipped.
  fs::remove(opened);
  AddPoint(5, 50);
  EXPECT_TRUE(doc_.DoFileSave());
  EXPECT_TRUE(prompt_.messages.empty());
  EXPECT_TRUE(prompt_.fileRequests.empty());
  EXPECT_EQ(ReadAll(opened), "5  50\r\n");
}

// The failed write of a save leaves the previous file whole, and the data in hand.
TEST_F(DataFileTest, FailedSaveKeepsThePreviousFile) {
  const fs::path path = dir_ / "data.txt";
  WriteText(path, "1  10\r\n");
  for (int i = 0; i < 2000; ++i) AddPoint(i, i * 0.5);
  const fs::path link = dir_ / "link.txt";
  fs::create_symlink(path, link);
  // The second pass saves through a symbolic link, which must neither be replaced by a plain file
  // nor let its target be damaged.
  for (const fs::path& target : {path, link}) {
    SCOPED_TRACE(target.string());
    // Messages from the first pass would otherwise be counted in the second.
    prompt_.messages.clear();
    BOOL saved = TRUE;
    {
      // Files may not grow beyond 64 bytes: the write fails as on a full disk.
      const auto previous = std::signal(SIGXFSZ, SIG_IGN);
      // The limit holds for the whole process, so the old one is kept and put back right after the
      // save, before anything else needs to write.
      rlimit before{};
      ::getrlimit(RLIMIT_FSIZE, &before);
      rlimit limit = before;
      // Only the soft limit is lowered. A process without privileges could not raise a lowered
      // hard limit again.
      limit.rlim_cur = 64;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      saved = doc_.OnSaveDocument(target.string());
      ::setrlimit(RLIMIT_FSIZE, &before);
      // By default SIGXFSZ ends the process; while it is ignored, the write returns an error that
      // the save can report. The old handling comes back only after the limit is lifted.
      std::signal(SIGXFSZ, previous);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(prompt_.Texts(), std::vector<std::string>{"Failed to save document."});
    // Read by the real path in both passes, so the second one shows that the link's target is
    // whole too.
    EXPECT_EQ(ReadAll(path), "1  10\r\n");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(doc_.IsModified());
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
  // A directory iterator gives names in no fixed order. The exact list then shows that the failed
  // saves left no extra file behind.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"data.txt", "link.txt"}));
}

}  // namespace
