#include "analysis/ocr/label_reader.h"

#include <tesseract/baseapi.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// What a tick label can hold; anything else the engine sees is a misreading.
constexpr const char* kLabelCharacters = "0123456789.,-+eE%x\u00d7\u2212^";
constexpr int kBorder = 12;
constexpr double kTextHeight = 40;

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Tesseract 5.3 keeps a few rows of a single-line page it never frees (make_single_row, a few
// bytes now and then, not per label): its own, not ours to free, so the leak checker leaves them.
extern "C" const char* __lsan_default_suppressions() { return "leak:make_single_row\nleak:libtesseract.so\n"; }
#endif

TesseractLabelReader& TesseractLabelReader::Shared() {
  static TesseractLabelReader reader;
  return reader;
}

TesseractLabelReader::TesseractLabelReader() {
  auto engine = std::make_unique<tesseract::TessBaseAPI>();
  // The dictionaries help words, not numbers; without them the engine starts faster.
  std::vector<std::string> names = {"load_system_dawg", "load_freq_dawg"};
  std::vector<std::string> values = {"0", "0"};
  if (engine->Init(nullptr, "eng", tesseract::OEM_DEFAULT, nullptr, 0, &names, &values, false) != 0) return;
  engine->SetPageSegMode(tesseract::PSM_SINGLE_LINE);
  engine->SetVariable("tessedit_char_whitelist", kLabelCharacters);
  engine->SetVariable("debug_file", "/dev/null");
  engine_ = std::move(engine);
}

TesseractLabelReader::~TesseractLabelReader() {
  if (engine_) engine_->End();
}

GreyPicture TesseractLabelReader::Prepare(const GreyPicture& label) {
  const double scale = std::clamp(kTextHeight / std::max(1, label.height), 1.0, 8.0);
  GreyPicture out;
  const int w = static_cast<int>(std::lround(label.width * scale));
  const int h = static_cast<int>(std::lround(label.height * scale));
  out.width = w + 2 * kBorder;
  out.height = h + 2 * kBorder;
  out.grey.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 255);
  for (int y = 0; y < h; ++y) {
    const double sy = std::clamp((y + 0.5) / scale - 0.5, 0.0, label.height - 1.0);
    const int y0 = static_cast<int>(sy), y1 = std::min(label.height - 1, y0 + 1);
    const double fy = sy - y0;
    for (int x = 0; x < w; ++x) {
      const double sx = std::clamp((x + 0.5) / scale - 0.5, 0.0, label.width - 1.0);
      const int x0 = static_cast<int>(sx), x1 = std::min(label.width - 1, x0 + 1);
      const double fx = sx - x0;
      const double v = (1 - fy) * ((1 - fx) * label.At(x0, y0) + fx * label.At(x1, y0)) +
                       fy * ((1 - fx) * label.At(x0, y1) + fx * label.At(x1, y1));
      out.grey[static_cast<std::size_t>(y + kBorder) * static_cast<std::size_t>(out.width) +
               static_cast<std::size_t>(x + kBorder)] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
  }
  return out;
}

std::string TesseractLabelReader::ReadLabel(const GreyPicture& label) {
  if (!engine_ || label.width <= 0 || label.height <= 0) return {};
  const GreyPicture prepared = Prepare(label);
  const std::lock_guard lock(mutex_);
  engine_->SetImage(prepared.grey.data(), prepared.width, prepared.height, 1, prepared.width);
  const std::unique_ptr<char[]> text(engine_->GetUTF8Text());
  engine_->Clear();
  if (!text) return {};
  std::string s(text.get());
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}
