/*
 * Converts between doubles and decimal text. FormatDecimal writes fixed notation with a set number
 * of decimals and spells NaN and the infinities out. ParseLeadingDecimal reads a number from the
 * start of a string and ignores whatever follows it. When the value is out of range, LeadingPower
 * decides whether it overflows to infinity or underflows to zero.
 */
#include "numbertext.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The power of ten just above the mantissa's first significant digit: 1 for
// "5.2", 3 for "120", 0 for "0.5", -1 for "0.05" (0 when all digits are 0).
long LeadingPower(std::string_view mantissa)
{
    const size_t point = mantissa.find('.');
    const size_t intEnd = point == std::string_view::npos ? mantissa.size() : point;
    size_t k = 0;
    while (k < intEnd && mantissa[k] == '0')
        ++k;
    if (k < intEnd)
        return long(intEnd - k);
    long power = 0;
    for (size_t f = intEnd + 1; f < mantissa.size(); ++f) {
        if (mantissa[f] != '0')
            return power;
        --power;
    }
    return 0;
}

}  // namespace

std::string FormatDecimal(double value, int decimals)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // Room for 309 integer digits, a sign, a point and the decimals.
    std::string out(size_t(320 + (decimals > 0 ? decimals : 0)), '\0');
    // Negative decimals print with no decimals; a to_chars failure yields an empty string instead.
    const auto result =
        std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed, decimals < 0 ? 0 : decimals);
    out.resize(result.ec == std::errc() ? size_t(result.ptr - out.data()) : 0);
    return out;
}

bool ParseLeadingDecimal(std::string_view text, double& value)
{
    // value stays 0 whenever false is returned.
    value = 0.0;
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const size_t start = i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // Text such as "-", "." or "+.e3" holds no digit and is refused.
    if (digits == 0)
        return false;
    const std::string_view mantissa = text.substr(start, i - start);
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            negativeExponent = text[j++] == '-';
        // The exponent is taken only if a digit follows the e and its sign, so "2e+" reads as 2
        // with the e left unread. Once the exponent reaches 1000000, further digits are skipped,
        // which keeps the long in range while it is still large enough to decide overflow.
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                if (exponent < 1000000)
                    exponent = exponent * 10 + (text[j] - '0');
                ++j;
            }
            if (negativeExponent)
                exponent = -exponent;
            i = j;
        }
    }
    double magnitude = 0.0;
    const auto result = std::from_chars(text.data() + start, text.data() + i, magnitude, std::chars_format::general);
    // from_chars sees the unsigned mantissa and the exponent. When the result is out of range,
    // LeadingPower plus the exponent picks the side: "1e400" gives 1 + 400 > 0, so infinity;
    // "1e-400" gives 1 - 400, so zero.
    if (result.ec == std::errc::result_out_of_range)
        magnitude = LeadingPower(mantissa) + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    else if (result.ec != std::errc())
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
}
