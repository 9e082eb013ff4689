#pragma once
// The folder browser: a folder dialog showing folders only, answering a
// local path. Its answers follow the classic shell browser: "" when the
// user cancels; the current directory, after "不能得到所选的文件夹！", for a
// choice that is no local folder; "" after "打开文件夹失败！" for an empty
// local path.

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

QString BrowseForFolder(QWidget* parent);

// Replaces the dialog itself (tests): given the parent and the title, it
// answers the chosen folder's URL, an empty URL for cancel. An empty
// function restores the real dialog.
using FolderDialogHook = std::function<QUrl(QWidget* parent, const QString& title)>;
void SetFolderDialogHook(FolderDialogHook hook);
