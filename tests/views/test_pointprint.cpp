// The point view's printing: pagination from the document, the print
// settings file and the default printer; pages drawn into a 254-dpi image
// (one pixel = 0.1 mm) and into a PDF file read back with poppler.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "atomicfile.h"
#include "crevonappcore.h"
#include "datalistview.h"
#include "document.h"
#include "gbk.h"
#include "messagebox.h"
#include "otheruser.h"
#include "pdfreader.h"
#include "printerdefaults.h"
#include "printinfo.h"
#include "printsettings.h"
#include "printstatusdlg.h"
#include "pointprintfixture.h"
#include "samplegen.h"
#include "sharedfile.h"
#include "statuswatch.h"

namespace {

const PdfWord* Find(const std::vector<PdfWord>& words, const QString& text, int page = 1)
{
    for (const PdfWord& w : words)
        if (w.page == page && w.text == text)
            return &w;
    return nullptr;
}

}  // namespace

TEST_F(PointPrintTest, PaginationTakesThePrinterTheFileAndTheTickedData)
{
    EXPECT_EQ(view->Paginate(), 1);
    EXPECT_EQ(view->GetPageSizeMM(), QSize(210, 297));
    EXPECT_EQ(view->GetPrintLayout().printArea, (PrintRect{150, -294, 1950, -2693}));
    EXPECT_EQ(view->GetPrintSettings().tableFont.lfHeight, 42);
    EXPECT_EQ(view->GetPrintSettings().titleFont.lfHeight, 70);
    // A second run without a settings file gives the same heights.
    EXPECT_EQ(view->Paginate(), 1);
    EXPECT_EQ(view->GetPrintSettings().tableFont.lfHeight, 42);
    EXPECT_EQ(view->GetPrintSettings().titleFont.lfHeight, 70);

    // The settings file is read before every pagination.
    PrintSettings s;
    s.imageColumns = 1;
    s.tableFont.lfHeight = 36;
    WriteSettings(s);
    EXPECT_EQ(view->Paginate(), 4);  // lines of 143 units, then three image rows of 1358
    EXPECT_EQ(view->GetPrintSettings().imageColumns, 1);
    EXPECT_EQ(view->GetPrintSettings().tableFont.lfHeight, 126);

    // Landscape paper in the run's defaults.
    SetDefaultPaper(PAPER_A4, ORIENTATION_LANDSCAPE);
    view->Paginate();
    EXPECT_EQ(view->GetPageSizeMM(), QSize(297, 210));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PointPrintTest, NothingTickedOrNoDocumentGivesNoPages)
{
    for (MemberRecord& m : doc->m_current.members)
        m.ticked = 0;
    EXPECT_EQ(view->Paginate(), 0);
    EXPECT_EQ(messages, QStringList{QStringLiteral("请勾选要生成图形的构件！")});
    EXPECT_EQ(view->GetPrintLayout().pageCount, 0);

    messages.clear();
    CDataListView alone;
    EXPECT_EQ(alone.Paginate(), 0);
    PrintSettings off;
    for (int i = 0; i < 4; ++i)
        off.printItems[i] = 0;
    WriteSettings(off);
    doc->m_current.members[0].ticked = 1;
    EXPECT_EQ(view->Paginate(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PointPrintTest, APageCarriesTheRuleTheTableFramesAndTheImages)
{
    ASSERT_EQ(view->Paginate(), 1);
    const QImage page = RenderPage(1);
    // The rule 17 units below the header band, 150..1950.
    EXPECT_EQ(DarkCount(page, 150, 259, 1950, 260), 1800);
    EXPECT_EQ(DarkCount(page, 0, 259, 145, 260), 0);
    EXPECT_EQ(DarkCount(page, 1955, 259, 2100, 260), 0);
    // The table's frames at the cell edges, from -676 down to -912.
    for (int x : {150, 450, 750, 1050, 1650}) {
        SCOPED_TRACE(x);
        EXPECT_GT(DarkCount(page, x - 1, 690, x + 2, 900), 200);
    }
    // Images in both cells of the first row, in the first cell of the second;
    // the empty cell and the 17-unit gaps stay white.
    EXPECT_GT(DarkCount(page, 167, 929, 1050, 1595), 50000);
    EXPECT_GT(DarkCount(page, 1067, 929, 1950, 1595), 50000);
    EXPECT_GT(DarkCount(page, 167, 1612, 1050, 2278), 50000);
    EXPECT_EQ(DarkCount(page, 1052, 1597, 1950, 2278), 0);
    EXPECT_EQ(DarkCount(page, 150, 913, 1950, 928), 0);
    EXPECT_EQ(DarkCount(page, 1051, 913, 1066, 1595), 0);
    EXPECT_EQ(DarkCount(page, 0, 2279, 2100, 2700), 0);
}

TEST_F(PointPrintTest, RowsOfPointsThatNoLongerExistKeepEmptyFrames)
{
    ASSERT_EQ(view->Paginate(), 1);
    const QImage before = RenderPage(1);
    // The data changes after pagination: the last point goes.
    doc->m_current.members[0].points.resize(2);
    doc->m_current.members[0].pointCount = 2;
    const QImage after = RenderPage(1);
    // Row 3 (-853..-912): frames, no texts.
    EXPECT_GT(DarkCount(before, 152, 856, 448, 910), 0);
    EXPECT_EQ(DarkCount(after, 152, 856, 448, 910), 0);
    EXPECT_GT(DarkCount(after, 149, 856, 152, 910), 50);
    // Its image cell (row 2, first cell) is left white.
    EXPECT_EQ(DarkCount(after, 167, 1612, 1050, 2278), 0);
    // Without the member nothing but frames remains of the rows.
    doc->m_current.members.clear();
    doc->m_current.memberCount = 0;
    const QImage none = RenderPage(1);
    EXPECT_EQ(DarkCount(none, 152, 740, 448, 790), 0);
    EXPECT_EQ(DarkCount(none, 0, 929, 2100, 2278), 0);
}

TEST_F(PointPrintTest, NumberAtTheBottomLeftWithTheFooterOffHasNoRule)
{
    PrintSettings s;
    s.printItems[PRINTITEM_HEADER] = 0;
    s.printItems[PRINTITEM_FOOTER] = 0;
    s.pageNumberPosition = 3;
    WriteSettings(s);
    ASSERT_EQ(view->Paginate(), 1);
    EXPECT_EQ(view->GetPrintLayout().printArea.top, -200);
    EXPECT_EQ(view->GetPrintLayout().printArea.bottom, -2693);
    const QImage page = RenderPage(1);
    EXPECT_EQ(DarkCount(page, 0, 0, 2100, 200), 0);  // no header, no rule
    // The number "1" at the left of the footer band (-2728..-2770).
    EXPECT_GT(DarkCount(page, 150, 2728, 200, 2770), 20);
    EXPECT_EQ(DarkCount(page, 200, 2694, 2100, 2970), 0);
}

TEST_F(PointPrintTest, PdfTextsOfLinesRowsHeaderAndFooter)
{
    Load(2, 40);
    doc->m_current.members[1].ClearPoints();
    QStringToGbkField(QStringLiteral("北梁"), doc->m_current.members[0].name);
    QStringToGbkField(QStringLiteral("裂缝"), doc->m_current.members[0].remark);
    doc->m_current.members[0].time = DateTimeStamp{2024, 3, 9, 8, 5, 7, 0};
    doc->m_current.members[0].points[0].width = -1.0f;
    doc->UpdateViews(nullptr, 0);
    PrintSettings s;
    s.startPage = 5;
    s.pageNumberFormat = 4;
    s.imageColumns = 4;
    WriteSettings(s);
    ASSERT_EQ(view->Paginate(), 3);
    // Numbers keep their "." under a locale with a decimal comma.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString path = PrintPdf();
    QLocale::setDefault(previous);
    ASSERT_EQ(PdfPageCount(path), 3);
    const std::vector<PdfWord> words = PdfWords(path);

    const QString first = PdfPageText(words, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("构件：北梁(裂缝)"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("构件类型：检测")) || first.contains(QStringLiteral("构件类型：监测")));
    EXPECT_TRUE(first.contains(QStringLiteral("测点数：40")));
    EXPECT_TRUE(first.contains(QStringLiteral("建立时间：2024-3-9 8:05:07")));
    const MemberRecord& m = doc->m_current.members[0];
    EXPECT_TRUE(first.contains(QString::asprintf("最大缝宽：%0.2fmm 最小缝宽：%0.2fmm 平均缝宽：%0.2fmm",
                                                 double(m.maxWidth), double(m.minWidth), double(m.avgWidth))));
    EXPECT_TRUE(first.contains(QStringLiteral("测点序号 测点号 缝宽值(mm) 测点时间 备注")));
    EXPECT_NE(Find(words, QStringLiteral("-1.00")), nullptr);
    // "共%d页 第%d页" with start page 5 of three pages, at the bottom right.
    const PdfWord* total = Find(words, QStringLiteral("共7页"));
    const PdfWord* number = Find(words, QStringLiteral("第5页"));
    ASSERT_TRUE(total && number);
    EXPECT_NEAR(number->xMax, 195.0, 0.5);
    EXPECT_GE(number->yMin, 272.8 - 0.5);
    EXPECT_LE(number->yMax, 277.0 + 0.5);
    EXPECT_NE(Find(words, QStringLiteral("第7页"), 3), nullptr);

    // The member without ticked points on the last page: its lines and the
    // table header only.
    const QString last = PdfPageText(words, 3);
    EXPECT_TRUE(last.contains(QStringLiteral("测点数：0"))) << last.toStdString();
    EXPECT_TRUE(last.endsWith(QStringLiteral("测点序号 测点号 缝宽值(mm) 测点时间 备注 共7页 第7页"))) << last.toStdString();
}

TEST_F(PointPrintTest, PdfHeaderJoinsTextAndNumberAtTheTopCentre)
{
    Load(1, 40);
    PrintSettings s;
    s.pageNumberPosition = 1;
    WriteSettings(s);
    ASSERT_GE(view->Paginate(), 2);
    std::vector<PdfWord> words = PdfWords(PrintPdf());
    const PdfWord* text = Find(words, QStringLiteral("裂缝宽度检测数据报表"), 2);
    const PdfWord* number = Find(words, QStringLiteral("2"), 2);
    ASSERT_TRUE(text && number);
    EXPECT_NEAR((text->xMin + number->xMax) / 2, 105.0, 0.5);
    EXPECT_NEAR(number->yMin, text->yMin, 0.3);
    EXPECT_GE(text->yMin, 20.0 - 0.5);
    EXPECT_LE(text->yMax, 24.2 + 0.5);

    s.headerText[0] = '\0';
    WriteSettings(s);
    ASSERT_GE(view->Paginate(), 2);
    words = PdfWords(PrintPdf());
    number = Find(words, QStringLiteral("2"), 2);
    ASSERT_TRUE(number);
    EXPECT_NEAR(number->CentreX(), 105.0, 0.5);
    EXPECT_GE(number->yMin, 20.0 - 0.5);
    EXPECT_LE(number->yMax, 24.2 + 0.5);
}

TEST_F(PointPrintTest, CopiesReversedPagesAndAnOutputThatCannotBeWritten)
{
    Load(1, 12);
    ASSERT_EQ(view->Paginate(), 3);
    auto numbers = [](const QString& path) {
        QStringList shown;
        const std::vector<PdfWord> words = PdfWords(path);
        for (const PdfWord& w : words)
            if (w.yMin > 272.0)
                shown << w.text;
        return shown;
    };
    EXPECT_EQ(numbers(PrintPdf([](QPrinter& p) { p.setPageOrder(QPrinter::LastPageFirst); })),
              (QStringList{"3", "2", "1"}));
    EXPECT_EQ(numbers(PrintPdf([](QPrinter& p) {
                  p.setCopyCount(2);
                  p.setCollateCopies(true);
                  p.setPrintRange(QPrinter::PageRange);
                  p.setFromTo(2, 9);  // clamped to the layout's 3 pages
              })),
              (QStringList{"2", "3", "2", "3"}));
    EXPECT_EQ(numbers(PrintPdf([](QPrinter& p) {
                  p.setCopyCount(2);
                  p.setCollateCopies(false);
                  p.setPrintRange(QPrinter::PageRange);
                  p.setFromTo(1, 2);
              })),
              (QStringList{"1", "1", "2", "2"}));
    EXPECT_TRUE(messages.isEmpty());

    const QString missing = QDir::temp().filePath(QStringLiteral("no-such-folder/report.pdf"));
    PrintPdf({}, missing);
    EXPECT_FALSE(QFileInfo::exists(missing));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("无法打印到 "))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(missing));
}

