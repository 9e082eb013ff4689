// The PDF print's fresh file (PdfFileOutput): the engine writes it only
// through the descriptor that created it, it follows the data file's rule
// for a folder that takes no new file, and a write into the chosen file
// whose old contents cannot be put back is told with the backup's place.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <grp.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "atomicfile.h"
#include "colleaguefile.h"
#include "datalistview.h"
#include "document.h"
#include "messagebox.h"
#include "pdfreader.h"
#include "printerdefaults.h"
#include "printinfo.h"
#include "printsettings.h"
#include "samplegen.h"
#include "settingsfile.h"
#include "sharedfile.h"

namespace {

// A document of one member of 12 ticked points with images, shown in the
// point view, printed into PDF files on A4 (three pages); every message
// box is recorded.
class PdfFileOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppPrinterDefaults() = PrinterDefaults{};  // the PDF output, A4 portrait
        QFile::remove(QString::fromStdString(GetSettingsFilePath(PRINT_SETTINGS_NAME)));  // the default page
        SetMessageBoxHook([this](const QString& text, unsigned) {
            messages << text;
            return IDOK;
        });
        doc = std::make_unique<CCrevonDoc>();
        samplegen::SampleOptions options;
        options.members = 1;
        options.pointsPerMember = 12;
        options.distinctImages = 3;
        doc->m_current = samplegen::MakeDataSet(options);
        for (MemberRecord& m : doc->m_current.members) {
            m.ticked = 1;
            for (PointRecord& p : m.points)
                p.ticked = 1;
        }
        doc->m_selection = {SEL_POINT, 0, 0};
        doc->UpdateViews(nullptr, 0);
        view = std::make_unique<CDataListView>();
        view->SetDocument(doc.get());
        folder = QDir::temp().filePath(QStringLiteral("out"));
        report = folder + QStringLiteral("/report.pdf");
        other = folder + QStringLiteral("/other.pdf");
    }
    void TearDown() override
    {
        SetAtomicFileSeam({});
        SetInPlaceWriteSeam({});
        // Each test leaves the temporary folder as it found it, for the
        // tests run after it in the same process.
        for (const QString& name : {QStringLiteral("out"), QStringLiteral("member-tmp")})
            QDir(QDir::temp().filePath(name)).removeRecursively();
        QFile::remove(QDir::temp().filePath(QStringLiteral("notes.txt")));
        view.reset();
        doc.reset();
        SetMessageBoxHook({});
        AppPrinterDefaults() = PrinterDefaults{};
    }

    void Print(const QString& path)
    {
        QPrinter printer(QPrinter::HighResolution);
        ApplyPrinterDefaults(printer);
        printer.setOutputFileName(path);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        CPrintInfo info;
        info.m_pPrinter = &printer;
        view->PrintPages(printer, info);
    }

    // A fresh folder `out` holding report.pdf with "the previous report"
    // and, with a second name, other.pdf: the same file.
    void MakeReport(bool secondName)
    {
        ASSERT_TRUE(sharedfile::MakeFreshFolder(Name(folder)));
        Write(report, "the previous report");
        if (secondName) {
            ASSERT_EQ(::link(Name(report).c_str(), Name(other).c_str()), 0);
        }
    }

    static std::string Name(const QString& path) { return QFile::encodeName(path).toStdString(); }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    // The names in a folder, hidden ones too.
    static QStringList Entries(const QString& path)
    {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    std::unique_ptr<CCrevonDoc> doc;
    std::unique_ptr<CDataListView> view;
    QStringList messages;
    QString folder, report, other;
};

// The identity of a member of a colleague's group (colleaguefile.h) for
// this thread alone, from construction to destruction: the raw system
// calls change the calling thread's credentials only, so the test program's
// other threads stay as they are (no fork of a program with threads). Needs
// root; the saved user id stays root's, to come back.
class MemberInThisThread {
public:
    MemberInThisThread()
    {
        m_groups = ::getgroups(int(sizeof m_group / sizeof m_group[0]), m_group);
        const gid_t groups[] = {colleaguefile::kSharedGroup};
        m_ok = m_groups >= 0 && ::syscall(SYS_setgroups, 1, groups) == 0
               && ::syscall(SYS_setresgid, colleaguefile::kMember, colleaguefile::kMember, -1) == 0
               && ::syscall(SYS_setresuid, colleaguefile::kMember, colleaguefile::kMember, -1) == 0;
    }
    ~MemberInThisThread()
    {
        const bool back = ::syscall(SYS_setresuid, 0, 0, -1) == 0 && ::syscall(SYS_setresgid, 0, 0, -1) == 0
                          && ::syscall(SYS_setgroups, m_groups < 0 ? 0 : m_groups, m_group) == 0;
        if (!back)
            std::abort();  // the rest of the test would run as the member
    }
    MemberInThisThread(const MemberInThisThread&) = delete;
    MemberInThisThread& operator=(const MemberInThisThread&) = delete;

    bool Ok() const { return m_ok && ::geteuid() == colleaguefile::kMember; }

private:
    gid_t m_group[64];
    int m_groups = -1;
    bool m_ok = false;
};

}  // namespace

