/*
 * Holds one process-wide set of resource tables and answers lookups by calling the matching
 * function pointer in it. Each lookup tests its pointer first, so a kind that is not installed
 * gives an empty span or bitmap, or the index anchor for a help topic.
 */
#include "platform/framework/program_resources.h"

#include "platform/framework/help_ids.h"

namespace {

// Constant-initialized, so that it is empty, not unset, for anything that runs before main().
constinit ProgramResources g_installed{};

}  // namespace

ProgramResources SetProgramResources(const ProgramResources& resources) {
  // Copied before the overwrite: a reference from InstalledProgramResources() would already show
  // the new tables.
  const ProgramResources previous = g_installed;
  g_installed = resources;
  return previous;
}

const ProgramResources& InstalledProgramResources() { return g_installed; }

std::span<const MenuItemResource> LoadMenuResource(UINT id) {
  return g_installed.menu != nullptr ? g_installed.menu(id) : std::span<const MenuItemResource>();
}

std::span<const AccelResource> LoadAcceleratorResource(UINT id) {
  return g_installed.accelerators != nullptr ? g_installed.accelerators(id) : std::span<const AccelResource>();
}

IndexedBitmap LoadBitmapResource(UINT id) {
  return g_installed.bitmap != nullptr ? g_installed.bitmap(id) : IndexedBitmap();
}

IndexedBitmap LoadIconResource(UINT id) { return g_installed.icon != nullptr ? g_installed.icon(id) : IndexedBitmap(); }

std::string_view HelpTopicAnchor(DWORD context) {
  return g_installed.helpTopicAnchor != nullptr ? g_installed.helpTopicAnchor(context) : kHelpIndexAnchor;
}
