// Loading a picture file into the document: the reader chosen by the first bytes, every message of
// the failure table, and the rule that a failed or cancelled load leaves the document as it was.

#include "image/bitmap_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "document/digitizing_view.h"
#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "platform/framework/recent_file_list.h"
#include "resources/resource.h"
#include "tests/support/corpus.h"
#include "tests/support/reference_image.h"
#include "tests/support/scripted_prompt.h"

namespace fs = std::filesystem;

namespace {

// Loads corpus files through CLumbraDoc::LoadBitmapFile from a folder of the test's own, while a
// scripted prompt answers and collects the messages and a recording view notes what the document
// tells it. The failure tests first give the document a picture and an unsaved point, then compare
// it with that state after the refused load. The table-driven suites build on the same fixture for
// failing files, for names that disagree with the content and for the same content read through a
// FIFO. A fixture test is skipped when a corpus file it checks for is missing.
const std::string kCorpus = SCRIVEL_CORPUS_DIR;
// Shared by the rows for an unsupported depth, a truncated file and an empty file. The tests
// compare texts for equality, so even the double spaces count.
const std::string kPcxUnsupported =
    "Could not read PCX file.  Scrivel supports only monochrome and 256 color PCX files.  Try converting to BMP "
    "format with Paintbrush or other conversion program";

// Both kinds of call go into one list, because the order between them matters: a successful load
// must give "update 0" and then "calibrate", which two separate counters could not show.
class RecordingView : public CDigitizingView {
 public:
  void OnUpdate(CView*, LPARAM lHint, void*) override { events.push_back("update " + std::to_string(lHint)); }
  void StartCalibration() override { events.push_back("calibrate"); }
  std::vector<std::string> events;
};

// A test's name as one folder name: a parametrised test's name holds a '/'.
std::string SafeName(std::string name) {
  // Left in, the '/' would act as a path separator and nest the test's folder:
  // "Loads/bmp_named_pcx" has to become "Loads_bmp_named_pcx".
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

class LoaderTest : public testing::Test {
 protected:
  // The corpus check comes before anything is set up, so a skipped test still has an empty dir_,
  // which is how TearDown knows there is nothing to undo.
  void SetUp() override {
    // The corpus files this file's fixtures and tests place.
    for (const char* file : {"bmpsuite/g/pal8.bmp", "bmpsuite/g/pal4.bmp", "bmpsuite/g/rgb24.bmp",
                             "bmpsuite/b/shortfile.bmp", "pcx/p8_pattern101x37_pil.pcx"}) {
      // An empty string means the file is there; otherwise the string is the reason shown.
      // GTEST_SKIP returns from SetUp at once, and the test body is then not run.
      if (const std::string missing = MissingCorpusFile(file); !missing.empty()) GTEST_SKIP() << missing;
    }
    // The process id and the test name keep tests apart that run at the same time in several
    // processes.
    dir_ = fs::temp_directory_path() / ("scrivel-loader-" + std::to_string(::getpid()) + "-" +
                                        SafeName(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that ended early may have left a folder of the same name. Removing one that does not
    // exist is no error.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The load finds the recent list through the prompt's context; the tests read recent_ directly
    // to see which paths were added.
    prompt_.context.recentFiles = &recent_;
    doc_.AddView(&view_);
    doc_.SetTitle("plot");
  }
  // GoogleTest calls this after a skipped SetUp too, hence the test for an empty dir_.
  void TearDown() override {
    if (dir_.empty()) return;  // skipped before it was set up
    doc_.RemoveView(&view_);
    fs::remove_all(dir_);
  }

  // A copy of a corpus file under a name of the test's choosing, inside the test's folder.
  std::string Place(const std::string& corpusFile, const std::string& name) {
    const fs::path to = dir_ / name;
    // The name may hold a folder, as in "Scans/Plot.Pcx", and copy_file does not create one.
    fs::create_directories(to.parent_path());
    // A test may place the same name twice, as the one with the caller's check does with
    // "new.pcx"; without this option the second copy would throw.
    fs::copy_file(kCorpus + "/" + corpusFile, to, fs::copy_options::overwrite_existing);
    return to.string();
  }

  // A document that holds a picture and an unsaved point: what a failed load must leave alone.
  void GiveDocumentAPicture() {
    // The picture has to come first: a successful load empties the points and clears the modified
    // flag, so both are set afterwards.
    ASSERT_TRUE(doc_.LoadBitmapFile(Place("bmpsuite/g/pal8.bmp", "old.bmp")));
    // A point is one entry in each of three lists, so all three get one to make GetPointCount
    // return 1.
    doc_.m_xValues.AddValue(1.5);
    doc_.m_yValues.AddValue(2.5);
    doc_.m_pixelPositions.Add(CPoint(10, 20));
    // With this flag set, a load that gets as far as replacing the picture asks the save question.
    doc_.SetModifiedFlag(TRUE);
    // The bytes are copied, not just the address, so that pixels overwritten in place would be
    // noticed too.
    oldPicture_.assign(doc_.m_hDib.data(), doc_.m_hDib.data() + doc_.m_hDib.size());
    // The traces of this first load are wiped so that a test sees only its own. The recent list is
    // not cleared, which is why ExpectDocumentUnchanged looks for exactly one entry.
    view_.events.clear();
    prompt_.messages.clear();
    prompt_.waitCount = 0;
  }

  // Valid only after GiveDocumentAPicture: the size, the palette, the single point and the single
  // recent path are those of "old.bmp" as set up there.
  void ExpectDocumentUnchanged() {
    // The lines below read the block's bytes, so a document that lost its picture must stop here.
    ASSERT_TRUE(doc_.m_hDib);
    EXPECT_TRUE(std::equal(oldPicture_.begin(), oldPicture_.end(), doc_.m_hDib.data()));
    EXPECT_EQ(doc_.m_hDib.size(), oldPicture_.size());
    EXPECT_EQ(doc_.m_sizeDib, CSize(127, 64));
    EXPECT_NE(doc_.m_pPalette, nullptr);
    EXPECT_EQ(doc_.GetPointCount(), 1);
    EXPECT_TRUE(doc_.IsModified());
    EXPECT_TRUE(view_.events.empty());
    EXPECT_EQ(recent_.GetSize(), 1) << "only the first picture's path";
    // Back at zero, every wait begun during the load has been ended, on the failing paths as well.
    EXPECT_EQ(prompt_.waitDepth, 0);
  }

  fs::path dir_;
  ScriptedPrompt prompt_;
  CRecentFileList recent_;
  RecordingView view_;
  // Declared after the prompt, the recent list and the view, so it is destroyed before them.
  CLumbraDoc doc_;
  std::vector<BYTE> oldPicture_;
};

// The three lists run in parallel: entry i of each describes message i. Only the length of texts
// is checked against the messages shown, so a new row must give captions and types the same
// length.
struct FailureCase {
  const char* name;
  const char* corpusFile;  // nullptr: nothing is placed there
  const char* placedAs;
  std::vector<std::string> texts;  // "%1" stands for the path
  std::vector<std::string> captions;
  std::vector<UINT> types;
};

// GoogleTest finds this by the argument's type and prints the row's name instead of the raw bytes
// of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// The test compares the whole type, buttons and icon together. A path that does not exist gets the
// exclamation icon, the other failures the information icon.
const UINT kInfo = MB_OK | MB_ICONINFORMATION;
const UINT kExclamation = MB_OK | MB_ICONEXCLAMATION;

// Where a row has two messages, the specific one comes first and the general "Couldn't load DIB"
// follows; a path that is not found gives its one message and no general one. The same empty file
// appears under two names: with no first bytes to go by, "empty.PCX" is refused as a PCX with two
// messages, "empty.bmp" as a BMP with one.
const FailureCase kFailures[] = {
    {"missing_file",
     nullptr,
     "gone.bmp",
     {"%1\nCannot find this file.\nPlease verify that the correct path and file name are given."},
     {"Scrivel"},
     {kExclamation}},
    {"missing_folder",
     nullptr,
     "nowhere/gone.pcx",
     {"%1\nCannot find this file.\nPlease verify that the correct path and file name are given."},
     {"Scrivel"},
     {kExclamation}},
    // A 1-bit PNG of one colour: not one the core reads itself, and no outside decoder is
    // installed here.
    {"neither_bmp_nor_pcx", "bmpsuite/ref/pal1p1.png", "picture.png", {"Couldn't load DIB"}, {""}, {kInfo}},
    {"bmp_cut_short", "bmpsuite/b/shortfile.bmp", "short.bmp", {"Couldn't load DIB"}, {""}, {kInfo}},
    {"bmp_rle_outside", "bmpsuite/b/badrle.bmp", "badrle.bmp", {"Couldn't load DIB"}, {""}, {kInfo}},
    {"bmp_too_large",
     "bmpsuite/b/reallybig.bmp",
     "big.bmp",
     {"DIB is too large", "Couldn't load DIB"},
     {"", ""},
     {kInfo, kInfo}},
    {"bmp_negative_width",
     "bmpsuite/b/badwidth.bmp",
     "w.bmp",
     {"DIB is too large", "Couldn't load DIB"},
     {"", ""},
     {kInfo, kInfo}},
    {"pcx_24_bit",
     "pcx/refuse_24bit_pil.pcx",
     "colour.pcx",
     {kPcxUnsupported, "Couldn't load DIB"},
     {"Scrivel", ""},
     {kInfo, kInfo}},
    {"pcx_truncated",
     "pcx/bad_trunc_mid_p8.pcx",
     "cut.pcx",
     {kPcxUnsupported, "Couldn't load DIB"},
     {"Scrivel", ""},
     {kInfo, kInfo}},
    {"empty_file_named_pcx",
     "pcx/bad_empty.pcx",
     "empty.PCX",
     {kPcxUnsupported, "Couldn't load DIB"},
     {"Scrivel", ""},
     {kInfo, kInfo}},
    {"empty_file_named_bmp", "pcx/bad_empty.pcx", "empty.bmp", {"Couldn't load DIB"}, {""}, {kInfo}},
    {"pcx_negative_width",
     "pcx/bad_xmax_lt_xmin.pcx",
     "neg.pcx",
     {"DIB is too large", "Couldn't load DIB"},
     {"", ""},
     {kInfo, kInfo}},
};

// Uses WithParamInterface and not TestWithParam, because LoaderTest already brings in
// testing::Test and a second copy of that base would be ambiguous.
class LoaderFailureTest : public LoaderTest, public testing::WithParamInterface<FailureCase> {
 protected:
  void SetUp() override {
    // The base fixture checks only the files it lists itself, so the row's own file is checked
    // here. Rows without one expect the path to be absent.
    if (GetParam().corpusFile != nullptr) {
      if (const std::string missing = MissingCorpusFile(GetParam().corpusFile); !missing.empty())
        GTEST_SKIP() << missing;
    }
    LoaderTest::SetUp();
  }
};

// The document is modified when the load starts, so a save question would show up as an extra
// message. The exact count therefore also proves that a failed read asks nothing.
TEST_P(LoaderFailureTest, ShowsItsMessagesAndLeavesTheDocumentAsItWas) {
  GiveDocumentAPicture();
  const FailureCase& c = GetParam();
  // Without a corpus file the path is only put together; for "nowhere/gone.pcx" not even the
  // folder exists.
  const std::string path = c.corpusFile != nullptr ? Place(c.corpusFile, c.placedAs) : (dir_ / c.placedAs).string();
  EXPECT_FALSE(doc_.LoadBitmapFile(path));
  // The loop indexes the messages by the row's length, so a different count must end the test
  // here.
  ASSERT_EQ(prompt_.messages.size(), c.texts.size());
  for (std::size_t i = 0; i < c.texts.size(); ++i) {
    std::string text = c.texts[i];
    // Replaces the two characters of the first "%1" with the path; a text without one, such as
    // "Couldn't load DIB", is compared as it stands.
    if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, path);
    EXPECT_EQ(prompt_.messages[i].text, text);
    EXPECT_EQ(prompt_.messages[i].caption, c.captions[i]);
    EXPECT_EQ(prompt_.messages[i].type, c.types[i]);
  }
  ExpectDocumentUnchanged();
}

// The row's name becomes the end of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, LoaderFailureTest, testing::ValuesIn(kFailures),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(LoaderTest, SuccessUpdatesTheViewsThenStartsTheCalibrationAndRemembersThePath) {
  const std::string path = Place("pcx/p8_pattern101x37_pil.pcx", "Scans/Plot.Pcx");
  // The points are added without setting the modified flag, so the load may drop them without a
  // question.
  doc_.m_xValues.AddValue(1.0);
  doc_.m_yValues.AddValue(1.0);
  doc_.m_pixelPositions.Add(CPoint(1, 1));
  doc_.m_bYLog = TRUE;
  ASSERT_TRUE(doc_.LoadBitmapFile(path));
  EXPECT_TRUE(prompt_.messages.empty());
  EXPECT_EQ(view_.events, (std::vector<std::string>{"update 0", "calibrate"}));
  EXPECT_EQ(recent_.Entries(), std::vector<std::string>{path}) << "as given, not upper-cased";
  EXPECT_EQ(doc_.m_sizeDib, CSize(101, 37));
  ASSERT_NE(doc_.m_pPalette, nullptr);
  EXPECT_EQ(doc_.m_pPalette->GetEntryCount(), 256);
  EXPECT_EQ(doc_.GetPointCount(), 0);
  EXPECT_FALSE(doc_.m_bYLog);
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_EQ(doc_.GetTitle(), "Plot.Pcx") << "the picture names the document, as given";
  EXPECT_EQ(prompt_.waitDepth, 0);
  // No setup load ran in this test, so the count belongs to this load. The zero depth above would
  // also hold if no wait had ever been shown.
  EXPECT_GT(prompt_.waitCount, 0);
}

struct ChoiceCase {
  const char* name;
  const char* corpusFile;
  const char* placedAs;
  CSize size;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

// In the first three rows the folder or the extension points to the other format, so they load
// only if the content outweighs the name. The pictures' sizes then show that the right one was
// read. The FIFO tests use the same rows.
const ChoiceCase kChoices[] = {
    {"bmp_in_folder_named_pcx", "bmpsuite/g/pal8.bmp", "SCANS.PCX/plot.bmp", CSize(127, 64)},
    {"bmp_named_pcx", "bmpsuite/g/pal1.bmp", "plot.pcx", CSize(127, 64)},
    {"pcx_named_bmp", "pcx/mono_mono33x20_pil.pcx", "plot.bmp", CSize(33, 20)},
    {"pcx_without_extension", "pcx/p8_1x1_im.pcx", "plot", CSize(1, 1)},
    {"dib_extension", "bmpsuite/g/rgb24.bmp", "plot.dib", CSize(127, 64)},
    {"lower_case_pcx", "pcx/mono_lines640x480_pil.pcx", "plot.pcx", CSize(640, 480)},
};

class LoaderChoiceTest : public LoaderTest, public testing::WithParamInterface<ChoiceCase> {
 protected:
  void SetUp() override {
    // Each row here names a corpus file, so there is no null to allow for as in the failure table.
    if (const std::string missing = MissingCorpusFile(GetParam().corpusFile); !missing.empty()) GTEST_SKIP() << missing;
    LoaderTest::SetUp();
  }
};

TEST_P(LoaderChoiceTest, TheFirstBytesChooseTheReader) {
  const ChoiceCase& c = GetParam();
  ASSERT_TRUE(doc_.LoadBitmapFile(Place(c.corpusFile, c.placedAs)));
  EXPECT_TRUE(prompt_.messages.empty());
  EXPECT_EQ(doc_.m_sizeDib, c.size);
}

INSTANTIATE_TEST_SUITE_P(Files, LoaderChoiceTest, testing::ValuesIn(kChoices),
                         [](const auto& row) { return std::string(row.param.name); });

// A FIFO cannot seek: the loader hands the bytes it read to choose the reader on to it.
class LoaderPipeTest : public LoaderTest, public testing::WithParamInterface<ChoiceCase> {
 protected:
  void SetUp() override {
    if (const std::string missing = MissingCorpusFile(GetParam().corpusFile); !missing.empty()) GTEST_SKIP() << missing;
    LoaderTest::SetUp();
  }
};

TEST_P(LoaderPipeTest, LoadsFromAFifoAsFromTheFile) {
  const ChoiceCase& c = GetParam();
  // This load from a plain file supplies the expected bytes. It also leaves the document
  // unmodified, so the second load asks no save question.
  ASSERT_TRUE(doc_.LoadBitmapFile(Place(c.corpusFile, "plain")));
  // Copied out because the next load replaces the block.
  const std::vector<BYTE> fromFile(doc_.m_hDib.data(), doc_.m_hDib.data() + doc_.m_hDib.size());

  // The FIFO takes the row's name, so a misleading name is tried on this path as well.
  const std::string fifo = (dir_ / c.placedAs).string();
  fs::create_directories(fs::path(fifo).parent_path());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A reader that stops before the end must not end the test with SIGPIPE.
  const auto oldHandler = std::signal(SIGPIPE, SIG_IGN);
  // Opening a FIFO waits until the other end is opened too, so writing and loading need two
  // threads. The lambda refers to locals of the test, which stay alive until the join.
  std::thread writer([&] {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(kCorpus + "/" + c.corpusFile);
    std::FILE* out = std::fopen(fifo.c_str(), "wb");
    if (out == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  });
  // The result is kept and checked only after the join and after the signal handler is restored: a
  // failing ASSERT returns at once, and destroying a thread that was not joined ends the program.
  const BOOL loaded = doc_.LoadBitmapFile(fifo);
  writer.join();
  std::signal(SIGPIPE, oldHandler);

  ASSERT_TRUE(loaded);
  EXPECT_TRUE(prompt_.messages.empty());
  EXPECT_EQ(doc_.m_sizeDib, c.size);
  // The right size alone would not show that the bytes used for choosing the reader were lost or
  // read twice; the comparison with the plain file does.
  EXPECT_EQ(std::vector<BYTE>(doc_.m_hDib.data(), doc_.m_hDib.data() + doc_.m_hDib.size()), fromFile);
}

INSTANTIATE_TEST_SUITE_P(Files, LoaderPipeTest, testing::ValuesIn(kChoices),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ChoosePictureFormatTest, NameTestOnlyForFilesThatShowNeither) {
  const BYTE bm[] = {'B', 'M'};
  const BYTE pcx[] = {10, 5};
  // The start of a PNG signature, which matches neither format and so leaves the choice to the
  // name.
  const BYTE other[] = {0x89, 'P'};
  EXPECT_EQ(ChoosePictureFormat(bm, "a.pcx"), PictureFormat::kBmp);
  EXPECT_EQ(ChoosePictureFormat(pcx, "a.bmp"), PictureFormat::kPcx);
  EXPECT_EQ(ChoosePictureFormat(other, "a.Pcx"), PictureFormat::kPcx);
  EXPECT_EQ(ChoosePictureFormat(other, "x.pcx.d/a.png"), PictureFormat::kPcx) << "anywhere in the path";
  EXPECT_EQ(ChoosePictureFormat(other, "a.png"), PictureFormat::kBmp);
  // With no bytes and no ".pcx" in the name, BMP is the fallback.
  EXPECT_EQ(ChoosePictureFormat(std::span<const BYTE>(), "a.dib"), PictureFormat::kBmp);
}

TEST_F(LoaderTest, FolderInsteadOfFileIsAReadFailure) {
  GiveDocumentAPicture();
  fs::create_directories(dir_ / "folder.bmp");
  const std::string path = (dir_ / "folder.bmp").string();
  EXPECT_FALSE(doc_.LoadBitmapFile(path));
  // The folder exists, so the "Cannot find this file" text does not apply. Comparing the whole
  // list also shows that no "Couldn't load DIB" follows.
  EXPECT_EQ(prompt_.Texts(),
            std::vector<std::string>{"Unable to read from " + path + ", it is opened by someone else."});
  ExpectDocumentUnchanged();
}

// The caller's check sees the picture read, before the save question and before anything of the
// document is given up; a refusal keeps everything.
TEST_F(LoaderTest, RefusedByTheCallersCheckKeepsEverythingAndAsksNothing) {
  GiveDocumentAPicture();
  LONG seenWidth = 0;
  const CLumbraDoc::PictureCheck refuse = [&seenWidth](const GlobalBlock& dib) {
    // The new picture is 101 wide and the old one 127, so the width tells which of them the check
    // was given.
    seenWidth = ImageWidth(dib);
    return FALSE;
  };
  EXPECT_FALSE(doc_.LoadBitmapFile(Place("pcx/p8_pattern101x37_pil.pcx", "new.pcx"), refuse));
  EXPECT_EQ(seenWidth, 101);
  EXPECT_TRUE(prompt_.messages.empty());
  EXPECT_TRUE(view_.events.empty());
  EXPECT_EQ(doc_.GetTitle(), "old.bmp");
  EXPECT_TRUE(doc_.IsModified());
  ExpectDocumentUnchanged();

  const CLumbraDoc::PictureCheck accept = [](const GlobalBlock&) { return TRUE; };
  // Once the check accepts, the modified document does lead to the save question, and No lets the
  // load go on.
  prompt_.answers = {IDNO};
  EXPECT_TRUE(doc_.LoadBitmapFile(Place("pcx/p8_pattern101x37_pil.pcx", "new.pcx"), accept));
  EXPECT_EQ(doc_.m_sizeDib, CSize(101, 37));
  EXPECT_EQ(doc_.GetTitle(), "new.pcx");
}

TEST_F(LoaderTest, CancelAtTheSaveQuestionKeepsEverything) {
  GiveDocumentAPicture();
  prompt_.answers = {IDCANCEL};
  EXPECT_FALSE(doc_.LoadBitmapFile(Place("bmpsuite/g/rgb24.bmp", "new.bmp")));
  EXPECT_EQ(prompt_.Texts(), std::vector<std::string>{"Save Changes to old.bmp?"});
  // The mask keeps only the button set, so the icon is not part of this check.
  EXPECT_EQ(prompt_.messages[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
  EXPECT_EQ(prompt_.waitDepth, 0);
  ExpectDocumentUnchanged();
}

TEST_F(LoaderTest, NoAtTheSaveQuestionDiscardsThePoints) {
  GiveDocumentAPicture();
  prompt_.answers = {IDNO};
  EXPECT_TRUE(doc_.LoadBitmapFile(Place("bmpsuite/g/rgb24.bmp", "new.bmp")));
  EXPECT_EQ(prompt_.Texts(), std::vector<std::string>{"Save Changes to old.bmp?"});
  EXPECT_EQ(doc_.GetPointCount(), 0);
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_EQ(BitCount(doc_.m_hDib), 24);
  // A 24-bit picture has no palette, so null here shows that the one of the 8-bit picture was
  // given up.
  EXPECT_EQ(doc_.m_pPalette, nullptr);
}

TEST_F(LoaderTest, YesAtTheSaveQuestionSavesThePointsFirst) {
  GiveDocumentAPicture();
  const fs::path data = dir_ / "points.dat";
  doc_.SetPathName(data.string());  // no file there yet: Save writes it without a further question
  prompt_.answers = {IDYES};
  EXPECT_TRUE(doc_.LoadBitmapFile(Place("bmpsuite/g/rgb24.bmp", "new.bmp")));
  // 3 + 2 + 3 + 2 = 10 bytes for the one point. Had the points been dropped before saving, the
  // file would lack them.
  EXPECT_EQ(fs::file_size(data), std::string("1.5  2.5\r\n").size());
  EXPECT_EQ(doc_.GetPointCount(), 0);
}

TEST_F(LoaderTest, UnreadablePictureAsksNoSaveQuestion) {
  GiveDocumentAPicture();
  // An answer is ready, but the single message shows that the question was never asked: the
  // picture is read before it.
  prompt_.answers = {IDNO};
  EXPECT_FALSE(doc_.LoadBitmapFile(Place("bmpsuite/b/shortfile.bmp", "short.bmp")));
  EXPECT_EQ(prompt_.Texts(), std::vector<std::string>{"Couldn't load DIB"});
  ExpectDocumentUnchanged();
}

// "All pictures" first, the three filters of old among one per format, "All files" last.
TEST_F(LoaderTest, LoadBitmapCommandAsksForAFileWithAFilterPerFormat) {
  const std::string path = Place("bmpsuite/g/pal4.bmp", "chosen.bmp");
  // Used in order: the first request is cancelled, the second gets the path.
  prompt_.fileNames = {std::nullopt, path};
  CCmdUI state(ID_LOAD_BITMAP);
  ASSERT_TRUE(doc_.OnCmdMsg(ID_LOAD_BITMAP, &state));
  EXPECT_TRUE(state.m_bEnabled);

  CCmdUI run(ID_LOAD_BITMAP, CommandMode::kRun);
  // A cancelled dialog still counts as a handled command, so the result is true.
  ASSERT_TRUE(doc_.OnCmdMsg(ID_LOAD_BITMAP, &run));  // cancelled
  EXPECT_FALSE(doc_.m_hDib);
  EXPECT_TRUE(view_.events.empty());
  // One request after two calls: asking for the command's state opened no dialog.
  ASSERT_EQ(prompt_.fileRequests.size(), 1u);
  const FileDialogRequest& request = prompt_.fileRequests[0];
  EXPECT_TRUE(request.open);
  EXPECT_TRUE(request.hideReadOnly);
  EXPECT_EQ(request.title, "");
  EXPECT_EQ(request.proposedName, "");
  EXPECT_EQ(request.filters,
            (std::vector<FileFilter>{{"All pictures (*.BMP, *.DIB, *.PCX, *.PNG, *.JPG, *.GIF, *.TIF, *.WEBP, *.PDF) ",
                                      "*.bmp;*.dib;*.pcx;*.png;*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.webp;*.pdf"},
                                     {" Bitmap files (*.BMP, *.DIB) ", "*.bmp;*.dib"},
                                     {" PCX files (*.PCX) ", "*.pcx"},
                                     {" PNG files (*.PNG) ", "*.png"},
                                     {" JPEG files (*.JPG, *.JPEG) ", "*.jpg;*.jpeg"},
                                     {" GIF files (*.GIF) ", "*.gif"},
                                     {" TIFF files (*.TIF, *.TIFF) ", "*.tif;*.tiff"},
                                     {" WebP files (*.WEBP) ", "*.webp"},
                                     {" PDF files (*.PDF) ", "*.pdf"},
                                     {" All files (*.*) ", "*.*"}}));

  // Called directly this time; it takes the second scripted answer.
  doc_.OnLoadBitmap();
  EXPECT_EQ(doc_.m_sizeDib, CSize(127, 64));
  EXPECT_EQ(recent_.Entries(), std::vector<std::string>{path});
}

}  // namespace
