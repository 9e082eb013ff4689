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

#include "messagebox.h"

namespace {

// How long the opener has to fail. xdg-open on a plain desktop runs the
// application itself and ends only when it does, so an opener that has
// not failed by then has done its part. Its slowest failure (every
// fallback tried in turn) takes under a second on an idle machine and a
// few on a busy one.
constexpr qint64 kVerdictMs = 8000;

DesktopOpenHook& Hook()
{
    static DesktopOpenHook hook;
    return hook;
}

}  // namespace

void SetDesktopOpenHook(DesktopOpenHook hook)
{
    Hook() = std::move(hook);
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
    QElapsedTimer clock;
    clock.start();
    QObject::connect(process, &QProcess::finished, process,
                     [process, clock, fail](int code, QProcess::ExitStatus status) {
                         if ((status != QProcess::NormalExit || code != 0) && clock.elapsed() < kVerdictMs)
                             fail();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, fail](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            fail();
            process->deleteLater();
        }
    });
    process->start();
}

void OpenOrShowPath(const QString& path, QWidget* parent)
{
    OpenWithDesktop(path, parent, [path, parent] {
        CrevonMessageBox(QStringLiteral("没有可以打开它的程序。文件保存在：\n%1").arg(QDir::toNativeSeparators(path)),
                         MB_OK | MB_ICONINFORMATION, parent);
    });
}
