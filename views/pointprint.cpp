// The point view's printed report and print preview: the print commands,
// the layout for the printer in use, and the drawing of a page (header,
// footer, blocks) in units of 0.1 mm from the printable area's top-left.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <utility>

#include "commandids.h"
#include "crevonappcore.h"
#include "datalistview.h"
#include "document.h"
#include "drawtext.h"
#include "fonts.h"
#include "gbk.h"
#include "messagebox.h"
#include "pdffileoutput.h"
#include "printdialog.h"
#include "printerdefaults.h"
#include "printinfo.h"
#include "printpreview.h"
#include "printspool.h"
#include "printstatusdlg.h"

namespace {

// Both messages are stored as UTF-8 bytes and are turned into QStrings with QString::fromUtf8
// where they are shown.
constexpr char NOTHING_TICKED[] = "请勾选要生成图形的构件！";
constexpr char NO_ROOM[] = "页面设置没有留下打印的空间，请减小页边距。";

// The override cursor is restored on every way out of the scope, early returns included. Copying
// is disabled so that each set has exactly one restore.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A printer as the run's defaults describe it, its origin at the
// printable area's top-left (the printer's smallest margins).
void SetUpPrinter(QPrinter& printer, const QString& docName)
{
    // The defaults are applied first, so the minimum margins set below belong to the page size and
    // orientation they chose. With setFullPage(false), the origin sits at the printable area's
    // top-left.
    ApplyPrinterDefaults(printer);
    printer.setFullPage(false);
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
    printer.setDocName(docName);
    // The PDF output proposes a file named after the document.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        const QString base = QFileInfo(docName).completeBaseName();
        printer.setOutputFileName(QDir::home().filePath((base.isEmpty() ? QStringLiteral("print") : base) +
                                                        QStringLiteral(".pdf")));
    }
}

// The printer chosen in the print dialog becomes the run's default.
void KeepPrinterChoice(const QPrinter& printer)
{
    PrinterDefaults& defaults = AppPrinterDefaults();
    // For PDF output an empty printer name is kept rather than the printer's name.
    defaults.printerName = printer.outputFormat() == QPrinter::PdfFormat ? QString() : printer.printerName();
    defaults.pageSize = printer.pageLayout().pageSize();
    defaults.orientation = printer.pageLayout().orientation();
}

// A layout rectangle (y upwards) in the painter's coordinates (y down).
QRect PageRect(const PrintRect& r)
{
    // The layout's top is negated, and height is top minus bottom; {100, 500, 300, 200} becomes
    // QRect(100, -500, 200, 300).
    return QRect(r.left, -r.top, r.right - r.left, r.top - r.bottom);
}

