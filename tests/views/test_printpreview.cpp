// The print preview of the point view's report: the pages it shows and
// their pixels, that only pages in view are drawn and few pictures kept,
// paging, zoom and its bounds, view modes and turning the paper; the
// dialog's tools, its page box following the view, and ending the dialog
// with the focus in its zoom box.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <set>

#include "datalistview.h"
#include "document.h"
#include "pdfreader.h"
#include "printinfo.h"
#include "printerdefaults.h"
#include "printpreview.h"
#include "samplegen.h"

namespace {

// Each test gets a fresh document and list view, and a high-resolution printer with zero margins.
// Open wraps the preview's page drawing so every page drawn lands in `drawn`. TearDown runs before
// the members are destroyed, so the preview, which holds `&printer` and a callback capturing
// `this`, is gone before `drawn` and `printer` are.
class PrintPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppPrinterDefaults() = PrinterDefaults{};  // the PDF output, A4 portrait, no settings file
        // ApplyPrinterDefaults reads the defaults just reset, so every test starts from the same
        // printer whatever an earlier test chose.
        ApplyPrinterDefaults(printer);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));  // the printable area is the paper
        doc = std::make_unique<CCrevonDoc>();
        view = std::make_unique<CDataListView>();
        view->SetDocument(doc.get());
    }
    void TearDown() override
    {
        // Destroys in the reverse order of creation: the view was handed the document by raw
        // pointer in SetDocument.
        preview.reset();
        view.reset();
        doc.reset();
        // Reset again on the way out, so a later test never sees defaults this one changed.
        AppPrinterDefaults() = PrinterDefaults{};
    }

    // One ticked member of `points` ticked points with images.
    void Load(int points)
    {
        samplegen::SampleOptions options;
        options.members = 1;
        options.pointsPerMember = points;
        options.distinctImages = 3;
        doc->m_current = samplegen::MakeDataSet(options);
        samplegen::TickAll(doc->m_current);
        // Called after the data set is replaced and every point ticked, so the view is refreshed
        // from the whole ticked set.
        doc->UpdateViews(nullptr, 0);
    }

    // That report previewed in an 800 x 600 widget; every page drawn is
    // counted.
    void Open(int points)
    {
        Load(points);
        PreviewSource source = view->PreviewPages(printer);
        // The init-capture keeps the view's own drawPage by value and calls it after recording the
        // page. The preview therefore draws exactly as before, while `drawn` keeps a page once per
        // draw, repeats included.
        source.drawPage = [this, draw = source.drawPage](QPainter* dc, int page, int pageCount) {
            drawn.push_back(page);
            draw(dc, page, pageCount);
        };
        // The preview gets the fixture's printer by address; the printer is the first member
        // declared, so it is destroyed last.
        preview = std::make_unique<CPrintPreview>(&printer, std::move(source));
        preview->resize(800, 600);
        preview->show();
    }

    // The preview's dialog at 900 x 700, active.
    std::unique_ptr<CPrintPreviewDlg> OpenDialog()
    {
        // This dialog's source is a fresh PreviewPages, not the wrapped one, so its pages are not
        // counted in `drawn`.
        auto dlg = std::make_unique<CPrintPreviewDlg>(&printer, view->PreviewPages(printer));
        dlg->resize(900, 700);
        dlg->show();
        // EXPECT rather than ASSERT because gtest's ASSERT macros need a void function and this
        // one returns the dialog.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }

    // The viewport as shown, every page in view drawn.
    QImage Shown(CPrintPreview* shown = nullptr)
    {
        // With no argument, the fixture's own preview is grabbed.
        shown = shown ? shown : preview.get();
        QImage image;
        // Grabs again as long as pages are still pending, so the image returned shows every page
        // in view drawn, not a placeholder from the first paint.
        do
            image = shown->viewport()->grab().toImage();
        while (shown->pagesPending());
        return image;
    }
    // The set drops order and repeats; tests that must see a repaint draw nothing new read
    // `drawn.size()` instead.
    std::set<int> Drawn() const { return {drawn.begin(), drawn.end()}; }

    // Runs the view's preview command and `act` on its dialog once it is
    // up; `act` ends the dialog.
    void WhilePreviewing(const std::function<void(CPrintPreviewDlg*)>& act)
    {
        // `seen` proves the dialog actually came up; without it a preview command that never
        // showed a dialog would pass silently.
        bool seen = false;
        QTimer timer;
        timer.setInterval(5);
        // The timer fires while OnFilePrintPreview has not yet returned, every 5 ms, until a
        // CPrintPreviewDlg is the active modal widget.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<CPrintPreviewDlg*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            // Stopped before `act` runs, so a timeout arriving during `act` cannot call it a
            // second time on the same dialog.
            timer.stop();
            seen = true;
            act(dlg);
            // If `act` left the dialog up, the failure is recorded and the dialog rejected, so
            // OnFilePrintPreview returns and the test goes on instead of waiting forever.
            if (dlg->isVisible()) {
                ADD_FAILURE() << "the preview stayed open";
                dlg->reject();
            }
        });
        timer.start();
        view->OnFilePrintPreview();
        EXPECT_TRUE(seen);
    }

    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<CCrevonDoc> doc;
    std::unique_ptr<CDataListView> view;
    std::unique_ptr<CPrintPreview> preview;
    std::vector<int> drawn;
};

