#pragma once
// The magnifier: a square window beside the cursor, never under it (it flips to the other side
// near the screen's edges), showing the picture around the cursor's pixel at 8x with a
// cross-hair on that pixel and a line of text under it: the pixel's plot coordinates, or its pixel
// coordinates before the calibration.

#include <QImage>
#include <QString>
#include <QWidget>

#include "platform/framework/global_block.h"
#include "platform/framework/types.h"

class CMagnifier : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kScale = 8;
  static constexpr int kPixels = 21;  // picture pixels across, the cursor's in the middle
  static constexpr int kSide = kScale * kPixels;
  static constexpr int kGap = 24;  // between the cursor and the window

  explicit CMagnifier(QWidget* pParent);

  // Shows the pixels around `pixel` of `dib` beside the screen point `cursor`.
  void ShowAt(const GlobalBlock& dib, CPoint pixel, QPoint cursor, const QString& text);
  CPoint Pixel() const { return m_pixel; }
  const QString& Text() const { return m_text; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage m_pixels;  // kPixels x kPixels picture pixels, unscaled
  CPoint m_pixel;
  QString m_text;
};
