// The manifest of a batch (cli_manifest.h).

#include "cli_manifest.h"

#include <algorithm>
#include <set>

#include "document/json_text.h"

namespace {

// A line is a handful of short strings: far fewer values than this.
constexpr std::size_t kManifestLineValues = 4096;

// Joins by plain text without tidying. With folder "jobs", "scans/a.bmp" becomes
// "jobs/scans/a.bmp", while "/data/a.bmp" stays as it is.
std::string Resolved(const std::string& folder, const std::string& path) {
  if (folder.empty() || path.empty() || path[0] == '/') return path;
  return folder + "/" + path;
}

// The kind of the value picks the form: a string is "auto" or a file name, and otherwise the three
// points are read from an object. Point texts are stored as given and not parsed here.
bool ReadCalibration(const JsonValue& value, const std::string& folder, ManifestLine& line, std::string& error) {
  if (value.kind == JsonValue::Kind::kString) {
    if (value.text().empty()) {
      error = "\"calibration\": an empty file name";
      return false;
    }
    // A file called so is "./auto".
    if (value.text() == "auto") {
      // The word is compared before the folder is joined on, so "auto" matches whatever the folder
      // is, and "./auto" goes on to Resolved as a file.
      line.autoCalibrate = true;
      return true;
    }
    line.calibrationFile = Resolved(folder, value.text());
    return true;
  }
  if (!JsonObject(&value, "\"calibration\"", error)) return false;
  // Refusing unknown names catches a misspelled optional flag. Without this, "yLog" would be
  // ignored and the axis would quietly stay linear.
  for (const std::string& name : value.names()) {
    if (name != "origin" && name != "xlimit" && name != "ylimit" && name != "xlog" && name != "ylog") {
      error = "\"calibration\": unknown member \"" + name + "\" (want origin, xlimit, ylimit, xlog, ylog)";
      return false;
    }
  }
  line.axesGiven = true;
  const std::string where = "\"calibration\"";
  // The chain stops at the first failure, so error keeps that member's message. The log flags may
  // be left out and then keep the false that ManifestLine starts with.
  return JsonString(JsonRequire(value, "origin", where, error), where + ".origin", line.origin, error) &&
         JsonString(JsonRequire(value, "xlimit", where, error), where + ".xlimit", line.xLimit, error) &&
         JsonString(JsonRequire(value, "ylimit", where, error), where + ".ylimit", line.yLimit, error) &&
         (value.Find("xlog") == nullptr || JsonBool(value.Find("xlog"), where + ".xlog", line.xLog, error)) &&
         (value.Find("ylog") == nullptr || JsonBool(value.Find("ylog"), where + ".ylog", line.yLog, error));
}

// On false the line may be half filled and error carries no line number. ReadManifest adds the
// number and drops the line.
bool ReadLine(std::string_view text, const std::string& folder, ManifestLine& line, std::string& error) {
  JsonParseResult parsed = ParseJson(text, kManifestLineValues);
  if (!parsed.value) {
    // The parser counts lines of its text, which is this one line.
    const std::size_t at = parsed.error.find(": ");
    error = at == std::string::npos ? parsed.error : parsed.error.substr(at + 2);
    return false;
  }
  const JsonValue& root = *parsed.value;
  if (root.kind != JsonValue::Kind::kObject) {
    error = "not a JSON object";
    return false;
  }
  for (const std::string& name : root.names()) {
    if (name != "picture" && name != "calibration" && name != "actions" && name != "output") {
      error = "unknown member \"" + name + "\" (want picture, calibration, actions, output)";
      return false;
    }
  }
  if (!JsonString(JsonRequire(root, "picture", "the line", error), "\"picture\"", line.picture, error)) return false;
  if (line.picture.empty()) {
    error = "\"picture\": an empty file name";
    return false;
  }
  line.picture = Resolved(folder, line.picture);
  if (const JsonValue* calibration = root.Find("calibration");
      calibration != nullptr && !ReadCalibration(*calibration, folder, line, error)) {
    return false;
  }
  if (const JsonValue* actions = root.Find("actions")) {
    if (actions->kind != JsonValue::Kind::kArray) {
      error = "\"actions\": not an array of strings";
      return false;
    }
    // Set for an empty array too, so "actions": [] can be told from a line that leaves the member
    // out.
    line.actionsGiven = true;
    for (const JsonValue& item : actions->items()) {
      if (item.kind != JsonValue::Kind::kString) {
        error = "\"actions\": not an array of strings";
        return false;
      }
      line.actions.push_back(item.text());
    }
  }
  if (const JsonValue* output = root.Find("output")) {
    if (!JsonString(output, "\"output\"", line.output, error)) return false;
    // One file inside the batch's folder, never beside it nor hidden among the shard records.
    if (line.output.empty() || line.output.find('/') != std::string::npos || line.output[0] == '.') {
      // The leading dot rule also shuts out "." and "..". An empty name is refused because in
      // ManifestLine it stands for an output named after the picture.
      error = "\"output\": want a file name without '/', not starting with '.'";
      return false;
    }
  }
  return true;
}

// A line's text without its line end, and whether it names no picture.
std::string_view NextRow(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view row = text.substr(0, end);
  // The newline has to go with the row, or the next call would find it again at the start and the
  // loops would never end. "a\r\nb" gives "a" and leaves "b".
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
  return row;
}

// all_of is true for an empty row, so row[0] is read only when there is a character. A '#' after
// leading spaces does not make a comment.
bool Skipped(std::string_view row) {
  return std::all_of(row.begin(), row.end(), [](char c) { return c == ' ' || c == '\t'; }) || row[0] == '#';
}

}  // namespace

// Two passes walk the same rows with NextRow and Skipped, so both arrive at the same line numbers.
// One bad line gives nullopt for the whole manifest.
std::optional<std::vector<ManifestLine>> ReadManifest(std::string_view text, const std::string& folder,
                                                      std::string& error) {
  // The bounds first, over the bytes alone, so that a manifest too large is refused before any
  // of it is parsed.
  std::size_t pictures = 0;
  int number = 0;
  for (std::string_view rest = text; !rest.empty();) {
    const std::string_view row = NextRow(rest);
    ++number;
    // Tested before Skipped, so an overlong comment is refused as well. The line end is not part
    // of the length.
    if (row.size() > kManifestMaxLine) {
      error = "line " + std::to_string(number) + ": longer than " + std::to_string(kManifestMaxLine) + " bytes";
      return std::nullopt;
    }
    if (Skipped(row)) continue;
    if (++pictures > kManifestMaxLines) {
      error = "line " + std::to_string(number) + ": more than " + std::to_string(kManifestMaxLines) + " pictures";
      return std::nullopt;
    }
  }
  if (pictures == 0) {
    error = "no pictures: every line is blank or a comment";
    return std::nullopt;
  }

  std::vector<ManifestLine> lines;
  lines.reserve(pictures);
  std::set<std::string> outputs;
  number = 0;
  while (!text.empty()) {
    const std::string_view row = NextRow(text);
    ++number;
    if (Skipped(row)) continue;
    ManifestLine line;
    line.line = number;
    std::string what;
    if (!ReadLine(row, folder, line, what)) {
      error = "line " + std::to_string(number) + ": " + what;
      return std::nullopt;
    }
    // Only names written in the manifest are compared, byte for byte. Names later taken from the
    // pictures are not known here.
    if (!line.output.empty() && !outputs.insert(line.output).second) {
      error = "line " + std::to_string(number) + ": \"output\": " + line.output + " is named by an earlier line too";
      return std::nullopt;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}
