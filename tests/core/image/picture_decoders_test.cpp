// The decoder in force: one installed comes first; otherwise the loader makes one on the first need,
// once, even when several threads ask at the same moment, and a loader that finds none is not
// asked again.

#include "image/picture_decoders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class NamedDecoder final : public IPictureDecoder {
 public:
  PdfInfo InspectPdf(std::span<const BYTE>) override { return {}; }
  DibResult DecodePicture(std::span<const BYTE>, const PdfPageChoice&, const ReadLimits&) override { return {}; }
};

NamedDecoder g_loaded;
std::atomic<int> g_loads{0};

IPictureDecoder* LoadDecoder() {
  ++g_loads;
  return &g_loaded;
}

IPictureDecoder* LoadNone() {
  ++g_loads;
  return nullptr;
}

// Each test starts with no decoder and no loader, and leaves the one it found.
class PictureDecoderTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetPictureDecoder(nullptr);
    SetPictureDecoderLoader(nullptr);
    g_loads = 0;
  }
  void TearDown() override {
    SetPictureDecoderLoader(nullptr);
    SetPictureDecoder(previous_);
  }

 private:
  IPictureDecoder* previous_ = nullptr;
};

TEST_F(PictureDecoderTest, TheLoaderRunsAtTheFirstNeedOnlyAndItsDecoderStays) {
  SetPictureDecoderLoader(&LoadDecoder);
  EXPECT_EQ(g_loads, 0) << "setting the loader loads nothing";
  EXPECT_EQ(PictureDecoder(), &g_loaded);
  EXPECT_EQ(PictureDecoder(), &g_loaded);
  EXPECT_EQ(g_loads, 1);
}

TEST_F(PictureDecoderTest, ALoaderThatFindsNoneIsNotAskedAgain) {
  SetPictureDecoderLoader(&LoadNone);
  EXPECT_EQ(PictureDecoder(), nullptr);
  EXPECT_EQ(PictureDecoder(), nullptr);
  EXPECT_EQ(g_loads, 1);
}

TEST_F(PictureDecoderTest, AnInstalledDecoderComesFirstAndRemovingItGivesItBack) {
  NamedDecoder installed;
  SetPictureDecoderLoader(&LoadDecoder);
  EXPECT_EQ(SetPictureDecoder(&installed), nullptr);
  EXPECT_EQ(PictureDecoder(), &installed);
  EXPECT_EQ(g_loads, 0) << "the loader waits while a decoder is installed";
  EXPECT_EQ(SetPictureDecoder(nullptr), &installed);
  EXPECT_EQ(PictureDecoder(), &g_loaded) << "the loader's turn once it is removed";
  EXPECT_EQ(g_loads, 1);
}

TEST_F(PictureDecoderTest, ThreadsAskingTogetherLoadOnceAndAllGetTheSameDecoder) {
  SetPictureDecoderLoader(&LoadDecoder);
  constexpr int kThreads = 8;
  std::vector<IPictureDecoder*> seen(kThreads, nullptr);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&seen, &go, i] {
      while (!go) std::this_thread::yield();
      seen[static_cast<std::size_t>(i)] = PictureDecoder();
    });
  }
  go = true;
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(g_loads, 1);
  for (IPictureDecoder* d : seen) EXPECT_EQ(d, &g_loaded);
}

}  // namespace
