#pragma once
// While one lives, every dialog that opens is placed beside a point of the screen instead of where
// its template puts it, so that it covers neither the point just clicked nor the label printed
// next to it on the plot (the user reads the label to type the value).

#include <QObject>
#include <QRect>

class CDialogsBeside : public QObject {
 public:
  // How far around the point the plot's label may reach, in screen pixels.
  static constexpr int kLabelReach = 64;
  static constexpr int kGap = 8;

  // `point` in global screen coordinates.
  explicit CDialogsBeside(QPoint point);
  ~CDialogsBeside() override;
  CDialogsBeside(const CDialogsBeside&) = delete;
  CDialogsBeside& operator=(const CDialogsBeside&) = delete;

  // The screen area kept clear.
  QRect Avoided() const { return m_avoid; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QRect m_avoid;
};
