#pragma once
// Replacing a file's contents so that a failed write never costs the previous contents: the bytes
// go to a temporary file in the same folder, are flushed to the disk, and the temporary file is
// renamed over the target. A symbolic link is followed (the link stays a link); a path that is not
// a regular file (a FIFO, a device) is written directly. A path that names the process's own
// standard output or error (/dev/stdout, /proc/self/fd/1, or the file it was redirected to) is
// written through that descriptor as it stands: at its offset, or at the end when it was opened
// for appending, never truncated or replaced.

#include <initializer_list>
#include <string>
#include <string_view>

// 0 when every byte reached the file, else the errno value of the failure; after a failure the
// file at `path` is as it was and no temporary file is left. A replaced file keeps its
// permission bits; a new one gets the usual 0666 less the umask.
int WriteFileAtomically(const std::string& path, std::string_view bytes);

// From now on each of `signalNumbers` (SIGINT, SIGTERM) first removes the temporary files of the writes
// under way, then ends the process as the signal's default action would. For programs that may be
// interrupted in the middle of a batch; without it such a signal leaves ".NAME.PID-N.tmp" files.
void RemoveTemporariesOnSignals(std::initializer_list<int> signalNumbers);
