// The point view's report printed to a printer of a real print scheduler
// (a private cupsd): a run stopped with 取消 sends nothing, a whole run
// reaches the printer as one job holding every page of its range with the
// print's and the print dialog's choices, and a printer that takes no job,
// a job that only partly goes over and a drawn file that is not whole are
// reported, with no job left.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "pdfreader.h"
#include "pointprintfixture.h"
#include "printerdefaults.h"
#include "printinfo.h"
#include "privatecups.h"
#include "sharedfile.h"
#include "statuswatch.h"

namespace {

const QString kQueue = QStringLiteral("keep");

class PrintQueueTest : public PointPrintTest {
protected:
    void SetUp() override
    {
        PointPrintTest::SetUp();
        StartCups();
        AppPrinterDefaults().printerName = kQueue;
        Load(1, 40);
    }
    // The scheduler with `settings` in its configuration, and its queue.
    void StartCups(const QByteArray& settings = {})
    {
        cups.reset();
        cups = std::make_unique<PrivateCups>(settings);
        if (!cups->Error().isEmpty())
            GTEST_SKIP() << "no print scheduler of the test's own: " << cups->Error().toStdString();
        const QString added = cups->AddQueue(kQueue);
        ASSERT_TRUE(added.isEmpty()) << added.toStdString();
    }
    void TearDown() override
    {
        cups.reset();  // before its folder goes
        PointPrintTest::TearDown();
    }

    // The report printed to the queue, as the print command sets the
    // printer up, with `choose` standing for the print dialog.
    void Print(const std::function<void(QPrinter&)>& choose = {})
    {
        QPrinter printer(QPrinter::HighResolution);
        ApplyPrinterDefaults(printer);
        ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
        ASSERT_EQ(printer.printerName(), kQueue);
        // The printable area's top-left is the origin.
        const QPageLayout layout = printer.pageLayout();
        printer.setPageMargins(layout.minimumMargins(), layout.units());
        printer.setDocName(QStringLiteral("report.trb"));
        if (choose)
            choose(printer);
        CPrintInfo info;
        info.m_pPrinter = &printer;
        view->PrintPages(printer, info);
    }

    // The print command with its dialog: `choose` sets the dialog up as a
    // user would, and the dialog is then accepted.
    void PrintFromDialog(const std::function<void(QPrintDialog&)>& choose)
    {
        QTimer watch;
        watch.setInterval(0);
        bool seen = false;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            watch.stop();
            seen = true;
            choose(*dialog);
            dialog->accept();
        });
        watch.start();
        view->OnFilePrint();
        EXPECT_TRUE(seen);
    }

    // The job's copies and its options as the printer got them.
    struct Sent {
        QString copies;
        QStringList options;
    };
    Sent JobOptions(int job) const
    {
        QFile file(Kept(QStringLiteral("job-%1.txt").arg(job)));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        if (lines.size() < 2 || !lines[0].startsWith(QStringLiteral("copies="))
            || !lines[1].startsWith(QStringLiteral("options=")))
            return {};
        return {lines[0].mid(7), lines[1].mid(8).split(QLatin1Char(' '))};
    }

    // Files the run left in the temporary folder.
    static QStringList RunFiles()
    {
        return QDir::temp().entryList({QStringLiteral("Crevon_*")}, QDir::Files | QDir::Hidden);
    }

    QString Kept(const QString& name) const { return cups->Kept() + QLatin1Char('/') + name; }

    std::unique_ptr<PrivateCups> cups;
};

}  // namespace

