#include "document/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/framework/types.h"

namespace {

const JsonValue::Parts& PartsOf(const JsonValue& value) {
  static const JsonValue::Parts kNone;
  return value.parts ? *value.parts : kNone;
}

}  // namespace

const std::string& JsonValue::text() const { return PartsOf(*this).text; }
const std::vector<JsonValue>& JsonValue::items() const { return PartsOf(*this).items; }
const std::vector<std::string>& JsonValue::names() const { return PartsOf(*this).names; }
const std::vector<JsonValue>& JsonValue::values() const { return PartsOf(*this).values; }

const JsonValue* JsonValue::Find(std::string_view key) const {
  if (kind != Kind::kObject || !parts) return nullptr;
  for (std::size_t i = 0; i < parts->names.size(); ++i) {
    if (parts->names[i] == key) return &parts->values[i];
  }
  return nullptr;
}

namespace {

// The text as nlohmann's lexer is to see it, one byte at a time, with where the byte lies (in a
// string or not) kept for the reader. Three bytes are shown as others, each to keep a rule of these
// files that the lexer does not keep, and never so that a faulty text reads:
// - a NUL, which the lexer takes for the end of the text, is shown as another control character
//   (a fault in a string and out of one);
// - a first byte 0xEF, the start of a byte order mark the lexer would skip, as a control character
//   too: the files have none;
// - a byte of 0x80 and above in a string, which the lexer refuses unless it forms UTF-8, as a
//   plain letter: file names are bytes, and the reader gives such a string from the text itself.
struct JsonBytes {
  enum class Place : unsigned char { kOutside, kString, kEscape };
  std::string_view text;
  std::size_t at = 0;  // the next byte the lexer takes
  Place place = Place::kOutside;
  std::size_t stringStart = 0;  // the opening quote of the last string begun
  bool stringHasHighBytes = false;
};

class JsonByteIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = char;

  JsonByteIterator(JsonBytes* bytes, bool end) : bytes_(bytes), end_(end) {}

  char operator*() const {
    const char c = bytes_->text[bytes_->at];
    if (c == '\0' || (c == '\xEF' && bytes_->at == 0)) return '\x01';
    if (static_cast<unsigned char>(c) >= 0x80 && bytes_->place != JsonBytes::Place::kOutside) return 'x';
    return c;
  }

  JsonByteIterator& operator++() {
    const char c = bytes_->text[bytes_->at++];
    switch (bytes_->place) {
      case JsonBytes::Place::kOutside:
        if (c == '"') {
          bytes_->place = JsonBytes::Place::kString;
          bytes_->stringStart = bytes_->at - 1;
          bytes_->stringHasHighBytes = false;
        }
        break;
      case JsonBytes::Place::kString:
        if (c == '\\') {
          bytes_->place = JsonBytes::Place::kEscape;
        } else if (c == '"') {
          bytes_->place = JsonBytes::Place::kOutside;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
          bytes_->stringHasHighBytes = true;
        }
        break;
      case JsonBytes::Place::kEscape:
        bytes_->place = JsonBytes::Place::kString;
        break;
    }
    return *this;
  }

  bool operator==(const JsonByteIterator& other) const { return AtEnd() == other.AtEnd(); }

 private:
  bool AtEnd() const { return end_ || bytes_->at >= bytes_->text.size(); }

  JsonBytes* bytes_;
  bool end_;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::uint32_t Hex4(std::string_view text, std::size_t at) {
  std::uint32_t unit = 0;
  for (std::size_t i = 0; i < 4; ++i) unit = unit * 16 + static_cast<std::uint32_t>(HexDigit(text[at + i]));
  return unit;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The value of a string's text between its quotes, which the lexer has already found sound.
std::string Unescape(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      out += raw[i];
      continue;
    }
    const char c = raw[++i];
    switch (c) {
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        std::uint32_t unit = Hex4(raw, i + 1);
        i += 4;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          unit = 0x10000 + ((unit - 0xD800) << 10) + (Hex4(raw, i + 3) - 0xDC00);
          i += 6;
        }
        AppendUtf8(out, unit);
        break;
      }
      default:  // '"', '\\' and '/' stand for themselves
        out += c;
    }
  }
  return out;
}

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

constexpr char kWantValue[] = "want a value (object, array, string, number, true, false or null)";

// Reads a text through nlohmann's SAX parser, twice: once to check it and count each array's and
// object's members, holding nothing, so that a refused text costs no memory of its values; then
// into values, each container sized once for its members. The parser's own messages are turned
// into the reader's, each naming the line where the fault is met.
class JsonReader {
 public:
  JsonReader(std::string_view text, std::size_t maxValues) : text_(text), maxValues_(maxValues) {
    open_.reserve(kJsonMaxDepth);
  }

