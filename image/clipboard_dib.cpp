#include "image/clipboard_dib.h"

#include <cstring>
#include <utility>

#include "image/dib.h"
#include "image/picture_reader.h"

GlobalBlock DuplicateBlock(const GlobalBlock& hSource) {
  if (!hSource) return GlobalBlock();
  GlobalBlock copy = GlobalBlock::Alloc(hSource.size());
  if (copy) std::memcpy(copy.data(), hSource.data(), hSource.size());
  return copy;
}

ReadFault CheckNewPicture(const GlobalBlock& dib) {
  // Size goes first, so a negative side is reported as kTooLarge too.
  if (!DibSizeAllowed(dib)) return ReadFault::kTooLarge;
  if (!DibFitsBlock(dib)) return ReadFault::kTruncated;
  return ReadFault::kNone;
}

DibResult PastedBmpToDib(std::span<const BYTE> bmpFile) {
  // The reader's block has passed AdmitBlock and fits its header: nothing is checked a second time.
  return std::move(*ReadBmpPicture(PictureInput::Bytes(bmpFile), {}));
}
