/*
 * Copies a palette description in; an empty one leaves the held entries unchanged.
 */
#include "platform/framework/palette.h"

BOOL CPalette::CreatePalette(const LOGPALETTE& description) {
  if (description.palPalEntry.empty()) return FALSE;
  entries_ = description.palPalEntry;
  version_ = description.palVersion;
  return TRUE;
}
