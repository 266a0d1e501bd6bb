// Each holder of a context uses its own services: the installed context serves only the code that
// is given none, and a scope's end puts the one before it back.

#include "platform/framework/app_context.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/digitizing_session.h"
#include "document/lumbra_doc.h"
#include "image/picture_decoders.h"
#include "platform/framework/recent_file_list.h"
#include "platform/framework/user_prompt.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/test_pictures.h"

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

// Gives every picture the same 3 x 2 block, and counts the pictures it was asked for.
class OneBlockDecoder final : public IPictureDecoder {
 public:
  PdfInfo InspectPdf(std::span<const BYTE>) override { return {1, ReadFault::kNone}; }
  DibResult DecodePicture(std::span<const BYTE>, const PdfPageChoice&, const ReadLimits&) override {
    ++decoded;
    DibResult read;
    read.dib = MakeDib(Canvas(3, 2, 1), 8);
    return read;
  }
  int decoded = 0;
};

// A file only the outside decoder reads: a PDF, by its first bytes.
class OutsideFormatFile {
 public:
  OutsideFormatFile() {
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = fs::temp_directory_path() / ("scrivel-context-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(Path(), std::ios::binary) << "%PDF-1.4\n%%EOF\n";
  }
  ~OutsideFormatFile() { fs::remove_all(dir_); }
  OutsideFormatFile(const OutsideFormatFile&) = delete;
  OutsideFormatFile& operator=(const OutsideFormatFile&) = delete;

  std::string Path() const { return (dir_ / "plot.pdf").string(); }

 private:
  fs::path dir_;
};

}  // namespace

TEST(AppContextTest, TheClassicFunctionsReadTheInnermostInstalledContext) {
  // Nothing installed: messages to standard error, questions declined, no list, no decoder.
  EXPECT_EQ(&AfxGetContext().prompt, &StandardErrorPrompt());
  EXPECT_EQ(AfxGetContext().prompt.MessageBox("Replace the table?", "", MB_YESNO), IDNO);
  EXPECT_EQ(AfxGetRecentFileList(), nullptr);
  EXPECT_EQ(AfxGetContext().decoder, nullptr);

  ScriptedPrompt outer;
  CRecentFileList outerList;
  outer.context.recentFiles = &outerList;
  {
    ScriptedPrompt inner;
    CRecentFileList innerList;
    inner.context.recentFiles = &innerList;
    EXPECT_EQ(&AfxGetContext(), &inner.context);
    AfxMessageBox("inner");
    AfxAddToRecentFileList("/inner.bmp");
    EXPECT_EQ(inner.Texts(), Texts{"inner"});
    EXPECT_EQ(innerList.Entries(), Texts{"/inner.bmp"});
  }
  EXPECT_EQ(&AfxGetContext(), &outer.context);
  AfxMessageBox("outer");
  AfxAddToRecentFileList("/outer.bmp");
  EXPECT_EQ(outer.Texts(), Texts{"outer"}) << "the inner scope's message stayed there";
  EXPECT_EQ(outerList.Entries(), Texts{"/outer.bmp"});
}

// A document given a context asks its prompt, adds to its list and decodes with its decoder; one
// on the installed context, which has no decoder, is refused the same file, and neither touches
// the other's services.
TEST(AppContextTest, EachDocumentUsesTheContextItWasGiven) {
  const OutsideFormatFile file;
  ScriptedPrompt own;
  OneBlockDecoder decoder;
  CRecentFileList ownList;
  own.context.decoder = &decoder;
  own.context.recentFiles = &ownList;
  ScriptedPrompt installed;  // innermost: the installed one from here on
  CRecentFileList installedList;
  installed.context.recentFiles = &installedList;

  CLumbraDoc withOwn;
  withOwn.SetContext(&own.context);
  ASSERT_TRUE(withOwn.LoadBitmapFile(file.Path()));
  EXPECT_EQ(decoder.decoded, 1);
  EXPECT_EQ(withOwn.m_sizeDib, CSize(3, 2));
  EXPECT_EQ(ownList.Entries(), Texts{file.Path()});
  EXPECT_GT(own.waitCount, 0);
  EXPECT_TRUE(own.messages.empty());

  const int ownWaits = own.waitCount;
  CLumbraDoc onInstalled;
  EXPECT_FALSE(onInstalled.LoadBitmapFile(file.Path()));
  EXPECT_EQ(decoder.decoded, 1);
  EXPECT_EQ(installed.messages.size(), 1u) << "the refusal is told on the installed prompt";
  EXPECT_TRUE(own.messages.empty());
  EXPECT_EQ(installedList.GetSize(), 0);
  EXPECT_EQ(ownList.GetSize(), 1);
  EXPECT_GT(installed.waitCount, 0);
  EXPECT_EQ(own.waitCount, ownWaits) << "each document's busy cursor on its own prompt";
}

// A session reads with the decoder it was made with, never with the installed one: sessions on a
// batch's threads share nothing they were not given.
TEST(AppContextTest, SessionsDecodeWithTheDecoderTheyWereGiven) {
  const OutsideFormatFile file;
  OneBlockDecoder given;
  OneBlockDecoder installedDecoder;
  ScriptedPrompt installed;
  installed.context.decoder = &installedDecoder;

  DigitizingSession with(&given);
  EXPECT_TRUE(with.LoadPicture(file.Path()));
  EXPECT_TRUE(with.Messages().empty());
  DigitizingSession without;
  EXPECT_FALSE(without.LoadPicture(file.Path()));
  EXPECT_FALSE(without.Messages().empty());

  EXPECT_EQ(given.decoded, 1);
  EXPECT_EQ(installedDecoder.decoded, 0);
  EXPECT_TRUE(installed.messages.empty()) << "a session's messages are its own";
}
