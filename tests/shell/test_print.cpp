// Printing from the main window: the menu's print and preview commands and
// their rules, the point view's print command, a real PDF printed through
// the print dialog and checked with poppler, and the print preview.

#include <QAbstractPrintDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include "commandfixture.h"
#include "datacompview.h"
#include "datalistview.h"
#include "pdfreader.h"
#include "printerdefaults.h"
#include "printpreview.h"
#include "printsettings.h"
#include "printstatusdlg.h"

namespace {

class PrintCommandTest : public CommandTest {
protected:
    void SetUp() override
    {
        AppPrinterDefaults() = PrinterDefaults{};  // the PDF output, A4 portrait
        CommandTest::SetUp();
    }
    void TearDown() override
    {
        CommandTest::TearDown();
        AppPrinterDefaults() = PrinterDefaults{};
    }

    // One ticked member of three ticked points with images.
    void LoadReport(int points = 3)
    {
        samplegen::SampleOptions options;
        options.members = 1;
        options.pointsPerMember = points;
        options.distinctImages = 3;
        CCrevonDoc* doc = Doc();
        doc->m_current = samplegen::MakeDataSet(options);
        for (MemberRecord& m : doc->m_current.members) {
            m.ticked = 1;
            for (PointRecord& p : m.points)
                p.ticked = 1;
        }
        doc->ResetSelection();
        doc->UpdateViews(nullptr, 0);
    }

    // Runs `inspect` on the next modal dialog of type D once it is shown
    // (until the test's main window goes).
    template <class D>
    void OnNextDialog(std::function<void(D*)> inspect, bool* seen = nullptr)
    {
        auto* timer = new QTimer(frame);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [=] {
            auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            timer->stop();
            timer->deleteLater();
            if (seen)
                *seen = true;
            inspect(dlg);
        });
        timer->start();
    }

    // Accepts the next print dialog with PDF output into `path`.
    void AcceptPrintDialog(const QString& path, std::function<void(QPrintDialog*)> inspect = {})
    {
        OnNextDialog<QPrintDialog>([=](QPrintDialog* dlg) {
            if (inspect)
                inspect(dlg);
            if (auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("filename")))
                edit->setText(path);
            dlg->printer()->setOutputFileName(path);
            dlg->accept();
        });
    }

    void ActivateMemberTable() { frame->SetActiveView(frame->GetCompView()); }
    bool PointViewActive() const { return frame->GetActiveView() == frame->GetPointView(); }

    // A fresh output file of the test.
    static QString PdfPath()
    {
        const QString path = QDir::temp().filePath(QStringLiteral("crevon-report.pdf"));
        QFile::remove(path);
        return path;
    }
};

}  // namespace

TEST_F(PrintCommandTest, RulesOfTheMenuCommandsAndThePointViewsPrint)
{
    EXPECT_FALSE(Enabled(ID_FILE_PRINTDATA));
    EXPECT_FALSE(Enabled(ID_FILE_PRINTPREVIEWDATA));
    Load(2, 1);
    EXPECT_TRUE(Enabled(ID_FILE_PRINTDATA));
    EXPECT_TRUE(Enabled(ID_FILE_PRINTPREVIEWDATA));
    ASSERT_TRUE(PointViewActive());
    EXPECT_TRUE(Enabled(ID_FILE_PRINT));
    EXPECT_TRUE(Enabled(ID_FILE_PRINT_DIRECT));
    EXPECT_TRUE(Enabled(ID_FILE_PRINT_PREVIEW));

    // With the member table active only the menu's commands remain.
    ActivateMemberTable();
    EXPECT_FALSE(Enabled(ID_FILE_PRINT));
    EXPECT_FALSE(Enabled(ID_FILE_PRINT_DIRECT));
    EXPECT_FALSE(Enabled(ID_FILE_PRINT_PREVIEW));
    EXPECT_TRUE(Enabled(ID_FILE_PRINTDATA));
    EXPECT_FALSE(Send(ID_FILE_PRINT));
    EXPECT_TRUE(messages.isEmpty());

    // Nothing ticked: the menu's print makes the point view active and
    // reports that nothing is ticked; no dialog opens.
    for (MemberRecord& m : Doc()->m_current.members)
        m.ticked = 0;
    bool dialog = false;
    OnNextDialog<QDialog>([](QDialog* d) { d->reject(); }, &dialog);
    EXPECT_TRUE(Send(ID_FILE_PRINTDATA));
    EXPECT_TRUE(PointViewActive());
    EXPECT_EQ(messages, QStringList{QStringLiteral("请勾选要生成图形的构件！")});
    QTest::qWait(30);
    EXPECT_FALSE(dialog);
}

