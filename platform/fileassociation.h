#pragma once
// The data-file association, the freedesktop way: a shared-mime-info
// package mapping "*<ext>" to application/x-<type name in lower case> with
// the description as its comment, a desktop entry that opens such files
// with the executable (Exec=<quoted path> %f), and the default in
// mimeapps.list. Files go below $XDG_DATA_HOME and $XDG_CONFIG_HOME.

#include <QString>

namespace FileAssociation {

QString MimeTypeName(const QString& typeName);   // "application/x-qeltrb"
QString DesktopFileName(const QString& typeName); // "crevon-qeltrb.desktop"
QString MimePackagePath(const QString& typeName);
QString DesktopFilePath(const QString& typeName);
QString MimeAppsListPath();

// The Exec value for the executable, quoted and escaped by the desktop
// entry rules (as it appears in the file; a path with % is started through
// env); empty for a path holding control characters, which cannot be
// registered.
QString ExecValue(const QString& exePath);

// Readers and writers of the desktop's files' texts (any bytes read as
// UTF-8). The value of `key` inside `group` ("[Group]") of a desktop-entry style
// text (mimeapps.list, a desktop entry, mimeinfo.cache); null when absent.
QString KeyValue(const QString& text, const QString& group, const QString& key);
// The text with key=value set inside group (added, with the group where
// missing), every other line kept.
QString SetKeyValue(const QString& text, const QString& group, const QString& key, const QString& value);
// Whether a compiled MIME database's globs2 ("weight:type:glob[:flags]"
// lines) maps "*<ext>" to the type.
bool GlobsMapType(const QString& globs2, const QString& ext, const QString& mime);
// Whether an applications' mimeinfo.cache lists the entry for the type.
bool CacheListsEntry(const QString& cache, const QString& mime, const QString& entryName);

}  // namespace FileAssociation

// True when the package, the desktop entry and the default all exist, the
// entry names exactly this executable, and the desktop's databases (the
// compiled MIME database and the applications' cache) know the type, as
// far as their update tools are on the PATH to teach them.
bool IsFileTypeRegistered(const QString& ext, const QString& typeName, const QString& exePath);

// (Re)writes the three files and refreshes the desktop's databases when
// their tools exist (each with a bounded wait). Silent; answers whether
// the files were written.
bool RegisterFileType(const QString& ext, const QString& exePath, const QString& typeName,
                      const QString& iconPath, const QString& description);
