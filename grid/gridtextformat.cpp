#include "gridtextformat.h"

namespace {

bool IsStrippedBlank(QChar c)
{
    return c == u' ' || c == u'\v' || c == u'\f';
}

bool EndsLine(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// Appends the fields of one line: every tab ends a field, so an empty field
// keeps its place; blanks at both ends of each field go.
void SplitFields(QStringView line, qsizetype maxFields, std::vector<QString>& out)
{
    if (line.isEmpty())
        return;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (static_cast<qsizetype>(out.size()) < maxFields) {
        qsizetype end = i;
        while (end < n && line[end] != u'\t')
            ++end;
        qsizetype first = i, last = end;
        while (first < last && IsStrippedBlank(line[first]))
            ++first;
        while (last > first && IsStrippedBlank(line[last - 1]))
            --last;
        out.emplace_back(line.sliced(first, last - first).toString());
        if (end >= n)
            return;
        i = end + 1;
    }
}

}  // namespace

QString WriteGridText(int rows, int cols, const std::function<const QString*(int row, int col)>& cell)
{
    QString out;
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            out += u'\n';
        for (int c = 0; c < cols; ++c) {
            if (c > 0)
                out += u'\t';
            if (const QString* text = cell(r, c))
                out += text->isEmpty() ? QStringLiteral(" ") : *text;
        }
    }
    return out;
}

std::vector<std::vector<QString>> ReadGridText(QStringView text, qsizetype maxLines, qsizetype maxFields)
{
    std::vector<std::vector<QString>> lines;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    bool last = false;
    while (!last && static_cast<qsizetype>(lines.size()) < maxLines) {
        // The line runs to the next line end; a NUL ends the whole text.
        qsizetype end = pos;
        while (end < size && !EndsLine(text[end]) && text[end] != QChar(0))
            ++end;
        last = end >= size || text[end] == QChar(0);
        std::vector<QString> fields;
        SplitFields(text.sliced(pos, end - pos), maxFields, fields);
        lines.push_back(std::move(fields));
        // CR LF ends one line, as a lone CR or LF does.
        pos = end + 1;
        if (!last && text[end] == u'\r' && pos < size && text[pos] == u'\n')
            ++pos;
    }
    return lines;
}
