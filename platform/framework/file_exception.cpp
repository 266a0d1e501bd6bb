/*
 * Groups C library errno values into the coarser causes that error reports use. Zero means no
 * failure, values without a case become generic, and CFileException::FromErrno keeps the original
 * errno beside the cause.
 */
#include "platform/framework/file_exception.h"

#include <cerrno>

CFileException::Cause CFileException::ErrnoToCause(int errnoValue) {
  switch (errnoValue) {
    case 0:
      return none;
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return badPath;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return accessDenied;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
      return diskFull;
    case EIO:
      return hardIO;
    case ESPIPE:
      return badSeek;
    case EBUSY:
    case ETXTBSY:
      return sharingViolation;
    default:
      return generic;
  }
}
