// The point view's report printed to a printer of a real print scheduler
// (a private cupsd): a run stopped with 取消 sends nothing, a whole run
// reaches the printer as one job holding every page of its range with the
// print's choices, and a printer that takes no job is reported.

#include <gtest/gtest.h>

#include <QDir>
#include <QPrinter>
#include <algorithm>
#include <functional>
#include <memory>

#include "pdfreader.h"
#include "pointprintfixture.h"
#include "printerdefaults.h"
#include "printinfo.h"
#include "privatecups.h"
#include "statuswatch.h"

namespace {

const QString kQueue = QStringLiteral("keep");

class PrintQueueTest : public PointPrintTest {
protected:
    void SetUp() override
    {
        PointPrintTest::SetUp();
        cups = std::make_unique<PrivateCups>();
        if (!cups->Error().isEmpty())
            GTEST_SKIP() << "no print scheduler of the test's own: " << cups->Error().toStdString();
        const QString added = cups->AddQueue(kQueue);
        ASSERT_TRUE(added.isEmpty()) << added.toStdString();
        AppPrinterDefaults().printerName = kQueue;
        Load(1, 40);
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
    QFile sent(Kept(QStringLiteral("job-2.txt")));
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(sent.readAll()).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("copies=2"));
    ASSERT_TRUE(lines[1].startsWith(QStringLiteral("options=")));
    const QStringList options = lines[1].mid(8).split(QLatin1Char(' '));
    for (const char* option : {"Collate", "orientation-requested=4", "media=A4", "sides=two-sided-long-edge"})
        EXPECT_TRUE(options.contains(QLatin1String(option))) << option << " in " << lines[1].toStdString();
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
