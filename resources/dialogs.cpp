// The program's dialog templates.

#include "platform/framework/dialog_template.h"
#include "platform/framework/user_prompt.h"
#include "resources/resource.h"
#include "resources/resource_tables.h"

namespace {

// Each row gives a control's id, kind, text, left, top, width, height and style, and some rows add
// further values. Positions count from the dialog's own top-left corner: the OK button covers 92
// to 124 across and 107 to 121 down, inside the 217 by 127 box that kDialogs gives the dialog.
// Rows that stop before the style take the default of DialogControl.
constexpr DialogControl kAboutControls[] = {
    {IDC_STATIC, ControlKind::Icon, "", 166, 8, 18, 20, 0, 2},
    {IDC_STATIC, ControlKind::LText, "Scrivel Version 1.1", 8, 11, 119, 8, 0},
    {IDOK, ControlKind::DefPushButton, "OK", 92, 107, 32, 14, WS_GROUP | WS_TABSTOP},
};

// Shared by the dialogs that kDialogs lists with it, so a change here reaches all of them at once.
// WS_VISIBLE is left out, unlike in the prompt's and the progress window's own styles, which spell
// their flags out in the table. WS_CAPTION with WS_SYSMENU gives the title bar and its close box.
constexpr DWORD kModalStyle = WS_POPUP | DS_MODALFRAME | WS_CAPTION | WS_SYSMENU;
// A bordered tab stop, as the resource compiler makes an edit. The step dialogs list their fields
// first, so the first tab stop takes the focus and the value is typed straight away.
constexpr DWORD kEditStyle = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// Row order is the tab order, and it differs from the order on screen: X, Y, OK, Cancel, although
// the buttons stand above the fields. The fields share one line, X from 21 to 85 and Y from 105 to
// 169, with the "Y:" label between them at 93. They begin at 48 down, below the Cancel button,
// which ends at 37. Keep that clearance when moving anything, because the controls are placed by
// these numbers alone.
constexpr DialogControl kOriginControls[] = {
    {IDC_ORIGIN_X, ControlKind::Edit, "", 21, 48, 64, 13, kEditStyle},
    {IDC_ORIGIN_Y, ControlKind::Edit, "", 105, 48, 64, 13, kEditStyle},
    {IDOK, ControlKind::DefPushButton, "OK", 129, 6, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 129, 23, 50, 14},
    {IDC_STATIC, ControlKind::LText, "Enter the coordinates for the origin of your plot:", 10, 10, 100, 21, 0},
    {IDC_STATIC, ControlKind::LText, "X:", 10, 48, 8, 8, 0},
    {IDC_STATIC, ControlKind::LText, "Y:", 93, 48, 8, 8, 0},
};

// Same frame and button places as the origin dialog, with a single field. The field ends at 18 +
// 103 = 121 across, short of the buttons at 129, and the question's text ends at 7 + 107 = 114, so
// neither runs under them. The field comes first in the table for the sake of the focus, and its
// label comes last.
constexpr DialogControl kXLimitControls[] = {
    {IDC_XLIMIT, ControlKind::Edit, "", 18, 52, 103, 13, kEditStyle},
    {IDOK, ControlKind::DefPushButton, "OK", 129, 6, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 129, 23, 50, 14},
    {IDC_STATIC, ControlKind::LText, "Enter the coordinate of the limit of the X Axis:", 7, 17, 107, 24, 0},
    {IDC_STATIC, ControlKind::LText, "X:", 7, 52, 8, 8, 0},
};

// The counterpart for the Y axis, with its own field id, IDC_YLIMIT, so the two limit dialogs
// cannot be served by one control array. The field ends at 23 + 103 = 126 across and starts at 45
// down, below Cancel's lower edge at 37. The places differ slightly from those of the X dialog, so
// a layout change in one does not carry over to the other.
constexpr DialogControl kYLimitControls[] = {
    {IDC_YLIMIT, ControlKind::Edit, "", 23, 45, 103, 13, kEditStyle},
    {IDOK, ControlKind::DefPushButton, "OK", 129, 6, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 129, 23, 50, 14},
    {IDC_STATIC, ControlKind::LText, "Enter the coordinate of the limit of the Y Axis:", 11, 13, 107, 24, 0},
    {IDC_STATIC, ControlKind::LText, "Y:", 11, 45, 8, 8, 0},
};

// Pixel positions stand on the left and the matching plot values on the right, in three bands:
// origin, X limit, Y limit. Here the buttons come first in the table and the fields follow band by
// band, so tabbing goes through a point's pixel X and Y before its value; the two log boxes come
// last. The labels all share IDC_STATIC and cannot be told apart by id, whereas each field and
// check box has an id of its own. The long instruction ends at 140 + 28 = 168 down, above the
// buttons at 179.
constexpr DialogControl kAxesControls[] = {
    {IDOK, ControlKind::DefPushButton, "OK", 91, 179, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 157, 179, 50, 14},
    {IDC_STATIC, ControlKind::LText, "Origin Position (pixels):", 6, 11, 76, 8, 0},
    {IDC_STATIC, ControlKind::LText, "X:", 6, 28, 8, 8, 0},
    {IDC_ORIGIN_PIX_X, ControlKind::Edit, "", 16, 27, 31, 13, kEditStyle},
    {IDC_STATIC, ControlKind::LText, "Y:", 53, 30, 8, 8, 0},
    {IDC_ORIGIN_PIX_Y, ControlKind::Edit, "", 65, 27, 31, 13, kEditStyle},
    {IDC_STATIC, ControlKind::LText, "Origin Coordinates:", 129, 12, 63, 8, 0},
    {IDC_STATIC, ControlKind::LText, "X:", 118, 30, 8, 8, 0},
    {IDC_ORIGIN_X_VALUE, ControlKind::Edit, "", 130, 29, 65, 13, kEditStyle},
    {IDC_STATIC, ControlKind::LText, "Y:", 202, 32, 8, 8, 0},
    {IDC_ORIGIN_Y_VALUE, ControlKind::Edit, "", 215, 30, 65, 13, kEditStyle},
    {IDC_STATIC, ControlKind::LText, "X Axis Limit Position:", 6, 54, 69, 8, 0},
    {IDC_STATIC, ControlKind::LText, "X:", 6, 73, 8, 8, 0},
    {IDC_XLIMIT_PIX_X, ControlKind::Edit, "", 16, 71, 31, 13, kEditStyle},
    {IDC_STATIC, ControlKind::LText, "Y:", 53, 74, 8, 8, 0},
    {IDC_XLIMIT_PIX_Y, ControlKind::Edit, "", 65, 71, 31, 13, kEditStyle},
    {IDC_STATIC, ControlKind::LText, "X Axis \n\rLimit Value:", 118, 67, 41, 17, 0},
    {IDC_XLIMIT_VALUE, ControlKind::Edit, "", 164, 71, 90, 13, kEditStyle},
    {IDC_STATIC, ControlKind::LText, "Y Axis Limit Position:", 5, 97, 69, 8, 0},
    {IDC_STATIC, ControlKind::LText, "X:", 5, 116, 8, 8, 0},
    {IDC_YLIMIT_PIX_X, ControlKind::Edit, "", 15, 113, 31, 13, kEditStyle},
    {IDC_STATIC, ControlKind::LText, "Y:", 52, 116, 8, 8, 0},
    {IDC_YLIMIT_PIX_Y, ControlKind::Edit, "", 64, 113, 31, 13, kEditStyle},
    {IDC_STATIC, ControlKind::LText, "Y Axis \n\rLimit Value:", 117, 112, 39, 18, 0},
    {IDC_YLIMIT_VALUE, ControlKind::Edit, "", 164, 113, 90, 13, kEditStyle},
    {IDC_STATIC, ControlKind::LText,
     "Change these settings if necessary.  Then right click on the points in your graph that you wish to digitize.  "
     "You may access the data with the Edit|Data command, and save it  to a file with the File|Save command.",
     7, 140, 275, 28, 0},
    {IDC_XLOG, ControlKind::CheckBox, "Log Axis", 265, 71, 39, 10},
    {IDC_YLOG, ControlKind::CheckBox, "Log Axis", 265, 113, 39, 10},
};

// The calibration prompt: modeless, at the screen's top-left corner.
constexpr DialogControl kPromptControls[] = {
    {IDCANCEL, ControlKind::PushButton, "Cancel", 67, 45, 50, 14},
    {IDC_PROMPT_TEXT, ControlKind::CText, " ", 10, 6, 168, 35, 0},
};

// The colour map's progress window: no caption bar, only Abort.
constexpr DialogControl kProgressControls[] = {
    {IDC_ABORT, ControlKind::PushButton, "Abort", 23, 66, 50, 14},
    {IDC_STATIC, ControlKind::LText, "Building color map", 8, 15, 61, 8, 0},
    {IDC_PERCENT, ControlKind::LText, "XX ", 8, 30, 13, 8, 0},
    {IDC_STATIC, ControlKind::LText, "% complete", 23, 30, 38, 8, 0},
};

// The table of points: the grid, and the buttons that work on it.
constexpr DialogControl kEditDataControls[] = {
    {IDOK, ControlKind::DefPushButton, "OK", 49, 249, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 115, 249, 50, 14},
    {IDC_DATA, ControlKind::Custom, "", 18, 15, 126, 207, WS_BORDER | WS_TABSTOP, 0, "grid.vbx;Grid"},
    {IDC_EDIT_VALUE, ControlKind::PushButton, "&Edit Value", 153, 28, 50, 14},
    {IDC_DELETE_ROW, ControlKind::PushButton, "&Delete Row", 153, 51, 50, 14},
    {IDC_CLEAR_ALL, ControlKind::PushButton, "C&lear All", 155, 97, 50, 14},
    {IDC_COPY, ControlKind::PushButton, "&Copy", 154, 74, 50, 14},
};

// The old value is a label with an id of its own, so code can replace its blank text while the
// user cannot type in it; the new value is the one edit field, and it comes first to take the
// focus. The old value's label ends at 41 + 85 = 126 across, just short of the buttons at 129. The
// edit field is wider, up to 133, but starts at 46 down, below both buttons.
constexpr DialogControl kChangeDataControls[] = {
    {IDC_NEW_VALUE, ControlKind::Edit, "", 46, 46, 87, 13, kEditStyle},
    {IDOK, ControlKind::DefPushButton, "OK", 129, 6, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 129, 23, 50, 14},
    {IDC_STATIC, ControlKind::LText, "Old Value:", 2, 20, 35, 8, 0},
    {IDC_OLD_VALUE, ControlKind::LText, " ", 41, 20, 85, 8, 0},
    {IDC_STATIC, ControlKind::LText, "New Value:", 2, 46, 39, 8, 0},
};

// The page of a PDF file to load, and the resolution to render it at.
constexpr DialogControl kPdfPageControls[] = {
    {IDC_PDF_PAGE, ControlKind::Edit, "", 70, 10, 30, 13, kEditStyle},
    {IDC_PDF_DPI, ControlKind::Edit, "", 70, 30, 30, 13, kEditStyle},
    {IDOK, ControlKind::DefPushButton, "OK", 154, 6, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 154, 23, 50, 14},
    {IDC_STATIC, ControlKind::LText, "Page:", 8, 12, 58, 8, 0},
    {IDC_PDF_PAGES, ControlKind::LText, "", 105, 12, 45, 8, 0},
    {IDC_STATIC, ControlKind::LText, "Resolution (dpi):", 8, 32, 58, 8, 0},
    {IDC_STATIC, ControlKind::LText, "72 to 1200", 105, 32, 45, 8, 0},
};

// File > Export: a format, a number form, the line ends and the header's two names.
constexpr DialogControl kExportControls[] = {
    {IDC_STATIC, ControlKind::GroupBox, "Format", 7, 7, 90, 52, 0},
    {IDC_EXPORT_CSV, ControlKind::RadioButton, "&CSV (comma)", 14, 19, 78, 10, WS_GROUP | WS_TABSTOP},
    {IDC_EXPORT_TSV, ControlKind::RadioButton, "&TSV (tab)", 14, 31, 78, 10, 0},
    {IDC_EXPORT_JSON, ControlKind::RadioButton, "&JSON", 14, 43, 78, 10, 0},
    {IDC_STATIC, ControlKind::GroupBox, "Numbers", 104, 7, 99, 52, 0},
    {IDC_EXPORT_SHORTEST, ControlKind::RadioButton, "&Full precision", 111, 19, 88, 10, WS_GROUP | WS_TABSTOP},
    {IDC_EXPORT_GENERAL, ControlKind::RadioButton, "&6 digits, as Save", 111, 31, 88, 10, 0},
    {IDC_EXPORT_CRLF, ControlKind::CheckBox, "CR LF &line ends", 7, 66, 120, 10, WS_GROUP | WS_TABSTOP},
    {IDC_STATIC, ControlKind::LText, "X column:", 7, 84, 40, 8, 0},
    {IDC_EXPORT_X_NAME, ControlKind::Edit, "", 50, 82, 86, 13, kEditStyle},
    {IDC_STATIC, ControlKind::LText, "Y column:", 7, 101, 40, 8, 0},
    {IDC_EXPORT_Y_NAME, ControlKind::Edit, "", 50, 99, 86, 13, kEditStyle},
    {IDC_EXPORT_PER_CURVE, ControlKind::CheckBox, "One file per c&urve", 7, 118, 120, 10, WS_GROUP | WS_TABSTOP},
    {IDOK, ControlKind::DefPushButton, "OK", 153, 82, 50, 14, WS_GROUP | WS_TABSTOP},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 153, 99, 50, 14},
};

