// The completeness test of a printed PDF file on arbitrary file contents:
// it reads within the file, passes only a file that ends with "%%EOF" (and
// line ends), and a passing file fails once another byte follows its end.
// fuzz-sources: views/pdftrailer.cpp
// fuzz-qt: Core

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "fuzzsupport.h"
#include "pdftrailer.h"

namespace {

bool Whole(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return PdfEndsWhole(buffer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!Whole(bytes))
        return 0;
    QByteArray end = bytes;
    while (!end.isEmpty() && (end.back() == '\n' || end.back() == '\r' || end.back() == ' '
                              || end.back() == '\t' || end.back() == '\f' || end.back() == '\0'))
        end.chop(1);
    FUZZ_CHECK(end.endsWith("%%EOF"));
    FUZZ_CHECK(bytes.contains("xref"));
    FUZZ_CHECK(!Whole(bytes + "x"));
    return 0;
}
