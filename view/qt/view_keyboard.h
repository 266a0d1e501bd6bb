#pragma once
// The view's keys: the arrows move the mouse cursor by one picture pixel (Shift: ten), Space and
// Enter act as a right click at the cursor's pixel, Page Up/Down scroll by a page (with Ctrl
// sideways), Home and End go to the picture's top-left and bottom-right, Esc cancels the
// calibration prompt.

#include <QPoint>

#include "platform/framework/types.h"

class CLumbraView;
class QKeyEvent;

class CViewKeyboard {
 public:
  explicit CViewKeyboard(CLumbraView& view) : m_view(view) {}

  // False for a key the view leaves to its base.
  bool OnKeyPress(QKeyEvent* event);
  // The picture pixel the cursor stands for at client point `client`: the pixel the arrow keys
  // moved to while the cursor stays where they put it (several pixels share one screen pixel
  // when reduced), else the pixel under it.
  CPoint CursorPixelAt(QPoint client) const;
  // The mouse has moved to `client`: away from where the arrow keys put it, unless it is there.
  void OnMouseMove(QPoint client);
  // The pixel the arrows moved to no longer stands where it did (a new zoom or picture).
  void Forget() { m_bKeyPixel = false; }

 private:
  // Scrolls, if need be, so that the picture pixel is inside the client area.
  void EnsurePixelVisible(CPoint pixel);
  // Moves the cursor onto the centre of a picture pixel, as the arrow keys do.
  void MoveCursorToPixel(CPoint pixel);

  CLumbraView& m_view;
  bool m_bKeyPixel = false;
  CPoint m_ptKeyPixel;
  QPoint m_ptKeyClient;
};
