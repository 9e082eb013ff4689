/*
 * Tests the report command, which writes the ticked members and points of the current data set to
 * an .xlsx workbook in the temporary folder and passes its path to the desktop opener. ReportTest
 * swaps the opener for a hook that records each path, so Report() sends the command and returns
 * the single path opened. ReadSheet then unzips that workbook and rebuilds every valued cell's
 * type, value, number format and alignment from the shared strings, the styles and the first
 * sheet, for comparison with expected Cell values. Other tests cover refusals (nothing ticked,
 * missing temporary folder, too many rows), a failing opener and a per-user temporary folder owned
 * by another user.
 */
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>
#include <cmath>
#include <cstring>
#include <limits>

#include <sys/stat.h>

#include "commandfixture.h"
#include "desktopopen.h"
#include "excelreport.h"
#include "privatedesktop.h"
#include "privatetmp.h"
#include "settingsfile.h"

namespace {

// Runs the unzip tool with -p, which writes one archive member to standard output, and waits up to
// 30 seconds; if the tool or the member is missing the bytes come back empty, and the XML readers
// below then find no elements.
QByteArray Unzip(const QString& file, const QString& part)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {"-p", file, part});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// One cell as a user of the sheet sees it: its type ("n", "s" for text,
// "d" for a number under a date format), value, number format code and
// horizontal alignment.
struct Cell {
    QString type, value, format, align;
    // Defaulted equality compares all four strings, so EXPECT_EQ fails on a difference in any of
    // type, value, format or alignment.
    bool operator==(const Cell&) const = default;
};

// Lets googletest print a Cell as {type, value, format, align} in failure messages instead of raw
// bytes.
void PrintTo(const Cell& c, std::ostream* os)
{
    *os << '{' << c.type.toStdString() << ", " << c.value.toStdString() << ", " << c.format.toStdString() << ", "
        << c.align.toStdString() << '}';
}

struct Sheet {
    QMap<QString, Cell> cells;  // "A1" -> cell, cells with a value only
    // Merge ranges in the order the sheet lists them, such as "A1:F1".
    QStringList merges;
};

Sheet ReadSheet(const QString& xlsx)
{
    // Shared strings.
    QStringList strings;
    // Each <si> is one shared string; its position in this list is the number that a cell of type
    // "s" holds, and IncludeChildElements joins any rich-text runs into one string.
    QXmlStreamReader ss(Unzip(xlsx, "xl/sharedStrings.xml"));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"si")
            strings << ss.readElementText(QXmlStreamReader::IncludeChildElements);
    // Styles: custom format codes and each style's format and alignment.
    QMap<int, QString> codes = {{0, "General"}, {49, "@"}};
    // One (format code, horizontal alignment) pair per <xf> under cellXfs, in order, so a cell's s
    // attribute indexes it directly.
    QList<QPair<QString, QString>> xfs;
    QXmlStreamReader st(Unzip(xlsx, "xl/styles.xml"));
    // cellStyleXfs also holds <xf> elements; counting only those inside cellXfs keeps the indices
    // matching the cells' s attributes.
    bool inCellXfs = false;
    while (!st.atEnd()) {
        st.readNext();
        if (st.isStartElement() && st.name() == u"numFmt")
            codes[st.attributes().value("numFmtId").toInt()] = st.attributes().value("formatCode").toString();
        if (st.isStartElement() && st.name() == u"cellXfs")
            inCellXfs = true;
        if (st.isEndElement() && st.name() == u"cellXfs")
            inCellXfs = false;
        // A built-in format id other than 0 and 49 is not in codes, so its format reads as an
        // empty string.
        if (inCellXfs && st.isStartElement() && st.name() == u"xf")
            xfs.append({codes.value(st.attributes().value("numFmtId").toInt()), QString()});
        // <alignment> is a child of the latest <xf>, so it fills in that entry's alignment; an xf
        // without one keeps an empty alignment.
        if (inCellXfs && st.isStartElement() && st.name() == u"alignment")
            xfs.last().second = st.attributes().value("horizontal").toString();
    }
    Sheet sheet;
    QXmlStreamReader r(Unzip(xlsx, "xl/worksheets/sheet1.xml"));
    // Hold the latest <c> element's attributes until its <v> is read; a cell with no <v> is never
    // stored.
    QString ref, type;
    int style = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == u"c") {
            ref = r.attributes().value("r").toString();
            type = r.attributes().value("t").toString();
            // A cell without an s attribute reads as style 0.
            style = r.attributes().value("s").toInt();
        } else if (r.name() == u"v") {
            const QString v = r.readElementText();
            // A style index beyond xfs yields an empty format and alignment.
            const auto [format, align] = xfs.value(style);
            Cell cell{type == "s" ? "s" : "n", type == "s" ? strings.value(v.toInt()) : v, format, align};
            // A plain number under a format starting with "yyyy" is reported as a date ("d"); a
            // text cell under the same format stays "s", as the invalid date in D8 does.
            if (cell.type == "n" && format.startsWith("yyyy"))
                cell.type = "d";
            sheet.cells[ref] = cell;
        } else if (r.name() == u"mergeCell") {
            sheet.merges << r.attributes().value("ref").toString();
        }
    }
    return sheet;
}

