#include "desktopopen.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>
#include <cerrno>
#include <chrono>
#include <future>
#include <poll.h>
#include <sys/syscall.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "messagebox.h"

namespace {

// How long the opener has to fail. xdg-open on a plain desktop runs the
// application itself and ends only when it does, so an opener that has
// not failed by then has done its part. Its slowest failure (every
// fallback tried in turn) takes under a second on an idle machine and a
// few on a busy one.
constexpr qint64 kVerdictMs = 8000;

qint64& VerdictMs()
{
    static qint64 ms = kVerdictMs;
    return ms;
}

DesktopOpenHook& Hook()
{
    static DesktopOpenHook hook;
    return hook;
}

// Whether process `pid` ends before `deadline`, watched on a thread of its
// own: the answer holds however late the event loop learns of the end. The
// thread lasts until the end or the deadline, whichever comes first. No
// answer (not valid) where the process cannot be watched.
std::shared_future<bool> EndsBefore(qint64 pid, std::chrono::steady_clock::time_point deadline)
{
    const int fd = pid > 0 ? static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0)) : -1;
    if (fd < 0)
        return {};
    std::promise<bool> ended;
    std::shared_future<bool> answer = ended.get_future().share();
    try {
        std::thread([fd, deadline, ended = std::move(ended)]() mutable {
            pollfd watch{fd, POLLIN, 0};
            int ready;
            do {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                ready = poll(&watch, 1, static_cast<int>(std::max<qint64>(0, left.count())));
            } while (ready < 0 && errno == EINTR);
            close(fd);
            ended.set_value(ready > 0);
        }).detach();
    } catch (const std::system_error&) {  // no thread to be had
        close(fd);
        return {};
    }
    return answer;
}

}  // namespace

void SetDesktopOpenHook(DesktopOpenHook hook)
{
    Hook() = std::move(hook);
}

void SetDesktopOpenVerdictMs(qint64 ms)
{
    VerdictMs() = ms > 0 ? ms : kVerdictMs;
}

void OpenWithDesktop(const QString& path, QObject* context, std::function<void()> failed)
{
    const QPointer<QObject> guard(context);
    const auto fail = [guard, bound = context != nullptr, failed = std::move(failed)] {
        if (!bound || guard)
            failed();
    };
    if (Hook()) {
        if (!Hook()(path))
            fail();
        return;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        // Qt's own launchers tell only whether they started.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            fail();
        return;
    }
    // The process ends when the opener does, however late; it is not
    // stopped when the verdict is made, nor when the program ends.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({QFileInfo(path).absoluteFilePath()});  // an argument of its own, no shell
    // The application it may run shares our output and reads nothing.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process, [process, fail](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            fail();
            process->deleteLater();
        }
    });
    const qint64 limit = VerdictMs();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
    QElapsedTimer clock;
    clock.start();
    process->start();
    // The verdict goes by when the opener ended, not by when the event
    // loop hears of it: the program may be busy for a while right after.
    const std::shared_future<bool> endedInTime = EndsBefore(process->processId(), deadline);
    QObject::connect(process, &QProcess::finished, process,
                     [process, clock, limit, endedInTime, fail](int code, QProcess::ExitStatus status) {
                         const bool inTime = endedInTime.valid() ? endedInTime.get() : clock.elapsed() < limit;
                         if ((status != QProcess::NormalExit || code != 0) && inTime)
                             fail();
                         process->deleteLater();
                     });
}

void OpenOrShowPath(const QString& path, QWidget* parent)
{
    OpenWithDesktop(path, parent, [path, parent] {
        CrevonMessageBox(QStringLiteral("没有可以打开它的程序。文件保存在：\n%1").arg(QDir::toNativeSeparators(path)),
                         MB_OK | MB_ICONINFORMATION, parent);
    });
}