TEST_F(PointPrintTest, AWriteThatFailsIsReportedAndLeavesNoFileCutShort)
{
    Load(1, 12);
    // A device that takes no bytes keeps being that device.
    PrintPdf({}, QStringLiteral("/dev/full"));
    ASSERT_EQ(messages, QStringList{QStringLiteral("无法打印到 /dev/full。")});
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile());
    messages.clear();

    // A disk that fills up part way: the previous file stays as it was.
    const QDir folder(QDir::temp().filePath(QStringLiteral("out")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the previous report");
    old.close();
    {
        sharedfile::FileSizeLimit full(20000);
        ASSERT_TRUE(full.Apply());
        PrintPdf({}, path);
    }
    ASSERT_EQ(messages, QStringList{QStringLiteral("无法打印到 %1。").arg(path)});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the previous report");
    old.close();
    const QDir::Filters all = QDir::Files | QDir::Hidden | QDir::System;
    EXPECT_EQ(folder.entryList(all), QStringList{QStringLiteral("report.pdf")});
    messages.clear();

    // Nothing to print leaves the file alone; a print that fits replaces it.
    for (MemberRecord& m : doc->m_current.members)
        m.ticked = 0;
    PrintPdf({}, path);
    EXPECT_EQ(messages, QStringList{QStringLiteral("请勾选要生成图形的构件！")});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the previous report");
    old.close();
    doc->m_current.members[0].ticked = 1;
    messages.clear();
    EXPECT_EQ(PdfPageCount(PrintPdf({}, path)), 3);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(folder.entryList(all), QStringList{QStringLiteral("report.pdf")});
    EXPECT_EQ(QDir::temp().entryList(all), QStringList());
}

namespace {

struct stat Stat(const QString& path)
{
    struct stat st{};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

void WriteOld(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the previous report");
}

// The files of a folder, hidden ones too (a temporary file left behind).
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// A print over an existing file keeps what a rename would lose: the other
// names of the file, a link and what it points to, the file's owner and
// group, its access list and attributes. Only a plain file of the user's
// own is replaced by a new one.
TEST_F(PointPrintTest, PrintingOverAnExistingFileKeepsItsLinksOwnerGroupAndAttributes)
{
    Load(1, 12);
    const QString folder = QDir::temp().filePath(QStringLiteral("out"));
    const QString report = folder + QStringLiteral("/report.pdf");
    const std::string other = QFile::encodeName(folder).toStdString() + "/other.pdf";
    std::vector<sharedfile::Sharing> cases = sharedfile::Sharings(QDir::tempPath().toStdString());
    const auto linkTo = [](const std::string& file) { ASSERT_EQ(::symlink("other.pdf", file.c_str()), 0); };
    const auto stillALink = [other](const std::string& file, const struct stat&) {
        EXPECT_TRUE(S_ISLNK(sharedfile::Lstat(file).st_mode));
        EXPECT_EQ(PdfPageCount(QFile::decodeName(other.c_str())), 3);
    };
    cases.push_back({"a link to no file yet", "",
                     [linkTo](const std::string& file) {
                         ASSERT_EQ(::unlink(file.c_str()), 0);
                         linkTo(file);
                     },
                     {"other.pdf"}, stillALink});
    cases.push_back({"a link to a file", "",
                     [linkTo, other](const std::string& file) {
                         ASSERT_EQ(::rename(file.c_str(), other.c_str()), 0);
                         linkTo(file);
                     },
                     {"other.pdf"}, stillALink});
    std::string notTried;
    for (const sharedfile::Sharing& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.cannot.empty()) {
            notTried += std::string(c.name) + ": " + c.cannot + "; ";
            continue;
        }
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        WriteOld(report);
        c.setUp(QFile::encodeName(report).toStdString());
        const struct stat before = Stat(report);
        PrintPdf({}, report);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        messages.clear();
        QStringList files{QStringLiteral("report.pdf")};
        for (const std::string& name : c.others)
            files << QString::fromStdString(name);
        files.sort();
        EXPECT_EQ(Entries(folder), files);
        EXPECT_EQ(PdfPageCount(report), 3);
        c.check(QFile::encodeName(report).toStdString(), before);
    }
    EXPECT_EQ(Entries(QDir::tempPath()), QStringList{QStringLiteral("out")});
    if (!notTried.empty())
        GTEST_SKIP() << "not tried: " << notTried;
}

// A write into the file that fails part way (here at a file-size limit)
// puts the previous report back and is reported, whether the room was
// reserved with fallocate or found free by fstatvfs.
TEST_F(PointPrintTest, AWriteIntoTheFileFailingPartWayPutsThePreviousReportBack)
{
    Load(1, 12);
    const QString folder = QDir::temp().filePath(QStringLiteral("out"));
    const QString report = folder + QStringLiteral("/report.pdf"), other = folder + QStringLiteral("/other.pdf");
    for (const bool withoutFallocate : {false, true}) {
        SCOPED_TRACE(withoutFallocate ? "without fallocate" : "with fallocate");
        ASSERT_TRUE(sharedfile::MakeFreshFolder(folder.toStdString()));
        WriteOld(report);
        ASSERT_EQ(::link(QFile::encodeName(report).constData(), QFile::encodeName(other).constData()), 0);
        messages.clear();
        sharedfile::FileSizeLimit limit(20000);
        SetInPlaceWriteSeam({withoutFallocate, [&] { ASSERT_TRUE(limit.Apply()); }});
        PrintPdf({}, report);
        SetInPlaceWriteSeam({});
        EXPECT_EQ(messages, QStringList{QStringLiteral("无法打印到 %1。").arg(report)});
        QFile old(other);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "the previous report");
        EXPECT_EQ(Stat(report).st_nlink, 2u);
        EXPECT_EQ(Entries(folder), (QStringList{QStringLiteral("other.pdf"), QStringLiteral("report.pdf")}));
    }
}

// In a shared folder with the sticky bit a user may write into a file of
// another user but not replace it: the file takes the print and stays the
// other user's. The print is that user's, in a fresh run of this test.
TEST_F(PointPrintTest, PrintingIntoAnotherUsersFileInAStickyFolder)
{
    const QString into = qEnvironmentVariable("POINTPRINT_INTO");
    if (otheruser::OtherUserRun()) {
        if (::access(QFile::encodeName(QFileInfo(into).path()).constData(), W_OK | X_OK) != 0)
            GTEST_SKIP() << "the other user cannot reach " << into.toStdString();
        Load(1, 12);
        PrintPdf({}, into);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        return;
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "taking another user's identity needs root";
    // The fresh temporary folder, the fresh folders' root and the two
    // folders above it.
    sharedfile::OpenTheWayThrough(QDir::tempPath().toStdString(), 3);
    const QString folder = QDir::temp().filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    const QString report = folder + QStringLiteral("/report.pdf");
    WriteOld(report);
    ASSERT_EQ(::chmod(QFile::encodeName(report).constData(), 0666), 0);
    const struct stat before = Stat(report);

    const otheruser::Result printed =
        otheruser::RunCurrentTestAs(sharedfile::kNobody, QDir::temp().filePath(QStringLiteral("nobody")),
                                    {{QStringLiteral("POINTPRINT_INTO"), report}});
    if (printed.skipped)
        GTEST_SKIP() << "no unprivileged user reaches the test's folder";
    ASSERT_EQ(printed.exitCode, 0) << printed.output.toStdString();
    const struct stat after = Stat(report);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(PdfPageCount(report), 3);
    EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("report.pdf")});
}

