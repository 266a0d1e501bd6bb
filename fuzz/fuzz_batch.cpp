// The readers of a batch's files: the manifest and the shard record. Whatever the bytes, a read
// either fails with a message or gives values within the reader's bounds, and a record read back
// from its own writing is the same record.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/cli_batch.h"
#include "tools/cli_manifest.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_batch: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  std::string error;
  const auto lines = ReadManifest(bytes, "folder", error);
  if (lines.has_value() == !error.empty()) Fail("a manifest read needs exactly one of value and error");
  if (lines) {
    if (lines->empty() || lines->size() > kManifestMaxLines) Fail("a manifest's line count out of bounds");
    for (const ManifestLine& line : *lines) {
      if (line.picture.empty()) Fail("a manifest line without a picture");
      if (!line.output.empty() && (line.output.find('/') != std::string::npos || line.output[0] == '.'))
        Fail("a manifest output outside its folder");
    }
  } else if (error.rfind("line ", 0) != 0 && error.rfind("no pictures", 0) != 0) {
    Fail("a manifest fault that names no line");
  }

  error.clear();
  const auto record = ReadShardRecord(bytes, error);
  if (record.has_value() == !error.empty()) Fail("a record read needs exactly one of value and error");
  if (record) {
    if (record->shard.index < 0 || record->shard.index >= record->shard.count) Fail("a shard out of its count");
    const std::string written = ShardRecordText(*record);
    const auto again = ReadShardRecord(written, error);
    if (!again) Fail("a written record does not read back");
    if (ShardRecordText(*again) != written) Fail("a written record reads back differently");
  }
  return 0;
}
