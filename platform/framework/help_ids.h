#pragma once
// Help contexts and the help viewer's commands. A command's topic is HID_BASE_COMMAND plus its
// id; a window's or dialog's topic is HID_BASE_RESOURCE plus its resource number; a message box's
// topic is HID_BASE_PROMPT plus the help id it was shown with.

#include <string_view>

#include "platform/framework/types.h"

inline constexpr DWORD HID_BASE_COMMAND = 0x10000;
inline constexpr DWORD HID_BASE_RESOURCE = 0x20000;
inline constexpr DWORD HID_BASE_PROMPT = 0x30000;

inline constexpr UINT HELP_CONTEXT = 0x0001;     // show the topic of a context
inline constexpr UINT HELP_QUIT = 0x0002;        // close the viewer
inline constexpr UINT HELP_INDEX = 0x0003;       // show the index
inline constexpr UINT HELP_HELPONHELP = 0x0004;  // show how to use help

// The anchor of a help context's topic in the help file, from the installed program's resources
// (program_resources.h); the index's anchor for contexts without a topic of their own.
std::string_view HelpTopicAnchor(DWORD context);
inline constexpr std::string_view kHelpIndexAnchor = "index";
inline constexpr std::string_view kHelpUsingAnchor = "using-help";
