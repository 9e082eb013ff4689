// The data-file association under the test's private XDG folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimeZone>
#include <memory>

#include "fileassociation.h"
#include "freshfolders.h"

namespace {

// The same three values go to every registration and query in this file, so each test deals with
// one association.
const QString kExt = QStringLiteral(".trb");
const QString kType = QStringLiteral("QelTrb");
const QString kDescription = QStringLiteral("QelTrb2010");

QString Home()
{
    return QDir::homePath();
}

QDateTime Stamp(const QString& path)
{
    return QFileInfo(path).lastModified();
}

// Output is stdout followed by stderr, trimmed; the result of waitForFinished is not checked, so a
// tool still running after 20 seconds leaves its exit code and partial output to the caller's
// checks.
QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fixed desktop name makes xdg-mime follow one path whatever session runs the tests.
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    process.setProcessEnvironment(env);
    process.start(program, args);
    process.waitForFinished(20000);
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
}

}  // namespace

// Each test has fresh HOME, TMPDIR and XDG folders: no association is
// written yet, and none is left for the next test.
class FileAssociationTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so no test writes outside
    // fresh folders.
    void SetUp() override
    {
        folders = std::make_unique<FreshFolders>();
        ASSERT_TRUE(folders->Ready()) << "no fresh folders in " << QDir::tempPath().toStdString();
    }
    void TearDown() override { folders.reset(); }

    std::unique_ptr<FreshFolders> folders;
};

// A plain TEST without the fixture's fresh folders.
TEST(FileAssociation, ExecValueQuotesAndEscapes)
{
    using FileAssociation::ExecValue;
    // A path with nothing special is only quoted and followed by %f, the field code for one local
    // file.
    EXPECT_EQ(ExecValue(QStringLiteral("/opt/crevon/crevon")), QStringLiteral("\"/opt/crevon/crevon\" %f"));
    // Each of the quote, $, backquote and backslash costs two backslashes in the file, one for the
    // quoting and one more from the string escaping, so four in this literal; % becomes %%.
    EXPECT_EQ(ExecValue(QStringLiteral("/a b/\"q\"$x`y`%z\\w")),
              QStringLiteral("env \"/a b/\\\\\"q\\\\\"\\\\$x\\\\`y\\\\`%%z\\\\\\\\w\" %f"));
    // A newline in the path gives an empty value, and a tab makes both the query and the
    // registration below report failure.
    EXPECT_TRUE(ExecValue(QStringLiteral("/a\nb/crevon")).isEmpty());
    EXPECT_FALSE(IsFileTypeRegistered(kExt, kType, QStringLiteral("/a\tb")));
    EXPECT_FALSE(RegisterFileType(kExt, QStringLiteral("/a\tb"), kType, {}, kDescription));
}

TEST_F(FileAssociationTest, WrittenOnceRewrittenForAnotherExecutable)
{
    const QString exe = Home() + QStringLiteral("/bin/crevon");
    const QStringList files = {FileAssociation::MimePackagePath(kType), FileAssociation::DesktopFilePath(kType),
                               FileAssociation::MimeAppsListPath()};
    // The files must lie under the fixture's XDG_DATA_HOME, so nothing here reaches the real home.
    ASSERT_TRUE(files[0].startsWith(qEnvironmentVariable("XDG_DATA_HOME")));

    EXPECT_FALSE(IsFileTypeRegistered(kExt, kType, exe));
    ASSERT_TRUE(RegisterFileType(kExt, exe, kType, {}, kDescription));
    EXPECT_TRUE(IsFileTypeRegistered(kExt, kType, exe));
    std::vector<QDateTime> before;
    for (const QString& f : files)
        before.push_back(Stamp(f));

    // A second start from the same place finds everything in order.
    QThread::msleep(20);
    // After the 20 ms pause any rewrite would show a newer timestamp; equal stamps show the second
    // check only read the files.
    EXPECT_TRUE(IsFileTypeRegistered(kExt, kType, exe));
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_EQ(Stamp(files[i]), before[i]);

    // Another folder, or a longer name with this one as prefix, is not us.
    EXPECT_FALSE(IsFileTypeRegistered(kExt, kType, Home() + QStringLiteral("/other/crevon")));
    // exe + "2" starts with the registered path and /bin/crev is a prefix of it; neither counts,
    // only the exact path matches.
    EXPECT_FALSE(IsFileTypeRegistered(kExt, kType, exe + QStringLiteral("2")));
    EXPECT_FALSE(IsFileTypeRegistered(kExt, kType, Home() + QStringLiteral("/bin/crev")));

    // The new path holds a quote, a space, $, backquotes and %, so it must survive ExecValue's
    // escaping and read back exactly.
    const QString moved = Home() + QStringLiteral("/my \"apps\"/$crevon`1`%x");
    ASSERT_TRUE(RegisterFileType(kExt, moved, kType, {}, kDescription));
    EXPECT_TRUE(IsFileTypeRegistered(kExt, kType, moved));
    // Registering the new path replaces the old one: the type has one association at a time.
    EXPECT_FALSE(IsFileTypeRegistered(kExt, kType, exe));
}