TEST_F(PrintCommandTest, MenuPrintAppliesTheStoredPaperForTheRestOfTheRun)
{
    LoadReport();
    PrintSettings s;
    s.paperSize = 11;  // A5
    s.orientation = ORIENTATION_LANDSCAPE;
    CCrevonAppCore::WritePrintSettings(&s);
    ActivateMemberTable();
    QPageLayout seen;
    bool active = false;
    QString proposed;
    OnNextDialog<QPrintDialog>([&](QPrintDialog* dlg) {
        active = PointViewActive();
        seen = dlg->printer()->pageLayout();
        proposed = dlg->printer()->outputFileName();
        EXPECT_EQ(dlg->minPage(), 1);
        EXPECT_EQ(dlg->maxPage(), frame->GetPointView()->GetPrintLayout().pageCount);
        EXPECT_TRUE(dlg->testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_FALSE(dlg->testOption(QAbstractPrintDialog::PrintSelection));
        EXPECT_FALSE(dlg->testOption(QAbstractPrintDialog::PrintCurrentPage));
        dlg->reject();
    });
    EXPECT_TRUE(Send(ID_FILE_PRINTDATA));
    EXPECT_TRUE(active);
    EXPECT_EQ(seen.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(seen.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(frame->GetPointView()->GetPageSizeMM(), QSize(210, 148));
    EXPECT_EQ(AppPrinterDefaults().pageSize.id(), QPageSize::A5);
    EXPECT_EQ(AppPrinterDefaults().orientation, QPageLayout::Landscape);
    EXPECT_TRUE(proposed.endsWith(QStringLiteral(".pdf"))) << proposed.toStdString();
    EXPECT_FALSE(QFileInfo::exists(proposed));  // cancelled: nothing printed

    // The toolbar's print keeps the run's paper.
    frame->SetActiveView(frame->GetPointView());
    s.paperSize = PAPER_A4;
    s.orientation = ORIENTATION_PORTRAIT;
    CCrevonAppCore::WritePrintSettings(&s);
    OnNextDialog<QPrintDialog>([&](QPrintDialog* dlg) {
        seen = dlg->printer()->pageLayout();
        dlg->reject();
    });
    EXPECT_TRUE(Send(ID_FILE_PRINT));
    EXPECT_EQ(seen.pageSize().id(), QPageSize::A5);
}

TEST_F(PrintCommandTest, MenuPrintWritesAReportThatPopplerReads)
{
    LoadReport();
    const QString path = PdfPath();
    AcceptPrintDialog(path);
    ASSERT_TRUE(Send(ID_FILE_PRINTDATA));
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(PdfPageCount(path), 1);
    EXPECT_EQ(PdfImageList(path).size(), 3);

    // Texts where the layout puts them (mm from the page's top-left).
    const std::vector<PdfWord> words = PdfWords(path);
    auto find = [&](const QString& text, double below = 0) -> const PdfWord* {
        for (const PdfWord& w : words)
            if (w.text == text && w.yMin >= below)
                return &w;
        ADD_FAILURE() << "missing " << text.toStdString();
        return nullptr;
    };
    const double tol = 0.5;
    if (const PdfWord* header = find(QStringLiteral("裂缝宽度检测数据报表"))) {
        EXPECT_NEAR(header->CentreX(), 105.0, tol);
        EXPECT_GE(header->yMin, 20.0 - tol);
        EXPECT_LE(header->yMax, 24.2 + tol);
    }
    if (const PdfWord* title = find(QStringLiteral("裂缝宽度检测数据"))) {
        EXPECT_NEAR(title->CentreX(), 105.0, tol);
        EXPECT_GE(title->yMin, 29.4 - tol);
        EXPECT_LE(title->yMax, 38.1 + tol);
    }
    // Member lines in steps of 5.9 mm from 38.1 mm, left-aligned at 15 mm.
    std::vector<const PdfWord*> lines;
    for (const PdfWord& w : words)
        if (w.text.startsWith(QStringLiteral("构件：")) || w.text.startsWith(QStringLiteral("构件类型：")) ||
            w.text.startsWith(QStringLiteral("测点数：")) || w.text.startsWith(QStringLiteral("建立时间：")) ||
            w.text.startsWith(QStringLiteral("最大缝宽：")))
            lines.push_back(&w);
    ASSERT_EQ(lines.size(), 5u);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(lines[i]->xMin, 15.0, tol);
        EXPECT_GE(lines[i]->yMin, 38.1 + 5.9 * double(i) - tol);
        EXPECT_LE(lines[i]->yMax, 38.1 + 5.9 * double(i + 1) + tol);
        if (i > 0) {
            EXPECT_NEAR(lines[i]->yMin - lines[i - 1]->yMin, 5.9, 0.05);
        }
    }
    // Table titles centred in the columns 15-45-75-105-165-195 mm.
    const char* titles[] = {"测点序号", "测点号", "缝宽值(mm)", "测点时间", "备注"};
    const double edges[] = {15, 45, 75, 105, 165, 195};
    for (int k = 0; k < 5; ++k)
        if (const PdfWord* w = find(QString::fromUtf8(titles[k]))) {
            SCOPED_TRACE(titles[k]);
            EXPECT_NEAR(w->CentreX(), (edges[k] + edges[k + 1]) / 2, tol);
            EXPECT_GE(w->yMin, 67.6 - tol);
            EXPECT_LE(w->yMax, 73.5 + tol);
        }
    // The page number at the bottom right.
    if (const PdfWord* number = find(QStringLiteral("1"), 250.0)) {
        EXPECT_NEAR(number->xMax, 195.0, tol);
        EXPECT_GE(number->yMin, 272.8 - tol);
        EXPECT_LE(number->yMax, 277.0 + tol);
    }

    // The page at 254 dpi: one pixel is 0.1 mm.
    const QImage page = PdfPageImage(path, 1);
    ASSERT_EQ(page.width(), 2100);
    ASSERT_GE(page.height(), 2970);  // 297 mm at 254 dpi, rounded up
    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 160; };
    auto darkIn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += dark(x, y);
        return n;
    };
    // The rule on row 259 from 150 to 1950.
    EXPECT_GE(darkIn(151, 258, 1949, 261), 1798);
    EXPECT_EQ(darkIn(0, 250, 149, 268), 0);
    EXPECT_EQ(darkIn(1952, 250, 2100, 268), 0);
    // Cell frames down the table (-676..-912), at 150/450/750/1050/1650/1950.
    for (int x : {150, 450, 750, 1050, 1650, 1950}) {
        SCOPED_TRACE(x);
        EXPECT_GE(darkIn(x - 1, 700, x + 2, 890), 190);
    }
    EXPECT_EQ(darkIn(154, 740, 160, 790), 0);  // inside a first cell, left of its text
    // Images in their cells; the empty cell and the 17-unit gaps white.
    EXPECT_GT(darkIn(168, 930, 1049, 1594), 1000);
    EXPECT_GT(darkIn(1068, 930, 1949, 1594), 1000);
    EXPECT_GT(darkIn(168, 1613, 1049, 2277), 1000);
    EXPECT_EQ(darkIn(1052, 1598, 2100, 2280), 0);
    EXPECT_EQ(darkIn(0, 914, 2100, 928), 0);     // the gap above row 1
    EXPECT_EQ(darkIn(0, 1597, 2100, 1611), 0);   // the gap above row 2
    EXPECT_EQ(darkIn(150, 930, 166, 2277), 0);   // the gap left of the first cells
    EXPECT_EQ(darkIn(1051, 930, 1066, 1594), 0);  // the gap left of the second cell
    EXPECT_EQ(darkIn(0, 2280, 2100, 2720), 0);
    // Non-white over the whole cell: the image is stretched to its edges.
    for (int y : {931, 1592})
        for (int x : {169, 1047, 1069, 1947}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_LT(qGray(page.pixel(x, y)), 250);
        }
}

