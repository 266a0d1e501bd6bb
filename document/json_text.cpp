/*
 * Turns JSON text into a JsonValue tree, writes strings and numbers back as text, and checks
 * members as they are read from a parsed tree. ParseJson runs a recursive-descent parser over the
 * text twice, and both passes use the same functions, with building_ deciding whether they count
 * members or store them. The cursor, the line number, the value count and the first error are
 * parser state that every step shares, so a failed step returns false and its callers return at
 * once. The Json... readers at the end pass on a null member as a quiet failure, which lets a
 * lookup and its type check be written as one nested call.
 */
#include "document/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <system_error>

#include "platform/framework/number_text.h"
#include "platform/framework/types.h"

namespace {

// The accessors return references, so a value without Parts needs something that outlives the
// call: one empty static Parts serves them all. Asking a number for items() therefore gives an
// empty vector, not a null dereference.
const JsonValue::Parts& PartsOf(const JsonValue& value) {
  static const JsonValue::Parts kNone;
  return value.parts ? *value.parts : kNone;
}

}  // namespace

const std::string& JsonValue::text() const { return PartsOf(*this).text; }
const std::vector<JsonValue>& JsonValue::items() const { return PartsOf(*this).items; }
const std::vector<std::string>& JsonValue::names() const { return PartsOf(*this).names; }
const std::vector<JsonValue>& JsonValue::values() const { return PartsOf(*this).values; }

// Goes through the names in order and returns the first match. The pointer leads into this value's
// own Parts, so it holds only while that object stays alive and its values vector is unchanged.
const JsonValue* JsonValue::Find(std::string_view key) const {
  if (kind != Kind::kObject || !parts) return nullptr;
  for (std::size_t i = 0; i < parts->names.size(); ++i) {
    if (parts->names[i] == key) return &parts->values[i];
  }
  return nullptr;
}

namespace {

// Our own reader, not nlohmann-json's SAX parser: read through that with these bounds, messages and
// lines, texts at the bounds took 2 to 8 times as long (its lexer converts every number with strtod
// and keeps each token's bytes twice) and up to 3 times the memory on one long number, string or run
// of white space (bench/memory/json_peak).
class JsonParser {
 public:
  JsonParser(std::string_view text, std::size_t maxValues) : text_(text), maxValues_(maxValues) {}

  // The text is read twice: once to check it and count each array's and object's members, holding
  // nothing, so that a refused text costs no memory of its values; then into values, each
  // container sized once for its members.
  JsonParseResult Parse() {
    JsonParseResult result;
    JsonValue value;
    if (!ParseText(value)) {
      // No step moves on after a fault, so line_ is still the line on which the reader stopped.
      result.error = "line " + std::to_string(line_) + ": " + error_;
      return result;
    }
    // The second pass must begin from the same state as the first, or the line and value counts
    // would carry over. next_ needs no reset, as only the building pass advances it.
    building_ = true;
    at_ = 0;
    line_ = 1;
    values_ = 0;
    // The result can be ignored: the same text has just passed the same checks, with the value
    // limit counted again from zero.
    ParseText(value);
    result.value = std::move(value);
    return result;
  }

 private:
  bool ParseText(JsonValue& value) {
    SkipSpace();
    if (!ParseValue(value, 0)) return false;
    SkipSpace();
    // One text holds one value, so "1 2" parses the 1 and is then refused here.
    if (at_ == text_.size()) return true;
    return Fail("unexpected text after the end of the document");
  }

  // Where the members of the next array or object are counted (checking) or found (building).
  std::size_t NextContainer() {
    if (building_) return next_++;
    members_.push_back(0);
    return members_.size() - 1;
  }

  // Parts live on the heap, so pointers into them stay good while nested values are parsed.
  JsonValue::Parts& PartsFor(JsonValue& value) {
    if (!value.parts) value.parts = std::make_unique<JsonValue::Parts>();
    return *value.parts;
  }

  // A string's text goes into `out` while building; while checking, into scratch space.
  std::string& TextFor(JsonValue& value) {
    if (building_) return PartsFor(value).text;
    scratch_.clear();
    return scratch_;
  }