// A mimeapps list written before registering: unrelated defaults stay and only this type's line
// changes.
TEST_F(FileAssociationTest, KeepsOtherDefaultsInMimeappsList)
{
    const QString list = FileAssociation::MimeAppsListPath();
    QDir().mkpath(QFileInfo(list).absolutePath());
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Default Applications]\ntext/plain=editor.desktop\napplication/x-qeltrb=other.desktop\n");
    file.close();
    const QString exe = Home() + QStringLiteral("/bin/crevon");
    // Another desktop file holds the default, so the check reports not registered before anything
    // of ours exists.
    EXPECT_FALSE(IsFileTypeRegistered(kExt, kType, exe));  // taken by another program
    ASSERT_TRUE(RegisterFileType(kExt, exe, kType, {}, kDescription));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("text/plain=editor.desktop")));
    EXPECT_TRUE(text.contains(QStringLiteral("application/x-qeltrb=crevon-qeltrb.desktop")));
    // The other program's entry must be gone entirely, not merely placed after ours.
    EXPECT_FALSE(text.contains(QStringLiteral("other.desktop")));
    EXPECT_TRUE(IsFileTypeRegistered(kExt, kType, exe));
}

// Skipped without the tools; otherwise desktop-file-validate must accept the entry made for an
// awkward path, and xdg-mime must map a .trb file to the type and the type to our desktop file.
TEST_F(FileAssociationTest, DesktopToolsAcceptTheResult)
{
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (validate.isEmpty() || xdgMime.isEmpty())
        GTEST_SKIP() << "desktop-file-utils or xdg-utils missing";

    const QString exe = Home() + QStringLiteral("/my apps/\"crevon\" $1 `x` 100%");
    ASSERT_TRUE(RegisterFileType(kExt, exe, kType, {}, kDescription));
    int code = -1;
    const QString report = RunTool(validate, {FileAssociation::DesktopFilePath(kType)}, &code);
    // The tool's report is printed when validation fails.
    EXPECT_EQ(code, 0) << report.toStdString();

    const QString sample = Home() + QStringLiteral("/sample.trb");
    QFile data(sample);
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(QByteArray(64, '\x01'));
    data.close();
    EXPECT_EQ(RunTool(xdgMime, {QStringLiteral("query"), QStringLiteral("filetype"), sample}),
              QStringLiteral("application/x-qeltrb"));
    EXPECT_EQ(RunTool(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/x-qeltrb")}),
              QStringLiteral("crevon-qeltrb.desktop"));
}

TEST_F(FileAssociationTest, OpeningADataFileStartsThisExecutableWithIt)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        GTEST_SKIP() << "gio missing";
    // A stand-in program in an awkward folder that writes down its arguments.
    const QString folder = Home() + QStringLiteral("/my apps/\"q\" $1 `x` 100%");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString exe = folder + QStringLiteral("/crevon");
    const QString record = Home() + QStringLiteral("/args.txt");
    QFile script(exe);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes to a temporary file and renames it, so the polling below never reads a
    // half-written record.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$HOME/args.tmp\" && mv \"$HOME/args.tmp\" \"$HOME/args.txt\"\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    ASSERT_TRUE(RegisterFileType(kExt, exe, kType, {}, kDescription));

    const QString sample = Home() + QStringLiteral("/two words.trb");
    QFile data(sample);
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(QByteArray(64, '\x01'));
    data.close();
    int code = -1;
    const QString output = RunTool(gio, {QStringLiteral("open"), sample}, &code);
    ASSERT_EQ(code, 0) << output.toStdString();
    // Polls up to 200 times 25 ms, about five seconds, because gio may return before the launched
    // program has run.
    for (int i = 0; i < 200 && !QFileInfo::exists(record); ++i)
        QThread::msleep(25);
    QFile args(record);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // One line for $0 and one for the file: the awkward folder survived the Exec value, and the
    // space in the file name did not split the argument.
    EXPECT_EQ(QString::fromUtf8(args.readAll()), exe + QLatin1Char('\n') + sample + QLatin1Char('\n'));
}

TEST_F(FileAssociationTest, ADesktopDatabaseThatMissedTheTypeIsTaughtOnceItsToolIsThere)
{
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty())
        GTEST_SKIP() << "shared-mime-info or desktop-file-utils missing";
    const QString exe = Home() + QStringLiteral("/bin/crevon");
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    const QString globs = data + QStringLiteral("/mime/globs2");
    const QString cache = data + QStringLiteral("/applications/mimeinfo.cache");

    // A first start without the tools writes the files; with nothing to
    // run, later starts find nothing to do.
    const QByteArray path = qgetenv("PATH");
    const QString empty = Home() + QStringLiteral("/no-tools");
    ASSERT_TRUE(QDir().mkpath(empty));
    // PATH points at an empty folder, so neither update tool can be found during this
    // registration.
    qputenv("PATH", empty.toUtf8());
    ASSERT_TRUE(RegisterFileType(kExt, exe, kType, {}, kDescription));
    EXPECT_TRUE(IsFileTypeRegistered(kExt, kType, exe));
    qputenv("PATH", path);
    // No globs2 shows the MIME database was not built while the tools were missing.
    EXPECT_FALSE(QFileInfo::exists(globs));

    // With the tools on the PATH the next start teaches both databases.
    EXPECT_FALSE(IsFileTypeRegistered(kExt, kType, exe));
    ASSERT_TRUE(RegisterFileType(kExt, exe, kType, {}, kDescription));
    EXPECT_TRUE(IsFileTypeRegistered(kExt, kType, exe));
    EXPECT_TRUE(QFile(globs).open(QIODevice::ReadOnly));

    // Either database losing the type is noticed on its own.
    for (const QString& lost : {globs, cache}) {
        ASSERT_TRUE(QFile::remove(lost));
        EXPECT_FALSE(IsFileTypeRegistered(kExt, kType, exe)) << lost.toStdString();
        ASSERT_TRUE(RegisterFileType(kExt, exe, kType, {}, kDescription));
        EXPECT_TRUE(IsFileTypeRegistered(kExt, kType, exe)) << lost.toStdString();
    }
}
