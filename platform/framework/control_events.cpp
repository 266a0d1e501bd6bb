/*
 * Stores event names in one growing list, where a name's code is its index plus 1. Entries are
 * only appended, so a code stays valid, and 0 is free for "not found".
 */
#include "platform/framework/control_events.h"

#include <string>
#include <vector>

namespace {
std::vector<std::string>& EventNames() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

UINT AfxRegisterVBEvent(std::string_view name) {
  if (UINT code = AfxFindVBEvent(name); code != 0) return code;
  EventNames().emplace_back(name);
  return static_cast<UINT>(EventNames().size());
}

UINT AfxFindVBEvent(std::string_view name) {
  const std::vector<std::string>& names = EventNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<UINT>(i + 1);
  }
  return 0;
}
