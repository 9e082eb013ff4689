#include "desktopopen.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include "messagebox.h"

namespace {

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

bool OpenWithDesktop(const QString& path)
{
    if (Hook())
        return Hook()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void OpenOrShowPath(const QString& path, QWidget* parent)
{
    if (!OpenWithDesktop(path))
        CrevonMessageBox(QStringLiteral("没有可以打开它的程序。文件保存在：\n%1").arg(QDir::toNativeSeparators(path)),
                         MB_OK | MB_ICONINFORMATION, parent);
}
