#pragma once
// Controls are addressed by their numeric id, as dialog templates and message boxes give them.
// The dialog colours set at start-up apply to every dialog and message box.

#include <QWidget>
#include <string>
#include <string_view>

#include "platform/framework/types.h"

// Marks `widget` as control `id` of its dialog.
void SetControlId(QWidget* widget, int id);
// The control id of `object`, or 0.
int ControlIdOf(const QObject* object);
// The first descendant of `dialog` that is control `id`, or nullptr.
QWidget* FindDialogControl(const QWidget* dialog, int id);
// The text of an edit field, label, button or group box (its title), in UTF-8; empty for any
// other control or none.
std::string ControlText(const QWidget* control);
// Sets that text; other controls are left as they are.
void SetControlText(QWidget* control, std::string_view textUtf8);

// The background and text colours of dialogs and message boxes.
void SetDialogColors(COLORREF background, COLORREF text);
// Gives `dialog` the colours, if they were set. Edit fields and buttons keep their own.
void ApplyDialogColors(QWidget& dialog);
