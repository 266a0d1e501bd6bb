#pragma once
// A failed file operation and its cause, as the open and save reports need it.

#include "platform/framework/types.h"

class CFileException {
 public:
  enum Cause {
    none = 0,
    generic,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
  };

  explicit CFileException(Cause cause = none, LONG osError = -1) : m_cause(cause), m_lOsError(osError) {}

  // The cause that matches a C library errno value.
  static Cause ErrnoToCause(int errnoValue);
  static CFileException FromErrno(int errnoValue) { return CFileException(ErrnoToCause(errnoValue), errnoValue); }

  Cause m_cause;
  LONG m_lOsError;
};
