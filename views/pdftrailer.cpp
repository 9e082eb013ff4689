#include "pdftrailer.h"

#include <QByteArray>
#include <QIODevice>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

// Drops the blanks at the end of the text.
void ChopBlanks(QByteArray& text)
{
    qsizetype n = text.size();
    while (n > 0 && IsBlank(text[n - 1]))
        --n;
    text.truncate(n);
}

}  // namespace

bool PdfEndsWhole(QIODevice& file)
{
    if (!file.isReadable() || file.isSequential())
        return false;
    const qint64 size = file.size();
    // "startxref", an offset of at most 19 digits and "%%EOF", with their
    // line ends and some room for blanks.
    constexpr qint64 kTail = 64;
    const qint64 tailStart = size > kTail ? size - kTail : 0;
    if (!file.seek(tailStart))
        return false;
    QByteArray tail = file.read(size - tailStart);
    if (tail.size() != size - tailStart)
        return false;

    ChopBlanks(tail);
    if (!tail.endsWith("%%EOF"))
        return false;
    tail.chop(5);
    ChopBlanks(tail);
    qsizetype digits = tail.size();
    while (digits > 0 && tail[digits - 1] >= '0' && tail[digits - 1] <= '9')
        --digits;
    const qsizetype count = tail.size() - digits;
    if (count == 0 || count > 18)
        return false;
    qint64 offset = 0;
    for (qsizetype i = digits; i < tail.size(); ++i)
        offset = offset * 10 + (tail[i] - '0');
    tail.truncate(digits);
    if (tail.isEmpty() || !IsBlank(tail.back()))
        return false;
    ChopBlanks(tail);
    if (!tail.endsWith("startxref"))
        return false;

    // The table stands before the trailer that names it.
    const qint64 startxref = tailStart + tail.size() - 9;
    if (offset + 4 > startxref || !file.seek(offset))
        return false;
    return file.read(4) == "xref";
}
