// fuzz-sources: grid/gridtextformat.cpp
// fuzz-qt: Core
//
// The grid's pasted-text reader: any bytes (as UTF-8 or as UTF-16) read
// without fault and no field holds a separator or NUL. A block of
// non-empty fields without separators, blanks or NULs reads back exactly
// as written.

#include "../grid/gridtextformat.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void ReadAnything(const QString& text)
{
    const auto lines = ReadGridText(text, 64, 64);
    Check(lines.size() <= 64);
    for (const auto& fields : lines) {
        Check(fields.size() <= 64);
        for (const QString& f : fields)
            for (QChar c : f)
                Check(c != u'\t' && c != u',' && c != u'\n' && c != QChar(0));
    }
}

// Splits the input into a block of fields made of the bytes that are
// neither separators nor stripped blanks, writes it and reads it back.
void RoundTrip(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const int cols = 1 + data[0] % 8;
    std::vector<QString> fields;
    QString field;
    for (size_t i = 1; i < size; ++i) {
        const char c = static_cast<char>(data[i] % 128);
        if (c == '\t' || c == ',' || c == '\n' || c == ' ' || c == '\r' || c == '\v' || c == '\f' || c == 0) {
            if (!field.isEmpty())
                fields.push_back(field);
            field.clear();
        } else {
            field += QLatin1Char(c);
        }
    }
    if (!field.isEmpty())
        fields.push_back(field);
    const int rows = static_cast<int>(fields.size()) / cols;
    if (rows == 0)
        return;
    const QString text = WriteGridText(rows, cols, [&](int r, int c) { return &fields[size_t(r * cols + c)]; });
    const auto lines = ReadGridText(text, rows + 1, cols + 1);
    Check(static_cast<int>(lines.size()) == rows);
    for (int r = 0; r < rows; ++r) {
        Check(static_cast<int>(lines[size_t(r)].size()) == cols);
        for (int c = 0; c < cols; ++c)
            Check(lines[size_t(r)][size_t(c)] == fields[size_t(r * cols + c)]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadAnything(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    ReadAnything(QString(reinterpret_cast<const QChar*>(data), static_cast<qsizetype>(size / 2)));
    RoundTrip(data, size);
    return 0;
}
