/*
 * Formats numbers and stamps without consulting the locale, and makes text fit for XML by dropping
 * the characters XML forbids and escaping markup.
 */
#include "exporttext.h"

#include <charconv>
#include <cstdio>

#include <QList>

std::string FormatFixed2(double value)
{
    // The largest double has 309 integer digits, so 400 bytes hold any fixed form with two
    // decimals.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

std::string FormatStampText(const DateTimeStamp& s)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d-%d-%d %d:%02d:%02d", s.year, s.month, s.day, s.hour, s.minute,
                  s.second);
    return buffer;
}

QString XmlCleanText(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        // These are the XML 1.0 Char ranges: for example, U+0001 and U+FFFE are dropped and a tab
        // is kept.
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
                             || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        if (allowed)
            clean += QString::fromUcs4(&c, 1);
    }
    return clean;
}

std::string XmlEscape(const QString& text)
{
    std::string out;
    // The UTF-8 bytes of non-ASCII characters are all 0x80 or above, so they never match a case
    // below and pass through unescaped.
    for (const char c : XmlCleanText(text).toStdString()) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c; break;
        }
    }
    return out;
}
