/*
 * Keeps a combo box in step with a document's curves and passes the user's choice to the callback.
 * Refresh compares names, colours and current index with those it last showed, so repeated calls
 * without a change leave the items alone.
 */
#include "view/qt/curve_box.h"

#include <QPixmap>
#include <utility>

#include "platform/framework/strings.h"
#include "resources/resource.h"

namespace {

QIcon Swatch(CurveColor color) {
  QPixmap swatch(12, 12);
  swatch.fill(QColor(color.r, color.g, color.b));
  return QIcon(swatch);
}

}  // namespace

CCurveBox::CCurveBox(std::function<void(int)> choose, QWidget* parent)
    : QComboBox(parent), m_choose(std::move(choose)) {
  setObjectName(QStringLiteral("curveBox"));
  setSizeAdjustPolicy(QComboBox::AdjustToContents);
  setMinimumContentsLength(10);
  setFocusPolicy(Qt::ClickFocus);
  const QString tip = QString::fromUtf8(std::string(LoadStringResource(ID_CURVE_BOX)).c_str());
  setToolTip(tip);
  setStatusTip(tip);
  // Qt emits activated for the user's choices, not for setCurrentIndex, so Refresh cannot call
  // m_choose.
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (m_choose && index >= 0) m_choose(index);
  });
}

void CCurveBox::Refresh(const CLumbraDoc* doc) {
  std::vector<Shown> shown;
  int current = -1;
  if (doc != nullptr) {
    for (int c = 0; c < doc->CurveCount(); ++c) shown.push_back({doc->CurveName(c), doc->CurveColorOf(c)});
    current = doc->CurrentCurve();
  }
  if (shown != m_shown) {
    m_shown = shown;
    const QSignalBlocker quiet(this);
    clear();
    for (const Shown& s : m_shown) addItem(Swatch(s.color), QString::fromStdString(s.name));
    // The rebuild lost the selection. With curve 2 current before and after, 2 against -1 still
    // differs below, so it is selected again.
    m_current = -1;
  }
  if (current != m_current) {
    m_current = current;
    const QSignalBlocker quiet(this);
    setCurrentIndex(current);
  }
  setEnabled(doc != nullptr);
}