TEST_F(PrintCommandTest, PreviewShowsTheLayoutsPagesLaysOutAgainWhenTurnedAndPrints)
{
    LoadReport(12);
    CDataListView* view = frame->GetPointView();
    ActivateMemberTable();
    const QString path = PdfPath();
    int portraitPages = 0, previewPages = 0, landscapePages = 0, landscapeLayout = 0;
    QSize landscapeSize;
    bool active = false;
    OnNextDialog<CPrintPreviewDlg>([&](CPrintPreviewDlg* dlg) {
        active = PointViewActive();
        CPrintPreview* preview = dlg->Preview();
        auto tool = [dlg](const char* text) {
            for (QAction* action : dlg->findChildren<QAction*>())
                if (action->text() == QLatin1String(text))
                    return action;
            return static_cast<QAction*>(nullptr);
        };
        portraitPages = view->GetPrintLayout().pageCount;
        previewPages = preview->pageCount();
        ASSERT_TRUE(tool("Landscape"));
        tool("Landscape")->trigger();
        landscapePages = preview->pageCount();
        landscapeLayout = view->GetPrintLayout().pageCount;
        landscapeSize = view->GetPageSizeMM();
        // Printing from the preview goes through the print dialog.
        AcceptPrintDialog(path);
        tool("Print")->trigger();
        if (dlg->isVisible())
            dlg->reject();
    });
    EXPECT_TRUE(Send(ID_FILE_PRINTPREVIEWDATA));
    EXPECT_TRUE(active);
    EXPECT_EQ(portraitPages, 3);
    EXPECT_EQ(previewPages, portraitPages);
    EXPECT_EQ(landscapeSize, QSize(297, 210));
    EXPECT_EQ(landscapePages, landscapeLayout);
    EXPECT_NE(landscapeLayout, portraitPages);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(PdfPageCount(path), landscapePages);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PrintCommandTest, NothingToPrintOpensNoPreview)
{
    LoadReport();
    PrintSettings s;
    for (int i = 0; i < 4; ++i)
        s.printItems[i] = 0;
    CCrevonAppCore::WritePrintSettings(&s);
    bool opened = false;
    OnNextDialog<QDialog>([](QDialog* d) { d->reject(); }, &opened);
    EXPECT_TRUE(Send(ID_FILE_PRINTPREVIEWDATA));
    EXPECT_TRUE(Send(ID_FILE_PRINT));
    QTest::qWait(30);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PrintCommandTest, APageWithoutRoomIsToldAndOpensNothing)
{
    // Landscape A4 with 10 cm margins all round: the header and footer
    // bands take the 1 cm that is left.
    LoadReport();
    PrintSettings s;
    s.orientation = ORIENTATION_LANDSCAPE;
    for (float& margin : s.margins)
        margin = 10.0f;
    CCrevonAppCore::WritePrintSettings(&s);
    const QStringList noRoom{QStringLiteral("页面设置没有留下打印的空间，请减小页边距。")};
    const QStringList nothingTicked{QStringLiteral("请勾选要生成图形的构件！")};
    struct Case {
        const char* name;
        unsigned command;
        bool ticked;
        QStringList said;
    };
    const Case cases[] = {
        {"preview", ID_FILE_PRINTPREVIEWDATA, true, noRoom},
        {"menu print", ID_FILE_PRINTDATA, true, noRoom},
        // The view's own print command takes the run's paper, which the
        // menu rows above have made the stored landscape A4.
        {"Ctrl+P", ID_FILE_PRINT, true, noRoom},
        // Nothing ticked says only that.
        {"nothing ticked", ID_FILE_PRINTPREVIEWDATA, false, nothingTicked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc()->m_current.members[0].ticked = c.ticked;
        messages.clear();
        bool opened = false;
        OnNextDialog<QDialog>([](QDialog* d) { d->reject(); }, &opened);
        EXPECT_TRUE(Send(c.command));
        QTest::qWait(30);
        EXPECT_FALSE(opened);
        EXPECT_EQ(messages, c.said);
    }
}

TEST_F(PrintCommandTest, APrintDialogForOtherPaperLaysTheReportOutAgain)
{
    LoadReport(12);
    CDataListView* view = frame->GetPointView();
    const QString path = PdfPath();
    int dialogMax = 0;
    // The user turns the paper and asks for pages 2 and 3 (set on the
    // dialog's printer, then accepted past the dialog's own widgets).
    OnNextDialog<QPrintDialog>([&](QPrintDialog* dlg) {
        dialogMax = dlg->maxPage();
        QPrinter* printer = dlg->printer();
        printer->setOutputFileName(path);
        printer->setPageOrientation(QPageLayout::Landscape);
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(2, 3);
        dlg->QDialog::accept();
    });
    ASSERT_TRUE(Send(ID_FILE_PRINT));
    EXPECT_EQ(dialogMax, 3);
    EXPECT_EQ(view->GetPageSizeMM(), QSize(297, 210));
    const int pages = view->GetPrintLayout().pageCount;
    EXPECT_GT(pages, 3);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(PdfPageCount(path), 2);  // pages 2 and 3 of the new layout
    const std::vector<PdfWord> words = PdfWords(path);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back().text, QStringLiteral("3"));
    // The run's defaults keep the choice.
    EXPECT_EQ(AppPrinterDefaults().orientation, QPageLayout::Landscape);
}