  // Keeps the first message given and returns false, so a caller can report and leave in one
  // statement.
  bool Fail(std::string what) {
    if (error_.empty()) error_ = std::move(what);
    return false;
  }

  bool AtEnd() const { return at_ >= text_.size(); }
  // Does no bounds check: call AtEnd() first.
  char Peek() const { return text_[at_]; }

  // The only place that counts lines. That is enough, because a raw line feed inside a string is
  // refused as a control character. CR LF counts once, by its LF.
  void SkipSpace() {
    while (!AtEnd()) {
      const char c = Peek();
      if (c == '\n') {
        ++line_;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++at_;
    }
  }

  bool Expect(std::string_view word) {
    // substr shortens at the end of the text, so a cut-off "tru" simply compares unequal. A longer
    // word such as "truex" passes here, and its caller then refuses the "x".
    if (text_.substr(at_, word.size()) != word) return Fail("unknown word; want a value");
    at_ += word.size();
    return true;
  }

  // Chooses the parser from the first character alone; the caller has already skipped white space.
  // `depth` is the number of containers already open around this value.
  bool ParseValue(JsonValue& value, int depth) {
    if (AtEnd()) return Fail("the document ends where a value should be");
    // Containers count as well as what they hold: "[1,2]" is three values. Member names are not
    // counted.
    if (++values_ > maxValues_) return Fail("more than " + std::to_string(maxValues_) + " values");
    switch (Peek()) {
      case '{':
        return ParseObject(value, depth + 1);
      case '[':
        return ParseArray(value, depth + 1);
      case '"':
        value.kind = JsonValue::Kind::kString;
        return ParseString(TextFor(value));
      case 't':
        value.kind = JsonValue::Kind::kBool;
        value.boolean = true;
        return Expect("true");
      case 'f':
        value.kind = JsonValue::Kind::kBool;
        value.boolean = false;
        return Expect("false");
      case 'n':
        value.kind = JsonValue::Kind::kNull;
        return Expect("null");
      // Whatever starts no other kind ends up here, so ParseNumber also words the error for stray
      // characters, such as the ']' in "[1,]".
      default:
        return ParseNumber(value);
    }
  }

  bool ParseObject(JsonValue& value, int depth) {
    // The outermost container has depth 1, so 32 levels pass and the 33rd is refused. This also
    // bounds the recursion, and with it the stack that a text of nothing but brackets can use.
    if (depth > kJsonMaxDepth) return Fail("nested deeper than " + std::to_string(kJsonMaxDepth) + " levels");
    value.kind = JsonValue::Kind::kObject;
    const std::size_t container = NextContainer();
    JsonValue::Parts* parts = nullptr;
    if (building_) {
      parts = &PartsFor(value);
      // The counts from the first pass are exact, so the push_backs below never reallocate.
      parts->names.reserve(members_[container]);
      parts->values.reserve(members_[container]);
    }
    std::set<std::string, std::less<>> seen;  // a linear search per member would be quadratic
    ++at_;                                    // '{'
    SkipSpace();
    if (!AtEnd() && Peek() == '}') {
      ++at_;
      return true;
    }
    for (;;) {
      SkipSpace();
      if (AtEnd() || Peek() != '"') return Fail("want a member name in double quotes");
      std::string name;
      if (!ParseString(name)) return false;
      if (!building_ && !seen.insert(name).second) return Fail("member \"" + name + "\" given twice");
      SkipSpace();
      if (AtEnd() || Peek() != ':') return Fail("want ':' after member \"" + name + "\"");
      ++at_;
      SkipSpace();
      JsonValue member;
      if (!ParseValue(member, depth)) return false;
      if (building_) {
        parts->names.push_back(std::move(name));
        parts->values.push_back(std::move(member));
      } else {
        // Indexed afresh each time: a nested container appends to members_ and may move its
        // storage, so a reference kept across ParseValue could dangle.
        ++members_[container];
      }
      SkipSpace();
      if (AtEnd()) return Fail("the document ends inside an object");
      if (Peek() == ',') {
        // After a comma the loop insists on another name, which is how a trailing comma as in
        // {"a":1,} is refused.
        ++at_;
        continue;
      }
      if (Peek() == '}') {
        ++at_;
        return true;
      }
      return Fail("want ',' or '}' in an object");
    }
  }

  bool ParseArray(JsonValue& value, int depth) {
    if (depth > kJsonMaxDepth) return Fail("nested deeper than " + std::to_string(kJsonMaxDepth) + " levels");
    value.kind = JsonValue::Kind::kArray;
    const std::size_t container = NextContainer();
    std::vector<JsonValue>* items = nullptr;
    if (building_) {
      items = &PartsFor(value).items;
      items->reserve(members_[container]);
    }
    ++at_;  // '['
    SkipSpace();
    if (!AtEnd() && Peek() == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      SkipSpace();
      JsonValue item;
      if (!ParseValue(item, depth)) return false;
      if (building_) {
        items->push_back(std::move(item));
      } else {
        ++members_[container];
      }
      SkipSpace();
      if (AtEnd()) return Fail("the document ends inside an array");
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      if (Peek() == ']') {
        ++at_;
        return true;
      }
      return Fail("want ',' or ']' in an array");
    }
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Reads four digits as one number, most significant first: "00e9" gives 0, 0, 14, then 14 * 16 +
  // 9 = 233. The cursor moves only when all four are good.
  bool ParseHex4(std::uint32_t& unit) {
    // at_ never passes the end of the text, so this subtraction cannot wrap around.
    if (text_.size() - at_ < 4) return Fail("the document ends inside a \\u escape");
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexDigit(text_[at_ + static_cast<std::size_t>(i)]);
      if (digit < 0) return Fail("want four hexadecimal digits after \\u");
      unit = unit * 16 + static_cast<std::uint32_t>(digit);
    }
    at_ += 4;
    return true;
  }

  // Appends one code point as one to four bytes: 0xE9 becomes C3 A9, and 0x1F600 becomes F0 9F 98
  // 80. Surrogate halves never get here; ParseEscape joins or refuses them first.
  static void AppendUtf8(std::string& out, std::uint32_t code) {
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

  // Called with the cursor just after the backslash; on success leaves it after the whole escape,
  // both halves of a surrogate pair included.
  bool ParseEscape(std::string& out) {
    if (AtEnd()) return Fail("the document ends inside a string");
    const char c = text_[at_++];
    switch (c) {
      case '"':
        out += '"';
        return true;
      case '\\':
        out += '\\';
        return true;
      case '/':
        out += '/';
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        return Fail("unknown escape in a string");
    }
    std::uint32_t unit = 0;
    if (!ParseHex4(unit)) return false;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return Fail("a lone low surrogate in a \\u escape");
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      std::uint32_t low = 0;
      if (text_.substr(at_, 2) != "\\u") return Fail("a high surrogate without its low half");
      at_ += 2;
      if (!ParseHex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return Fail("a high surrogate without its low half");
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, unit);
    return true;
  }

  // The caller has seen the opening quote. Text is appended to `out`, so `out` must come in empty.
  // Bytes of 0x80 and above are copied without checking that they form UTF-8.
  bool ParseString(std::string& out) {
    ++at_;  // '"'
    for (;;) {
      if (AtEnd()) return Fail("the document ends inside a string");
      const char c = text_[at_++];
      if (c == '"') return true;
      // Where char is signed, bytes of 0x80 and above are negative; without the cast they would be
      // taken for control characters.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character inside a string");
      if (c == '\\') {
        if (!ParseEscape(out)) return false;
      } else {
        out += c;
      }
    }
  }

  bool ParseNumber(JsonValue& value) {
    // The grammar first: from_chars alone would take "+1", ".5", "01", "inf" and hexadecimal forms.
    const std::size_t start = at_;
    // Returns how many digits it passed, so that "1." and "1e" can be refused for having none.
    auto digits = [this] {
      const std::size_t first = at_;
      while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++at_;
      return at_ - first;
    };
    bool integral = true;
    if (!AtEnd() && Peek() == '-') ++at_;
    if (AtEnd() || Peek() < '0' || Peek() > '9')
      return Fail("want a value (object, array, string, number, true, false or null)");
    // A leading zero stands alone: "01" ends as the number 0 here, and the caller then refuses the
    // "1" that follows.
    if (Peek() == '0') {
      ++at_;
    } else {
      digits();
    }
    if (!AtEnd() && Peek() == '.') {
      ++at_;
      integral = false;
      if (digits() == 0) return Fail("want digits after the decimal point");
    }
    if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
      ++at_;
      integral = false;
      if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++at_;
      if (digits() == 0) return Fail("want digits in the exponent");
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + at_;
    double number = 0.0;
    const auto result = std::from_chars(first, last, number);
    // On this error from_chars leaves `number` unset and does not say whether the value was too
    // large or too small, so the text is read a second way to tell them apart.
    if (result.ec == std::errc::result_out_of_range) {
      // Underflow (a subnormal or smaller) reads as the C library reads it; overflow would be an
      // infinity that no writer of these files produces.
      if (!ParseDecimalWhole(std::string_view(first, static_cast<std::size_t>(last - first)), number) ||
          !std::isfinite(number)) {
        return Fail("number " + std::string(first, last) + " is beyond the range of a double");
      }
    } else if (result.ec != std::errc() || result.ptr != last) {
      return Fail("malformed number");
    }
    value.kind = JsonValue::Kind::kNumber;
    value.number = number;
    // Records how the number was written, not its value: "1e3" and "5.0" are whole but not
    // integral, and JsonWhole refuses them.
    value.integral = integral;
    return true;
  }

  // A view, not a copy: the caller's text must stay alive during Parse(). The values made from it
  // own their strings.
  std::string_view text_;
  std::size_t maxValues_;
  // Next byte to read; never more than text_.size().
  std::size_t at_ = 0;
  int line_ = 1;
  std::size_t values_ = 0;
  std::string error_;
  bool building_ = false;
  std::vector<std::size_t> members_;  // of each array and object, in the order they open
  std::size_t next_ = 0;              // the next of them while building
  std::string scratch_;               // a string's text while checking
};

}  // namespace

// Each call makes its own parser, because building_ and the counts are left set after Parse() and
// one parser cannot serve twice.
JsonParseResult ParseJson(std::string_view text, std::size_t maxValues) { return JsonParser(text, maxValues).Parse(); }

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
  // These words are not JSON, and ParseJson refuses them, so a caller writing JSON must deal with
  // such values first.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The shortest form of a double takes at most 24 characters, so to_chars cannot run out of room
  // and its error code needs no check.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Sets `error` only when the member is missing. The readers below return false on null without
// touching `error`, so this call can be their first argument and its message survives.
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
  // Strict about kind: 0, 1 and "true" in quotes are not booleans.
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

// Both bounds are included. They should be whole numbers themselves, since the message prints them
// cut to integers.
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
  // The second coordinate is read only if the first is good, so the error names the first bad one,
  // as in "WHERE[0]". Both go to locals, which leaves `out` untouched when either fails.
  if (!JsonWhole(&value->items()[0], where + "[0]", -32768, 32767, x, error) ||
      !JsonWhole(&value->items()[1], where + "[1]", -32768, 32767, y, error)) {
    return false;
  }
  // The range check above makes these narrowing casts exact.
  out = CPoint(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  return true;
}

// Checks the kind before the version, so that a file of another kind is reported as such and not
// as one with a bad version.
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
  // The upper limit is far above real versions on purpose of the next check: with newestVersion 2,
  // a 3 passes here and gets the message about a newer program, not one about a range.
  if (!JsonWhole(JsonRequire(root, "version", "file", error), "version", 1, 1e9, version, error)) return false;
  if (version > newestVersion) {
    error = "version " + FormatShortest(version) + " was written by a newer Scrivel; this one reads version " +
            std::to_string(newestVersion);
    return false;
  }
  return true;
}
