// The test of a PDF file's completeness on a document of the PDF engine and
// on that document cut short or with a piece lost.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include "pdftrailer.h"

namespace {

// Copies the bytes because QBuffer needs a non-const QByteArray, then lets PdfEndsWhole read them
// through a read-only device, just as it would read a file.
bool Whole(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return PdfEndsWhole(buffer);
}

// Builds a real two-page PDF in memory with QPdfWriter, so the checks run on a document made by
// the PDF engine itself.
QByteArray TwoPages()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(100, 100, QStringLiteral("第1页"));
    writer.newPage();
    painter.drawText(100, 100, QStringLiteral("第2页"));
    // Ending the painter finishes the document and writes the bytes into the buffer, so it must
    // come before the return.
    painter.end();
    return bytes;
}

}  // namespace

TEST(PdfTrailer, OnlyTheWholeDocumentPasses)
{
    const QByteArray pdf = TwoPages();
    // More than 1000 bytes means the middle cut and the 100-byte loss below fall inside a real
    // document.
    ASSERT_GT(pdf.size(), 1000);
    EXPECT_TRUE(Whole(pdf));
    EXPECT_TRUE(Whole(pdf.chopped(1)));  // the last line end
    EXPECT_TRUE(Whole(pdf + "\r\n"));
    // The smallest form that passes: startxref gives offset 0, and byte 0 is where "xref" begins.
    EXPECT_TRUE(Whole("xref\nstartxref\n0\n%%EOF"));

    const qsizetype middle = pdf.size() / 2;
    const struct {
        const char* what;
        QByteArray bytes;
    } broken[] = {
        {"empty", QByteArray()},
        {"cut before %%EOF", pdf.left(pdf.lastIndexOf("%%EOF"))},
        {"cut inside %%EOF", pdf.left(pdf.lastIndexOf("%%EOF") + 3)},
        {"cut in the middle", pdf.left(middle)},
        {"cut after the header", pdf.left(16)},
        {"a piece lost before the table", pdf.left(middle) + pdf.mid(middle + 100)},
        {"bytes after %%EOF", pdf + "x"},
        {"offset past the table", QByteArray("xref\nstartxref\n1\n%%EOF")},
        {"offset into the trailer", QByteArray("startxref\n0\n%%EOF")},
        {"no offset", QByteArray("xref\nstartxref\n%%EOF")},
        {"offset too long", QByteArray("xref\nstartxref\n0000000000000000000\n%%EOF")},
        {"offset glued to the keyword", QByteArray("xref\nstartxref0\n%%EOF")},
    };
    // The case's name goes into the failure message, so a failing case can be told apart from the
    // others.
    for (const auto& c : broken)
        EXPECT_FALSE(Whole(c.bytes)) << c.what;
}
