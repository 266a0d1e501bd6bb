#include "platform/framework/number_text.h"

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace {

// The "C" locale, created once, for strtod_l: strtod itself follows the process locale.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsCSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsCSpace(text.back())) text.remove_suffix(1);
  return text;
}

// strtod on a bounded view: converts a NUL-terminated copy. `consumed` counts the characters used.
double Convert(std::string_view text, std::size_t& consumed) {
  const std::string copy(text);
  char* end = nullptr;
  const double value = strtod_l(copy.c_str(), &end, CLocale());
  consumed = static_cast<std::size_t>(end - copy.c_str());
  return value;
}

}  // namespace

std::string FormatNumber(double value, int significantDigits) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // to_chars is locale-independent and, with a precision, formats exactly as printf's %g.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                                    significantDigits < 1 ? 1 : significantDigits);
  std::string text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  if (e != std::string::npos) {
    // "e+06" -> "e+006": sign, then at least three digits.
    const std::size_t digits = text.size() - (e + 2);
    if (digits < 3) text.insert(e + 2, 3 - digits, '0');
  }
  return text;
}

double ParseDecimal(std::string_view text) {
  std::size_t consumed = 0;
  return Convert(text, consumed);
}

bool ParseDecimalStrict(std::string_view text, double& value) {
  text = Trim(text);
  if (text.empty()) return false;
  // What a person types as a number: no hexadecimal, and nothing that converts to inf or nan.
  if (text.find_first_of("xX") != std::string_view::npos) return false;
  std::size_t consumed = 0;
  const double parsed = Convert(text, consumed);
  if (consumed != text.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ParseDecimalWhole(std::string_view text, double& value) {
  std::size_t consumed = 0;
  const double parsed = Convert(text, consumed);
  if (consumed != text.size()) return false;
  value = parsed;
  return true;
}

bool ParseInt16Strict(std::string_view text, int& value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  long parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed, 10);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  if (parsed < -32768 || parsed > 32767) return false;
  value = static_cast<int>(parsed);
  return true;
}
