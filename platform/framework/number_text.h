#pragma once
// The one way numbers become text and text becomes numbers, whatever the process locale says:
// the decimal point is always '.'.

#include <string>
#include <string_view>

// C's "%.<digits>g", with at least three exponent digits (1e+006, 1.23e-005).
// Infinities and NaN read "inf", "-inf" and "nan".
std::string FormatNumber(double value, int significantDigits = 6);

// C's atof: leading white space skipped, the longest valid prefix converted, 0 when there is none.
double ParseDecimal(std::string_view text);

// The whole text (white space around it allowed) must be one finite decimal number, as typed into a
// dialog field (no hexadecimal, inf or nan). FALSE leaves value alone.
bool ParseDecimalStrict(std::string_view text, double& value);

// C's decimal conversion that must use up the whole text: leading white space is skipped and an
// empty text gives 0, but anything left over, a trailing blank too, makes it FALSE (value alone).
bool ParseDecimalWhole(std::string_view text, double& value);

// The whole text (white space around it allowed) must be a decimal integer within -32768..32767.
bool ParseInt16Strict(std::string_view text, int& value);