namespace {

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

void PressCancel(CPrintStatusDlg* status)
{
    for (QPushButton* button : status->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("取消"))
            QTest::mouseClick(button, Qt::LeftButton);
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// A long print shows its status window over the main window, which keeps
// painting while pages are drawn; 取消 there ends the run with nothing
// stored and nothing said, from the print command and from the preview.
TEST_F(PrintCommandTest, ALongPrintShowsItsStatusKeepsPaintingAndCancels)
{
    LoadReport(40);  // 8 pages
    const QString path = PdfPath();
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the previous report");
    }
    PaintCounter counter(frame);
    QString cancelledAt;
    bool modal = false;
    AcceptPrintDialog(path);
    OnNextDialog<CPrintStatusDlg>([&](CPrintStatusDlg* status) {
        modal = status->isModal() && status->windowModality() == Qt::ApplicationModal;
        frame->update();
        // Once the main window has painted, 取消.
        auto* poll = new QTimer(status);
        poll->setInterval(0);
        QObject::connect(poll, &QTimer::timeout, [&, status, poll] {
            if (counter.paints == 0)
                return;
            poll->stop();
            cancelledAt = status->findChild<QLabel*>(QStringLiteral("page"))->text();
            PressCancel(status);
        });
        poll->start();
    });
    ASSERT_TRUE(Send(ID_FILE_PRINTDATA));
    EXPECT_TRUE(modal);
    EXPECT_GT(counter.paints, 0);
    EXPECT_TRUE(cancelledAt.endsWith(QStringLiteral("共 8 页"))) << cancelledAt.toStdString();
    EXPECT_NE(cancelledAt, QStringLiteral("第 8 页，共 8 页"));
    EXPECT_EQ(Contents(path), "the previous report");
    EXPECT_TRUE(messages.isEmpty());

    // The preview's print button prints through the same run.
    bool shown = false;
    OnNextDialog<CPrintPreviewDlg>([&](CPrintPreviewDlg* dlg) {
        AcceptPrintDialog(path);
        OnNextDialog<CPrintStatusDlg>(PressCancel, &shown);
        for (QAction* action : dlg->findChildren<QAction*>())
            if (action->text() == QLatin1String("Print"))
                action->trigger();
        if (dlg->isVisible())
            dlg->reject();
    });
    EXPECT_TRUE(Send(ID_FILE_PRINTPREVIEWDATA));
    EXPECT_TRUE(shown);
    EXPECT_EQ(Contents(path), "the previous report");
    EXPECT_TRUE(messages.isEmpty());
    const QDir::Filters all = QDir::Files | QDir::Hidden | QDir::System;
    EXPECT_EQ(QDir::temp().entryList(all), QStringList{QFileInfo(path).fileName()});
}

// A link to a file not there yet, chosen in the print dialog (its OK button
// tries the file first), stays a link and its target takes the print; a run
// stopped with 取消 leaves the link pointing to nothing, as it was.
TEST_F(PrintCommandTest, ALinkToNoFileYetChosenInThePrintDialogStaysALink)
{
    // Pages enough for the status window's 取消 to land before the last one.
    LoadReport(40);
    const QString folder = QDir::temp().filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString link = folder + QStringLiteral("/report.pdf");
    const QString target = folder + QStringLiteral("/target.pdf");
    ASSERT_TRUE(QFile::link(QStringLiteral("target.pdf"), link));
    const auto isLink = [&] { return QFileInfo(link).isSymLink() && QFileInfo(link).symLinkTarget() == target; };
    const auto pressOk = [&] {
        OnNextDialog<QPrintDialog>([&](QPrintDialog* dlg) {
            auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("filename"));
            auto* buttons = dlg->findChild<QDialogButtonBox*>();
            ASSERT_TRUE(edit && buttons && buttons->button(QDialogButtonBox::Ok));
            edit->setText(link);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            if (dlg->isVisible())
                dlg->reject();
        });
    };

    pressOk();
    OnNextDialog<CPrintStatusDlg>(PressCancel);
    ASSERT_TRUE(Send(ID_FILE_PRINTDATA));
    EXPECT_TRUE(isLink());
    EXPECT_FALSE(QFileInfo::exists(target));

    pressOk();
    ASSERT_TRUE(Send(ID_FILE_PRINTDATA));
    EXPECT_TRUE(isLink());
    EXPECT_EQ(PdfPageCount(target), 8);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("report.pdf"), QStringLiteral("target.pdf")}));
}
