#pragma once
// The program's resource tables: the strings, the dialog templates, the main menu, the accelerators,
// the toolbar and status-bar layouts, the pictures and the help topics' anchors. Data only; the
// program installs them in the framework at start-up (ScrivelResources), and the window layer
// builds from them.

#include <span>
#include <string_view>

#include "platform/framework/dialog_template.h"
#include "platform/framework/program_resources.h"
#include "platform/framework/resource_types.h"
#include "platform/framework/strings.h"
#include "platform/framework/types.h"

inline constexpr UINT IDD_ABOUTBOX = 100;
// The calibration dialogs.
inline constexpr UINT IDD_ORIGIN = 102;
inline constexpr UINT IDD_XLIMIT = 103;
inline constexpr UINT IDD_YLIMIT = 104;
inline constexpr UINT IDD_AXES = 105;
// The view's calibration prompt and the colour map's progress window.
inline constexpr UINT IDD_PROMPT = 101;
inline constexpr UINT IDD_PROGRESS = 113;
inline constexpr UINT IDD_PDF_PAGE = 120;
// The table of points and the value editor of its Edit Value button.
inline constexpr UINT IDD_EDIT_DATA = 106;
inline constexpr UINT IDD_CHANGE_DATA = 108;
// File > Export: the format, the numbers, the line ends and the column names.
inline constexpr UINT IDD_EXPORT = 130;
// Mode > Follow Curve Settings.
inline constexpr UINT IDD_FOLLOW_SETTINGS = 114;

// Menu resource 2: the menu bar's popups.
std::span<const MenuItemResource> MainMenu();
// Accelerator resource 2.
std::span<const AccelResource> MainAccelerators();
// The toolbar's 17 entries: command ids, ID_SEPARATOR for a gap.
std::span<const UINT> ToolbarButtons();
// The status bar's panes, left to right.
std::span<const UINT> StatusIndicators();

// Toolbar bitmap resource 2: thirteen 16 x 15 pictures side by side, 208 x 15, 16 colours.
IndexedBitmap ToolbarBitmap();
inline constexpr int kToolbarImageWidth = 16;
inline constexpr int kToolbarImageHeight = 15;
// Icon resource 2: 32 x 32, 16 colours.
IndexedBitmap ProgramIcon();

// The string table, searched before the framework's own.
std::span<const StringResource> ProgramStringTable();
// The dialog templates.
std::span<const DialogTemplate> ProgramDialogTable();
// The menu, accelerator, bitmap and icon resources by number: IDR_MAINFRAME's, else empty.
std::span<const MenuItemResource> ProgramMenuResource(UINT id);
std::span<const AccelResource> ProgramAcceleratorResource(UINT id);
IndexedBitmap ProgramBitmapResource(UINT id);
IndexedBitmap ProgramIconResource(UINT id);
// The help file's anchor of a help context's topic; the index's for a context without one.
std::string_view ProgramHelpTopicAnchor(DWORD context);

// All of the above, as the framework takes them (SetProgramResources).
ProgramResources ScrivelResources();
