#pragma once
// A part of a test done by another user in a fresh process: the test
// program runs again, with only the current test, as that user, with
// HOME, TMPDIR and XDG folders of that user's own, and the test, seeing
// it runs as the other user (OtherUserRun), does that part alone. The
// test program's main becomes the user before anything else
// (BecomeRequestedUser), so the run is that user's from its start, with
// no thread of a forked process left waiting on a lock.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "freshfolders.h"

namespace otheruser {

// The uid a run of the test program is to become.
constexpr char kUidVariable[] = "CREVON_TEST_UID";

// In main, before anything else: a run asked to be another user's becomes
// that user (no other groups); false when it cannot.
inline bool BecomeRequestedUser()
{
    const char* uid = std::getenv(kUidVariable);
    if (uid == nullptr)
        return true;
    const uid_t id = uid_t(std::strtoul(uid, nullptr, 10));
    return ::setgroups(0, nullptr) == 0 && ::setresgid(id, id, id) == 0 && ::setresuid(id, id, id) == 0;
}

// True in the run that does the other user's part.
inline bool OtherUserRun()
{
    return qEnvironmentVariableIsSet(kUidVariable);
}

struct Result {
    int exitCode = -1;  // -1: it did not run to its end
    bool skipped = false;
    QString output;
};

// Runs the current test again as `uid` (needs root), with its folders made
// in `folder` (a new folder, which that user must be able to reach) and
// `environment` added; the run's exit code (0: the part held), whether it
// skipped itself, and its output.
inline Result RunCurrentTestAs(uid_t uid, const QString& folder,
                               const std::vector<std::pair<QString, QString>>& environment)
{
    Result result;
    const QByteArray root = QFile::encodeName(folder);
    if (::mkdir(root.constData(), 0755) != 0 || !freshfolders::Make(folder)
        || ::chown(root.constData(), uid, uid) != 0) {
        result.output = QStringLiteral("cannot make the other user's folders in ") + folder;
        return result;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const freshfolders::Variable& v : freshfolders::kVariables) {
        const QString path = freshfolders::Folder(folder, v);
        if (::chown(QFile::encodeName(path).constData(), uid, uid) != 0) {
            result.output = QStringLiteral("cannot give the other user ") + path;
            return result;
        }
        env.insert(QLatin1String(v.name), path);
    }
    env.insert(QLatin1String(kUidVariable), QString::number(uid));
    for (const auto& [name, value] : environment)
        env.insert(name, value);

    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(test->test_suite_name()),
                                                          QLatin1String(test->name()))});
    const bool ended = run.waitForFinished(120000);
    if (!ended)
        run.kill();
    run.waitForFinished(5000);
    result.output = QString::fromLocal8Bit(run.readAll());
    if (ended && run.exitStatus() == QProcess::NormalExit)
        result.exitCode = run.exitCode();
    result.skipped = result.output.contains(QStringLiteral("[  SKIPPED ] 1 test"));
    return result;
}

}  // namespace otheruser
