/*
 * Turns a block's colour table into a logical palette once the table is known to lie inside the
 * block. Running out of memory comes back as FALSE, not as an exception.
 */
#include "image/dib_palette.h"

#include <new>

#include "image/dib.h"

BOOL BuildPalette(const GlobalBlock& hDib, CPalette* pPalette) {
  if (!hDib || pPalette == nullptr) return FALSE;
  const std::size_t n = ColorCount(hDib);
  if (n == 0) return FALSE;
  const bool info = IsInfoHeader(hDib);
  const std::size_t first = info ? kInfoHeaderSize : kCoreHeaderSize;
  const std::size_t entrySize = info ? 4 : 3;
  // A core header with 256 entries needs 12 + 768 = 780 bytes.
  if (hDib.size() < first || (hDib.size() - first) / entrySize < n) return FALSE;

  LOGPALETTE description;
  description.palVersion = 0x300;
  try {
    description.palPalEntry.resize(n);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  const BYTE* entry = hDib.data() + first;
  for (PALETTEENTRY& pe : description.palPalEntry) {
    // Entries start with blue; an information header's fourth byte is stepped over, not copied
    // into the flags.
    pe.peRed = entry[2];
    pe.peGreen = entry[1];
    pe.peBlue = entry[0];
    pe.peFlags = 0;
    entry += entrySize;
  }
  try {
    return pPalette->CreatePalette(description);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}