  JsonParseResult Parse() {
    JsonParseResult result;
    if (!Run()) {
      result.error = "line " + std::to_string(line_) + ": " + error_;
      return result;
    }
    building_ = true;
    Run();
    result.value = std::move(root_);
    return result;
  }

  // The SAX interface.
  bool null() { return Scalar(JsonValue::Kind::kNull); }
  bool boolean(bool value) {
    JsonValue* slot = nullptr;
    if (!Begin(slot)) return false;
    if (slot != nullptr) {
      slot->kind = JsonValue::Kind::kBool;
      slot->boolean = value;
    }
    return End();
  }
  bool number_unsigned(std::uint64_t value) { return Number(static_cast<double>(value), true); }
  // Only "-0" is a negative whole number that reads as 0, and its sign is kept.
  bool number_integer(std::int64_t value) { return Number(value == 0 ? -0.0 : static_cast<double>(value), true); }
  // Whole numbers beyond 64 bits come here too; the others have a fraction or an exponent.
  bool number_float(double value, const std::string& text) {
    return Number(value, text.find_first_not_of("-0123456789") == std::string::npos);
  }
  bool string(std::string& value) {
    JsonValue* slot = nullptr;
    if (!Begin(slot)) return false;
    if (slot != nullptr) {
      slot->kind = JsonValue::Kind::kString;
      PartsFor(*slot).text = TextOf(value);
    }
    return End();
  }
  bool binary(nlohmann::json::binary_t&) { return false; }  // not in a JSON text
  bool start_object(std::size_t) { return Open(JsonValue::Kind::kObject); }
  bool key(std::string& value) {
    Level& level = open_.back();
    if (building_) {
      level.value->parts->names.push_back(TextOf(value));
      return true;
    }
    const auto [name, added] = level.names.insert(TextOf(value));
    if (!added) return Fail("member \"" + *name + "\" given twice");
    lastName_ = &*name;
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(JsonValue::Kind::kArray); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::json::exception& fault) {
    // The byte the parser stopped at, or the end of the text.
    const std::size_t at = std::min(position == 0 ? 0 : position - 1, text_.size());
    line_ = LineBefore(at);
    error_ = Message(at, token, fault);
    return false;
  }

 private:
  struct Level {
    JsonValue* value = nullptr;                // while building
    std::size_t container = 0;                 // its place in members_
    std::set<std::string, std::less<>> names;  // while checking; a linear search would be quadratic
  };

  bool Run() {
    JsonBytes bytes{text_};
    bytes_ = &bytes;
    values_ = 0;
    next_ = 0;
    done_ = false;
    open_.clear();
    return nlohmann::json::sax_parse(JsonByteIterator(&bytes, false), JsonByteIterator(&bytes, true), this);
  }

  int LineBefore(std::size_t at) const {
    return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  }

  // A fault the reader finds in a value or name the lexer has just read: the line is that of its
  // last byte read (for a number the byte after it, which the lexer has looked at).
  bool Fail(std::string what) {
    line_ = LineBefore(bytes_->at - 1);
    error_ = std::move(what);
    return false;
  }

  std::string MoreValues() const { return "more than " + std::to_string(maxValues_) + " values"; }

  static JsonValue::Parts& PartsFor(JsonValue& value) {
    if (!value.parts) value.parts = std::make_unique<JsonValue::Parts>();
    return *value.parts;
  }

  // A string's or name's text: as the lexer gave it, or from the text when it holds bytes the
  // lexer was shown as others.
  std::string TextOf(std::string& lexed) const {
    if (!bytes_->stringHasHighBytes) return std::move(lexed);
    const std::size_t first = bytes_->stringStart + 1;
    return Unescape(text_.substr(first, bytes_->at - 1 - first));
  }

  // Counts a value as it begins and gives where it goes: null while checking.
  bool Begin(JsonValue*& slot) {
    if (++values_ > maxValues_) return Fail(MoreValues());
    slot = nullptr;
    if (open_.empty()) {
      if (building_) slot = &root_;
      return true;
    }
    Level& level = open_.back();
    if (!building_) {
      ++members_[level.container];
      return true;
    }
    JsonValue::Parts& parts = *level.value->parts;
    slot = level.value->kind == JsonValue::Kind::kArray ? &parts.items.emplace_back() : &parts.values.emplace_back();
    return true;
  }

  // A value has ended; at the outermost level it is the document's.
  bool End() {
    if (open_.empty()) done_ = true;
    return true;
  }

  bool Scalar(JsonValue::Kind kind) {
    JsonValue* slot = nullptr;
    if (!Begin(slot)) return false;
    if (slot != nullptr) slot->kind = kind;
    return End();
  }