// Pixels of `r` darker than `grey`.
int DarkCount(const QImage& image, const QRect& r, int grey = 250)
{
    // QRect's right() and bottom() are inclusive, so the loops cover every pixel of `r`. With the
    // default 250, even light anti-aliased grey counts as dark; a caller passing 128 counts only
    // clearly dark pixels.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < grey;
    return n;
}

int Area(const QRect& r)
{
    // An empty intersection from operator& is a null QRect of size 0 by 0, so its area is 0;
    // MostInView relies on this to skip pages out of view.
    return r.width() * r.height();
}

QAction* Tool(const QWidget* dlg, const char* text)
{
    // The first action whose text matches exactly; a missing one is recorded as a non-fatal
    // failure naming the text.
    for (QAction* action : dlg->findChildren<QAction*>())
        if (action->text() == QLatin1String(text))
            return action;
    ADD_FAILURE() << text;
    return nullptr;
}

QToolButton* ToolButton(const QWidget* dlg, const char* text)
{
    // Buttons without a default action are skipped. The button is found so a test can click it as
    // a user would, instead of triggering the action.
    for (QToolButton* button : dlg->findChildren<QToolButton*>())
        if (button->defaultAction() && button->defaultAction()->text() == QLatin1String(text))
            return button;
    ADD_FAILURE() << text;
    return nullptr;
}

// The page number box, not the zoom's editor.
QLineEdit* PageBox(const QWidget* dlg)
{
    // The zoom box's editor is parented to its QComboBox, so the first line edit with another
    // parent is taken as the page box. This relies on the dialog having only those two line edits.
    for (QLineEdit* edit : dlg->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(edit->parent()))
            return edit;
    ADD_FAILURE() << "no page box";
    return nullptr;
}

// Chooses `text` from the zoom list as a user does: the list opened, the
// item picked with the keyboard.
void ChooseZoom(QComboBox* zoom, const QString& text)
{
    const int index = zoom->findText(text);
    // ASSERT here only ends this helper; the caller carries on after a failed find.
    ASSERT_GE(index, 0) << text.toStdString();
    zoom->showPopup();
    QAbstractItemView* list = zoom->view();
    // The popup must be exposed before keys reach its list, or the Return below would go nowhere.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    list->setCurrentIndex(list->model()->index(index, 0));
    // Return on the list commits the current item and closes the popup; the check after it
    // confirms the popup really closed, so the choice was taken.
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_FALSE(list->isVisible());
}

