/*
 * Tags widgets with a numeric id in a dynamic property and finds them again by searching a
 * dialog's descendants for it. Text access picks the Qt class by trial casts, and a null control
 * fails them all. One process-wide pair of colours is kept for the dialogs that ask for it.
 */
#include "platform/qt/controls.h"

#include <QAbstractButton>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>
#include <optional>

#include "platform/qt/frame_text.h"

namespace {

constexpr const char* kControlIdProperty = "scrivelControlId";

struct DialogColors {
  COLORREF background;
  COLORREF text;
};
// Empty until SetDialogColors runs; until then dialogs keep the palette they have.
std::optional<DialogColors> g_dialogColors;

QColor ToColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

void SetControlId(QWidget* widget, int id) { widget->setProperty(kControlIdProperty, id); }

int ControlIdOf(const QObject* object) {
  const QVariant id = object->property(kControlIdProperty);
  // 0 stands for "no id", so 0 cannot be used to mark a control.
  return id.isValid() ? id.toInt() : 0;
}

QWidget* FindDialogControl(const QWidget* dialog, int id) {
  // Without the test for 0, the search would return the first unmarked descendant, since
  // ControlIdOf gives 0 for it.
  if (dialog == nullptr || id == 0) return nullptr;
  const QList<QWidget*> children = dialog->findChildren<QWidget*>();
  for (QWidget* child : children) {
    if (ControlIdOf(child) == id) return child;
  }
  return nullptr;
}

std::string ControlText(const QWidget* control) {
  QString text;
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) {
    text = edit->text();
  } else if (auto* label = qobject_cast<const QLabel*>(control)) {
    text = label->text();
  } else if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
    text = button->text();
  } else if (auto* group = qobject_cast<const QGroupBox*>(control)) {
    text = group->title();
  }
  return text.toStdString();
}

void SetControlText(QWidget* control, std::string_view textUtf8) {
  const QString text = FromUtf8(textUtf8);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    group->setTitle(text);
  }
}

// Dialogs that already took their colours are not repainted; the new pair counts from the next
// ApplyDialogColors.
void SetDialogColors(COLORREF background, COLORREF text) { g_dialogColors = DialogColors{background, text}; }

void ApplyDialogColors(QWidget& dialog) {
  if (!g_dialogColors) return;
  QPalette palette = dialog.palette();
  palette.setColor(QPalette::Window, ToColor(g_dialogColors->background));
  palette.setColor(QPalette::WindowText, ToColor(g_dialogColors->text));
  dialog.setPalette(palette);
  dialog.setAutoFillBackground(true);
}