  bool Number(double value, bool integral) {
    JsonValue* slot = nullptr;
    if (!Begin(slot)) return false;
    if (slot != nullptr) {
      slot->kind = JsonValue::Kind::kNumber;
      slot->number = value;
      slot->integral = integral;
    }
    return End();
  }

  bool Open(JsonValue::Kind kind) {
    JsonValue* slot = nullptr;
    if (!Begin(slot)) return false;
    if (open_.size() >= static_cast<std::size_t>(kJsonMaxDepth)) {
      return Fail("nested deeper than " + std::to_string(kJsonMaxDepth) + " levels");
    }
    Level& level = open_.emplace_back();
    if (building_) {
      level.container = next_++;
      slot->kind = kind;
      JsonValue::Parts& parts = PartsFor(*slot);
      const std::size_t members = members_[level.container];
      if (kind == JsonValue::Kind::kArray) {
        parts.items.reserve(members);
      } else {
        parts.names.reserve(members);
        parts.values.reserve(members);
      }
      level.value = slot;
    } else {
      level.container = members_.size();
      members_.push_back(0);
    }
    return true;
  }

  bool Close() {
    open_.pop_back();
    return End();
  }

  // The reader's message for a fault the parser reports at byte `at`: the parser names what it was
  // reading ("while parsing value - ...") and what it met.
  std::string Message(std::size_t at, const std::string& token, const nlohmann::json::exception& fault) const {
    if (done_) return "unexpected text after the end of the document";
    if (fault.id == 406) {  // a number too large for a double; `token` is its text
      if (values_ + 1 > maxValues_) return MoreValues();
      return "number " + token + " is beyond the range of a double";
    }
    const std::string_view what = fault.what();
    const std::size_t from = what.find("while parsing ");
    const std::size_t dash = what.find(" - ", from);
    if (from == std::string_view::npos || dash == std::string_view::npos) return std::string(what);
    const std::string_view place = what.substr(from + 14, dash - from - 14);
    const std::string_view met = what.substr(dash + 3);
    const bool atEnd = StartsWith(met, "unexpected end of input");
    if (place == "value") {
      if (atEnd) return "the document ends where a value should be";
      if (values_ + 1 > maxValues_) return MoreValues();
      if (StartsWith(met, "invalid string")) return StringFault(at, met);
      if (StartsWith(met, "invalid number; expected digit after '.'")) return "want digits after the decimal point";
      if (StartsWith(met, "invalid number; expected '+', '-', or digit after exponent") ||
          StartsWith(met, "invalid number; expected digit after exponent sign")) {
        return "want digits in the exponent";
      }
      if (StartsWith(met, "invalid literal")) {
        // A word that is not true, false or null, or a byte no value begins with.
        std::size_t first = at;
        while (first > 0 && std::string_view(" \t\r\n[]{}:,\"").find(text_[first - 1]) == std::string_view::npos) {
          --first;
        }
        const char c = text_[first];
        if (c == 't' || c == 'f' || c == 'n') return "unknown word; want a value";
      }
      return kWantValue;
    }
    if (place == "object key") {
      if (StartsWith(met, "invalid string")) return StringFault(at, met);
      return "want a member name in double quotes";
    }
    if (place == "object separator") return "want ':' after member \"" + *lastName_ + "\"";
    if (place == "array") return atEnd ? "the document ends inside an array" : "want ',' or ']' in an array";
    if (place == "object") return atEnd ? "the document ends inside an object" : "want ',' or '}' in an object";
    return std::string(met);
  }

  // What is wrong in a string, the lexer stopping at byte `at`.
  std::string StringFault(std::size_t at, std::string_view met) const {
    if (StartsWith(met, "invalid string: missing closing quote")) return "the document ends inside a string";
    if (StartsWith(met, "invalid string: control character")) return "a control character inside a string";
    if (StartsWith(met, "invalid string: forbidden character after backslash")) {
      return at == text_.size() ? "the document ends inside a string" : "unknown escape in a string";
    }
    if (StartsWith(met, "invalid string: '\\u' must be followed by 4 hex digits")) {
      // Back over the hexadecimal digits read to the escape's 'u'.
      std::size_t u = at;
      while (text_[u - 1] != 'u') --u;
      return text_.size() - u < 4 ? "the document ends inside a \\u escape" : "want four hexadecimal digits after \\u";
    }
    if (StartsWith(met, "invalid string: surrogate U+DC00..U+DFFF must follow")) {
      return "a lone low surrogate in a \\u escape";
    }
    if (StartsWith(met, "invalid string: surrogate U+D800..U+DBFF must be followed")) {
      return "a high surrogate without its low half";
    }
    return std::string(met);
  }

