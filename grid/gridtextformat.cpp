#include "gridtextformat.h"

namespace {

bool IsSeparator(QChar c)
{
    return c == u'\t' || c == u',' || c == u'\n';
}

bool IsStrippedBlank(QChar c)
{
    return c == u' ' || c == u'\r' || c == u'\v' || c == u'\f';
}

// Appends the fields of one line (separator runs count as one; blanks at
// both ends of each field go).
void SplitFields(QStringView line, qsizetype maxFields, std::vector<QString>& out)
{
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (static_cast<qsizetype>(out.size()) < maxFields) {
        while (i < n && IsSeparator(line[i]))
            ++i;
        if (i >= n)
            return;
        qsizetype end = i;
        while (end < n && !IsSeparator(line[end]))
            ++end;
        qsizetype first = i, last = end;
        while (first < last && IsStrippedBlank(line[first]))
            ++first;
        while (last > first && IsStrippedBlank(line[last - 1]))
            --last;
        out.emplace_back(line.sliced(first, last - first).toString());
        i = end;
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
    static const QString blank = QStringLiteral(" ");
    qsizetype pos = 0;
    const qsizetype size = text.size();
    bool last = false;
    while (!last && static_cast<qsizetype>(lines.size()) < maxLines) {
        // The line runs to the next line feed; a NUL ends the whole text.
        qsizetype end = pos;
        while (end < size && text[end] != u'\n' && text[end] != QChar(0))
            ++end;
        const bool feed = end < size && text[end] == u'\n';
        last = !feed;
        QStringView line = text.sliced(pos, end - pos);
        if (line.isEmpty() && feed)
            line = blank;
        std::vector<QString> fields;
        SplitFields(line, maxFields, fields);
        lines.push_back(std::move(fields));
        pos = end + 1;
    }
    return lines;
}
