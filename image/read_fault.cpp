/*
 * Maps a reader's fault code to a short fixed phrase with one switch and no state; the returned
 * views point at string literals, so they stay valid for the whole run.
 */
#include "image/read_fault.h"

std::string_view ReadFaultName(ReadFault fault) {
  switch (fault) {
    case ReadFault::kNone:
      return "none";
    case ReadFault::kTooShort:
      return "too short";
    case ReadFault::kNotBmp:
      return "not BMP";
    case ReadFault::kBadHeader:
      return "bad header";
    case ReadFault::kUnsupported:
      return "unsupported";
    case ReadFault::kTooLarge:
      return "too large";
    case ReadFault::kTruncated:
      return "truncated";
    case ReadFault::kBadRle:
      return "bad RLE";
    case ReadFault::kNoMemory:
      return "no memory";
    case ReadFault::kReadError:
      return "read error";
    case ReadFault::kUndecodable:
      return "undecodable";
    case ReadFault::kLocked:
      return "locked";
    case ReadFault::kNoSuchPage:
      return "no such page";
  }
  // Reached only by a value that matches no enumerator, such as one cast from an integer.
  return "?";
}
