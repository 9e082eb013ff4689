/*
 * Shows a folders-only dialog, or the function set by SetFolderDialogHook in its place, starting
 * at the current directory, and turns the chosen URL into a local path. Failures are reported
 * through CrevonMessageBox. The hook lives in a function-local static, so it exists before its
 * first use.
 */
#include "folderbrowser.h"

#include <QDir>
#include <QFileDialog>

#include "messagebox.h"

namespace {

FolderDialogHook& Hook()
{
    static FolderDialogHook hook;
    return hook;
}

}  // namespace

void SetFolderDialogHook(FolderDialogHook hook)
{
    Hook() = std::move(hook);
}

QString BrowseForFolder(QWidget* parent)
{
    const QString current = QDir::currentPath();
    const QString title = QStringLiteral("请选择保存路径...");
    // An empty hook function tests false, so the real dialog runs. The hook gets only the parent
    // and the title, never the start folder.
    const QUrl chosen = Hook() ? Hook()(parent, title)
                               : QFileDialog::getExistingDirectoryUrl(parent, title, QUrl::fromLocalFile(current),
                                                                      QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return QString();
    if (!chosen.isLocalFile()) {
        CrevonMessageBox(QStringLiteral("不能得到所选的文件夹！"), MB_OK | MB_ICONERROR, parent);
        return current;
    }
    const QString path = chosen.toLocalFile();
    if (path.isEmpty()) {
        CrevonMessageBox(QStringLiteral("打开文件夹失败！"), MB_OK | MB_ICONERROR, parent);
        return QString();
    }
    return path;
}
