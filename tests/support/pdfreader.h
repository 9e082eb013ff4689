#pragma once
// Reads a PDF file the way a user's viewer shows it, through poppler's
// command-line tools: the words with their boxes in millimetres
// (pdftotext -bbox), a page as a grey image at 254 dpi so that one pixel is
// 0.1 mm (pdftoppm), the page count (pdfinfo) and the embedded images
// (pdfimages -list).

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // mm from the page's top-left
    int page = 0;                                   // from 1
    double CentreX() const { return (xMin + xMax) / 2; }
};

// Standard output of a poppler tool; empty when it cannot run or fails.
inline QByteArray RunPopplerTool(const QString& tool, const QStringList& args)
{
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

inline std::vector<PdfWord> PdfWords(const QString& path)
{
    const QString text = QString::fromUtf8(RunPopplerTool(QStringLiteral("pdftotext"),
                                                          {QStringLiteral("-bbox"), path, QStringLiteral("-")}));
    static const QRegularExpression pageTag(QStringLiteral("<page "));
    static const QRegularExpression wordTag(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    const double mm = 25.4 / 72.0;
    int page = 0;
    qsizetype at = 0;
    while (true) {
        const QRegularExpressionMatch word = wordTag.match(text, at);
        const QRegularExpressionMatch nextPage = pageTag.match(text, at);
        if (nextPage.hasMatch() && (!word.hasMatch() || nextPage.capturedStart() < word.capturedStart())) {
            ++page;
            at = nextPage.capturedEnd();
            continue;
        }
        if (!word.hasMatch())
            break;
        PdfWord w;
        w.xMin = word.captured(1).toDouble() * mm;
        w.yMin = word.captured(2).toDouble() * mm;
        w.xMax = word.captured(3).toDouble() * mm;
        w.yMax = word.captured(4).toDouble() * mm;
        w.text = word.captured(5)
                     .replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                     .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                     .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        w.page = page;
        words.push_back(w);
        at = word.capturedEnd();
    }
    return words;
}

// The words of one page joined by blanks, in reading order.
inline QString PdfPageText(const std::vector<PdfWord>& words, int page)
{
    QStringList texts;
    for (const PdfWord& w : words)
        if (w.page == page)
            texts << w.text;
    return texts.join(QLatin1Char(' '));
}

// Page `page` (from 1) rendered grey at 254 dpi; null when it cannot be.
inline QImage PdfPageImage(const QString& path, int page)
{
    const QString prefix = QDir::temp().filePath(QStringLiteral("pdfpage"));
    const QString n = QString::number(page);
    RunPopplerTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                                                QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                QStringLiteral("-f"), n, QStringLiteral("-l"), n, path, prefix});
    QImage image(prefix + QStringLiteral(".png"));
    QFile::remove(prefix + QStringLiteral(".png"));
    return image.convertToFormat(QImage::Format_Grayscale8);
}

inline int PdfPageCount(const QString& path)
{
    const QString info = QString::fromUtf8(RunPopplerTool(QStringLiteral("pdfinfo"), {path}));
    static const QRegularExpression pages(QStringLiteral(R"(^Pages:\s+(\d+))"),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = pages.match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Lines of `pdfimages -list` below its two header lines: one per image.
inline QStringList PdfImageList(const QString& path)
{
    QStringList lines = QString::fromUtf8(RunPopplerTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}))
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.mid(2);
}
