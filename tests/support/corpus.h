#pragma once
// The project's picture corpus, tests/corpus. A test that reads a file of it is skipped, with the
// file's path, when the file is missing: the one test CorpusTest.EveryListedFileIsThere then fails
// for it, so that a missing file is one clear failure, not a row of what would look like reader
// faults.

#include <string>

std::string CorpusPath(const std::string& relative);
// Empty when the file is there; otherwise the reason to skip with, naming the path.
std::string MissingCorpusFile(const std::string& relative);