// Types `text` into the zoom box and ends it with Enter.
void TypeZoom(QComboBox* zoom, const QString& text)
{
    // Selecting everything first makes the typed text replace the old value. With "" the box is
    // emptied and Enter is pressed on nothing.
    zoom->lineEdit()->selectAll();
    QTest::keyClicks(zoom->lineEdit(), text);
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
}

// The page whose paper fills most of the preview's viewport, the first of
// a tie.
int MostInView(const CPrintPreview* preview)
{
    // `best` stays 0 when no page overlaps the viewport. The strict `>` keeps the earlier page on
    // a tie, so pages 2 and 3 each showing 300 px give 2.
    int best = 0, bestArea = 0;
    for (int page = 1; page <= preview->pageCount(); ++page) {
        const int area = Area(preview->pageRect(page) & preview->viewport()->rect());
        if (area > bestArea) {
            best = page;
            bestArea = area;
        }
    }
    return best;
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
    // More than 80% of the viewport's width shows the default zoom fits the paper to the width.
    EXPECT_GT(paper.width(), preview->viewport()->width() * 8 / 10);  // fitted to the width
    EXPECT_NEAR(double(paper.height()) / paper.width(), 297.0 / 210.0, 0.01);
    // Page millimetres to viewport pixels.
    const double k = paper.width() / 210.0;
    // Turns a millimetre box on the page into viewport pixels. The −1 is needed because a QRect
    // built from two corner points includes both; with k = 3.5, x0 = 15.5 mm lands 54 px right of
    // the paper's left edge.
    auto at = [&](double x0, double y0, double x1, double y1) {
        return QRect(QPoint(paper.left() + qRound(x0 * k), paper.top() + qRound(y0 * k)),
                     QPoint(paper.left() + qRound(x1 * k) - 1, paper.top() + qRound(y1 * k) - 1));
    };
    // The header rule at 25.9 mm from 15 to 195 mm, nothing beside it.
    const QRect rule = at(15.5, 25.4, 194.5, 26.4);
    // At least 90% of the rule's width in dark pixels means a near-unbroken line across the whole
    // 15 to 195 mm span.
    EXPECT_GE(DarkCount(shown, rule), rule.width() * 9 / 10);
    EXPECT_EQ(DarkCount(shown, at(1, 24.5, 14, 27.5)), 0);
    EXPECT_EQ(DarkCount(shown, at(196, 24.5, 209, 27.5)), 0);
    // A frame edge of the table; the images in their cells, the empty cell
    // and the gaps white.
    EXPECT_GT(DarkCount(shown, at(44.5, 70, 45.5, 89), 128), 10);
    // Three points give three image cells of the table, each at least 95% dark. The fourth cell,
    // checked next, stays white.
    for (const QRect& image : {at(18, 94, 104, 158), at(107, 94, 194, 158), at(18, 162, 104, 227)})
        EXPECT_GT(DarkCount(shown, image), Area(image) * 95 / 100);
    EXPECT_EQ(DarkCount(shown, at(106, 161, 194, 227)), 0);
    // The gap between the header and the table, and then the band below the table, hold no ink.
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
    // Only page 1 is in view at first, so only it is drawn, not the ten or more pages of the
    // report.
    EXPECT_EQ(Drawn(), (std::set<int>{1}));
    Shown();
    EXPECT_EQ(drawn.size(), 1u);  // a repaint shows the kept picture

    // Jumping to the last page draws that page alone, skipping every page in between.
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
        // 128 MiB is 134217728 bytes. However far the paging goes at zoom 2, the held pictures
        // stay under this bound.
        EXPECT_LE(preview->heldBytes(), qsizetype(128) << 20);
    }
    // Every page was drawn once on the way through, yet fewer pictures remain held than there are
    // pages.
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
    // One zoom-in multiplies the fitted factor by 1.1 and leaves fit-to-width for a custom zoom.
    preview->zoomIn();
    EXPECT_EQ(preview->zoomMode(), CPrintPreview::CustomZoom);
    EXPECT_NEAR(preview->zoomFactor(), fitted * 1.1, 1e-9);
    preview->setZoomFactor(1.0);
    // At factor 1, A4's 210 mm shows at its size on screen: at 96 dpi that is 210 / 25.4 × 96 ≈
    // 793.7 px.
    EXPECT_NEAR(preview->pageRect(1).width(), 210 / 25.4 * preview->logicalDpiX(), 1.0);

    preview->setZoomMode(CPrintPreview::FitInView);
    EXPECT_TRUE(preview->viewport()->rect().contains(preview->pageRect(preview->currentPage())));

    preview->setViewMode(CPrintPreview::FacingPagesView);
    EXPECT_GT(preview->pageRect(1).left(), preview->pageRect(2).left());  // page 1 alone on the right
    // Pages 2 and 3 face each other in one row, 2 on the left.
    EXPECT_EQ(preview->pageRect(2).top(), preview->pageRect(3).top());
    EXPECT_LT(preview->pageRect(2).right(), preview->pageRect(3).left());

    preview->setViewMode(CPrintPreview::AllPagesView);
    // The overview shrinks the pages until every one of them fits inside the viewport.
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(preview->viewport()->rect().contains(preview->pageRect(page))) << page;
}

