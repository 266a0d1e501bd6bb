#pragma once
// The tick labels' reader: Tesseract's engine with its English data, started once per process
// (a batch pays its start once, not per picture) and shared by every thread, one label at a time.

#include <memory>
#include <mutex>
#include <string>

#include "analysis/axes/find_axes.h"

namespace tesseract {
class TessBaseAPI;
}

class TesseractLabelReader : public ILabelReader {
 public:
  // The process's reader, started on first use.
  static TesseractLabelReader& Shared();
  ~TesseractLabelReader() override;

  std::string ReadLabel(const GreyPicture& label) override;
  bool Available() const override { return engine_ != nullptr; }

  // The picture the engine is given: enlarged so that the text stands about 40 pixels tall, as
  // its English model reads best, with a white border.
  static GreyPicture Prepare(const GreyPicture& label);

 private:
  TesseractLabelReader();
  std::mutex mutex_;
  std::unique_ptr<tesseract::TessBaseAPI> engine_;
};
