// Numbers as text with a decimal point whatever the process locale.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "commalocale.h"
#include "numbertext.h"

namespace {

struct ParseCase {
    const char* text;
    bool number;
    double value;
};

const ParseCase kParseCases[] = {
    {"1.5", true, 1.5},      {"  .25", true, 0.25},  {"3.", true, 3.0},        {"+2e0x", true, 2.0},
    {"3e", true, 3.0},       {"1.5mm", true, 1.5},   {"-3", true, -3.0},       {"0x10", true, 0.0},
    {"1e400", true, INFINITY}, {"-1e400", true, -INFINITY}, {"1e-400", true, 0.0},
    {"0.000001e-320", true, 0.0}, {"1,5", true, 1.0}, {"abc", false, 0.0},     {"", false, 0.0},
    {"-", false, 0.0},       {".", false, 0.0},      {"nan", false, 0.0},      {"inf", false, 0.0},
    {"\t\n 7", true, 7.0},
};

void ExpectParses(const ParseCase& c)
{
    double value = 99.0;
    EXPECT_EQ(ParseLeadingDecimal(c.text, value), c.number) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
}

}  // namespace

TEST(NumberText, ParsesTheLeadingDecimalNumber)
{
    for (const ParseCase& c : kParseCases)
        ExpectParses(c);
}

TEST(NumberText, FormatsWithAPointAndPrintfRounding)
{
    EXPECT_EQ(FormatDecimal(-1.0, 2), "-1.00");
    EXPECT_EQ(FormatDecimal(static_cast<float>(0.123), 2), "0.12");
    EXPECT_EQ(FormatDecimal(1234567.891, 1), "1234567.9");
    EXPECT_EQ(FormatDecimal(20.0, 5), "20.00000");
    EXPECT_EQ(FormatDecimal(NAN, 2), "nan");
    EXPECT_EQ(FormatDecimal(-INFINITY, 2), "-inf");
    // Halfway cases round as printf rounds them.
    for (double v : {0.125, 0.375, 0.005, 1.015, 19.995, 3.14159, -0.004}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.2f", v);  // the C locale here
        EXPECT_EQ(FormatDecimal(v, 2), expected) << v;
    }
}

TEST(NumberText, CommaDecimalLocaleChangesNothing)
{
    CommaDecimalLocale locale;
    REQUIRE_COMMA_LOCALE(locale);
    // The C library now writes and reads commas ...
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.2f", 1.5);
    EXPECT_STREQ(printed, "1,50");
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.0);
    // ... these still write and read points.
    EXPECT_EQ(FormatDecimal(1.5, 2), "1.50");
    for (const ParseCase& c : kParseCases)
        ExpectParses(c);
}
