#pragma once
// The magnifier: a square window beside the cursor, never under it (it flips to the other side
// near the screen's edges), showing the picture around the cursor's pixel at 8x with a
// cross-hair on that pixel and a line of text under it: the pixel's plot coordinates, or its pixel
// coordinates before the calibration. It has two switches, one for while a calibration click is
// awaited and one for otherwise, and follows the view's cursor while the one in force is on.

#include <QImage>
#include <QString>
#include <QWidget>

#include "platform/framework/global_block.h"
#include "platform/framework/types.h"

class CCmdUI;
class CLumbraView;

class CMagnifier : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kScale = 8;
  static constexpr int kPixels = 21;  // picture pixels across, the cursor's in the middle
  static constexpr int kSide = kScale * kPixels;
  static constexpr int kGap = 24;  // between the cursor and the window

  explicit CMagnifier(CLumbraView& view);

  // View > Magnifier: flips the switch in force.
  void OnViewMagnifier();
  void OnUpdateViewMagnifier(CCmdUI* pCmdUI);
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI);
  // The switch in force is on.
  bool On() const;
  // Shown beside the cursor at the view's client point `client`, or hidden where it may not show.
  void Update(QPoint client);

  // Shows the pixels around `pixel` of `dib` beside the screen point `cursor`.
  void ShowAt(const GlobalBlock& dib, CPoint pixel, QPoint cursor, const QString& text);
  CPoint Pixel() const { return m_pixel; }
  const QString& Text() const { return m_text; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CLumbraView& m_view;
  // On while a calibration click is awaited, and off otherwise, until the user flips them.
  bool m_bInCalibration = true;
  bool m_bOtherwise = false;
  QImage m_pixels;  // kPixels x kPixels picture pixels, unscaled
  CPoint m_pixel;
  QString m_text;
};