// A text cell; format defaults to General and alignment to none.
Cell Text(const QString& value, const QString& format = "General", const QString& align = QString())
{
    return {"s", value, format, align};
}

}  // namespace

class ReportTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        // The hook records the path and returns true, which tells the command the workbook was
        // opened, so no file is launched during tests.
        SetDesktopOpenHook([this](const QString& path) {
            opened << path;
            return true;
        });
    }
    void TearDown() override
    {
        // Clears the hook so later tests get the default opener back.
        SetDesktopOpenHook({});
        CommandTest::TearDown();
    }
    // m must be a valid member index; size_t only converts it for indexing.
    MemberRecord& M(int m) { return Doc()->m_current.members[size_t(m)]; }
    PointRecord& P(int m, int p) { return M(m).points[size_t(p)]; }
    // Clears every member's and every point's tick, so a test ticks exactly what it wants
    // reported.
    void Untick()
    {
        for (MemberRecord& m : Doc()->m_current.members) {
            m.ticked = 0;
            for (PointRecord& p : m.points)
                p.ticked = 0;
        }
    }
    QString Report()
    {
        // Cleared first so only a path opened by this command counts; zero or several opened paths
        // both give an empty string.
        opened.clear();
        EXPECT_TRUE(Send(ID_FILE_REPORT));
        return opened.size() == 1 ? opened[0] : QString();
    }
    QStringList opened;
};

// Both the report and the image export are enabled only while the data set has members.
TEST_F(ReportTest, CommandsNeedMembers)
{
    Load(2, 1);
    EXPECT_TRUE(Enabled(ID_FILE_REPORT));
    EXPECT_TRUE(Enabled(ID_FILE_SAVEIMAGES));
    Doc()->m_current.RemoveAll();
    EXPECT_FALSE(Enabled(ID_FILE_REPORT));
    EXPECT_FALSE(Enabled(ID_FILE_SAVEIMAGES));
}

