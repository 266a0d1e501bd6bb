#pragma once
// The installer's resource tables: its strings, its form and the distribution's file list. Data
// only; the program installs them in the framework at start-up, the tests read them directly.

#include <span>
#include <string_view>

#include "platform/framework/dialog_template.h"
#include "platform/framework/program_resources.h"
#include "platform/framework/strings.h"

std::span<const StringResource> InstallerStringTable();
// The text of the installer's string `id`, or an empty view.
std::string_view InstallerString(UINT id);
std::span<const DialogTemplate> InstallerDialogTable();
const DialogTemplate& InstallFormTemplate();
// The strings and the form, as the framework takes them (SetProgramResources): the installer has no
// menu, accelerators, pictures or help topics.
ProgramResources InstallerResources();

// The files of the distribution, in the order they are copied.
std::span<const std::string_view> DistributionFiles();
