/*
 * Keeps one PrinterDefaults for the run, filled on first use with the system default printer's
 * name. It converts between Windows paper and orientation codes and Qt page types. SetDefaultPaper
 * stores the code beside the size it gives, so DefaultPaperCode can hand the same code back.
 */
#include "printerdefaults.h"

#include <QPrinter>
#include <QPrinterInfo>

PrinterDefaults& AppPrinterDefaults()
{
    static PrinterDefaults defaults = [] {
        PrinterDefaults d;
        const QPrinterInfo system = QPrinterInfo::defaultPrinter();
        if (!system.isNull())
            d.printerName = system.printerName();
        return d;
    }();
    return defaults;
}

QString PdfPrinterName()
{
    return QStringLiteral("PDF");
}

QPageSize PageSizeFromPaperCode(int paperSize)
{
    // An unknown code gives Custom, which is replaced by A4.
    const QPageSize::PageSizeId id = QPageSize::id(paperSize);
    if (id == QPageSize::Custom)
        return QPageSize(QPageSize::A4);
    return QPageSize(id);
}

int16_t PaperCodeFromPageSize(const QPageSize& pageSize)
{
    const int code = pageSize.windowsId();
    // A size without a Windows code (0) or beyond int16 range answers 9.
    return code > 0 && code <= INT16_MAX ? static_cast<int16_t>(code) : int16_t(9);
}

QPageLayout::Orientation OrientationFromCode(int orientation)
{
    return orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

int16_t CodeFromOrientation(QPageLayout::Orientation orientation)
{
    return orientation == QPageLayout::Landscape ? 2 : 1;
}

void SetDefaultPaper(int paperSize, int orientation)
{
    PrinterDefaults& d = AppPrinterDefaults();
    d.pageSize = PageSizeFromPaperCode(paperSize);
    // Cleared first, so a code outside int16 range leaves no stale code behind and the page size's
    // own code is used.
    d.paperCode.reset();
    if (paperSize >= INT16_MIN && paperSize <= INT16_MAX)
        d.paperCode = static_cast<int16_t>(paperSize);
    d.orientation = OrientationFromCode(orientation);
}

int16_t DefaultPaperCode()
{
    const PrinterDefaults& d = AppPrinterDefaults();
    // A code Qt does not know, say 12345, gives A4, and 12345 keeps being answered while the size
    // stays A4. Once the size changes, the size's own code wins.
    if (d.paperCode && PageSizeFromPaperCode(*d.paperCode).isEquivalentTo(d.pageSize))
        return *d.paperCode;
    return PaperCodeFromPageSize(d.pageSize);
}

void ApplyPrinterDefaults(QPrinter& printer)
{
    const PrinterDefaults& d = AppPrinterDefaults();
    // An empty name means the PDF file output.
    if (d.printerName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(d.printerName);
    }
    printer.setPageSize(d.pageSize);
    printer.setPageOrientation(d.orientation);
}
