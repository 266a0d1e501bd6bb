// The framework's resource tables, for the installer: its own strings and form; no menu,
// accelerators, pictures or help topics.

#include "installer/install_resources.h"
#include "platform/framework/help_ids.h"
#include "platform/framework/resource_types.h"

std::span<const StringResource> ProgramStringTable() { return InstallerStringTable(); }
std::span<const DialogTemplate> ProgramDialogTable() { return InstallerDialogTable(); }
std::span<const MenuItemResource> LoadMenuResource(UINT /*id*/) { return {}; }
std::span<const AccelResource> LoadAcceleratorResource(UINT /*id*/) { return {}; }
IndexedBitmap LoadBitmapResource(UINT /*id*/) { return {}; }
IndexedBitmap LoadIconResource(UINT /*id*/) { return {}; }
std::string_view HelpTopicAnchor(DWORD /*context*/) { return kHelpIndexAnchor; }