// Layout per member: rows 1–5 are heading lines, row 6 the column titles, then one row per ticked
// point; member M2 is unticked and skipped, so M3 starts at row 9.
TEST_F(ReportTest, SheetHoldsTheTickedMembersAndPointsCellByCell)
{
    Load(3, 5);
    Untick();
    std::strcpy(M(0).name, "M1");
    std::strcpy(M(0).remark, "R");
    M(0).kind = KIND_DETECTION;
    M(0).time = {2009, 12, 4, 9, 41, 30, 0};
    M(0).ticked = 1;
    // The statistics cover all five points, ticked or not: max 0.40, min -1.00, mean (-1 + 0.30 +
    // 0.25 + 0.40 + 0.10) / 5 = 0.05 / 5 = 0.01, as A5, C5 and E5 expect.
    const float widths[5] = {-1.0f, 0.30f, 0.25f, 0.40f, 0.10f};
    for (int p = 0; p < 5; ++p)
        P(0, p).width = widths[p];
    // Only points 0 and 2 are ticked, so "测点数：2" counts ticked points and the rows show widths -1
    // and 0.25.
    P(0, 0).ticked = P(0, 2).ticked = 1;  // 2 of 5
    std::strcpy(P(0, 0).number, "001");
    P(0, 0).time = {2009, 12, 4, 9, 41, 30, 0};
    std::strcpy(P(0, 0).remark, "=1+1");
    std::strcpy(P(0, 2).number, "123");
    P(0, 2).time = {2009, 13, 4, 9, 41, 30, 0};  // no such month
    std::strcpy(P(0, 2).remark, "1/2");
    std::strcpy(M(2).name, "M3");
    M(2).remark[0] = '\0';
    M(2).kind = KIND_MONITORING;
    M(2).time = {2010, 1, 2, 3, 4, 5, 0};
    M(2).ticked = 1;  // no ticked point
    // Computed before the report so M3's expected statistics below can be read from its loaded
    // points.
    Doc()->ComputeAllStats();
    const QString stats3 = QStringLiteral("最大缝宽：%1mm").arg(M(2).maxWidth, 0, 'f', 2);

    const QString xlsx = Report();
    ASSERT_FALSE(xlsx.isEmpty());
    EXPECT_TRUE(xlsx.endsWith(".xlsx"));
    EXPECT_TRUE(messages.isEmpty());
    const Sheet sheet = ReadSheet(xlsx);
    // Date serial for D7: 2009-12-04 is day 40151 and 9:41:30 is 34890 / 86400 = 0.4038194 of a
    // day. B7 and B8 keep leading zeros under the text format "@"; the impossible month in D8 is
    // written as text with two trailing spaces.
    const QMap<QString, Cell> expected = {
        {"A1", Text("构件：M1(R)")},
        {"A2", Text("构件类型：检测")},
        {"A3", Text("测点数：2")},
        {"A4", Text("建立时间：2009-12-4 9:41:30")},
        {"A5", Text("最大缝宽：0.40mm")},
        {"C5", Text("最小缝宽：-1.00mm")},
        {"E5", Text("平均缝宽：0.01mm")},
        {"A6", Text("测点序号")},
        {"B6", Text("测点号")},
        {"C6", Text("缝宽值(mm)")},
        {"D6", Text("测点时间")},
        {"F6", Text("备注")},
        {"A7", {"n", "1", "General", "left"}},
        {"B7", Text("001", "@")},
        {"C7", {"n", "-1", "0.00_ ", ""}},
        {"D7", {"d", "40151.40381944444", "yyyy-m-d h:mm:ss", ""}},
        {"F7", Text("=1+1")},
        {"A8", {"n", "2", "General", "left"}},
        {"B8", Text("123", "@")},
        {"C8", {"n", "0.25", "0.00_ ", ""}},
        {"D8", Text("2009-13-4 9:41:30  ", "yyyy-m-d h:mm:ss")},
        {"F8", Text("1/2")},
        {"A9", Text("构件：M3")},
        {"A10", Text("构件类型：监测")},
        {"A11", Text("测点数：0")},
        {"A12", Text("建立时间：2010-1-2 3:04:05")},
        {"A13", Text(stats3)},
        {"C13", Text(QStringLiteral("最小缝宽：%1mm").arg(M(2).minWidth, 0, 'f', 2))},
        {"E13", Text(QStringLiteral("平均缝宽：%1mm").arg(M(2).avgWidth, 0, 'f', 2))},
        {"A14", Text("测点序号")},
        {"B14", Text("测点号")},
        {"C14", Text("缝宽值(mm)")},
        {"D14", Text("测点时间")},
        {"F14", Text("备注")},
    };
    // One check per expected cell names the failing reference; the key comparison after it catches
    // any extra cell.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(sheet.cells.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(sheet.cells.keys(), expected.keys());
    // Heading lines span A:F, the three statistics span two columns each, and the time column
    // spans D:E on every title and point row.
    EXPECT_EQ(sheet.merges, (QStringList{"A1:F1", "A2:F2", "A3:F3", "A4:F4", "A5:B5", "C5:D5", "E5:F5", "D6:E6",
                                         "D7:E7", "D8:E8", "A9:F9", "A10:F10", "A11:F11", "A12:F12", "A13:B13",
                                         "C13:D13", "E13:F13", "D14:E14"}));

    // What a user sees in the sheet.
    const QString work = QDir::temp().filePath("office");
    QProcess office;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and the user installation both point into a scratch folder, so the headless office
    // neither uses nor changes the user's own profile.
    env.insert("HOME", work + "/home");
    office.setProcessEnvironment(env);
    office.start("soffice", {"--headless", "--norestore",
                             "-env:UserInstallation=" + QUrl::fromLocalFile(work + "/profile").toString(),
                             "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", work, xlsx});
    // A first start of the office suite with a fresh profile can be slow, hence three minutes.
    ASSERT_TRUE(office.waitForFinished(180000));
    QFile csv(work + "/" + QFileInfo(xlsx).completeBaseName() + ".csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n');
    ASSERT_GE(lines.size(), 8);
    // lines[6] is sheet row 7; "0.00_ " shows -1 as "-1.00 " with a trailing space, and the empty
    // field is column E, covered by the D:E merge.
    EXPECT_EQ(lines[6].trimmed(), "1,001,-1.00 ,2009-12-4 9:41:30,,=1+1");
    EXPECT_EQ(lines[7].trimmed(), "2,123,0.25 ,2009-13-4 9:41:30  ,,1/2");
}

// Remarks that look like a formula, a number or a fraction stay text, and a width that is NaN or
// infinite is written as its text under the width's number format.
TEST_F(ReportTest, RemarksStayTextAndWidthsThatAreNoNumberStayTheirText)
{
    Load(1, 4);
    Untick();
    M(0).ticked = 1;
    const char* remarks[4] = {"=1+1", "123", "1/2", "<&>\x01"};
    const float widths[4] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 0.126f};
    for (int p = 0; p < 4; ++p) {
        P(0, p).ticked = 1;
        std::strcpy(P(0, p).remark, remarks[p]);
        P(0, p).width = widths[p];
    }
    const QString xlsx = Report();
    ASSERT_FALSE(xlsx.isEmpty());
    const Sheet sheet = ReadSheet(xlsx);
    EXPECT_EQ(sheet.cells.value("F7"), Text("=1+1"));
    EXPECT_EQ(sheet.cells.value("F8"), Text("123"));
    EXPECT_EQ(sheet.cells.value("F9"), Text("1/2"));
    EXPECT_EQ(sheet.cells.value("F10"), Text("<&>"));  // the control character is dropped
    EXPECT_EQ(sheet.cells.value("C7"), Text("nan", "0.00_ "));
    EXPECT_EQ(sheet.cells.value("C8"), Text("inf", "0.00_ "));
    EXPECT_EQ(sheet.cells.value("C9"), Text("-inf", "0.00_ "));
    // 0.126 rounds to 0.13 at two decimals and is written as that number.
    EXPECT_EQ(sheet.cells.value("C10"), (Cell{"n", "0.13", "0.00_ ", ""}));  // "%0.2f" of 0.126
}