TEST_F(PrintQueueTest, ACancelledRunSendsNothingAndAWholeRunIsOneJobOfEveryPage)
{
    // Laid out for the printer's own margins.
    const int pages = view->Paginate();
    ASSERT_EQ(view->GetPageSizeMM(), QSize(197, 271));
    ASSERT_GE(pages, 4);
    const QString stop = CPrintStatusDlg::PageText(3, pages);
    {
        StatusWatch cancelled(stop);
        Print();
        EXPECT_EQ(cancelled.shown.back(), stop);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_EQ(cups->Jobs(), QStringList());
    EXPECT_EQ(RunFiles(), QStringList());

    {
        StatusWatch whole;
        Print();
        EXPECT_EQ(whole.shown.size(), pages);
        EXPECT_EQ(whole.shown.back(), CPrintStatusDlg::PageText(pages, pages));
    }
    ASSERT_TRUE(cups->WaitIdle());
    EXPECT_EQ(cups->Jobs().size(), 1) << cups->Jobs().join(u'\n').toStdString();
    EXPECT_EQ(cups->KeptFiles(), (QStringList{QStringLiteral("job-1.pdf"), QStringLiteral("job-1.txt")}));
    const QString first = Kept(QStringLiteral("job-1.pdf"));
    EXPECT_EQ(PdfPageCount(first), pages);
    // Drawn from the printer's printable area: the header text 2 cm below
    // its top edge, which lies 1/2 inch below the paper's.
    const std::vector<PdfWord> words = PdfWords(first);
    const auto header = std::find_if(words.begin(), words.end(), [](const PdfWord& w) {
        return w.page == 2 && w.text == QStringLiteral("裂缝宽度检测数据报表");
    });
    ASSERT_NE(header, words.end());
    EXPECT_NEAR(header->yMin, 12.7 + 20.0, 0.5);
    EXPECT_EQ(RunFiles(), QStringList());

    // The print's choices: a page range drawn once, the copies, collation,
    // two-sided printing, paper and orientation left to the printer.
    Print([](QPrinter& p) {
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(2, 4);
        p.setCopyCount(2);
        p.setCollateCopies(true);
        p.setDuplex(QPrinter::DuplexLongSide);
        p.setPageOrientation(QPageLayout::Landscape);
    });
    ASSERT_TRUE(cups->WaitIdle());
    EXPECT_EQ(cups->Jobs().size(), 2);
    const QString job = Kept(QStringLiteral("job-2.pdf"));
    EXPECT_EQ(PdfPageCount(job), 3);
    const QString info = QString::fromUtf8(RunPopplerTool(QStringLiteral("pdfinfo"), {job}));
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts (A4)"))) << info.toStdString();
    const Sent sent = JobOptions(2);
    EXPECT_EQ(sent.copies, QStringLiteral("2"));
    for (const char* option : {"Collate", "orientation-requested=4", "media=A4", "sides=two-sided-long-edge"})
        EXPECT_TRUE(sent.options.contains(QLatin1String(option)))
            << option << " in " << sent.options.join(u' ').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(PrintQueueTest, APrinterThatTakesNoJobIsReported)
{
    const QString refused = cups->Tool(QStringLiteral("cupsreject"), {kQueue});
    ASSERT_FALSE(refused.startsWith(QLatin1Char('!'))) << refused.toStdString();
    Print();
    EXPECT_EQ(messages, QStringList{QStringLiteral("无法打印到 keep。")});
    EXPECT_EQ(cups->Jobs(), QStringList());
    EXPECT_EQ(RunFiles(), QStringList());
}

namespace {

// The page numbers of a PDF file's pages in their order: the lowest word
// of each page.
QStringList PageNumbers(const QString& path)
{
    QStringList numbers;
    const std::vector<PdfWord> words = PdfWords(path);
    for (int page = 1; page <= PdfPageCount(path); ++page) {
        const PdfWord* lowest = nullptr;
        for (const PdfWord& w : words)
            if (w.page == page && (!lowest || w.yMin > lowest->yMin))
                lowest = &w;
        numbers << (lowest ? lowest->text : QString());
    }
    return numbers;
}

}  // namespace

// The print dialog's choices as the job carries them: uncollated copies
// and the reversed order drawn once (the copies left to the printer, the
// pages last first), and a choice of the print service's own from the
// printer's properties, two pages per sheet.
TEST_F(PrintQueueTest, TheDialogsCopiesOrderAndPrinterPropertiesReachTheJob)
{
    const int pages = view->Paginate();
    ASSERT_GE(pages, 3);
    PrintFromDialog([](QPrintDialog& dialog) {
        auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
        auto* collate = dialog.findChild<QCheckBox*>(QStringLiteral("collate"));
        auto* reverse = dialog.findChild<QCheckBox*>(QStringLiteral("reverse"));
        auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
        ASSERT_TRUE(copies && collate && reverse && properties) << "the print dialog has other widgets";
        copies->setValue(2);
        collate->setChecked(false);
        reverse->setChecked(true);
        // 属性: the printer's properties, modal over the print dialog.
        QTimer::singleShot(0, [] {
            auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(open, nullptr);
            auto* perSheet = open->findChild<QComboBox*>(QStringLiteral("pagesPerSheetCombo"));
            ASSERT_NE(perSheet, nullptr) << "no pages per sheet in " << open->metaObject()->className();
            perSheet->setCurrentIndex(perSheet->findText(QStringLiteral("2 (2x1)")));
            open->accept();
        });
        properties->click();
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    ASSERT_TRUE(cups->WaitIdle());
    ASSERT_EQ(cups->Jobs().size(), 1) << cups->Jobs().join(u'\n').toStdString();
    QStringList reversed;
    for (int page = pages; page >= 1; --page)
        reversed << QString::number(page);
    EXPECT_EQ(PageNumbers(Kept(QStringLiteral("job-1.pdf"))), reversed);
    const Sent sent = JobOptions(1);
    EXPECT_EQ(sent.copies, QStringLiteral("2"));
    for (const char* option : {"noCollate", "number-up=2"})
        EXPECT_TRUE(sent.options.contains(QLatin1String(option)))
            << option << " in " << sent.options.join(u' ').toStdString();
    EXPECT_FALSE(sent.options.contains(QStringLiteral("Collate"))) << sent.options.join(u' ').toStdString();
    EXPECT_EQ(RunFiles(), QStringList());
}

// A scheduler that takes the job but not its whole file (here one that
// takes no request over 20000 bytes): the job begun is withdrawn, with
// nothing of it left in the queue, and the failure is told.
TEST_F(PrintQueueTest, AJobThatOnlyPartlyGoesOverIsWithdrawnAndTold)
{
    ASSERT_NO_FATAL_FAILURE(StartCups("LimitRequestBody 20000\n"));
    if (IsSkipped())
        return;
    Print();
    EXPECT_EQ(messages, QStringList{QStringLiteral("无法打印到 keep。")});
    ASSERT_TRUE(cups->WaitIdle());
    EXPECT_EQ(cups->Jobs(), QStringList());
    EXPECT_EQ(cups->KeptFiles(), QStringList());
    EXPECT_EQ(RunFiles(), QStringList());
}

// A drawn file that is not whole (the disk fills while the pages are
// drawn, here a file-size limit) is not sent, and the failure is told.
TEST_F(PrintQueueTest, ADrawnFileThatIsNotWholeIsNotSent)
{
    {
        sharedfile::FileSizeLimit full(20000);
        ASSERT_TRUE(full.Apply());
        Print();
    }
    EXPECT_EQ(messages, QStringList{QStringLiteral("无法打印到 keep。")});
    ASSERT_TRUE(cups->WaitIdle());
    EXPECT_EQ(cups->Jobs(), QStringList());
    EXPECT_EQ(RunFiles(), QStringList());
}
