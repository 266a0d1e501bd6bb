#pragma once
// Texts of the frame's parts, shared by its source files: resource texts as Qt strings, and the
// command carried by an action.

#include <QAction>
#include <QString>
#include <string_view>

#include "platform/framework/strings.h"
#include "platform/framework/types.h"

inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A prompt string may carry a tool tip after "\n"; the message pane shows the part before it.
inline QString PromptFor(UINT nID) {
  const std::string_view prompt = LoadStringResource(nID);
  return FromUtf8(prompt.substr(0, prompt.find('\n')));
}

inline UINT CommandOf(const QAction* action) { return action != nullptr ? action->data().toUInt() : 0; }
