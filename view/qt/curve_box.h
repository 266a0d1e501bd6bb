#pragma once
// The toolbar's box of curves: each curve's name beside a swatch of its colour, the current one
// shown. Choosing one makes it current; the frame refreshes the box in its update pass.

#include <QComboBox>
#include <functional>
#include <string>
#include <vector>

#include "document/lumbra_doc.h"

class CCurveBox : public QComboBox {
  Q_OBJECT

 public:
  // `choose` makes the chosen curve (its index) current.
  explicit CCurveBox(std::function<void(int)> choose, QWidget* parent = nullptr);

  // Shows the curves of `doc` (none without one); rebuilt only when they changed.
  void Refresh(const CLumbraDoc* doc);

 private:
  struct Shown {
    std::string name;
    CurveColor color;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  std::function<void(int)> m_choose;
  std::vector<Shown> m_shown;
  int m_current = -1;
};