// Whoever swaps the fresh file's name for a link to another file of the
// user's while the print runs gets nothing written into that file: the
// engine reaches the fresh file through /proc/self/fd. A name that no
// longer is the fresh file fails the rename, with the report untouched;
// written into the report instead (it has a second name), the print comes
// from the descriptor and is stored.
TEST_F(PdfFileOutputTest, TheEngineWritesOnlyThroughTheFreshFilesDescriptor)
{
    const QString victim = QDir::temp().filePath(QStringLiteral("notes.txt"));
    for (const bool secondName : {false, true}) {
        SCOPED_TRACE(secondName ? "written into the report" : "renamed over the report");
        MakeReport(secondName);
        Write(victim, "38 bytes of a file of the user's own..");
        messages.clear();
        const std::string victimName = Name(victim);
        SetAtomicFileSeam({[victimName](const std::string& fresh) {
            ASSERT_EQ(::unlink(fresh.c_str()), 0);
            ASSERT_EQ(::symlink(victimName.c_str(), fresh.c_str()), 0);
        }});
        Print(report);
        SetAtomicFileSeam({});
        EXPECT_EQ(Read(victim), "38 bytes of a file of the user's own..");
        if (secondName) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
            EXPECT_EQ(PdfPageCount(other), 3);
        } else {
            EXPECT_EQ(messages, QStringList{QStringLiteral("无法打印到 %1。").arg(report)});
            EXPECT_EQ(Read(report), "the previous report");
        }
        // Only the name put in the fresh file's place is left, to whoever
        // put it there.
        const QStringList left = Entries(folder).filter(QStringLiteral(".crevon-"));
        ASSERT_EQ(left.size(), 1);
        EXPECT_TRUE(QFileInfo(folder + QLatin1Char('/') + left[0]).isSymLink());
    }
}

// A write into the report that fails part way, and whose restore fails
// too (file-size limits): the backup holding the previous report is kept,
// and the message names the report and the backup.
TEST_F(PdfFileOutputTest, AFailedRestoreKeepsThePreviousReportAndSaysWhere)
{
    MakeReport(true);
    sharedfile::FileSizeLimit limit(20000), tighter(5);
    SetInPlaceWriteSeam({false, [&] { ASSERT_TRUE(limit.Apply()); }, [&] { ASSERT_TRUE(tighter.Apply()); }, false});
    Print(report);
    SetInPlaceWriteSeam({});
    const QStringList backups = Entries(folder).filter(QStringLiteral(".crevon-old-"));
    ASSERT_EQ(backups.size(), 1);
    const QString backup = folder + QLatin1Char('/') + backups[0];
    EXPECT_EQ(Read(backup), "the previous report");
    EXPECT_NE(Read(other), "the previous report");
    EXPECT_EQ(messages, QStringList{QStringLiteral("保存文件失败，且无法恢复文件原来的内容：%1\n原来的内容保存在：%2")
                                        .arg(report, backup)});
}

// A close of the report failing after the print was written into it and
// flushed (the backup removed) leaves a done print.
TEST_F(PdfFileOutputTest, ACloseFailingAfterThePrintIsOnDiskIsADonePrint)
{
    MakeReport(true);
    SetInPlaceWriteSeam({false, {}, {}, true});
    Print(report);
    SetInPlaceWriteSeam({});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_EQ(PdfPageCount(other), 3);
    EXPECT_EQ(Entries(folder), (QStringList{QStringLiteral("other.pdf"), QStringLiteral("report.pdf")}));
}

// A colleague's report (664, of a group the printing user is in) in the
// colleague's own folder (755), printed over by a member of that group:
// the fresh file and the backup go to the member's temporary folder, and
// the report is written in place, staying the colleague's.
TEST_F(PdfFileOutputTest, AMemberOfItsGroupPrintsOverAColleaguesReportInTheColleaguesFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "taking another user's identity needs root";
    const std::string temp = QDir::tempPath().toStdString(), tmp = temp + "/member-tmp";
    ASSERT_TRUE(colleaguefile::MakeColleaguesFolder(temp, Name(folder)));
    ASSERT_TRUE(colleaguefile::MakeMembersTempFolder(tmp));
    Write(report, "the previous report");
    ASSERT_TRUE(colleaguefile::GiveToColleague(Name(report)));
    const struct stat before = sharedfile::Lstat(Name(report));
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string savedTmp = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
    QStringList leftInTemp;
    {
        MemberInThisThread member;
        if (member.Ok() && ::access(Name(report).c_str(), W_OK) == 0) {
            Print(report);
            leftInTemp = Entries(QFile::decodeName(QByteArray::fromStdString(GetTempFolder())));
        } else {
            messages << QStringLiteral("cannot reach");
        }
    }
    ::setenv("TMPDIR", savedTmp.c_str(), 1);
    if (messages == QStringList{QStringLiteral("cannot reach")})
        GTEST_SKIP() << "the group's member cannot reach the test's folder";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(leftInTemp.filter(QStringLiteral(".crevon-")).isEmpty()) << leftInTemp.join(u' ').toStdString();
    const struct stat after = sharedfile::Lstat(Name(report));
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, colleaguefile::kColleague);
    EXPECT_EQ(after.st_gid, colleaguefile::kSharedGroup);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(PdfPageCount(report), 3);
    EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("report.pdf")});
}
