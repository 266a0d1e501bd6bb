#pragma once
// The interface between the program and a custom-control module such as "grid.vbx". The module
// exports two C functions (below); the program resolves them by name, so either side can be
// rebuilt alone as long as kVbxInterfaceVersion stays the same.
//
// A control is a widget with named properties: numbers (32-bit) and strings, some indexed (a
// row's height, a column's width). It reports its events by name ("DBLCLICK", "KEYDOWN",
// "KEYPRESS") with their numeric arguments. Key presses reach Widget() before the control acts
// on them, so a host can watch them with an event filter; scroll requests from the control's own
// scroll bars pass through the host's scroll filter first.

#include <QtGlobal>
#include <functional>
#include <span>
#include <string>
#include <string_view>

class QWidget;

class IVbxControl {
 public:
  virtual ~IVbxControl() = default;

  virtual QWidget* Widget() = 0;

  // FALSE for an unknown property or a value the control refuses (a row past the last one, say):
  // nothing changes then. `index` is used by indexed properties only.
  virtual bool GetNumProperty(std::string_view name, int index, long& value) const = 0;
  virtual bool SetNumProperty(std::string_view name, int index, long value) = 0;
  virtual bool GetStrProperty(std::string_view name, int index, std::string& value) const = 0;
  virtual bool SetStrProperty(std::string_view name, int index, std::string_view value) = 0;

  using EventSink = std::function<void(std::string_view eventName, std::span<const long> arguments)>;
  virtual void SetEventSink(EventSink sink) = 0;

  // A scroll request (SB_* of platform/framework/scroll_codes.h; `position` for the thumb codes)
  // handled the control's own way.
  virtual void DefaultScroll(Qt::Orientation orientation, int code, int position) = 0;
  // Sees every request of the control's scroll bars first; true when it handled the request.
  using ScrollFilter = std::function<bool(Qt::Orientation orientation, int code, int position)>;
  virtual void SetScrollFilter(ScrollFilter filter) = 0;
};

inline constexpr int kVbxInterfaceVersion = 1;
// extern "C" int ScrivelVbxInterfaceVersion();
inline constexpr const char* kVbxVersionSymbol = "ScrivelVbxInterfaceVersion";
// extern "C" IVbxControl* ScrivelVbxCreateControl(const char* className, QWidget* parent);
// nullptr for a class the module does not have. The widget belongs to `parent`; deleting the
// widget deletes the control.
inline constexpr const char* kVbxCreateSymbol = "ScrivelVbxCreateControl";
