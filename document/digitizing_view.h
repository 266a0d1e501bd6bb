#pragma once
// What the document asks of the view it digitizes in, beyond the framework's updates.

#include "platform/framework/document.h"

class CDigitizingView : public CView {
 public:
  // A new picture is in place: ask for the three calibration clicks, beginning with the origin.
  virtual void StartCalibration() = 0;
};
