// The print preview of the point view's report: the pages it shows and
// their pixels, that only pages in view are drawn and few pictures kept,
// paging, zoom, view modes and turning the paper.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollBar>
#include <set>

#include "datalistview.h"
#include "document.h"
#include "pdfreader.h"
#include "printinfo.h"
#include "printerdefaults.h"
#include "printpreview.h"
#include "samplegen.h"

namespace {

class PrintPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppPrinterDefaults() = PrinterDefaults{};  // the PDF output, A4 portrait, no settings file
        ApplyPrinterDefaults(printer);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));  // the printable area is the paper
        doc = std::make_unique<CCrevonDoc>();
        view = std::make_unique<CDataListView>();
        view->SetDocument(doc.get());
    }
    void TearDown() override
    {
        preview.reset();
        view.reset();
        doc.reset();
        AppPrinterDefaults() = PrinterDefaults{};
    }

    // One ticked member of `points` ticked points with images, previewed in
    // an 800 x 600 widget; every page drawn is counted.
    void Open(int points)
    {
        samplegen::SampleOptions options;
        options.members = 1;
        options.pointsPerMember = points;
        options.distinctImages = 3;
        doc->m_current = samplegen::MakeDataSet(options);
        samplegen::TickAll(doc->m_current);
        doc->UpdateViews(nullptr, 0);
        PreviewSource source = view->PreviewPages(printer);
        source.drawPage = [this, draw = source.drawPage](QPainter* dc, int page, int pageCount) {
            drawn.push_back(page);
            draw(dc, page, pageCount);
        };
        preview = std::make_unique<CPrintPreview>(&printer, std::move(source));
        preview->resize(800, 600);
        preview->show();
    }

    // The viewport as shown, every page in view drawn.
    QImage Shown()
    {
        QImage image;
        do
            image = preview->viewport()->grab().toImage();
        while (preview->pagesPending());
        return image;
    }
    std::set<int> Drawn() const { return {drawn.begin(), drawn.end()}; }

    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<CCrevonDoc> doc;
    std::unique_ptr<CDataListView> view;
    std::unique_ptr<CPrintPreview> preview;
    std::vector<int> drawn;
};

// Pixels of `r` darker than `grey`.
int DarkCount(const QImage& image, const QRect& r, int grey = 250)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < grey;
    return n;
}

int Area(const QRect& r)
{
    return r.width() * r.height();
}

}  // namespace

TEST_F(PrintPreviewTest, ShowsTheLayoutsPagesWithTheirRuleTableAndImages)
{
    Open(3);
    preview->resize(800, 1200);  // the whole sheet in view
    ASSERT_EQ(preview->pageCount(), 1);
    EXPECT_EQ(preview->pageCount(), view->GetPrintLayout().pageCount);
    const QImage shown = Shown();
    const QRect paper = preview->pageRect(1);
    ASSERT_TRUE(preview->viewport()->rect().contains(paper));
    EXPECT_GT(paper.width(), preview->viewport()->width() * 8 / 10);  // fitted to the width
    EXPECT_NEAR(double(paper.height()) / paper.width(), 297.0 / 210.0, 0.01);
    // Page millimetres to viewport pixels.
    const double k = paper.width() / 210.0;
    auto at = [&](double x0, double y0, double x1, double y1) {
        return QRect(QPoint(paper.left() + qRound(x0 * k), paper.top() + qRound(y0 * k)),
                     QPoint(paper.left() + qRound(x1 * k) - 1, paper.top() + qRound(y1 * k) - 1));
    };
    // The header rule at 25.9 mm from 15 to 195 mm, nothing beside it.
    const QRect rule = at(15.5, 25.4, 194.5, 26.4);
    EXPECT_GE(DarkCount(shown, rule), rule.width() * 9 / 10);
    EXPECT_EQ(DarkCount(shown, at(1, 24.5, 14, 27.5)), 0);
    EXPECT_EQ(DarkCount(shown, at(196, 24.5, 209, 27.5)), 0);
    // A frame edge of the table; the images in their cells, the empty cell
    // and the gaps white.
    EXPECT_GT(DarkCount(shown, at(44.5, 70, 45.5, 89), 128), 10);
    for (const QRect& image : {at(18, 94, 104, 158), at(107, 94, 194, 158), at(18, 162, 104, 227)})
        EXPECT_GT(DarkCount(shown, image), Area(image) * 95 / 100);
    EXPECT_EQ(DarkCount(shown, at(106, 161, 194, 227)), 0);
    EXPECT_EQ(DarkCount(shown, at(15.2, 91.5, 195, 92.6)), 0);
    EXPECT_EQ(DarkCount(shown, at(1, 230, 209, 270)), 0);
    // Grey around the sheet.
    EXPECT_EQ(shown.pixel(paper.left() + 5, paper.top() - 3), QColor(Qt::gray).rgb());
}

TEST_F(PrintPreviewTest, DrawsOnlyThePagesInViewAndKeepsFewPictures)
{
    Open(60);
    const int pages = preview->pageCount();
    ASSERT_GE(pages, 10);
    Shown();
    EXPECT_EQ(Drawn(), (std::set<int>{1}));
    Shown();
    EXPECT_EQ(drawn.size(), 1u);  // a repaint shows the kept picture

    preview->setCurrentPage(pages);
    EXPECT_EQ(preview->currentPage(), pages);
    Shown();
    EXPECT_EQ(Drawn(), (std::set<int>{1, pages}));

    // Paging through every page at twice the paper's size keeps the
    // pictures of a few.
    preview->setZoomFactor(2);
    for (int page = 1; page <= pages; ++page) {
        preview->setCurrentPage(page);
        Shown();
        EXPECT_LE(preview->heldBytes(), qsizetype(128) << 20);
    }
    EXPECT_EQ(Drawn().size(), size_t(pages));
    EXPECT_LT(preview->heldPages(), pages);
}