TEST_F(PointPrintTest, AStatusWindowShowsThePageBeingPrintedOfTheTotal)
{
    Load(1, 12);
    ASSERT_EQ(view->Paginate(), 3);
    StatusWatch watch;
    const QString path = PrintPdf();
    EXPECT_EQ(watch.shown, (QStringList{QStringLiteral("第 1 页，共 3 页"), QStringLiteral("第 2 页，共 3 页"),
                                        QStringLiteral("第 3 页，共 3 页")}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(PdfPageCount(path), 3);
    EXPECT_TRUE(messages.isEmpty());

    // Copies and a page range count the pages of the run.
    StatusWatch copies;
    PrintPdf([](QPrinter& p) {
        p.setCopyCount(2);
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(2, 3);
    });
    EXPECT_EQ(copies.shown.size(), 4);
    EXPECT_EQ(copies.shown.back(), QStringLiteral("第 4 页，共 4 页"));
}

// 取消 stops the run after the current page: no message, nothing stored
// under the chosen name (an earlier file stays as it was, a missing one
// stays missing) and no file of the run left anywhere.
TEST_F(PointPrintTest, CancelInTheStatusWindowStoresNothing)
{
    Load(1, 40);
    ASSERT_EQ(view->Paginate(), 8);
    const QString folder = QDir::temp().filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString report = folder + QStringLiteral("/report.pdf");
    const QString other = folder + QStringLiteral("/other.pdf");
    WriteOld(report);
    ASSERT_EQ(::link(QFile::encodeName(report).constData(), QFile::encodeName(other).constData()), 0);
    const struct stat before = Stat(report);
    const QString stop = QStringLiteral("第 3 页，共 8 页");
    for (const QString& path : {report, folder + QStringLiteral("/new.pdf")}) {
        SCOPED_TRACE(path.toStdString());
        StatusWatch watch(stop);
        PrintPdf({}, path);
        EXPECT_EQ(watch.shown.back(), stop);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        EXPECT_EQ(Entries(folder), (QStringList{QStringLiteral("other.pdf"), QStringLiteral("report.pdf")}));
        QFile old(report);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "the previous report");
        EXPECT_EQ(Stat(report).st_ino, before.st_ino);
        EXPECT_EQ(Stat(report).st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
    EXPECT_EQ(Entries(QDir::tempPath()), QStringList{QStringLiteral("out")});
}
