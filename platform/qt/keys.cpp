/*
 * Translates accelerator entries into Qt key sequences and asks the X server for the lock keys'
 * indicators. The two halves share no state, and each reports what it cannot answer as an empty
 * value.
 */
#include "platform/qt/keys.h"

#include <QGuiApplication>

#ifdef SCRIVEL_HAVE_X11
#include <X11/XKBlib.h>
#endif

namespace {

int QtKeyFor(WORD key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return key;  // Qt::Key_A == 'A'
  // Both sets of codes run in sequence, so VK_F5 is four past VK_F1 and gives Qt::Key_F5.
  if (key >= VK_F1 && key <= VK_F12) return Qt::Key_F1 + (key - VK_F1);
  switch (key) {
    case VK_BACK:
      return Qt::Key_Backspace;
    case VK_RETURN:
      return Qt::Key_Return;
    case VK_ESCAPE:
      return Qt::Key_Escape;
    case VK_PRIOR:
      return Qt::Key_PageUp;
    case VK_NEXT:
      return Qt::Key_PageDown;
    case VK_END:
      return Qt::Key_End;
    case VK_HOME:
      return Qt::Key_Home;
    case VK_LEFT:
      return Qt::Key_Left;
    case VK_UP:
      return Qt::Key_Up;
    case VK_RIGHT:
      return Qt::Key_Right;
    case VK_DOWN:
      return Qt::Key_Down;
    case VK_INSERT:
      return Qt::Key_Insert;
    case VK_DELETE:
      return Qt::Key_Delete;
    default:
      return 0;
  }
}

}  // namespace

QKeySequence KeySequenceFor(const AccelResource& accelerator) {
  const int key = QtKeyFor(accelerator.key);
  // 'S' with FVIRTKEY and FCONTROL gives Ctrl+S; without FVIRTKEY the entry gives an empty
  // sequence, which LoadFrame skips.
  if (key == 0 || (accelerator.fVirt & FVIRTKEY) == 0) return {};
  Qt::KeyboardModifiers modifiers;
  if (accelerator.fVirt & FCONTROL) modifiers |= Qt::ControlModifier;
  if (accelerator.fVirt & FSHIFT) modifiers |= Qt::ShiftModifier;
  if (accelerator.fVirt & FALT) modifiers |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

KeyLockState QueryKeyLocks() {
  KeyLockState state;
#ifdef SCRIVEL_HAVE_X11
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 != nullptr ? x11->display() : nullptr;
  // With no X11 display, as on Wayland, all three states stay empty.
  if (display == nullptr) return state;
  auto indicator = [display](const char* name) -> std::optional<bool> {
    Bool on = False;
    // True asks only for an atom that already exists, so an unknown name gives None and is not
    // created on the server.
    const Atom atom = XInternAtom(display, name, True);
    // Empty means unknown, which is kept apart from off.
    if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return std::nullopt;
    return on != False;
  };
  state.caps = indicator("Caps Lock");
  state.num = indicator("Num Lock");
  state.scroll = indicator("Scroll Lock");
#endif
  return state;
}