// A font of the stored description whose cell height is the converted
// height, as pixels of the 0.1 mm painter.
QFont PrintFont(const LOGFONT& lf)
{
    // A zero or negative weight becomes FW_NORMAL and larger ones are capped at 1000. lfHeight is
    // passed through unchanged, so on the scaled painter it is a height in 0.1 mm units.
    const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min(lf.lfWeight, 1000);
    QFont font = MakeWindowsFont(GbkToQString(lf.lfFaceName), lf.lfHeight, weight);
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

void SelectFont(QPainter& dc, const LOGFONT& lf)
{
    // Every text block goes through here, so the pen and background are reset to black and
    // transparent before each draw.
    dc.setFont(PrintFont(lf));
    dc.setPen(Qt::black);
    dc.setBackgroundMode(Qt::TransparentMode);
}

void DrawText(QPainter& dc, const PrintRect& r, const QString& text, uint32_t format)
{
    // The metrics come from the painter's current font, so SelectFont must run before this.
    DrawTextFormatted(dc, PageRect(r), text, format, QFontMetrics(dc.font()));
}

QString StampText(const DateTimeStamp& t)
{
    return QString::asprintf("%d-%d-%d %d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

QString MemberLineText(const MemberRecord& member, int line, int tickedPoints)
{
    switch (line) {
    case 0: {
        QString text = QStringLiteral("构件：") + GbkToQString(member.name);
        // The remark is appended in parentheses only when its first byte is non-zero.
        if (member.remark[0] != '\0')
            text += QLatin1Char('(') + GbkToQString(member.remark) + QLatin1Char(')');
        return text;
    }
    case 1: return QStringLiteral("构件类型：") + QString::fromStdString(CCrevonAppCore::GetKindText(member.kind));
    case 2: return QStringLiteral("测点数：%1").arg(tickedPoints);
    case 3: return QStringLiteral("建立时间：") + StampText(member.time);
    case 4:
        return QString::asprintf("最大缝宽：%0.2fmm  最小缝宽：%0.2fmm  平均缝宽：%0.2fmm",
                                 static_cast<double>(member.maxWidth), static_cast<double>(member.minWidth),
                                 static_cast<double>(member.avgWidth));
    default: return QString();
    }
}

}  // namespace

void CDataListView::RegisterPrintCommands()
{
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    // The direct-print command runs the same path, so it shows the print dialog as well.
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

void CDataListView::OnFilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    // The document title names the print job and the proposed PDF file; without a document the
    // name is empty.
    SetUpPrinter(printer, m_pDocument ? QString::fromStdString(m_pDocument->GetTitle()) : QString());
    CPrintInfo info;
    info.m_pPrinter = &printer;
    // This step paginates and shows the dialog, returning false when there are no pages or the
    // dialog is cancelled. PrintPages then paginates again for the printer that was chosen.
    if (!OnPreparePrinting(&info))
        return;
    PrintPages(printer, info);
}

void CDataListView::OnFilePrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, m_pDocument ? QString::fromStdString(m_pDocument->GetTitle()) : QString());
    CPrintInfo info;
    info.m_pPrinter = &printer;
    // The preview flag makes DoPreparePrinting skip the print dialog.
    info.m_bPreview = true;
    if (!OnPreparePrinting(&info))
        return;
    // The preview covers the main window.
    CPrintPreviewDlg preview(&printer, PreviewPages(printer), window());
    // The main window's geometry is copied only while that window is visible.
    if (window()->isVisible())
        preview.setGeometry(window()->geometry());
    preview.exec();
}

PreviewSource CDataListView::PreviewPages(QPrinter& printer)
{
    // The preview lays the report out again whenever its printer changes
    // (the orientation and page-setup buttons) and draws a page when it
    // comes into view; printing from it lays the report out for the
    // printer chosen.
    PreviewSource source;
    source.layout = [this](QPrinter* target) {
        // The wait cursor is held only while the report is laid out again for the new printer.
        WaitCursor wait;
        return Paginate(target);
    };
    // The printer is captured by reference. That works because exec blocks in OnFilePrintPreview,
    // which owns the printer, until the preview closes. Pages are drawn from m_printLayout, so
    // they reflect the last layout run.
    source.drawPage = [this, &printer](QPainter* dc, int page, int pageCount) {
        CPrintInfo run;
        run.m_pPrinter = &printer;
        run.m_bPreview = true;
        run.SetMaxPage(pageCount);
        run.m_nCurPage = page;
        OnPrint(dc, &run);
    };
    // Printing passes the preview's chosen printer to PrintPages, whose DrawPages paginates once
    // more for it.
    source.print = [this](QPrinter* target) {
        CPrintInfo run;
        run.m_pPrinter = target;
        PrintPages(*target, run);
    };
    return source;
}

bool CDataListView::OnPreparePrinting(CPrintInfo* pInfo)
{
    int pages = 0;
    {
        // The wait cursor's scope ends before the print dialog opens.
        WaitCursor wait;
        pages = Paginate(pInfo->m_pPrinter);
    }
    // A zero page count ends the command here; Paginate has already shown any message that
    // applies.
    if (pages <= 0)
        return false;
    pInfo->SetMaxPage(pages);
    return DoPreparePrinting(pInfo);
}

bool CDataListView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (pInfo->m_bPreview)
        return true;
    QPrinter& printer = *pInfo->m_pPrinter;
    CPrintDialog dialog(&printer, window());
    // Only a page range, printing to file and collated copies are offered; selection and
    // current-page printing are switched off.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    // The selectable range runs from the info's first page to the page count set above.
    dialog.setMinMax(pInfo->GetMinPage(), pInfo->GetMaxPage());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The choice becomes the run's default only when the dialog is accepted.
    KeepPrinterChoice(printer);
    return true;
}

bool CDataListView::GetPrinterPageSize(QSize* size, QPrinter* printer)
{
    QPrinter defaultPrinter(QPrinter::HighResolution);
    // Without a printer, a local one set up like every other printer here is measured instead.
    if (!printer) {
        SetUpPrinter(defaultPrinter, QString());
        printer = &defaultPrinter;
    }
    const QRectF mm = printer->pageLayout().paintRect(QPageLayout::Millimeter);
    *size = QSize(static_cast<int>(mm.width() + 1e-6), static_cast<int>(mm.height() + 1e-6));
    return true;
}