TEST_F(PrintPreviewTest, TurningThePaperLaysTheReportOutAgain)
{
    Open(12);
    // Twelve points fill three portrait pages.
    ASSERT_EQ(preview->pageCount(), 3);
    preview->setOrientation(QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // With zero margins, the view's page size is the landscape paper itself.
    EXPECT_EQ(view->GetPageSizeMM(), QSize(297, 210));
    // The preview relays out after the turn and matches the view's own layout; the shorter
    // landscape page holds fewer rows, so there are more pages.
    EXPECT_EQ(preview->pageCount(), view->GetPrintLayout().pageCount);
    EXPECT_GT(preview->pageCount(), 3);
    const QRect paper = preview->pageRect(1);
    EXPECT_NEAR(double(paper.width()) / paper.height(), 297.0 / 210.0, 0.01);
    // The last page of the new layout can be reached.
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
    auto tool = [&](const char* text) { return Tool(&dlg, text); };
    QLineEdit* number = PageBox(&dlg);
    ASSERT_TRUE(number);
    const int pages = shown->pageCount();
    bool total = false;
    // The dialog shows the page total next to the page box as "/ N".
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
    // Emitting editingFinished directly stands in for the user leaving the box, with no keys
    // typed.
    emit number->editingFinished();
    EXPECT_EQ(shown->currentPage(), 2);
    // With every page in view there is no next page to go to.
    tool("Show overview of all pages")->trigger();
    EXPECT_EQ(shown->viewMode(), CPrintPreview::AllPagesView);
    EXPECT_FALSE(tool("Next page")->isEnabled());
    tool("Show single page")->trigger();
    // Going back to a single page restores fit-to-width.
    EXPECT_EQ(shown->zoomMode(), CPrintPreview::FitToWidth);
}

TEST_F(PrintPreviewTest, PagesAndPrintsDecodeTheirPicturesPastTheViewsImageCache)
{
    Open(12);
    const ImageCache& cache = view->GetImageCache();
    // Snapshot of the view's image cache before previewing and printing.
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
    // One image per point in the printed PDF: all 12 pictures were placed.
    EXPECT_EQ(PdfImageList(path).size(), 12u);
    // The counts are unchanged after every page was shown and the report printed, so neither path
    // decoded its pictures through the view's cache nor added entries to it.
    EXPECT_EQ(cache.DecodeCount(), decodes);
    EXPECT_EQ(cache.EntryCount(), entries);
}

TEST_F(PrintPreviewTest, EndingTheDialogWithTheFocusInTheZoomBox)
{
    // Esc, the close button, or destroyed while shown, the zoom box focused
    // and typed into or not: its end of editing comes as the dialog goes.
    Load(16);
    enum End { Escape, Close, Destroy };
    for (End end : {Escape, Close, Destroy})
        for (const char* typed : {"", "33"}) {
            // The trace names the way of ending and the typed text, so a failure points to its
            // case.
            SCOPED_TRACE(testing::Message() << "end " << end << ", typed '" << typed << "'");
            auto focusAndType = [&](CPrintPreviewDlg* dlg) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
                QLineEdit* zoom = dlg->findChild<QComboBox*>()->lineEdit();
                // A real mouse click, so the zoom editor gets focus as it would from a user; the
                // check after it confirms it did.
                QTest::mouseClick(zoom, Qt::LeftButton);
                ASSERT_TRUE(zoom->hasFocus());
                QTest::keyClicks(zoom, QLatin1String(typed));
            };
            // Destroy shows the dialog without the preview command and deletes it while visible,
            // with the focus still in the zoom box.
            if (end == Destroy) {
                auto dlg = std::make_unique<CPrintPreviewDlg>(&printer, view->PreviewPages(printer));
                dlg->show();
                focusAndType(dlg.get());
                dlg.reset();
                // The destroyed case is done; the rest of the loop body is only for the dialog run
                // by the preview command.
                continue;
            }
            WhilePreviewing([&](CPrintPreviewDlg* dlg) {
                focusAndType(dlg);
                // Escape goes to the focused zoom editor, not the dialog, so the dialog must still
                // end from it. WhilePreviewing records a failure if the dialog stays open.
                if (end == Escape)
                    QTest::keyClick(dlg->findChild<QComboBox*>()->lineEdit(), Qt::Key_Escape);
                else
                    dlg->close();
            });
        }
}