// Mode > Follow Curve Settings.
constexpr DialogControl kFollowSettingsControls[] = {
    {IDC_STATIC, ControlKind::LText, "Colour tolerance:", 8, 10, 90, 8, 0},
    {IDC_FOLLOW_TOLERANCE, ControlKind::Edit, "", 100, 8, 40, 13, kEditStyle},
    {IDC_STATIC, ControlKind::LText, "Largest gap (pixels):", 8, 28, 90, 8, 0},
    {IDC_FOLLOW_GAP, ControlKind::Edit, "", 100, 26, 40, 13, kEditStyle},
    {IDC_STATIC, ControlKind::LText, "Spacing (pixels):", 8, 46, 90, 8, 0},
    {IDC_FOLLOW_SPACING, ControlKind::Edit, "", 100, 44, 40, 13, kEditStyle},
    {IDC_FOLLOW_BY_X, ControlKind::CheckBox, "Space by X step instead:", 8, 63, 90, 10},
    {IDC_FOLLOW_XSTEP, ControlKind::Edit, "", 100, 62, 40, 13, kEditStyle},
    {IDOK, ControlKind::DefPushButton, "OK", 150, 6, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 150, 23, 50, 14},
};

// Each row ties a dialog id to its caption, place, size, style, font and control array. A new
// dialog needs both an array above and a row here, and its controls must fit the size given: the
// export dialog's lowest control ends at 118 + 10 = 128 down, within its height of 135. Win32
// dialog templates measure in units derived from the dialog's font, so a different font or size
// there rescales the whole layout. The prompt adds DS_ABSALIGN, which makes its 0, 0 a screen
// position instead of one relative to the owner.
constexpr DialogTemplate kDialogs[] = {
    {IDD_ABOUTBOX, "About SCRIVEL", 34, 22, 217, 127, DS_MODALFRAME | WS_CAPTION | WS_SYSMENU, 8, "MS Sans Serif",
     kAboutControls},
    {IDD_ORIGIN, "Origin X and Y", 0, 0, 185, 92, kModalStyle, 8, "MS Sans Serif", kOriginControls},
    {IDD_XLIMIT, "X Axis Limit", 0, 0, 185, 92, kModalStyle, 8, "MS Sans Serif", kXLimitControls},
    {IDD_YLIMIT, "Y Axis Limit", 0, 0, 185, 92, kModalStyle, 8, "MS Sans Serif", kYLimitControls},
    {IDD_AXES, "Plot Axes Settings", 0, 0, 327, 199, kModalStyle, 8, "MS Sans Serif", kAxesControls},
    {IDD_PROMPT, "Scrivel", 0, 0, 185, 62,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN, 8, "MS Sans Serif",
     kPromptControls},
    {IDD_PROGRESS, "", 0, 0, 129, 92, WS_POPUP | WS_VISIBLE | DS_MODALFRAME, 8, "MS Sans Serif", kProgressControls},
    {IDD_PDF_PAGE, "Load PDF Page", 0, 0, 212, 52, kModalStyle, 8, "MS Sans Serif", kPdfPageControls},
    {IDD_EDIT_DATA, "Edit Data", 0, 0, 215, 269, kModalStyle, 8, "MS Sans Serif", kEditDataControls},
    {IDD_CHANGE_DATA, "Change Data", 0, 0, 185, 92, kModalStyle, 8, "MS Sans Serif", kChangeDataControls},
    {IDD_EXPORT, "Export", 0, 0, 210, 135, kModalStyle, 8, "MS Sans Serif", kExportControls},
    {IDD_FOLLOW_SETTINGS, "Follow Curve Settings", 0, 0, 208, 84, kModalStyle, 8, "MS Sans Serif",
     kFollowSettingsControls},
};

}  // namespace

// The span takes its length from the array, so an added row is included without further change. It
// refers to kDialogs itself, which has static storage, so the caller may keep the span for as long
// as the program runs. Moving the table into a function as an ordinary local would leave that span
// dangling.
std::span<const DialogTemplate> ProgramDialogTable() { return kDialogs; }
