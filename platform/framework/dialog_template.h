#pragma once
// Dialog templates as data: a dialog's caption, frame, font and controls, with positions and
// sizes in dialog units. The window layer turns a template into a live dialog, converting the
// units with the metrics of the dialog's font.

#include <span>
#include <string_view>

#include "platform/framework/types.h"

inline constexpr int IDC_STATIC = -1;

// Window and dialog styles the templates use.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD DS_ABSALIGN = 0x0001;  // x, y are screen positions, not relative to the owner
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_READONLY = 0x0800;

enum class ControlKind {
  DefPushButton,  // the default button: Enter presses it
  PushButton,
  LText,  // static text, left aligned
  CText,
  RText,
  Edit,
  CheckBox,     // an automatic check box
  RadioButton,  // an automatic radio button; WS_GROUP starts a new group
  GroupBox,
  Icon,    // `resource` names the icon
  Custom,  // a control from a loadable module: className "module;class"
};

struct DialogControl {
  int id;
  ControlKind kind;
  std::string_view text;
  int x, y, cx, cy;  // dialog units
  DWORD style = WS_TABSTOP;
  UINT resource = 0;
  std::string_view className = {};
};

struct DialogTemplate {
  UINT id;
  std::string_view caption;
  int x, y, cx, cy;  // dialog units
  DWORD style;
  int pointSize;
  std::string_view faceName;
  std::span<const DialogControl> controls;  // in tab order
};

// The installed program's template with resource number `id` (program_resources.h), or nullptr.
const DialogTemplate* FindDialogTemplate(UINT id);

// Dialog base units: the font's average character width and its height, in pixels. A horizontal
// dialog unit is a quarter of the first, a vertical one an eighth of the second.
struct DialogBaseUnits {
  int x = 0;
  int y = 0;
};
// From the width of the 52 letters "A".."Z" "a".."z" set in the font and the font's height:
// the average width is rounded to the nearest pixel.
DialogBaseUnits BaseUnitsFromFont(int alphabetWidth, int fontHeight);
// Each edge converted on its own, as the classic MapDialogRect does.
CRect MapDialogRect(const CRect& dialogUnits, DialogBaseUnits units);
// x, y, cx, cy in dialog units to a pixel rectangle.
CRect MapDialogRect(int x, int y, int cx, int cy, DialogBaseUnits units);