  std::string_view text_;
  std::size_t maxValues_;
  JsonBytes* bytes_ = nullptr;
  bool building_ = false;
  std::size_t values_ = 0;
  bool done_ = false;  // the document's value has been read whole
  JsonValue root_;
  std::vector<Level> open_;                // the arrays and objects being read, outermost first
  std::vector<std::size_t> members_;       // of each array and object, in the order they open
  std::size_t next_ = 0;                   // the next of them while building
  const std::string* lastName_ = nullptr;  // the last member name read, while checking
  int line_ = 1;
  std::string error_;
};

}  // namespace

JsonParseResult ParseJson(std::string_view text, std::size_t maxValues) { return JsonReader(text, maxValues).Parse(); }

// Our own, not nlohmann's dump(): that writes \b and \f where these files have \u0008 and \u000c,
// and throws on bytes that do not form UTF-8, which a file name may hold.
std::string JsonQuote(std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : value) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

// Our own, not nlohmann's dump(): that writes a whole double as "50.0" and -0 as "-0.0" where these
// files have "50" and "-0", and infinities and NaN as null. Nor can dump() lay a file out as they
// are: a point's members on one line, ", " and ": " between, CR LF when asked.
std::string FormatShortest(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

const JsonValue* JsonRequire(const JsonValue& object, std::string_view key, const std::string& where,
                             std::string& error) {
  const JsonValue* member = object.Find(key);
  if (member == nullptr) error = where + ": missing member \"" + std::string(key) + "\"";
  return member;
}

bool JsonObject(const JsonValue* value, const std::string& where, std::string& error) {
  if (value == nullptr) return false;  // JsonRequire said so
  if (value->kind == JsonValue::Kind::kObject) return true;
  error = where + ": want an object { ... }";
  return false;
}

bool JsonFiniteNumber(const JsonValue* value, const std::string& where, double& out, std::string& error) {
  if (value == nullptr) return false;
  if (value->kind != JsonValue::Kind::kNumber || !std::isfinite(value->number)) {
    error = where + ": want a number";
    return false;
  }
  out = value->number;
  return true;
}

bool JsonBool(const JsonValue* value, const std::string& where, bool& out, std::string& error) {
  if (value == nullptr) return false;
  if (value->kind != JsonValue::Kind::kBool) {
    error = where + ": want true or false";
    return false;
  }
  out = value->boolean;
  return true;
}

bool JsonString(const JsonValue* value, const std::string& where, std::string& out, std::string& error) {
  if (value == nullptr) return false;
  if (value->kind != JsonValue::Kind::kString) {
    error = where + ": want a string in double quotes";
    return false;
  }
  out = value->text();
  return true;
}

bool JsonWhole(const JsonValue* value, const std::string& where, double low, double high, double& out,
               std::string& error) {
  if (value == nullptr) return false;
  if (value->kind != JsonValue::Kind::kNumber || !value->integral || value->number < low || value->number > high) {
    error = where + ": want a whole number within " + std::to_string(static_cast<long long>(low)) + ".." +
            std::to_string(static_cast<long long>(high));
    return false;
  }
  out = value->number;
  return true;
}

bool JsonPixel(const JsonValue* value, const std::string& where, CPoint& out, std::string& error) {
  if (value == nullptr) return false;
  if (value->kind != JsonValue::Kind::kArray || value->items().size() != 2) {
    error = where + ": want [x, y], two whole numbers within -32768..32767";
    return false;
  }
  double x = 0.0;
  double y = 0.0;
  if (!JsonWhole(&value->items()[0], where + "[0]", -32768, 32767, x, error) ||
      !JsonWhole(&value->items()[1], where + "[1]", -32768, 32767, y, error)) {
    return false;
  }
  out = CPoint(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  return true;
}

bool JsonCheckFileKind(const JsonValue& root, std::string_view kind, int newestVersion, std::string& error) {
  if (root.kind != JsonValue::Kind::kObject) {
    error = "not a Scrivel " + std::string(kind) + " file: want a JSON object";
    return false;
  }
  const JsonValue* tag = root.Find("scrivel");
  if (tag == nullptr || tag->kind != JsonValue::Kind::kString || tag->text() != kind) {
    error = "not a Scrivel " + std::string(kind) + " file: want \"scrivel\": \"" + std::string(kind) + "\"";
    return false;
  }
  double version = 0;
  if (!JsonWhole(JsonRequire(root, "version", "file", error), "version", 1, 1e9, version, error)) return false;
  if (version > newestVersion) {
    error = "version " + FormatShortest(version) + " was written by a newer Scrivel; this one reads version " +
            std::to_string(newestVersion);
    return false;
  }
  return true;
}