int CDataListView::Paginate(QPrinter* printer)
{
    if (!m_pDocument)
        return 0;
    // The old layout is cleared after the document check, so a failure from here on leaves no
    // stale pages to draw.
    m_printLayout.Clear();
    QSize size;
    if (!GetPrinterPageSize(&size, printer))
        return 0;
    m_pageSizeMM = size;
    // The settings are reset to their defaults before they are read, so nothing from a previous
    // run carries over.
    m_printSettings = PrintSettings();
    CCrevonAppCore::ReadPrintSettings(&m_printSettings);

    DataSet checked;
    // Only the members ticked in the current data set are laid out.
    CCrevonAppCore::GetCheckedDataSet(m_pDocument->m_current, checked);
    if (checked.members.empty()) {
        CrevonMessageBox(QString::fromUtf8(NOTHING_TICKED), MB_OK, this);
        return 0;
    }
    bool noRoom = false;
    const int pages =
        LayoutPrintReport(checked, m_printSettings, size.width(), size.height(), m_printLayout, &noRoom);
    // The lack-of-room warning is shown, but the page count is still returned to the caller.
    if (noRoom)
        CrevonMessageBox(QString::fromUtf8(NO_ROOM), MB_OK | MB_ICONWARNING, this);
    return pages;
}

void CDataListView::PrintPages(QPrinter& printer, CPrintInfo& info)
{
    // This name is used only in the failure messages: the absolute PDF path, or the printer's
    // name.
    const QString target = printer.outputFormat() == QPrinter::PdfFormat
                               ? QFileInfo(printer.outputFileName()).absoluteFilePath()
                               : printer.printerName();
    bool printed = false;
    std::string notRestored;
    {
        // Both objects live only in this block, so they are destroyed before any message below is
        // shown.
        PdfFileOutput file(printer);
        PrinterSpool spool(printer);
        // Drawing starts only if both outputs report ready, because && stops at the first false.
        printed = file.Ready() && spool.Ready() && DrawPages(spool.Target(), info);
        // Stopped with 取消: nothing is stored, nothing sent and nothing said.
        if (!info.m_bContinuePrinting)
            return;
        // The file is committed and the spool is submitted only after drawing succeeded.
        printed = printed && file.Commit() && spool.Submit();
        notRestored = file.NotRestoredBackup();
    }
    // A backup that could not be restored is reported in preference to a plain print failure.
    if (!notRestored.empty())
        CrevonMessageBox(QString::fromUtf8(TEXT_NOT_RESTORED)
                             .arg(target, QFile::decodeName(QByteArray::fromStdString(notRestored))),
                         MB_OK | MB_ICONERROR, this);
    else if (!printed)
        CrevonMessageBox(QStringLiteral("无法打印到 %1。").arg(target), MB_OK | MB_ICONERROR, this);
}

bool CDataListView::DrawPages(QPrinter& printer, CPrintInfo& info)
{
    // Paginating against this printer makes the layout match its page size. No pages returns true,
    // so no failure message follows.
    const int pages = Paginate(&printer);
    if (pages <= 0)
        return true;
    info.SetMaxPage(pages);
    info.m_bContinuePrinting = true;
    int from = 1, to = pages;
    // A fromPage of 0 means all pages. Otherwise the range is clamped, so with 5 pages a range of
    // 4 to 9 prints 4 to 5.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::clamp(printer.fromPage(), 1, pages);
        to = std::clamp(printer.toPage(), from, pages);
    }
    // Copies the printer cannot make itself are printed here.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    const bool reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    // The sheet count is the total reported to the status dialog, including copies made here.
    const int sheets = (to - from + 1) * copies;

    QPainter dc;
    if (!dc.begin(&printer))
        return false;
    // Above the window that started the run (the preview, or the frame).
    QWidget* owner = QApplication::activeModalWidget();
    CPrintStatusDlg status(printer.docName(), owner ? owner : window());
    OnBeginPrinting(&dc, &info);
    int sheet = 0;
    // Collated copies print pages 1, 2, 3, 1, 2, 3, while uncollated ones print 1, 1, 2, 2, 3, 3.
    // Each loop level checks m_bContinuePrinting so that a stop ends all three.
    for (int outer = 0; outer < (collate ? copies : 1) && info.m_bContinuePrinting; ++outer)
        for (int i = from; i <= to && info.m_bContinuePrinting; ++i)
            for (int inner = 0; inner < (collate ? 1 : copies) && info.m_bContinuePrinting; ++inner) {
                // A false result from the status dialog stops the run before this sheet is drawn.
                info.m_bContinuePrinting = status.SetPage(++sheet, sheets);
                if (!info.m_bContinuePrinting)
                    break;
                // A new page is started before every sheet except the first, since begin() already
                // opened one.
                if (sheet > 1)
                    printer.newPage();
                // In last-page-first order, page i maps to from + to - i; with a range of 2 to 5,
                // i = 2 prints page 5.
                info.m_nCurPage = reverse ? from + to - i : i;
                OnPrint(&dc, &info);
            }
    if (!info.m_bContinuePrinting) {
        // Stopped: what was drawn is dropped (a PDF file is never stored,
        // a spool file never sent).
        printer.abort();
        // After abort the painter may no longer be active, so end is called only if it still is.
        if (dc.isActive())
            dc.end();
        return true;
    }
    OnEndPrinting(&dc, &info);
    return dc.end();
}

