/*
 * Splits and joins values byte by byte with shifts, so neither the host's byte order nor the
 * pointer's alignment matters.
 */
#pragma once
// Little-endian fields of outside bytes. Callers check the bounds first; these only assemble.

#include <cstdint>

#include "platform/framework/types.h"

inline WORD LoadU16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

inline DWORD LoadU32(const BYTE* p) {
  // Each byte is widened before its shift; as an int, a top byte of 0x80 or more would reach the
  // sign bit.
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

inline void StoreU16(BYTE* p, WORD v) {
  p[0] = static_cast<BYTE>(v & 0xFF);
  p[1] = static_cast<BYTE>(v >> 8);
}

inline void StoreU32(BYTE* p, DWORD v) {
  p[0] = static_cast<BYTE>(v & 0xFF);
  p[1] = static_cast<BYTE>((v >> 8) & 0xFF);
  p[2] = static_cast<BYTE>((v >> 16) & 0xFF);
  p[3] = static_cast<BYTE>(v >> 24);
}
