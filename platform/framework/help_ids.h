#pragma once
// Help contexts and the help viewer's commands. A command's topic is HID_BASE_COMMAND plus its
// id; a window's or dialog's topic is HID_BASE_RESOURCE plus its resource number.

#include "platform/framework/types.h"

inline constexpr DWORD HID_BASE_COMMAND = 0x10000;
inline constexpr DWORD HID_BASE_RESOURCE = 0x20000;

inline constexpr UINT HELP_CONTEXT = 0x0001;     // show the topic of a context
inline constexpr UINT HELP_QUIT = 0x0002;        // close the viewer
inline constexpr UINT HELP_INDEX = 0x0003;       // show the index
inline constexpr UINT HELP_HELPONHELP = 0x0004;  // show how to use help
