#pragma once
// What the digitizing view asks of the window it sits in: a place for the cursor's plot
// coordinates. The main frame provides it; the view never includes the frame.

class IPositionDisplay {
 public:
  virtual ~IPositionDisplay() = default;
  virtual void ShowPosition(double x, double y) = 0;
  // The read-out back to its start, for a renewed document.
  virtual void ResetPosition() = 0;
};