TEST_F(PrintPreviewTest, PagingZoomAndViewModes)
{
    Open(60);
    const int pages = preview->pageCount();
    preview->setCurrentPage(3);
    EXPECT_EQ(preview->currentPage(), 3);
    EXPECT_EQ(preview->pageRect(3).top(), 10);  // the page's top just below the edge
    preview->setCurrentPage(pages + 1);         // past the end: nothing moves
    EXPECT_EQ(preview->currentPage(), 3);
    // Scrolling makes the page that fills the view current.
    preview->verticalScrollBar()->setValue(preview->verticalScrollBar()->value() + preview->pageRect(3).height());
    EXPECT_EQ(preview->currentPage(), 4);

    const double fitted = preview->zoomFactor();
    preview->zoomIn();
    EXPECT_EQ(preview->zoomMode(), CPrintPreview::CustomZoom);
    EXPECT_NEAR(preview->zoomFactor(), fitted * 1.1, 1e-9);
    preview->setZoomFactor(1.0);
    EXPECT_NEAR(preview->pageRect(1).width(), 210 / 25.4 * preview->logicalDpiX(), 1.0);

    preview->setZoomMode(CPrintPreview::FitInView);
    EXPECT_TRUE(preview->viewport()->rect().contains(preview->pageRect(preview->currentPage())));

    preview->setViewMode(CPrintPreview::FacingPagesView);
    EXPECT_GT(preview->pageRect(1).left(), preview->pageRect(2).left());  // page 1 alone on the right
    EXPECT_EQ(preview->pageRect(2).top(), preview->pageRect(3).top());
    EXPECT_LT(preview->pageRect(2).right(), preview->pageRect(3).left());

    preview->setViewMode(CPrintPreview::AllPagesView);
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(preview->viewport()->rect().contains(preview->pageRect(page))) << page;
}

TEST_F(PrintPreviewTest, TurningThePaperLaysTheReportOutAgain)
{
    Open(12);
    ASSERT_EQ(preview->pageCount(), 3);
    preview->setOrientation(QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(view->GetPageSizeMM(), QSize(297, 210));
    EXPECT_EQ(preview->pageCount(), view->GetPrintLayout().pageCount);
    EXPECT_GT(preview->pageCount(), 3);
    const QRect paper = preview->pageRect(1);
    EXPECT_NEAR(double(paper.width()) / paper.height(), 297.0 / 210.0, 0.01);
    preview->setCurrentPage(preview->pageCount());
    EXPECT_EQ(preview->currentPage(), preview->pageCount());
}

TEST_F(PrintPreviewTest, TheDialogsPagingTools)
{
    Open(60);
    CPrintPreviewDlg dlg(&printer, view->PreviewPages(printer));
    dlg.resize(900, 700);
    dlg.show();
    CPrintPreview* shown = dlg.Preview();
    auto tool = [&](const char* text) {
        for (QAction* action : dlg.findChildren<QAction*>())
            if (action->text() == QLatin1String(text))
                return action;
        ADD_FAILURE() << text;
        return static_cast<QAction*>(nullptr);
    };
    QLineEdit* number = nullptr;  // the page number, not the zoom's editor
    for (QLineEdit* edit : dlg.findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(edit->parent()))
            number = edit;
    ASSERT_TRUE(number);
    const int pages = shown->pageCount();
    bool total = false;
    for (QLabel* label : dlg.findChildren<QLabel*>())
        total = total || label->text() == QStringLiteral("/ %1").arg(pages);
    EXPECT_TRUE(total);
    EXPECT_FALSE(tool("Previous page")->isEnabled());
    tool("Last page")->trigger();
    EXPECT_EQ(shown->currentPage(), pages);
    EXPECT_FALSE(tool("Next page")->isEnabled());
    tool("Previous page")->trigger();
    EXPECT_EQ(shown->currentPage(), pages - 1);
    EXPECT_EQ(number->text(), QString::number(pages - 1));
    number->setText(QStringLiteral("2"));
    emit number->editingFinished();
    EXPECT_EQ(shown->currentPage(), 2);
    tool("Show overview of all pages")->trigger();
    EXPECT_EQ(shown->viewMode(), CPrintPreview::AllPagesView);
    EXPECT_FALSE(tool("Next page")->isEnabled());
    tool("Show single page")->trigger();
    EXPECT_EQ(shown->zoomMode(), CPrintPreview::FitToWidth);
}

TEST_F(PrintPreviewTest, PagesAndPrintsDecodeTheirPicturesPastTheViewsImageCache)
{
    Open(12);
    const ImageCache& cache = view->GetImageCache();
    const int decodes = cache.DecodeCount(), entries = cache.EntryCount();
    for (int page = 1; page <= preview->pageCount(); ++page) {
        preview->setCurrentPage(page);
        Shown();
    }
    QPrinter pdf(QPrinter::HighResolution);
    ApplyPrinterDefaults(pdf);
    const QString path = QDir::temp().filePath(QStringLiteral("report.pdf"));
    pdf.setOutputFileName(path);
    CPrintInfo info;
    info.m_pPrinter = &pdf;
    view->PrintPages(pdf, info);
    EXPECT_EQ(PdfImageList(path).size(), 12u);
    EXPECT_EQ(cache.DecodeCount(), decodes);
    EXPECT_EQ(cache.EntryCount(), entries);
}
