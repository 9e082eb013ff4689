// fuzz-sources: grid/gridtextformat.cpp
// fuzz-qt: Core
//
// The grid's pasted-text reader: any bytes (as UTF-8 or as UTF-16) read
// without fault, no field holds a tab, line end or NUL, and none starts or
// ends with a stripped blank. A written block of fields without tabs, line
// ends or NULs (commas, inner blanks and empty cells included) reads back
// with every field in its place.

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

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\v' || c == u'\f';
}

void ReadAnything(const QString& text)
{
    const auto lines = ReadGridText(text, 64, 64);
    Check(lines.size() <= 64);
    for (const auto& fields : lines) {
        Check(fields.size() <= 64);
        for (const QString& f : fields) {
            for (QChar c : f)
                Check(c != u'\t' && c != u'\n' && c != u'\r' && c != QChar(0));
            Check(f.isEmpty() || (!IsBlank(f.front()) && !IsBlank(f.back())));
        }
    }
}

// Splits the input into a block of fields at the bytes that are tabs, line
// ends or NULs, strips each field's blanks, writes the block (empty fields
// as selected empty cells or as unselected ones by turns) and reads it back.
void RoundTrip(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const int cols = 1 + data[0] % 8;
    std::vector<QString> fields;
    QString field;
    auto take = [&] {
        qsizetype first = 0, last = field.size();
        while (first < last && IsBlank(field[first]))
            ++first;
        while (last > first && IsBlank(field[last - 1]))
            --last;
        fields.push_back(field.sliced(first, last - first));
        field.clear();
    };
    for (size_t i = 1; i < size; ++i) {
        const char c = static_cast<char>(data[i] % 128);
        if (c == '\t' || c == '\n' || c == '\r' || c == 0)
            take();
        else
            field += QLatin1Char(c);
    }
    take();
    const int rows = static_cast<int>(fields.size()) / cols;
    if (rows == 0)
        return;
    const QString text = WriteGridText(rows, cols, [&](int r, int c) -> const QString* {
        const size_t i = size_t(r * cols + c);
        return fields[i].isEmpty() && i % 2 ? nullptr : &fields[i];
    });
    const auto lines = ReadGridText(text, rows + 1, cols + 1);
    Check(static_cast<int>(lines.size()) == rows);
    for (int r = 0; r < rows; ++r) {
        const auto& line = lines[size_t(r)];
        Check(static_cast<int>(line.size()) <= cols);
        for (int c = 0; c < cols; ++c) {
            const QString read = size_t(c) < line.size() ? line[size_t(c)] : QString();
            Check(read == fields[size_t(r * cols + c)]);
        }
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