void CDataListView::OnPrint(QPainter* dc, CPrintInfo* pInfo)
{
    dc->save();
    // 0.1 mm per unit from the printable area's top-left, y down.
    const QPaintDevice* device = dc->device();
    // There are 254 tenths of a millimetre in an inch, so at 600 dpi one unit is about 2.36 device
    // pixels.
    dc->scale(device->logicalDpiX() / 254.0, device->logicalDpiY() / 254.0);
    PrintHeader(dc, pInfo);
    PrintFooter(dc, pInfo);
    const int index = pInfo->m_nCurPage - 1;
    // A page number outside the layout still gets its header and footer but no blocks.
    if (index >= 0 && index < m_printLayout.pageCount)
        for (const PrintBlock& block : m_printLayout.pages[size_t(index)].blocks)
            DrawPrintBlock(dc, &block);
    dc->restore();
}

void CDataListView::PrintHeader(QPainter* dc, CPrintInfo* pInfo)
{
    const PrintBandContent band = HeaderContent(m_printSettings, pInfo->m_nCurPage, pInfo->GetMaxPage());
    PrintMargins margins;
    // Nothing is drawn when the band is hidden or the margins cannot be computed.
    if (!band.shown || !GetPrintMargins(m_printSettings, margins))
        return;
    const PrintRect r = HeaderBandRect(m_printSettings, margins, m_pageSizeMM.width());
    // The rule: one unit wide, covering the unit row PRINT_GAP5 below the band.
    dc->save();
    dc->setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
    // The rule's row is r.bottom - PRINT_GAP5 in upward layout units, negated for the painter.
    // Adding 0.5 centres the one-unit pen so that it fills that unit row exactly.
    const double y = -(r.bottom - PRINT_GAP5) + 0.5;
    dc->drawLine(QLineF(r.left, y, r.right, y));
    dc->restore();
    SelectFont(*dc, m_printSettings.tableFont);
    // The band text is centred, and the page number is drawn over the same rectangle with its own
    // format.
    DrawText(*dc, r, band.text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawText(*dc, r, band.number, band.numberFormat);
}

void CDataListView::PrintFooter(QPainter* dc, CPrintInfo* pInfo)
{
    const PrintBandContent band = FooterContent(m_printSettings, pInfo->m_nCurPage, pInfo->GetMaxPage());
    PrintMargins margins;
    if (!band.shown || !GetPrintMargins(m_printSettings, margins))
        return;
    const PrintRect r = FooterBandRect(m_printSettings, margins, m_pageSizeMM.width(), m_pageSizeMM.height());
    SelectFont(*dc, m_printSettings.tableFont);
    DrawText(*dc, r, band.text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawText(*dc, r, band.number, band.numberFormat);
}

void CDataListView::DrawPrintBlock(QPainter* dc, const PrintBlock* block)
{
    // The block's member index refers to the current data set. An out-of-range index leaves member
    // null, and member lines, table rows and images then draw nothing.
    const int memberIndex = block->memberIndex;
    const MemberRecord* member = nullptr;
    if (m_pDocument) {
        const std::vector<MemberRecord>& members = std::as_const(m_pDocument->m_current).members;
        if (memberIndex >= 0 && memberIndex < static_cast<int>(members.size()))
            member = &members[size_t(memberIndex)];
    }
    const PrintRect& r = block->blockRect;

    switch (block->blockType) {
    case BLOCK_TITLE:
        SelectFont(*dc, m_printSettings.titleFont);
        DrawText(*dc, r, GbkToQString(m_printSettings.titleText), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        break;
    case BLOCK_MEMBER_LINE:
        SelectFont(*dc, m_printSettings.tableFont);
        if (member)
            DrawText(*dc, r, MemberLineText(*member, block->lineOrPoint, block->itemCount),
                     DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        break;
    case BLOCK_TABLE_HEADER:
    case BLOCK_TABLE_ROW: {
        int edges[6];
        // Six edges bound the five table columns.
        TableCellEdges(r.left, r.right, edges);
        dc->save();
        // The white brush fills each cell before its text is drawn.
        dc->setPen(QPen(Qt::black, 0));  // one device pixel
        dc->setBrush(Qt::white);
        for (int k = 0; k < 5; ++k)
            dc->drawRect(QRectF(PageRect({edges[k], r.top, edges[k + 1], r.bottom})));
        dc->restore();
        QString texts[5];
        if (block->blockType == BLOCK_TABLE_HEADER) {
            texts[0] = QStringLiteral("测点序号");
            texts[1] = QStringLiteral("测点号");
            texts[2] = QStringLiteral("缝宽值(mm)");
            texts[3] = QStringLiteral("测点时间");
            texts[4] = QStringLiteral("备注");
        } else if (member && block->lineOrPoint >= 0 && block->lineOrPoint < static_cast<int>(member->points.size())) {
            const PointRecord& point = member->points[size_t(block->lineOrPoint)];
            // rowNumber is zero-based and is shown one-based, widened first so the + 1 cannot
            // overflow int.
            texts[0] = QString::number(static_cast<long long>(block->rowNumber) + 1);
            texts[1] = GbkToQString(point.number);
            texts[2] = QString::asprintf("%0.2f", static_cast<double>(point.width));
            texts[3] = StampText(point.time);
            texts[4] = GbkToQString(point.remark);
        }
        SelectFont(*dc, m_printSettings.tableFont);
        for (int k = 0; k < 5; ++k)
            DrawText(*dc, {edges[k], r.top, edges[k + 1], r.bottom}, texts[k], DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        break;
    }
    case BLOCK_IMAGE_ROW: {
        if (!member)
            break;
        // The four flags are passed to RenderPointToDC in this order: ruler, width mark, width
        // value, point information.
        const int flags[4] = {m_printSettings.imageItems[IMAGEITEM_RULER], m_printSettings.imageItems[IMAGEITEM_WIDTHMARK],
                              m_printSettings.imageItems[IMAGEITEM_WIDTHVALUE],
                              m_printSettings.imageItems[IMAGEITEM_POINTINFO]};
        const int cellWidth = ImageCellWidth(r.Width(), m_printSettings.imageColumns);
        // The cell count is capped at PRINT_MAX_CELLS however many items the block records.
        const int cells = std::min(block->itemCount, PRINT_MAX_CELLS);
        const int points = static_cast<int>(member->points.size());
        for (int m = 0; m < cells; ++m) {
            const int point = block->pointIndices[m];
            if (point < 0 || point >= points)
                continue;
            // Each point is rendered on white into its own image. The painter's scope ends before
            // drawImage reads the image.
            QImage image(IMAGE_WIDTH + 1, IMAGE_HEIGHT + 1, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter memDC(&image);
                RenderPointToDC(&memDC, memberIndex, point, flags);
            }
            // Cell m spans from r.left + m * cellWidth + PRINT_GAP5 to the next cell's left edge,
            // with its top lowered by PRINT_GAP5; for example, with r.left at 0 and cellWidth 600,
            // cell 1 starts at 600 + PRINT_GAP5 and ends at 1200.
            const PrintRect target{r.left + m * cellWidth + PRINT_GAP5, r.top - PRINT_GAP5, r.left + (m + 1) * cellWidth,
                                   r.bottom};
            // Only the first IMAGE_WIDTH - 1 columns and IMAGE_HEIGHT rows of the image are scaled
            // into the cell.
            dc->drawImage(QRectF(PageRect(target)), image, QRectF(0, 0, IMAGE_WIDTH - 1, IMAGE_HEIGHT));
        }
        break;
    }
    default: break;
    }
}
