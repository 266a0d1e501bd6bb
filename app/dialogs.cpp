// The program's dialog templates.

#include "app/resource_tables.h"
#include "platform/framework/dialog_template.h"
#include "platform/framework/user_prompt.h"

namespace {

// The four numbers are x, y, width and height: OK starts at 92 and is 32 wide, so its centre, 108,
// is the middle of the 217-wide dialog.
constexpr DialogControl kAboutControls[] = {
    {IDC_STATIC, ControlKind::Icon, "", 166, 8, 18, 20, 0, 2},
    {IDC_STATIC, ControlKind::LText, "Scrivel Version 1.1", 8, 11, 119, 8, 0},
    {IDOK, ControlKind::DefPushButton, "OK", 92, 107, 32, 14, WS_GROUP | WS_TABSTOP},
};

constexpr DialogTemplate kDialogs[] = {
    {IDD_ABOUTBOX, "About SCRIVEL", 34, 22, 217, 127, DS_MODALFRAME | WS_CAPTION | WS_SYSMENU, 8, "MS Sans Serif",
     kAboutControls},
};

}  // namespace

// The span refers to a static array, so it stays valid after the call.
std::span<const DialogTemplate> ProgramDialogTable() { return kDialogs; }
