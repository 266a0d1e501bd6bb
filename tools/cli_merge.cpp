// scrivel-cli merge: the outputs of a batch, every shard's, in one table of picture, curve, x and
// y, with the pictures that failed or are missing named. What it reads is the shard records
// (cli_batch.h) and the outputs they name, each by the format the batch wrote.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli_batch.h"
#include "cli_commands.h"
#include "document/export.h"
#include "document/file_text.h"
#include "document/json_text.h"
#include "platform/framework/atomic_file.h"

namespace {

namespace fs = std::filesystem;

// A record lists its shard's pictures, some hundred bytes each.
constexpr std::size_t kRecordLimit = std::size_t{512} << 20;

// Filled by the option handlers of SetUpMerge while the arguments are parsed, and read by RunMerge
// afterwards. All positionals are kept so that a second folder can be named in the usage error.
struct MergeRequest {
  std::vector<std::string> folders;
  std::string output;
};

// The coordinates stay text, so values from dat, csv and tsv outputs reach a CSV summary digit for
// digit, without a trip through double.
struct Row {
  std::string curve;
  std::string x;
  std::string y;
};

// The results are views into text, which must outlive them. A final newline adds no empty line, so
// "a\nb\n" gives two, but an empty line in the middle is kept.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

// RFC 4180 records: fields split at commas, quoted fields with their quotes doubled.
bool CsvRecords(std::string_view text, std::vector<std::vector<std::string>>& records) {
  // There is at least one field at all times, which is what makes the calls to fields.back()
  // valid. The same start is restored after each record is moved out.
  std::vector<std::string> fields{std::string()};
  bool quoted = false;
  bool any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Marks a record as begun, so a last row without a line end is still kept, while a text ending
    // in a newline does not gain an empty record.
    any = true;
    if (quoted) {
      if (c != '"') {
        fields.back() += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        // A doubled quote stands for one, and the second is stepped over so that it does not close
        // the field. The text "a ""b"", c",1 gives the two fields a "b", c and 1.
        fields.back() += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '\n' || c == '\r') {
      // CR LF ends one record, not two; a lone CR ends one as well. Inside quotes neither gets
      // here, so a quoted field may span lines.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      records.push_back(std::move(fields));
      fields = {std::string()};
      any = false;
    } else {
      fields.back() += c;
    }
  }
  if (quoted) return false;
  if (any) records.push_back(std::move(fields));
  return true;
}

// The rows of a delimited table whose header is "x,y" or "curve,x,y".
bool DelimitedRows(const std::vector<std::vector<std::string>>& records, const std::string& firstCurve,
                   std::vector<Row>& rows, std::string& error) {
  if (records.empty()) {
    error = "no header line";
    return false;
  }
  // The number of columns alone decides the layout; the header's words are not compared. With two
  // columns the rows take the curve name from the batch record, with three they carry their own.
  const std::size_t columns = records[0].size();
  if (columns != 2 && columns != 3) {
    error = "the header has " + std::to_string(columns) + " columns, not 2 or 3";
    return false;
  }
  // Starts after the header. The reported row counts the header as row 1 and a record with a
  // quoted line break as one row, so it can differ from the line in the file.
  for (std::size_t r = 1; r < records.size(); ++r) {
    const std::vector<std::string>& f = records[r];
    if (f.size() != columns) {
      error = "row " + std::to_string(r + 1) + " has " + std::to_string(f.size()) + " fields";
      return false;
    }
    rows.push_back(columns == 2 ? Row{firstCurve, f[0], f[1]} : Row{f[0], f[1], f[2]});
  }
  return true;
}

// A missing, null or other non-number coordinate becomes "nan" and the point is kept. The CSV
// summary then shows nan, and JsonNumberOrNull turns it into null for JSON.
std::string JsonNumberText(const JsonValue* value) {
  return value != nullptr && value->kind == JsonValue::Kind::kNumber ? FormatShortest(value->number) : "nan";
}

// Points before a bad one have already been added to rows when this returns false, so the caller
// must discard rows on failure, as RunMerge does.
bool JsonPointRows(const JsonValue* points, const std::string& curve, std::vector<Row>& rows, std::string& error) {
  if (points == nullptr || points->kind != JsonValue::Kind::kArray) {
    error = "no \"points\" array";
    return false;
  }
  for (const JsonValue& p : points->items()) {
    if (p.kind != JsonValue::Kind::kObject) {
      error = "a point that is not an object";
      return false;
    }
    rows.push_back({curve, JsonNumberText(p.Find("x")), JsonNumberText(p.Find("y"))});
  }
  return true;
}

// The rows of one output, in its own order.
bool OutputRows(const std::string& bytes, const std::string& format, const std::string& firstCurve,
                std::vector<Row>& rows, std::string& error) {
  if (format == "dat") {
    for (const std::string_view line : Lines(bytes)) {
      // Splits at the first pair of spaces: "1.5  2" gives x "1.5" and y "2". This format has no
      // header, so the first line is already data, and an empty file is a valid output with no
      // rows.
      const std::size_t gap = line.find("  ");
      if (gap == std::string_view::npos) {
        error = "a line that is not \"X  Y\"";
        return false;
      }
      rows.push_back({firstCurve, std::string(line.substr(0, gap)), std::string(line.substr(gap + 2))});
    }
    return true;
  }
  if (format == "csv" || format == "tsv") {
    std::vector<std::vector<std::string>> records;
    if (format == "csv") {
      if (!CsvRecords(bytes, records)) {
        error = "a quoted field is not closed";
        return false;
      }
    } else {
      // Fields are split at each tab with no quoting, so a quote is ordinary text. Two tabs in a
      // row give an empty field between them.
      for (const std::string_view line : Lines(bytes)) {
        std::vector<std::string>& fields = records.emplace_back();
        std::size_t from = 0;
        for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', from)) {
          fields.emplace_back(line.substr(from, tab - from));
          from = tab + 1;
        }
        // What follows the last tab, or the whole line if it has none. A blank line thus becomes
        // one empty field and fails the column check in DelimitedRows.
        fields.emplace_back(line.substr(from));
      }
    }
    return DelimitedRows(records, firstCurve, rows, error);
  }
  if (format == "json") {
    const JsonParseResult parsed = ParseJson(bytes);
    if (!parsed.value || parsed.value->kind != JsonValue::Kind::kObject) {
      error = parsed.value ? "not a JSON object" : parsed.error;
      return false;
    }
    // Outputs with several curves hold them under "curves", each with its own name. Without that
    // member the points are looked for at the top level and take the curve name of the batch
    // record.
    if (const JsonValue* curves = parsed.value->Find("curves")) {
      if (curves->kind != JsonValue::Kind::kArray) {
        error = "\"curves\" is not an array";
        return false;
      }
      for (const JsonValue& c : curves->items()) {
        const JsonValue* name = c.kind == JsonValue::Kind::kObject ? c.Find("name") : nullptr;
        if (name == nullptr || name->kind != JsonValue::Kind::kString) {
          error = "a curve without a name";
          return false;
        }
        if (!JsonPointRows(c.Find("points"), name->text(), rows, error)) return false;
      }
      return true;
    }
    return JsonPointRows(parsed.value->Find("points"), firstCurve, rows, error);
  }
  error = "the batch's format " + format + " is none this program writes";
  return false;
}

