#pragma once
// Texts of the exports that must read the same in every locale: numbers
// with two decimals as "%0.2f" in the C locale, dates and times as
// "%d-%d-%d %d:%02d:%02d", and XML character data.

#include <QString>
#include <string>

#include "records.h"

// "%0.2f" of the value, whatever the locale ("nan", "inf" for those).
std::string FormatFixed2(double value);

// "year-month-day hour:minute:second", minute and second two digits.
std::string FormatStampText(const DateTimeStamp& stamp);

// The text escaped for XML character data and attribute values, without
// the characters XML 1.0 forbids.
std::string XmlEscape(const QString& text);
// The text without the characters XML 1.0 forbids.
QString XmlCleanText(const QString& text);
