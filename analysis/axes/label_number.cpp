#include "analysis/axes/label_number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace {

// The characters labels use beyond ASCII, each read as the ASCII one it stands for. Superscript
// digits and signs become the '^' form, so "10³" reads as "10^3".
const std::array<std::pair<std::string_view, std::string_view>, 19> kSpellings = {{
    {"\u2212", "-"},  // minus sign
    {"\u2013", "-"},  // en dash, as some fonts set a minus
    {"\u00d7", "x"},  // multiplication sign
    {"\u00b7", "x"},  // middle dot
    {"\u22c5", "x"},  // dot operator
    {"\u2009", " "},  // thin space (a thousands separator)
    {"\u00a0", " "},  // no-break space
    {"\u2070",
     "\x01"
     "0"},
    {"\u00b9",
     "\x01"
     "1"},
    {"\u00b2",
     "\x01"
     "2"},
    {"\u00b3",
     "\x01"
     "3"},
    {"\u2074",
     "\x01"
     "4"},
    {"\u2075",
     "\x01"
     "5"},
    {"\u2076",
     "\x01"
     "6"},
    {"\u2077",
     "\x01"
     "7"},
    {"\u2078",
     "\x01"
     "8"},
    {"\u2079",
     "\x01"
     "9"},
    {"\u207b",
     "\x01"
     "-"},
    {"\u207a",
     "\x01"
     "+"},
}};

// `text` in ASCII, or nullopt when it holds a character no label number uses. A superscript run
// is marked by one '^' before it.
std::optional<std::string> Normalise(std::string_view text) {
  std::string out;
  bool inSuperscript = false;
  for (std::size_t i = 0; i < text.size();) {
    bool matched = false;
    for (const auto& [from, to] : kSpellings) {
      if (text.substr(i, from.size()) == from) {
        if (to[0] == '\x01') {
          if (!inSuperscript) out += '^';
          inSuperscript = true;
          out += to.substr(1);
        } else {
          inSuperscript = false;
          out += to;
        }
        i += from.size();
        matched = true;
        break;
      }
    }
    if (matched) continue;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) return std::nullopt;
    inSuperscript = false;
    out += static_cast<char>(c == '\t' ? ' ' : c);
    ++i;
  }
  // Outer spaces are the box's margin; inner ones must be thousands separators (checked later).
  const auto first = out.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an optionally signed integer at `s[pos]`, advancing `pos`; nullopt without a digit.
std::optional<int> ReadInteger(std::string_view s, std::size_t& pos) {
  std::size_t p = pos;
  bool negative = false;
  if (p < s.size() && (s[p] == '-' || s[p] == '+')) negative = s[p++] == '-';
  const std::size_t digits = p;
  int value = 0;
  while (p < s.size() && IsDigit(s[p])) {
    if (value > 10000) return std::nullopt;  // no plot has an exponent this large
    value = value * 10 + (s[p++] - '0');
  }
  if (p == digits) return std::nullopt;
  pos = p;
  return negative ? -value : value;
}

// Reads a signed decimal at `s[pos]` with optional grouping ("1,000", "10 000") and fraction,
// advancing `pos`: its digits without the separators, as from_chars takes them.
std::optional<std::string> ReadDecimal(std::string_view s, std::size_t& pos) {
  std::size_t p = pos;
  std::string out;
  if (p < s.size() && (s[p] == '-' || s[p] == '+')) {
    if (s[p] == '-') out += '-';
    ++p;
  }
  std::size_t lead = 0;
  while (p < s.size() && IsDigit(s[p])) {
    out += s[p++];
    ++lead;
  }
  // A group separator is followed by exactly three digits, and the first group has one to three;
  // anything else ends the number there (and the caller refuses what is left).
  char separator = 0;
  while (p + 3 < s.size() && (s[p] == ',' || s[p] == ' ') && lead >= 1 && lead <= 3 &&
         (separator == 0 || separator == s[p]) && IsDigit(s[p + 1]) && IsDigit(s[p + 2]) && IsDigit(s[p + 3]) &&
         (p + 4 == s.size() || !IsDigit(s[p + 4]))) {
    separator = s[p];
    out.append(s.substr(p + 1, 3));
    p += 4;
  }
  std::size_t fraction = 0;
  if (p < s.size() && s[p] == '.') {
    out += s[p++];
    while (p < s.size() && IsDigit(s[p])) {
      out += s[p++];
      ++fraction;
    }
    if (fraction == 0 && lead == 0) return std::nullopt;
  }
  if (lead == 0 && fraction == 0) return std::nullopt;
  pos = p;
  return out;
}

std::optional<double> ToDouble(const std::string& digits) {
  double value = 0;
  const char* begin = digits.data();
  if (*begin == '-') ++begin;
  const auto [end, error] = std::from_chars(begin, digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return digits[0] == '-' ? -value : value;
}

// The exponent after a "10": "^3", "^-2", "3" when it was raised in the picture.
std::optional<int> ReadPower(std::string_view s, std::size_t& pos) {
  std::size_t p = pos;
  if (p < s.size() && s[p] == '^') ++p;
  const auto exponent = ReadInteger(s, p);
  if (!exponent) return std::nullopt;
  pos = p;
  return exponent;
}

std::optional<double> Finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ParseLabelNumber(std::string_view text, std::string_view raised) {
  auto normal = Normalise(text);
  if (!normal || normal->empty()) return std::nullopt;
  std::string s = *normal;
  if (!raised.empty()) {
    const auto power = Normalise(raised);
    if (!power || power->empty() || power->find('^') != std::string::npos) return std::nullopt;
    if (s.size() < 2 || s.compare(s.size() - 2, 2, "10") != 0) return std::nullopt;
    s += '^';
    s += *power;
  }
  bool percent = false;
  if (s.back() == '%') {
    percent = true;
    s.pop_back();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    if (s.empty()) return std::nullopt;
  }

  std::size_t pos = 0;
  // A bare power of ten: "10^3", "-10^2", as log axes are labelled.
  {
    std::size_t p = pos;
    bool negative = false;
    if (p < s.size() && (s[p] == '-' || s[p] == '+')) negative = s[p++] == '-';
    if (s.compare(p, 3, "10^") == 0) {
      p += 2;
      const auto power = ReadPower(s, p);
      if (!power || p != s.size()) return std::nullopt;
      const double value = std::pow(10.0, *power);
      return Finite(negative ? -value : value);
    }
  }

  const auto mantissa = ReadDecimal(s, pos);
  if (!mantissa) return std::nullopt;
  auto value = ToDouble(*mantissa);
  if (!value) return std::nullopt;
  if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
    ++pos;
    const auto exponent = ReadInteger(s, pos);
    if (!exponent) return std::nullopt;
    *value *= std::pow(10.0, *exponent);
  } else if (pos < s.size() && (s[pos] == 'x' || s[pos] == 'X' || s[pos] == '*' || s[pos] == ' ')) {
    // "1.5 × 10³": spaces may stand around the sign.
    while (pos < s.size() && s[pos] == ' ') ++pos;
    if (pos >= s.size() || (s[pos] != 'x' && s[pos] != 'X' && s[pos] != '*')) return std::nullopt;
    ++pos;
    while (pos < s.size() && s[pos] == ' ') ++pos;
    if (s.compare(pos, 2, "10") != 0) return std::nullopt;
    pos += 2;
    const auto power = ReadPower(s, pos);
    if (!power) return std::nullopt;
    *value *= std::pow(10.0, *power);
  }
  if (pos != s.size()) return std::nullopt;
  (void)percent;  // the axis is labelled in percent: the number written is its value
  return Finite(*value);
}