// A number's text as JSON takes it; "inf" and "nan" are not numbers there.
std::string JsonNumberOrNull(const std::string& text) {
  // Checks the first characters and the alphabet rather than parsing. "-3.5e-7" passes unchanged,
  // while "inf", "nan", "+5", ".5" and a lone "-" become null.
  const bool number = !text.empty() &&
                      (std::isdigit(static_cast<unsigned char>(text[0])) != 0 ||
                       (text[0] == '-' && text.size() > 1 && std::isdigit(static_cast<unsigned char>(text[1])) != 0)) &&
                      text.find_first_not_of("0123456789+-.eE") == std::string::npos;
  return number ? text : "null";
}

struct Problem {
  std::string picture;
  std::string why;
};

// The records are read first and settle which split counts, then the outputs are gathered in
// picture order, and the summary is written before problems are reported. Failed or missing
// pictures therefore do not stop the summary, but they make the exit status kExitFailed.
int RunMerge(const MergeRequest& request) {
  if (request.folders.empty()) return UsageError("merge", kMergeUsage, "missing FOLDER");
  if (request.folders.size() > 1)
    return UsageError("merge", kMergeUsage, "more than one FOLDER: " + request.folders[1]);
  if (request.output.empty()) return UsageError("merge", kMergeUsage, "missing -o SUMMARY.csv|SUMMARY.json");
  const std::string extension = fs::path(request.output).extension().string();
  if (extension != ".csv" && extension != ".json") {
    return UsageError("merge", kMergeUsage, "-o " + request.output + ": want a name ending in .csv or .json");
  }
  const std::string& folder = request.folders[0];
  const fs::path records = fs::path(folder) / kBatchRecordFolder;

  // The records of the latest split: a folder may hold an earlier run's with another N.
  std::error_code ec;
  struct Found {
    fs::file_time_type time;
    std::string path;
    ShardRecord record;
  };
  std::vector<Found> found;
  // A record folder that cannot be opened sets ec and the loop does not run, so found stays empty
  // and the message below reports that there is no batch.
  for (fs::directory_iterator it(records, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("shard-", 0) != 0 || it->path().extension() != ".json") continue;
    std::string error;
    const std::optional<std::string> bytes = ReadOwnFile(it->path().string(), error, kRecordLimit);
    std::optional<ShardRecord> record;
    if (bytes) record = ReadShardRecord(*bytes, error);
    if (!record) {
      // An unreadable record ends the merge, unlike an unreadable output, which costs only its own
      // picture. Without the record it is unknown which pictures the shard held.
      std::fprintf(stderr, "scrivel-cli: %s is not a shard record: %s\n", it->path().c_str(), error.c_str());
      return kExitFailed;
    }
    std::error_code timeError;
    // If the time cannot be read, last_write_time returns the earliest possible time, so such a
    // record counts as the oldest.
    found.push_back({fs::last_write_time(it->path(), timeError), it->path().string(), std::move(*record)});
  }
  if (found.empty()) {
    std::fprintf(stderr, "scrivel-cli: no batch in %s: no shard records in %s\n", folder.c_str(), records.c_str());
    return kExitFailed;
  }
  const auto newest =
      std::max_element(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.time < b.time; });
  // The newest record decides the split. If four records of an old split into 4 lie beside two
  // newer ones of a split into 8, shards is 8, the old four are passed over, and the other six
  // shards are reported as absent.
  const int shards = newest->record.shard.count;
  const std::size_t pictures = newest->record.pictures;
  const std::string format = newest->record.format;

  struct Held {
    BatchEntry entry;
    int shard;
    // Points into an element of found, so found must not grow or be reordered once entries is
    // being filled.
    const std::string* record;  // its path
  };
  // Ordering by picture number puts the summary in batch order, whatever order the directory
  // listed the records in.
  std::map<std::size_t, Held> entries;  // by n
  std::set<int> present;
  for (auto& [time, path, record] : found) {
    if (record.shard.count != shards) continue;
    // Another shard count marks an earlier run and is skipped, but the same count with another
    // format or picture total cannot be told apart that way, so the merge refuses to mix them.
    if (record.pictures != pictures || record.format != format) {
      std::fprintf(stderr, "scrivel-cli: the records of shards %d and %d of %d are of different batches\n",
                   newest->record.shard.index, record.shard.index, shards);
      return kExitFailed;
    }
    // Noted even if the record has no entries, so a shard without pictures does not count as
    // absent.
    present.insert(record.shard.index);
    for (BatchEntry& e : record.entries) {
      const int shard = record.shard.index;
      // emplace leaves an existing entry in place and reports false, which is how a picture number
      // claimed twice is found.
      if (!entries.emplace(e.n, Held{std::move(e), shard, &path}).second) {
        std::fprintf(stderr, "scrivel-cli: two shards of %s claim picture %zu\n", folder.c_str(), e.n);
        return kExitFailed;
      }
    }
  }

  std::vector<Problem> failed;
  std::vector<Problem> missing;
  // Collects the shards of failed, missing and absent pictures. Being a set, it names a shard once
  // however many of its pictures had trouble, and in rising order.
  std::set<int> rerun;
  std::string table = extension == ".csv" ? "picture,curve,x,y\n" : "";
  std::string jsonRows;
  for (const auto& [n, held] : entries) {
    const BatchEntry& e = held.entry;
    const int shard = held.shard;
    const std::string where = "shard " + std::to_string(shard) + " of " + std::to_string(shards);
    const std::string path = (fs::path(folder) / e.output).string();
    // A shard that did not finish: what it wrote after its record is whole, for outputs are written
    // whole or not at all.
    const bool written =
        e.status == "done" || e.status == "kept" || (e.status == "pending" && OutputIsCurrent(path, {*held.record}));
    if (e.status == "failed") {
      // Only the first line of the reason is kept, so each problem prints as one line. Without a
      // newline find gives npos and substr returns the whole text.
      failed.push_back({e.picture, e.why.empty() ? "failed" : e.why.substr(0, e.why.find('\n'))});
      rerun.insert(shard);
      continue;
    }
    if (!written) {
      missing.push_back({e.picture, "its " + where + " did not finish"});
      rerun.insert(shard);
      continue;
    }
    std::string error;
    const std::optional<std::string> bytes = ReadOwnFile(path, error, kRecordLimit);
    std::vector<Row> rows;
    // OutputRows is not called when the read failed, so error still holds the reason from
    // ReadOwnFile. The rows are local to this picture, so an output that breaks off halfway adds
    // nothing to the summary.
    if (!bytes || !OutputRows(*bytes, format, e.curve, rows, error)) {
      missing.push_back({e.picture, "its output " + path + " cannot be read: " + error});
      rerun.insert(shard);
      continue;
    }
    for (const Row& r : rows) {
      if (extension == ".csv") {
        table += CsvField(e.picture) + "," + CsvField(r.curve) + "," + r.x + "," + r.y + "\n";
      } else {
        // The separator goes before each row except the first, which avoids a trailing comma that
        // JSON does not allow.
        jsonRows += jsonRows.empty() ? "\n    [" : ",\n    [";
        jsonRows += JsonQuote(e.picture) + ", " + JsonQuote(r.curve) + ", " + JsonNumberOrNull(r.x) + ", " +
                    JsonNumberOrNull(r.y) + "]";
      }
    }
  }
  std::vector<int> absent;
  // Shards are numbered from 0: with 4 shards and records from 0, 1 and 3, shard 2 is absent. Its
  // pictures cannot be named, since only its record would list them, so they appear just in the
  // final count.
  for (int s = 0; s < shards; ++s) {
    if (present.count(s) == 0) {
      absent.push_back(s);
      rerun.insert(s);
    }
  }
  if (extension == ".json") {
    const auto list = [](const std::vector<Problem>& problems) {
      std::string out;
      for (const Problem& p : problems) {
        out += out.empty() ? "\n    " : ",\n    ";
        out += "{\"picture\": " + JsonQuote(p.picture) + ", \"why\": " + JsonQuote(p.why) + "}";
      }
      // An empty list closes as "[]" on the same line; otherwise the bracket gets its own line.
      return "[" + out + (out.empty() ? "]" : "\n  ]");
    };
    std::string shardList;
    for (const int s : rerun) {
      if (!shardList.empty()) shardList += ", ";
      shardList += std::to_string(s);
    }
    table =
        "{\n  \"scrivel\": \"merge\",\n  \"version\": 1,\n  \"columns\": [\"picture\", \"curve\", \"x\", \"y\"],\n"
        "  \"rows\": [" +
        jsonRows + (jsonRows.empty() ? "]" : "\n  ]") + ",\n  \"failed\": " + list(failed) +
        ",\n  \"missing\": " + list(missing) + ",\n  \"shards\": " + std::to_string(shards) +
        ",\n  \"shardsToRunAgain\": [" + shardList + "]\n}\n";
  }

  std::vector<std::string> read;
  // The outputs of failed and missing pictures are included, so the summary may not take the name
  // of one of those either.
  for (const auto& [n, held] : entries) read.push_back((fs::path(folder) / held.entry.output).string());
  std::vector<RunInput> inputs;
  for (const std::string& path : read) inputs.push_back({path, "an output of the batch"});
  // Has to come before the write, since a summary with the name of a batch output would replace
  // that picture's data.
  if (const std::string same = OutputThatIsAnInput(std::span(&request.output, 1), inputs); !same.empty()) {
    return UsageError("merge", kMergeUsage, same);
  }
  if (!WriteFileReplacing(request.output,
                          std::span(reinterpret_cast<const unsigned char*>(table.data()), table.size()))) {
    return kExitFailed;
  }

  for (const Problem& p : failed) std::fprintf(stderr, "%s: failed: %s\n", p.picture.c_str(), p.why.c_str());
  for (const Problem& p : missing) std::fprintf(stderr, "%s: missing: %s\n", p.picture.c_str(), p.why.c_str());
  for (const int s : absent) std::fprintf(stderr, "scrivel-cli: shard %d of %d left no record\n", s, shards);
  // Empty only if each shard left a record and each listed picture was read into the summary.
  if (rerun.empty()) return kExitOk;
  std::string shardList;
  for (const int s : rerun) {
    if (!shardList.empty()) shardList += ',';
    shardList += std::to_string(s);
  }
  // Pictures with no entry are added to the missing ones: with 10 pictures, 7 entries and 1
  // missing among those, the line says 4 missing. The min keeps the unsigned subtraction from
  // wrapping if there are more entries than pictures.
  std::fprintf(stderr, "scrivel-cli: %zu failed, %zu missing of %zu pictures; shards to run again: %s\n", failed.size(),
               missing.size() + (pictures - std::min(pictures, entries.size())), pictures, shardList.c_str());
  return kExitFailed;
}

}  // namespace

// The handlers run during parsing and the returned function after it, both once this call has
// ended. The request is therefore shared, and the copy held by the returned function keeps alive
// the folders that Positionals was handed.
CliRun SetUpMerge(CommandOptions& options) {
  auto request = std::make_shared<MergeRequest>();
  options.Positionals("FOLDER", request->folders);
  options.Value("-o", [request](const std::string& value) -> std::string {
    // A filled output is proof of an earlier -o, because empty values are refused on the next
    // line. A returned text is the error to report, and an empty one accepts the value.
    if (!request->output.empty()) return "-o given twice";
    if (value.empty()) return "empty file name after -o";
    request->output = value;
    return {};
  });
  return [request](AppContext& /*context*/) { return RunMerge(*request); };
}
