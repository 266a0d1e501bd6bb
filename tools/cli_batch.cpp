// Shards, --resume and the shard records of a batch (cli_batch.h).

#include "cli_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <numeric>

#include "document/json_text.h"

namespace {

// The limit of 18 characters keeps the number below 10^18, so it cannot overflow a long long. The
// whole text must be digits after an optional minus: "3x", "+3" and " 3" fail. A number out of
// range is refused but has already been stored in `value`.
bool ParseCount(std::string_view text, long long low, long long high, long long& value) {
  if (text.empty() || text.size() > 18) return false;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end && value >= low && value <= high;
}

// The time of the last change, to the nanosecond.
bool ModifiedAt(const std::string& path, bool regularOnly, struct timespec& at) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  // stat follows links, so a link to a regular file passes, while a folder or a FIFO does not.
  if (regularOnly && !S_ISREG(info.st_mode)) return false;
  at = info.st_mtim;
  return true;
}

bool Later(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

}  // namespace

// "2/4" gives index 2 of 4; "4/4" fails because the index must be below the count, and "1/2/3"
// because "2/3" is not a number. `shard` is written only on success.
bool ParseShard(std::string_view text, Shard& shard) {
  const std::size_t slash = text.find('/');
  long long index = 0;
  long long count = 0;
  if (slash == std::string_view::npos || !ParseCount(text.substr(0, slash), 0, kMaxShards - 1, index) ||
      !ParseCount(text.substr(slash + 1), 1, kMaxShards, count) || index >= count) {
    return false;
  }
  shard = {static_cast<int>(index), static_cast<int>(count)};
  return true;
}

std::optional<Shard> ShardFromEnvironment(const GetEnvironment& get, std::string& error) {
  const char* id = get("SLURM_ARRAY_TASK_ID");
  if (id == nullptr) return std::nullopt;
  const char* count = get("SLURM_ARRAY_TASK_COUNT");
  const char* min = get("SLURM_ARRAY_TASK_MIN");
  const char* step = get("SLURM_ARRAY_TASK_STEP");
  long long idValue = 0;
  long long countValue = 0;
  long long minValue = 0;
  long long stepValue = 1;
  // The id is parsed first because its value is the upper limit for the minimum; that keeps the
  // offset below from going negative. A missing count is an error, while a missing minimum or step
  // keeps its default of 0 or 1.
  if (!ParseCount(id, 0, 1LL << 40, idValue) || count == nullptr || !ParseCount(count, 1, kMaxShards, countValue) ||
      (min != nullptr && !ParseCount(min, 0, idValue, minValue)) ||
      (step != nullptr && !ParseCount(step, 1, 1LL << 40, stepValue))) {
    error = std::string("the Slurm array task's numbers give no shard: SLURM_ARRAY_TASK_ID=") + id +
            ", SLURM_ARRAY_TASK_COUNT=" + (count != nullptr ? count : "(none)") +
            ", SLURM_ARRAY_TASK_MIN=" + (min != nullptr ? min : "(none)");
    return std::nullopt;
  }
  const long long offset = idValue - minValue;
  // With minimum 10, step 3 and count 3, id 16 has offset 6 and becomes shard 2 of 3. Id 15 is
  // refused because 5 is no multiple of 3, and id 19 because 9 / 3 is not below the count.
  if (offset % stepValue != 0 || offset / stepValue >= countValue) {
    error = "the Slurm array's task ids are not evenly spaced from SLURM_ARRAY_TASK_MIN=" + std::to_string(minValue) +
            " (task " + std::to_string(idValue) + " of " + std::to_string(countValue) + "): give each task --shard I/N";
    return std::nullopt;
  }
  // Both numbers fit an int: the count is at most kMaxShards and the index is below the count.
  return Shard{static_cast<int>(offset / stepValue), static_cast<int>(countValue)};
}

std::vector<std::size_t> PathRanks(const std::vector<std::string>& pictures) {
  std::vector<std::size_t> order(pictures.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return pictures[a] < pictures[b]; });
  std::vector<std::size_t> ranks(pictures.size());
  // `order` lists the picture at each place, and this loop inverts it to the place of each
  // picture. For the paths b, c, a the order is 2, 0, 1 and the ranks are 1, 2, 0.
  for (std::size_t r = 0; r < order.size(); ++r) ranks[order[r]] = r;
  return ranks;
}

// Equal times count as out of date, because the input may have changed after the output within one
// tick of the clock. An input that cannot be examined also makes the output out of date. With no
// inputs, an existing regular file is enough.
bool OutputIsCurrent(const std::string& output, const std::vector<std::string>& inputs) {
  struct timespec written {};
  if (!ModifiedAt(output, true, written)) return false;
  for (const std::string& input : inputs) {
    struct timespec changed {};
    if (!ModifiedAt(input, false, changed) || !Later(written, changed)) return false;
  }
  return true;
}

std::string ShardRecordPath(const std::string& folder, const Shard& shard) {
  return folder + "/" + std::string(kBatchRecordFolder) + "/shard-" + std::to_string(shard.index) + "-of-" +
         std::to_string(shard.count) + ".json";
}

