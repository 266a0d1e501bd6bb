#pragma once
// The reader of a line of words, as a legend names a curve: Tesseract's engine with its English
// data and dictionaries, started once per process on first use, one line at a time.

#include <memory>
#include <mutex>
#include <string>

#include "analysis/axes/find_axes.h"

namespace tesseract {
class TessBaseAPI;
}

class TesseractTextReader : public ILabelReader {
 public:
  static TesseractTextReader& Shared();
  ~TesseractTextReader() override;

  // The words read, blanks between them; empty when nothing could be read, or not surely.
  std::string ReadLabel(const GreyPicture& line) override;
  bool Available() const override { return engine_ != nullptr; }

 private:
  TesseractTextReader();
  std::mutex mutex_;
  std::unique_ptr<tesseract::TessBaseAPI> engine_;
};
