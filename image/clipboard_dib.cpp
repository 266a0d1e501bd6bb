/*
 * Copies picture blocks and vets pasted ones: a paste is decoded first, and the checks run on the
 * resulting block, so a decoder's own fault reaches the caller unchanged.
 */
#include "image/clipboard_dib.h"

#include <cstring>

#include "image/bmp_reader.h"
#include "image/dib.h"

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
  DibResult picture = DecodeBmp(bmpFile);
  if (!picture.dib) return picture;
  const ReadFault fault = CheckNewPicture(picture.dib);
  if (fault != ReadFault::kNone) return DibResult::Fail(fault);
  return picture;
}
