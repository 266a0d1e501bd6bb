// The installer's strings, its form and the list of files it copies.

#include "installer/install_resources.h"

#include "installer/resource.h"

namespace {

constexpr StringResource kInstallerStrings[] = {
    {IDR_MAINFRAME, "Scrivel Install\n \nINSTAL Document"},
    {AFX_IDS_APP_TITLE, "Scrivel Install"},
    {IDS_CREATE_DIR_FAILED, "Could not create target directory"},
    {IDS_INSTALL_FAILED, "Scrivel installation failed!  See file \"readme.txt\" for details"},
    {IDS_INSTALL_DONE, "Scrivel successfully installed.  See file \"Scrivel.wri\" for help getting started"},
    {IDS_COPYING, "Copying "},
};

// Shared by both path boxes: ES_AUTOHSCROLL lets a path longer than the box scroll as it is typed,
// and WS_TABSTOP lets the Tab key reach it.
constexpr DWORD kPathStyle = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// Template order is the tab order.
constexpr DialogControl kInstallFormControls[] = {
    {IDC_INSTALL_OK, ControlKind::DefPushButton, "OK", 56, 160, 50, 14},
    {IDC_INSTALL_CANCEL, ControlKind::PushButton, "Cancel", 131, 161, 50, 14},
    {IDC_STATIC, ControlKind::LText,
     "Welcome to Scrivel.  Specify the destination path below and click the OK button.  This program will copy the "
     "files and set up a Program Manager Group.",
     3, 18, 255, 26, 0},
    {IDC_STATIC, ControlKind::LText, "Source Path:", 2, 52, 50, 8, 0},
    {IDC_SOURCE_PATH, ControlKind::Edit, "", 2, 66, 145, 13, kPathStyle},
    {IDC_STATIC, ControlKind::LText, "Destination Path:", 2, 89, 58, 8, 0},
    {IDC_DEST_PATH, ControlKind::Edit, "", 2, 105, 145, 13, kPathStyle},
    {IDC_STATUS, ControlKind::LText, " ", 6, 138, 198, 8, 0},
};

// InstallFormTemplate takes entry 0, so the form must stay first if another template is added.
// WS_CHILD means the form needs a parent window to be created in.
constexpr DialogTemplate kInstallerDialogs[] = {
    {IDD_INSTALL_FORM, "", 0, 0, 258, 180, WS_CHILD, 8, "MS Sans Serif", kInstallFormControls},
};

// The program's icon comes last, after the files the program and its guides need.
constexpr std::string_view kDistributionFiles[] = {
    "scrivel.exe", "scrivel.hlp", "scrivel.wri", "readme.txt", "license.wri", "register.txt", "grid.vbx", "scrivel.png",
};

}  // namespace

std::span<const StringResource> InstallerStringTable() { return kInstallerStrings; }

// A linear search in which the first entry with the id wins, so a duplicate further down would
// never be found. The view points at static text and stays valid while the program runs.
std::string_view InstallerString(UINT id) {
  for (const StringResource& s : kInstallerStrings) {
    if (s.id == id) return s.text;
  }
  // An unknown id is not reported: the caller gets the same empty view that an empty string would
  // give.
  return {};
}

std::span<const DialogTemplate> InstallerDialogTable() { return kInstallerDialogs; }

ProgramResources InstallerResources() { return {InstallerStringTable(), InstallerDialogTable()}; }

const DialogTemplate& InstallFormTemplate() { return kInstallerDialogs[0]; }

// Bare names without a directory. "scrivel.png" and "scrivel.exe" are also spelled out in
// installer/desktop_menu.cpp, which builds the entries' icon path and help command from them, so a
// rename here must be made there too.
std::span<const std::string_view> DistributionFiles() { return kDistributionFiles; }
