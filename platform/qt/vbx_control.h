#pragma once
// Custom controls from loadable modules ("grid.vbx"): finding the module beside the program or
// on the search path, proving at start-up that it loads, creating its controls, and the
// program's handle on a control's named properties.

#include <QString>
#include <string>
#include <string_view>

#include "platform/qt/grid_control.h"

class QWidget;

// The module's full path: the program's own directory first, then each directory of PATH.
// Empty when it is in none of them.
QString FindVbxModule(const QString& fileName);
// Loads the module, checks that it offers the control interface, and releases it again.
bool ProbeVbxModule(const QString& fileName);
// Creates control "module;class" (e.g. "grid.vbx;Grid") as a child of `parent`; nullptr when the
// module cannot be loaded or has no such class. A module stays loaded once it made a control.
IVbxControl* CreateVbxControl(std::string_view moduleAndClass, QWidget* parent);
// The control behind a widget that CreateVbxControl made, or nullptr.
IVbxControl* VbxControlOf(const QWidget* widget);

// The program's handle on a custom control. Unknown properties read as 0 or "".
class CVBControl {
 public:
  CVBControl() = default;
  explicit CVBControl(IVbxControl* control) : m_pControl(control) {}

  // Binds to the control behind `widget`; FALSE when it is not one.
  bool Attach(QWidget* widget);
  IVbxControl* Control() const { return m_pControl; }
  QWidget* Widget() const;

  long GetNumProperty(std::string_view name, int index = 0) const;
  bool SetNumProperty(std::string_view name, long value, int index = 0);
  std::string GetStrProperty(std::string_view name, int index = 0) const;
  bool SetStrProperty(std::string_view name, std::string_view value, int index = 0);

 private:
  IVbxControl* m_pControl = nullptr;
};
