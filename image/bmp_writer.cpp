/*
 * Lays out the file in one zero-filled buffer and stores the header fields at their fixed offsets;
 * bytes 6 to 9 are not written and stay 0.
 */
#include "image/bmp_writer.h"

#include <cstring>
#include <limits>

#include "image/bmp_reader.h"
#include "image/byte_order.h"
#include "image/dib.h"

std::vector<BYTE> BmpFileBytes(const GlobalBlock& dib) {
  std::vector<BYTE> file;
  // Subtracting from the maximum keeps the total within the 32-bit size field.
  if (!dib || dib.size() > std::numeric_limits<DWORD>::max() - kBmpFileHeaderSize) return file;
  file.resize(kBmpFileHeaderSize + dib.size());
  BYTE* h = file.data();
  StoreU16(h, kBmpSignature);
  StoreU32(h + 2, static_cast<DWORD>(file.size()));
  StoreU32(h + 10, static_cast<DWORD>(kBmpFileHeaderSize + PixelDataOffset(dib)));
  std::memcpy(h + kBmpFileHeaderSize, dib.data(), dib.size());
  return file;
}
