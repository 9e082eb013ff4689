#pragma once
// The application's printer defaults, kept for the run: which printer,
// which paper and which orientation a new print job starts with. Without a
// system printer the PDF file output stands in as the default printer.
// Paper sizes and orientations are exchanged as Windows codes (9 = A4;
// 1 portrait, 2 landscape), as the print-settings file stores them.

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <cstdint>
#include <optional>

class QPrinter;

struct PrinterDefaults {
    QString printerName;  // empty: the PDF file output
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // The Windows code the paper was chosen by, if any. Several codes give
    // one page size (a turned sheet; a code Qt does not know gives A4), so
    // the code is kept beside the size it gives.
    std::optional<int16_t> paperCode;
};

// The run's defaults; first use takes the system's default printer.
PrinterDefaults& AppPrinterDefaults();

// Name shown for the PDF file output in printer lists.
QString PdfPrinterName();

// A Windows paper-size code as a page size; a code Qt does not know is A4.
QPageSize PageSizeFromPaperCode(int paperSize);
// The Windows code of a page size; 9 (A4) when it has none.
int16_t PaperCodeFromPageSize(const QPageSize& pageSize);
// 2 is landscape, every other code portrait.
QPageLayout::Orientation OrientationFromCode(int orientation);
int16_t CodeFromOrientation(QPageLayout::Orientation orientation);

// Puts the paper and orientation codes into the run's defaults.
void SetDefaultPaper(int paperSize, int orientation);
// The Windows code of the defaults' paper: the code it was chosen by while
// the page size is still the one that code gives, else the page size's own.
int16_t DefaultPaperCode();

// Sets up a printer from the run's defaults: the named printer (or PDF
// output), the page size and the orientation.
void ApplyPrinterDefaults(QPrinter& printer);
