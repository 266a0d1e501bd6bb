#pragma once
// The program's resource tables, which the framework looks up by number (LoadStringResource,
// FindDialogTemplate, LoadMenuResource, ...). The program that links the framework installs its own
// once at start-up, before any window or message; a test installs the ones it needs. Until then a
// lookup finds only the framework's own strings.

#include <span>
#include <string_view>

#include "platform/framework/dialog_template.h"
#include "platform/framework/resource_types.h"
#include "platform/framework/strings.h"
#include "platform/framework/types.h"

struct ProgramResources {
  std::span<const StringResource> strings;  // searched before the framework's own
  std::span<const DialogTemplate> dialogs;
  // Null for a kind of resource the program has none of.
  std::span<const MenuItemResource> (*menu)(UINT id) = nullptr;
  std::span<const AccelResource> (*accelerators)(UINT id) = nullptr;
  IndexedBitmap (*bitmap)(UINT id) = nullptr;
  IndexedBitmap (*icon)(UINT id) = nullptr;
  std::string_view (*helpTopicAnchor)(DWORD context) = nullptr;
};

// Installs `resources` as the program's; returns the ones installed before, for a test to put back.
// Not for a running program: lookups on other threads read the tables without a lock.
ProgramResources SetProgramResources(const ProgramResources& resources);
const ProgramResources& InstalledProgramResources();
