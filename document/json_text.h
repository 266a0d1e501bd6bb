#pragma once
// A small JSON reader and the pieces of a writer, for the program's own files (project,
// calibration, export). The reader takes outside bytes: it never reads past its input, bounds its
// nesting, and names the line of the first fault.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct JsonValue {
  enum class Kind : unsigned char { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  bool integral = false;  // the number was written without fraction or exponent
  double number = 0.0;

  // A string's value; an array's items; an object's members in the order of the text, names()[i]
  // naming values()[i]. Empty for the other kinds.
  const std::string& text() const;
  const std::vector<JsonValue>& items() const;
  const std::vector<std::string>& names() const;
  const std::vector<JsonValue>& values() const;

  // The member named `key` of an object, or nullptr.
  const JsonValue* Find(std::string_view key) const;

  // What a string, an array or an object holds, apart: a number, a true, a false or a null is no
  // larger than a few words, so that a file of numbers is held in a small multiple of its size.
  struct Parts {
    std::string text;
    std::vector<JsonValue> items;
    std::vector<std::string> names;
    std::vector<JsonValue> values;
  };
  std::unique_ptr<Parts> parts;  // null for numbers, true, false and null
};

struct JsonParseResult {
  std::optional<JsonValue> value;
  std::string error;  // "line N: what is wrong" when there is no value
};

// Nesting deeper than this is refused: the program's files need four levels.
inline constexpr int kJsonMaxDepth = 32;
// More values than this are refused: each takes some hundred bytes once read, so a file of
// "[0,0,0,..." cannot claim gigabytes. A project point is six values: 600000 points fit.
inline constexpr std::size_t kJsonMaxValues = std::size_t{4} << 20;

// One JSON text (RFC 8259): a value with white space around it and nothing else. Duplicate member
// names, numbers beyond the range of a double and control characters inside strings are faults.
// At most `maxValues` values.
JsonParseResult ParseJson(std::string_view text, std::size_t maxValues = kJsonMaxValues);

// `value` as a JSON string, quotes included. Bytes of 0x80 and above pass as they are.
std::string JsonQuote(std::string_view value);

// The shortest decimal text that reads back as the same double ("0.1", "1e+21", "-0").
// Infinities and NaN read "inf", "-inf" and "nan".
std::string FormatShortest(double value);

// Readers of one member of an object for the program's files. Each returns false with `error`
// saying "WHERE.KEY: what is wrong" (or "WHERE: ..." for the value itself), and leaves its output
// alone then.
struct CPoint;
// A member that must be there.
const JsonValue* JsonRequire(const JsonValue& object, std::string_view key, const std::string& where,
                             std::string& error);
bool JsonObject(const JsonValue* value, const std::string& where, std::string& error);
bool JsonFiniteNumber(const JsonValue* value, const std::string& where, double& out, std::string& error);
bool JsonBool(const JsonValue* value, const std::string& where, bool& out, std::string& error);
bool JsonString(const JsonValue* value, const std::string& where, std::string& out, std::string& error);
// A whole number within [low, high].
bool JsonWhole(const JsonValue* value, const std::string& where, double low, double high, double& out,
               std::string& error);
// [x, y], two whole numbers within -32768..32767.
bool JsonPixel(const JsonValue* value, const std::string& where, CPoint& out, std::string& error);

// The file is a JSON object whose "scrivel" member is `kind` and whose "version" this program
// reads (1 to newestVersion).
bool JsonCheckFileKind(const JsonValue& root, std::string_view kind, int newestVersion, std::string& error);