TEST_F(PrintPreviewTest, EveryWayOfZoomingStaysWithinOneToAThousandPercent)
{
    Load(16);
    auto dlg = OpenDialog();
    CPrintPreview* shown = dlg->Preview();
    QComboBox* zoom = dlg->findChild<QComboBox*>();
    auto press = [&](const char* button) {
        QToolButton* tool = ToolButton(dlg.get(), button);
        // 300 clicks go far past either bound, so only the clamp decides the final factor.
        for (int i = 0; i < 300; ++i)
            tool->click();
    };
    // The pages at `factor` of their size: in order, shaped as the paper,
    // and page 2, paged to, drawn over all of its part in view.
    const QSizeF points = printer.pageLayout().fullRect(QPageLayout::Point).size();
    auto expectPagesAt = [points](CPrintPreview* pages, double factor) {
        // The paper's size in points converted to pixels: A4's 595.28 pt width at 96 dpi and
        // factor 1 is 595.28 / 72 × 96 ≈ 793.7 px.
        const double width = points.width() / 72 * pages->logicalDpiX() * factor;
        const double height = points.height() / 72 * pages->logicalDpiY() * factor;
        for (int page = 1; page <= pages->pageCount(); ++page) {
            const QRect paper = pages->pageRect(page);
            EXPECT_NEAR(paper.width(), width, 1) << page;
            EXPECT_NEAR(paper.height(), height, 1) << page;
            if (page > 1) {
                // Each page starts below the one before it, so the pages are in order without
                // overlap.
                EXPECT_GT(paper.top(), pages->pageRect(page - 1).bottom()) << page;
            }
        }
        // Going to page 1 first makes the move to page 2 a real change even if page 2 was already
        // current.
        pages->setCurrentPage(1);
        pages->setCurrentPage(2);
        QImage image;
        do
            image = pages->viewport()->grab().toImage();
        while (pages->pagesPending());
        const QRect inView = pages->pageRect(2) & pages->viewport()->rect();
        ASSERT_FALSE(inView.isEmpty());
        int grey = 0;
        for (int y = inView.top(); y <= inView.bottom(); ++y)
            for (int x = inView.left(); x <= inView.right(); ++x)
                grey += image.pixel(x, y) == QColor(Qt::gray).rgb();
        // No background grey inside page 2's part in view: the page was drawn over all of it, at
        // either extreme of zoom.
        EXPECT_EQ(grey, 0);
    };
    struct Case {
        const char* name;
        std::function<void()> zoom;
        double factor;
    };
    const Case cases[] = {
        {"300 zoom-ins", [&] { press("Zoom in"); }, 10},
        {"300 zoom-outs", [&] { press("Zoom out"); }, 0.01},
        {"5000 typed", [&] { TypeZoom(zoom, QStringLiteral("5000")); }, 10},
        {"0 typed", [&] { TypeZoom(zoom, QStringLiteral("0")); }, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.zoom();
        EXPECT_NEAR(shown->zoomFactor(), c.factor, 1e-9);
        // "%.1f%%" makes factor 10 read "1000.0%" and factor 0.01 read "1.0%".
        EXPECT_EQ(zoom->lineEdit()->text().toStdString(), QString::asprintf("%.1f%%", c.factor * 100).toStdString());
        expectPagesAt(shown, c.factor);
    }
    // The dialog goes before Open builds the fixture's own preview for the fit cases.
    dlg.reset();

    // Fitting a page to a view far wider or far lower than it.
    Open(16);
    // Fitting A4 to 20000 px would need far more than 10 times its size, so the factor stops at
    // 10.
    preview->resize(20000, 300);
    preview->setZoomMode(CPrintPreview::FitToWidth);
    EXPECT_NEAR(preview->zoomFactor(), 10, 1e-9);
    expectPagesAt(preview.get(), 10);
    // A 16 px high view would need under 1%, so fitting the page in view stops at 0.01.
    preview->resize(300, 16);
    preview->setZoomMode(CPrintPreview::FitInView);
    EXPECT_NEAR(preview->zoomFactor(), 0.01, 1e-9);
    expectPagesAt(preview.get(), 0.01);
}

TEST_F(PrintPreviewTest, ThePageBoxShowsThePageThatFillsMostOfTheView)
{
    Load(16);
    auto dlg = OpenDialog();
    CPrintPreview* shown = dlg->Preview();
    const int pages = shown->pageCount();
    // Sixteen points lay out on four portrait pages.
    ASSERT_EQ(pages, 4);
    QComboBox* zoom = dlg->findChild<QComboBox*>();
    QLineEdit* box = PageBox(dlg.get());
    auto tool = [&](const char* text) { return Tool(dlg.get(), text); };
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"800 % from the list", [&] { ChooseZoom(zoom, QStringLiteral("800%")); }},
        {"25 % from the list", [&] { ChooseZoom(zoom, QStringLiteral("25%")); }},
        {"33 typed", [&] { TypeZoom(zoom, QStringLiteral("33")); }},
        {"the last page at 150 %",
         [&] {
             ChooseZoom(zoom, QStringLiteral("150%"));
             tool("Last page")->trigger();
         }},
        {"zoomed out", [&] { ToolButton(dlg.get(), "Zoom out")->click(); }},
        {"12.5 % from the list", [&] { ChooseZoom(zoom, QStringLiteral("12.5%")); }},
        {"400 % and scrolled", [&] {
             ChooseZoom(zoom, QStringLiteral("400%"));
             QScrollBar* bar = shown->verticalScrollBar();
             // One and a half page heights down at 400% puts the view part way into page 2 or
             // beyond.
             bar->setValue(bar->value() + shown->pageRect(1).height() * 3 / 2);
         }},
        {"resized", [&] { dlg->resize(600, 900); }},
        {"landscape", [&] { tool("Landscape")->trigger(); }},
        {"facing pages", [&] { tool("Show facing pages")->trigger(); }},
        {"fit page", [&] { tool("Fit page")->trigger(); }},
        {"overview, then one page", [&] {
             tool("Show overview of all pages")->trigger();
             tool("Show single page")->trigger();
         }},
        {"portrait at 25 %", [&] {
             tool("Portrait")->trigger();
             ChooseZoom(zoom, QStringLiteral("25%"));
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        const int page = MostInView(shown);
        ASSERT_GE(page, 1);
        // After each step the page box and the four paging tools follow the page that fills most
        // of the view, not merely the one last paged to.
        EXPECT_EQ(box->text().toInt(), page);
        EXPECT_EQ(tool("Next page")->isEnabled(), page < shown->pageCount());
        EXPECT_EQ(tool("Last page")->isEnabled(), page < shown->pageCount());
        EXPECT_EQ(tool("Previous page")->isEnabled(), page > 1);
        EXPECT_EQ(tool("First page")->isEnabled(), page > 1);
    }
}

TEST_F(PrintPreviewTest, EveryChoiceFromTheZoomListApplies)
{
    Load(16);
    auto dlg = OpenDialog();
    QComboBox* zoom = dlg->findChild<QComboBox*>();
    ChooseZoom(zoom, QStringLiteral("50%"));
    EXPECT_NEAR(dlg->Preview()->zoomFactor(), 0.5, 1e-9);
    TypeZoom(zoom, QStringLiteral("70"));
    EXPECT_NEAR(dlg->Preview()->zoomFactor(), 0.7, 1e-9);
    // The item chosen is already the list's current one, yet choosing it again must still replace
    // the typed 70.
    ChooseZoom(zoom, QStringLiteral("50%"));  // the list's current item still
    EXPECT_NEAR(dlg->Preview()->zoomFactor(), 0.5, 1e-9);
    // The zoom box then shows the applied value in its own format.
    EXPECT_EQ(zoom->lineEdit()->text().toStdString(), "50.0%");
}

TEST_F(PrintPreviewTest, TheBoxesShowTheValueInEffectAfterEnter)
{
    Load(60);
    auto dlg = OpenDialog();
    CPrintPreview* shown = dlg->Preview();
    ASSERT_GE(shown->pageCount(), 10);  // two digits can be typed
    QComboBox* zoom = dlg->findChild<QComboBox*>();
    QLineEdit* box = PageBox(dlg.get());
    QAction* fitWidth = Tool(dlg.get(), "Fit width");

    // What is no number leaves the zoom as it was, fitted or typed; the
    // fit stays on through a resize.
    for (const bool fitted : {true, false}) {
        if (fitted)
            fitWidth->trigger();
        else
            TypeZoom(zoom, QStringLiteral("70"));
        for (const char* typed : {"nan", "inf", "-inf", "abc", ""}) {
            SCOPED_TRACE(testing::Message() << (fitted ? "fitted, " : "70 %, ") << "typed '" << typed << "'");
            const double before = shown->zoomFactor();
            TypeZoom(zoom, QLatin1String(typed));
            // After Enter on text that is not a number, the box shows the zoom in effect before
            // it.
            EXPECT_EQ(zoom->lineEdit()->text().toStdString(), QString::asprintf("%.1f%%", before * 100).toStdString());
            EXPECT_EQ(fitWidth->isChecked(), fitted);
            EXPECT_EQ(shown->zoomMode(), fitted ? CPrintPreview::FitToWidth : CPrintPreview::CustomZoom);
            EXPECT_NEAR(shown->zoomFactor(), before, 1e-9);
        }
        const double before = shown->zoomFactor();
        dlg->resize(700, 700);
        // A fit follows the new size, so the factor changes; a typed 70% stays put.
        EXPECT_EQ(shown->zoomFactor() != before, fitted);
        dlg->resize(900, 700);
    }

    // A page the report does not have shows the current page again.
    fitWidth->trigger();
    Tool(dlg.get(), "Last page")->trigger();
    Tool(dlg.get(), "Previous page")->trigger();
    const int pages = shown->pageCount();
    const struct {
        const char* typed;
        int page;
    } pageCases[] = {{"99", pages - 1}, {"0", pages - 1}, {"", pages - 1}, {"3", 3}, {"0", 3}};
    for (const auto& c : pageCases) {
        SCOPED_TRACE(testing::Message() << "page typed '" << c.typed << "'");
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(shown->currentPage(), c.page);
        EXPECT_EQ(box->text(), QString::number(c.page));
    }
}
