#pragma once
// What a reader of outside bytes makes of them: a DIB block, or the reason it refused them. The
// reason never reaches the user as text of its own; the loader chooses its message from it.

#include <string_view>

#include "platform/framework/global_block.h"

enum class ReadFault {
  kNone,
  kTooShort,     // shorter than the headers (or the palette) its format needs
  kNotBmp,       // no "BM" at the start
  kBadHeader,    // header values that describe no picture (unknown header size, bytes per line ...)
  kUnsupported,  // a kind of picture the program does not handle (compression, depth, planes)
  kTooLarge,     // width or height outside 0..32767
  kTruncated,    // the data ends before the picture does
  kBadRle,       // run-length codes that reach outside the picture
  kNoMemory,
  kReadError,    // the file could not be opened or read (readers that open files themselves)
  kUndecodable,  // a picture format's decoder refused the data (broken, cut off, no decoder)
  kLocked,       // a document that needs a password
  kNoSuchPage,   // a page number beyond the document's pages
};

std::string_view ReadFaultName(ReadFault fault);

struct DibResult {
  GlobalBlock dib;  // empty exactly when fault is not kNone
  ReadFault fault = ReadFault::kNone;

  static DibResult Fail(ReadFault f) {
    DibResult r;
    r.fault = f;
    return r;
  }
};
