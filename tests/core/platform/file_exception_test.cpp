/*
 * Checks the mapping from errno values to exception causes with one table: each row goes through
 * the bare mapping and through the factory that builds a whole exception, and both must name the
 * same cause. Zero stands for no error, and a number without a cause of its own, such as EINVAL or
 * -1, falls to the generic one.
 */
#include "platform/framework/file_exception.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(FileExceptionTest, EachErrnoHasTheCauseItsMessageNeeds) {
  const struct {
    int error;
    CFileException::Cause cause;
  } cases[] = {
      {0, CFileException::none},
      {ENOENT, CFileException::fileNotFound},
      {ENOTDIR, CFileException::badPath},
      {ENAMETOOLONG, CFileException::badPath},
      {ELOOP, CFileException::badPath},
      {EACCES, CFileException::accessDenied},
      {EPERM, CFileException::accessDenied},
      {EROFS, CFileException::accessDenied},
      {EISDIR, CFileException::accessDenied},
      {EMFILE, CFileException::tooManyOpenFiles},
      {ENFILE, CFileException::tooManyOpenFiles},
      {ENOSPC, CFileException::diskFull},
      {EDQUOT, CFileException::diskFull},
      {EIO, CFileException::hardIO},
      {ESPIPE, CFileException::badSeek},
      {EBUSY, CFileException::sharingViolation},
      {ETXTBSY, CFileException::sharingViolation},
      {EINVAL, CFileException::generic},
      {-1, CFileException::generic},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(CFileException::ErrnoToCause(c.error), c.cause);
    // EACCES and EPERM share the cause accessDenied, so only m_lOsError can still tell them apart
    // afterwards.
    const CFileException e = CFileException::FromErrno(c.error);
    EXPECT_EQ(e.m_cause, c.cause);
    EXPECT_EQ(e.m_lOsError, c.error);  // the system's own number is kept for the report
  }
}

}  // namespace
