#pragma once
// A logical palette: the description handed over by the picture code and the palette object that
// holds it. Realizing it on a display is the window layer's business.

#include <vector>

#include "platform/framework/types.h"

struct PALETTEENTRY {
  BYTE peRed = 0;
  BYTE peGreen = 0;
  BYTE peBlue = 0;
  BYTE peFlags = 0;
  friend bool operator==(const PALETTEENTRY&, const PALETTEENTRY&) = default;
};

struct LOGPALETTE {
  WORD palVersion = 0x300;
  std::vector<PALETTEENTRY> palPalEntry;  // palNumEntries is its size
};

class CPalette {
 public:
  // Takes a copy of the description; FALSE (and nothing attached) for an empty one.
  BOOL CreatePalette(const LOGPALETTE& description);
  void DeleteObject() { entries_.clear(); }

  bool IsCreated() const { return !entries_.empty(); }
  int GetEntryCount() const { return static_cast<int>(entries_.size()); }
  const std::vector<PALETTEENTRY>& Entries() const { return entries_; }
  WORD Version() const { return version_; }

 private:
  std::vector<PALETTEENTRY> entries_;
  WORD version_ = 0;
};