// When the opener fails, the workbook stays in the temporary folder and the single message
// contains its full path.
TEST_F(ReportTest, WorkbookNothingOpensIsNamedInAMessage)
{
    Load(1, 1);
    M(0).ticked = 1;
    SetDesktopOpenHook([](const QString&) { return false; });
    Send(ID_FILE_REPORT);
    const QStringList made = QDir::temp().entryList({"Crevon_*.xlsx"}, QDir::Files);
    ASSERT_EQ(made.size(), 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QDir::temp().filePath(made[0]))) << messages[0].toStdString();
}

TEST_F(ReportTest, AUsersFolderUnderTmpTakenByAnotherUserGivesTheReportAFolderOfTheRunsOwn)
{
    using namespace privatetmp;
    Load(1, 2);
    M(0).ticked = 1;
    // The returned string collects the problems found and is empty when all checks pass.
    const std::string report = InPrivateTmp([this]() -> std::string {
        const std::string own = GetOwnTempFolderPath();
        // Plants a folder at the run's own temporary path owned by another user, so the report has
        // to choose a different folder.
        if (mkdir(own.c_str(), 0700) != 0 || chown(own.c_str(), kUserB, kUserB) != 0)
            return "cannot plant";
        messages.clear();
        const QString first = Report();
        const QString second = Report();
        const QString folder = QFileInfo(first).absolutePath();
        std::string report;
        // Both reports must land in the same folder, named after the planted path plus a "-"
        // suffix.
        if (!folder.startsWith(QString::fromStdString(own + "-")) || QFileInfo(second).absolutePath() != folder)
            report += "reports in " + first.toStdString() + " and " + second.toStdString();
        // Both files must be zip archives, whose bytes start with "PK".
        if (!FileBytes(first).startsWith("PK") || !FileBytes(second).startsWith("PK"))
            report += " no workbook";
        // Exactly one message over both reports: the folder switch is told once, not per report.
        if (messages != QStringList{"临时文件夹 " + QString::fromStdString(own) + " 不能使用，本次改用 " + folder + "。"})
            report += " told: " + messages.join('|').toStdString();
        return report;
    });
    // The test is skipped when Skipped accepts the returned string, such as "cannot plant".
    if (Skipped(report))
        GTEST_SKIP() << report;
    EXPECT_EQ(report, "");
}

