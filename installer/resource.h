#pragma once
// The installer's resource numbers: its template, its form, the form's controls and its strings.

#include "platform/framework/types.h"

// The document template (window title, document name, document type) and the frame.
inline constexpr UINT IDR_MAINFRAME = 2;
// The form of the main window.
inline constexpr UINT IDD_INSTALL_FORM = 101;

inline constexpr int IDC_SOURCE_PATH = 101;
inline constexpr int IDC_DEST_PATH = 102;
inline constexpr int IDC_STATUS = 103;
inline constexpr int IDC_INSTALL_OK = 104;
inline constexpr int IDC_INSTALL_CANCEL = 105;

// Strings share one table with the template's string (2).
inline constexpr UINT IDS_CREATE_DIR_FAILED = 10;
inline constexpr UINT IDS_INSTALL_FAILED = 11;
inline constexpr UINT IDS_INSTALL_DONE = 12;
inline constexpr UINT IDS_COPYING = 13;
