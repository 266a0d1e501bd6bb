#include "analysis/ocr/text_reader.h"

#include <tesseract/baseapi.h>

#include "analysis/ocr/label_reader.h"

namespace {

// The engine's mean confidence in the words, 0 to 100, below which nothing is taken as read.
constexpr int kLeastConfidence = 75;

}  // namespace

TesseractTextReader& TesseractTextReader::Shared() {
  static TesseractTextReader reader;
  return reader;
}

TesseractTextReader::TesseractTextReader() {
  auto engine = std::make_unique<tesseract::TessBaseAPI>();
  if (engine->Init(nullptr, "eng", tesseract::OEM_DEFAULT) != 0) return;
  engine->SetPageSegMode(tesseract::PSM_SINGLE_LINE);
  engine->SetVariable("debug_file", "/dev/null");
  engine_ = std::move(engine);
}

TesseractTextReader::~TesseractTextReader() {
  if (engine_) engine_->End();
}

std::string TesseractTextReader::ReadLabel(const GreyPicture& line) {
  if (!engine_ || line.width <= 0 || line.height <= 0) return {};
  // Enlarged as the tick labels are, to the height the English model reads best.
  const GreyPicture prepared = TesseractLabelReader::Prepare(line);
  const std::lock_guard lock(mutex_);
  engine_->SetImage(prepared.grey.data(), prepared.width, prepared.height, 1, prepared.width);
  const std::unique_ptr<char[]> text(engine_->GetUTF8Text());
  // A name read unsurely is no name: the curve keeps its number rather than take a misreading.
  const int confidence = engine_->MeanTextConf();
  engine_->Clear();
  if (!text || confidence < kLeastConfidence) return {};
  // One line: every run of blanks and line ends one blank, none at the ends.
  std::string words;
  bool blank = false;
  for (const char* c = text.get(); *c != '\0'; ++c) {
    const bool space = *c == ' ' || *c == '\n' || *c == '\t' || *c == '\r' || *c == '\f';
    if (space) {
      blank = !words.empty();
      continue;
    }
    if (blank) words += ' ';
    blank = false;
    words += *c;
  }
  return words;
}