TEST_F(ReportTest, WorkbookGoesToTheRegisteredApplicationOrItsPathIsSaid)
{
    Load(1, 1);
    M(0).ticked = 1;
    // An empty hook restores the desktop's own opener, which CheckSaveOpens exercises on a desktop
    // of the test's.
    SetDesktopOpenHook({});  // the desktop's own opener, on a desktop of the test's
    PrivateDesktop::CheckSaveOpens([this] { Send(ID_FILE_REPORT); }, "Crevon_*.xlsx", messages);
}

// With nothing ticked no workbook is made and the user is asked to tick data.
TEST_F(ReportTest, NothingTickedOrNoWorkbookIsTold)
{
    Load(2, 2);
    Untick();
    EXPECT_TRUE(Report().isEmpty());
    EXPECT_EQ(messages, QStringList{"请勾选要生成报表的数据"});

    M(0).ticked = 1;
    const QByteArray tmp = qgetenv("TMPDIR");
    // Points TMPDIR at a folder that does not exist so the workbook cannot be created; it is
    // restored before the checks that follow.
    qputenv("TMPDIR", tmp + "/missing");
    messages.clear();
    EXPECT_TRUE(Report().isEmpty());
    qputenv("TMPDIR", tmp);
    EXPECT_EQ(messages, QStringList{"创建Excel服务失败!"});
    // Nothing is left behind in the temporary folder.
    EXPECT_TRUE(QDir(QString::fromUtf8(tmp)).entryList({"Crevon_*"}, QDir::Files).isEmpty());
}

TEST_F(ReportTest, DataThatNeedOneRowMoreThanASheetHasAreRefused)
{
    // 11 ticked members of all-ticked points (within the file's 100,000 a
    // member) needing 6 rows each and one a point: 1,048,577 rows in all.
    constexpr int members = 11;
    // Total rows = 6 × 11 + points = EXCEL_SHEET_ROWS + 1, exactly one over the limit.
    const int64_t points = EXCEL_SHEET_ROWS + 1 - 6 * members;
    Load(members, 0);
    for (int m = 0; m < members; ++m) {
        // The last member also takes the remainder, so the counts sum to points.
        const int64_t n = points / members + (m == members - 1 ? points % members : 0);
        M(m).ticked = 1;
        M(m).points.resize(size_t(n));
        for (PointRecord& p : M(m).points)
            p.ticked = 1;
        // Kept equal to the resized point list.
        M(m).pointCount = int32_t(n);
    }
    EXPECT_TRUE(Report().isEmpty());
    EXPECT_EQ(messages, QStringList{"创建Excel服务失败!"});
    // A refused report leaves no partial workbook behind.
    EXPECT_TRUE(QDir::temp().entryList({"Crevon_*"}, QDir::Files).isEmpty());
}

TEST(ExcelReport, RowsUpToTheSheetsLastAreWrittenAndNoMore)
{
    // The same row arithmetic on a sheet of 6 + 6 + 3 rows: members of 0
    // and 3 points fit exactly, with the last point on the last row; one
    // row fewer refuses the report.
    DataSet checked;
    checked.members.resize(2);
    std::strcpy(checked.members[1].name, "M2");
    checked.members[1].points.resize(3);
    std::strcpy(checked.members[1].points[2].number, "last");
    // Row budget: M1 with no points uses rows 1–6, M2 uses rows 7–12 for its heading and titles
    // and 13–15 for its three points.
    const QString path = QDir::temp().filePath(QStringLiteral("fits.xlsx"));
    const std::string scratch = QDir::tempPath().toStdString();
    // The last argument is the sheet's row limit; 15 fits exactly, and 14 is one row short.
    ASSERT_TRUE(WriteExcelReport(checked, path.toStdString(), scratch, 15));
    const Sheet sheet = ReadSheet(path);
    EXPECT_EQ(sheet.cells.value("A7"), Text("构件：M2"));
    EXPECT_EQ(sheet.cells.value("B15"), Text("last", "@"));
    int lastRow = 0;
    // mid(1) drops the single column letter, which holds for columns A to F.
    for (const QString& ref : sheet.cells.keys())
        lastRow = std::max(lastRow, ref.mid(1).toInt());
    EXPECT_EQ(lastRow, 15);
    EXPECT_FALSE(WriteExcelReport(checked, path.toStdString(), scratch, 14));
}
