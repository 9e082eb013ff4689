#pragma once
// Numbers as text, the same whatever locale the environment sets: a point
// before the decimals, never a comma, no digit grouping. The tables, the
// settings and the reports write and read their numbers through these, since
// the C library's printf and strtod follow LC_NUMERIC, which a desktop
// application takes from the environment.

#include <string>
#include <string_view>

// The value with `decimals` digits after the point, rounded as printf's
// "%.Nf" rounds in the C locale ("-1.00", "0.12", "nan", "inf").
std::string FormatDecimal(double value, int decimals);

// The decimal number at the start of `text`: blanks skipped, an optional
// sign, digits with an optional point (".5" and "3." count), an optional
// exponent; reading stops at the first character that does not fit, as
// strtod's does in the C locale. Hexadecimal, "inf" and "nan" are not
// numbers here. False, and 0, when the text does not start with one.
// Values beyond the double range give an infinity of their sign, values
// below it 0.
bool ParseLeadingDecimal(std::string_view text, double& value);