int WriteRecordUnflushed(const std::string& path, std::string_view bytes) {
  const std::size_t slash = path.rfind('/');
  // For "out/a.json" and process 7 the temporary file is "out/.a.json.7.tmp". It stands in the
  // same folder because rename cannot move a file between file systems, and the process number
  // keeps two processes from sharing it. Without a slash, npos + 1 wraps to 0 and the name goes in
  // the current folder.
  const std::string temporary =
      path.substr(0, slash + 1) + "." + path.substr(slash + 1) + "." + std::to_string(::getpid()) + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int error = 0;
  // write may take only part of the bytes, so the loop goes on with the rest; a call interrupted
  // by a signal is simply repeated.
  while (error == 0 && !bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  // The rename comes only after every write and the close succeeded, so until then a reader finds
  // the earlier record whole. The first error is the one kept, and it is saved before unlink can
  // change errno.
  if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

std::string ShardRecordText(const ShardRecord& record) {
  // The kind, the version and the member names must stay in step with what ReadShardRecord
  // requires.
  std::string out = "{\"scrivel\": \"batch\", \"version\": 1, \"shard\": " + std::to_string(record.shard.index) +
                    ", \"shards\": " + std::to_string(record.shard.count) +
                    ", \"pictures\": " + std::to_string(record.pictures) + ", \"format\": " + JsonQuote(record.format) +
                    ",\n \"entries\": [";
  for (std::size_t i = 0; i < record.entries.size(); ++i) {
    const BatchEntry& e = record.entries[i];
    // The separator goes before an entry, not after it, so the last entry has no trailing comma
    // and an empty list is still valid JSON.
    out += i == 0 ? "\n  " : ",\n  ";
    out += "{\"n\": " + std::to_string(e.n) + ", \"picture\": " + JsonQuote(e.picture) +
           ", \"output\": " + JsonQuote(e.output) + ", \"curve\": " + JsonQuote(e.curve) +
           ", \"status\": " + JsonQuote(e.status) + ", \"why\": " + JsonQuote(e.why) + "}";
  }
  out += "]}\n";
  return out;
}

std::optional<ShardRecord> ReadShardRecord(std::string_view text, std::string& error) {
  JsonParseResult parsed = ParseJson(text);
  if (!parsed.value) {
    error = parsed.error;
    return std::nullopt;
  }
  const JsonValue& root = *parsed.value;
  if (!JsonCheckFileKind(root, "batch", 1, error)) return std::nullopt;
  ShardRecord record;
  double index = 0;
  double count = 0;
  double pictures = 0;
  // "shards" is read before "shard" because it limits it: of 4 shards the index may be 0 to 3. The
  // || chain stops at the first fault, so `error` tells of that one.
  if (!JsonWhole(JsonRequire(root, "shards", "record", error), "record.shards", 1, kMaxShards, count, error) ||
      !JsonWhole(JsonRequire(root, "shard", "record", error), "record.shard", 0, count - 1, index, error) ||
      !JsonWhole(JsonRequire(root, "pictures", "record", error), "record.pictures", 0, 1e15, pictures, error) ||
      !JsonString(JsonRequire(root, "format", "record", error), "record.format", record.format, error)) {
    return std::nullopt;
  }
  record.shard = {static_cast<int>(index), static_cast<int>(count)};
  record.pictures = static_cast<std::size_t>(pictures);
  const JsonValue* entries = JsonRequire(root, "entries", "record", error);
  if (entries == nullptr) return std::nullopt;
  if (entries->kind != JsonValue::Kind::kArray) {
    error = "record.entries: not an array";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < entries->items().size(); ++i) {
    const JsonValue& item = entries->items()[i];
    const std::string where = "record.entries[" + std::to_string(i) + "]";
    BatchEntry e;
    double n = 0;
    // An entry's place must be below the picture count just read. With 0 pictures the range is 0
    // to -1, which leaves room for no entry.
    if (!JsonObject(&item, where, error) ||
        !JsonWhole(JsonRequire(item, "n", where, error), where + ".n", 0, pictures - 1, n, error) ||
        !JsonString(JsonRequire(item, "picture", where, error), where + ".picture", e.picture, error) ||
        !JsonString(JsonRequire(item, "output", where, error), where + ".output", e.output, error) ||
        !JsonString(JsonRequire(item, "curve", where, error), where + ".curve", e.curve, error) ||
        !JsonString(JsonRequire(item, "status", where, error), where + ".status", e.status, error) ||
        !JsonString(JsonRequire(item, "why", where, error), where + ".why", e.why, error)) {
      return std::nullopt;
    }
    // An output outside the folder is none of the batch's.
    if (e.output.empty() || e.output.find('/') != std::string::npos || e.output[0] == '.') {
      // The leading dot rules out "." and "..", and also the record folder's own name.
      error = where + ".output: not a file name of the folder";
      return std::nullopt;
    }
    e.n = static_cast<std::size_t>(n);
    record.entries.push_back(std::move(e));
  }
  return record;
}
