#include "platform/qt/controls.h"

#include <QColor>
#include <QPalette>
#include <QVariant>
#include <optional>

namespace {

constexpr const char* kControlIdProperty = "scrivelControlId";

struct DialogColors {
  COLORREF background;
  COLORREF text;
};
std::optional<DialogColors> g_dialogColors;

QColor ToColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

void SetControlId(QWidget* widget, int id) { widget->setProperty(kControlIdProperty, id); }

int ControlIdOf(const QObject* object) {
  const QVariant id = object->property(kControlIdProperty);
  return id.isValid() ? id.toInt() : 0;
}

QWidget* FindDialogControl(const QWidget* dialog, int id) {
  if (dialog == nullptr || id == 0) return nullptr;
  const QList<QWidget*> children = dialog->findChildren<QWidget*>();
  for (QWidget* child : children) {
    if (ControlIdOf(child) == id) return child;
  }
  return nullptr;
}

void SetDialogColors(COLORREF background, COLORREF text) { g_dialogColors = DialogColors{background, text}; }

void ApplyDialogColors(QWidget& dialog) {
  if (!g_dialogColors) return;
  QPalette palette = dialog.palette();
  palette.setColor(QPalette::Window, ToColor(g_dialogColors->background));
  palette.setColor(QPalette::WindowText, ToColor(g_dialogColors->text));
  dialog.setPalette(palette);
  dialog.setAutoFillBackground(true);
}
