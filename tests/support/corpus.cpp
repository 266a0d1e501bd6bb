/*
 * Builds full corpus paths and turns an absent file into a skip reason; a failed lookup counts as
 * absent, without throwing.
 */
#include "tests/support/corpus.h"

#include <filesystem>

std::string CorpusPath(const std::string& relative) { return std::string(SCRIVEL_CORPUS_DIR) + "/" + relative; }

std::string MissingCorpusFile(const std::string& relative) {
  const std::string path = CorpusPath(relative);
  std::error_code error;
  if (std::filesystem::exists(path, error)) return {};
  return "missing from the corpus: " + path + " (see CorpusTest.EveryListedFileIsThere)";
}
