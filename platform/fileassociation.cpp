/*
 * Associates a file extension with a program by the freedesktop conventions. It writes a
 * shared-mime-info package declaring a MIME type for the extension, a hidden desktop entry whose
 * Exec runs the program on the file, and the user's mimeapps.list defaults. It then rebuilds the
 * MIME and desktop databases when their tools exist. IsFileTypeRegistered reads the same files
 * back and compares each piece, so both sides must build names and values the same way. The text
 * helpers edit desktop-entry style files line by line.
 */
#include "fileassociation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>

namespace FileAssociation {

// The value of `key` inside `group` of a desktop-entry style file; null
// when absent.
QString KeyValue(const QString& text, const QString& group, const QString& key)
{
    // Each header switches the state. A repeated group is searched again, and the first matching
    // key wins.
    bool inGroup = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            inGroup = trimmed == group;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
        // eq > 0 skips lines with no '=' and lines that start with it; key comparison is exact and
        // case-sensitive.
        if (eq > 0 && trimmed.left(eq).trimmed() == key)
            return trimmed.mid(eq + 1).trimmed();
    }
    return QString();
}

// Sets key=value inside group, keeping every other line of the file.
QString SetKeyValue(const QString& text, const QString& group, const QString& key, const QString& value)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // split leaves an empty last item when the text ends in a newline. Dropping it keeps blank
    // lines from piling up, because one newline is added back at the end.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    qsizetype groupAt = -1;
    qsizetype groupEnd = lines.size();
    // Finds the first header equal to the group and the next header after it; groupEnd stays at
    // the end when the group is last.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (!trimmed.startsWith(QLatin1Char('[')))
            continue;
        if (groupAt >= 0) {
            groupEnd = i;
            break;
        }
        if (trimmed == group)
            groupAt = i;
    }
    const QString entry = key + QLatin1Char('=') + value;
    if (groupAt < 0) {
        // A missing group is appended after one blank line. Empty text gives just
        // "group\nkey=value\n".
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(group);
        lines.append(entry);
    } else {
        bool replaced = false;
        for (qsizetype i = groupAt + 1; i < groupEnd; ++i) {
            const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
            // The key is matched on the raw line's trimmed left part; the replaced line loses its
            // former spacing.
            if (eq > 0 && lines[i].left(eq).trimmed() == key) {
                lines[i] = entry;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            qsizetype at = groupEnd;
            // A new key goes after the group's last non-blank line, so blank lines before the next
            // header stay where they are.
            while (at > groupAt + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, entry);
        }
    }
    // The output always ends in exactly one newline.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool GlobsMapType(const QString& globs2, const QString& ext, const QString& mime)
{
    const QStringList lines = globs2.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char(':'));
        // globs2 lines read weight:type:pattern; the pattern must be exactly '*' followed by ext,
        // so ".abc" matches only "*.abc", with case kept.
        if (fields.size() >= 3 && fields[1] == mime && fields[2] == QLatin1Char('*') + ext)
            return true;
    }
    return false;
}

bool CacheListsEntry(const QString& cache, const QString& mime, const QString& entryName)
{
    // The cache value is a ';'-separated list, and only an exact entry name counts.
    return KeyValue(cache, QStringLiteral("[MIME Cache]"), mime)
        .split(QLatin1Char(';'), Qt::SkipEmptyParts)
        .contains(entryName);
}

}  // namespace FileAssociation

using namespace FileAssociation;

namespace {

constexpr char kDefaultGroup[] = "[Default Applications]";
constexpr char kAddedGroup[] = "[Added Associations]";

// The XDG data and config homes of the user, such as ~/.local/share and ~/.config.
QString DataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ConfigHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QByteArray ReadAll(const QString& path, bool* ok)
{
    // *ok tells whether the file opened; an absent or unreadable file reads as empty.
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file whole;
    // parent folders are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

QString XmlEscape(const QString& text)
{
    // Also escapes double quotes, which the attribute values written below need.
    return text.toHtmlEscaped();
}

constexpr char kMimeTool[] = "update-mime-database";
constexpr char kDesktopTool[] = "update-desktop-database";

bool HasTool(const char* tool)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty();
}

// Whether the compiled MIME database maps "*<ext>" to the type.
bool MimeDatabaseKnows(const QString& ext, const QString& mime)
{
    bool ok = false;
    // globs2 is the file update-mime-database generates from the packages.
    const QByteArray globs = ReadAll(DataHome() + QStringLiteral("/mime/globs2"), &ok);
    return ok && GlobsMapType(QString::fromUtf8(globs), ext, mime);
}

// Whether the applications' cache lists the entry for the type.
bool DesktopDatabaseKnows(const QString& mime, const QString& entryName)
{
    bool ok = false;
    // mimeinfo.cache is generated by update-desktop-database.
    const QByteArray cache = ReadAll(DataHome() + QStringLiteral("/applications/mimeinfo.cache"), &ok);
    return ok && CacheListsEntry(QString::fromUtf8(cache), mime, entryName);
}

void RunTool(const char* tool, const QStringList& args)
{
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty())
        return;
    QProcess process;
    // The tool's errors go to this program's stderr, and its output is discarded.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, args);
    // Waits at most 2 s to start and 10 s to finish, then kills the tool and waits 1 s more; the
    // calling thread is blocked all the while.
    if (!process.waitForStarted(2000))
        return;
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(1000);
    }
}

}  // namespace

namespace FileAssociation {

QString MimeTypeName(const QString& typeName)
{
    // For example, typeName "Foo" gives application/x-foo.
    return QStringLiteral("application/x-") + typeName.toLower();
}

// Lowercased behind a fixed prefix, as MimePackagePath also names the package.
QString DesktopFileName(const QString& typeName)
{
    return QStringLiteral("crevon-") + typeName.toLower() + QStringLiteral(".desktop");
}

QString MimePackagePath(const QString& typeName)
{
    return DataHome() + QStringLiteral("/mime/packages/crevon-") + typeName.toLower() + QStringLiteral(".xml");
}

QString DesktopFilePath(const QString& typeName)
{
    return DataHome() + QStringLiteral("/applications/") + DesktopFileName(typeName);
}

QString MimeAppsListPath()
{
    return ConfigHome() + QStringLiteral("/mimeapps.list");
}

QString ExecValue(const QString& exePath)
{
    // Control characters cannot be written into an Exec value, so such a path yields an empty
    // string, which both callers treat as failure.
    for (QChar c : exePath)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QString();
    // Inside the quoted argument: ", `, $ and \ get a backslash; a literal
    // % is written %%.
    QString arg;
    for (QChar c : exePath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            arg += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            arg += QLatin1Char('%');
        arg += c;
    }
    // Some launchers look the program up before they expand %%, so a path
    // with a % is started through env, which they find as it is.
    QString value = QLatin1Char('"') + arg + QStringLiteral("\" %f");
    if (exePath.contains(QLatin1Char('%')))
        value.prepend(QStringLiteral("env "));
    // The value itself is a string of the desktop entry: every backslash
    // is written twice.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // For the path /a/$b, arg is /a/\$b, and the value becomes "/a/\\$b" %f once backslashes are
    // doubled.
    return value;
}

}  // namespace FileAssociation

bool IsFileTypeRegistered(const QString& ext, const QString& typeName, const QString& exePath)
{
    // Each piece is checked in the order it is written, and any missing file or mismatch answers
    // false.
    const QString exec = ExecValue(exePath);
    if (exec.isEmpty())
        return false;
    bool ok = false;
    const QString package = QString::fromUtf8(ReadAll(MimePackagePath(typeName), &ok));
    // Plain substring checks on the package, with ext escaped as it was when written.
    if (!ok || !package.contains(QStringLiteral("type=\"") + MimeTypeName(typeName) + QLatin1Char('"'))
        || !package.contains(QStringLiteral("pattern=\"*") + XmlEscape(ext) + QLatin1Char('"')))
        return false;
    const QString entry = QString::fromUtf8(ReadAll(DesktopFilePath(typeName), &ok));
    // Exec must equal what ExecValue yields now, so a moved program reads as unregistered.
    if (!ok || KeyValue(entry, QStringLiteral("[Desktop Entry]"), QStringLiteral("Exec")) != exec)
        return false;
    const QStringList types = KeyValue(entry, QStringLiteral("[Desktop Entry]"), QStringLiteral("MimeType"))
                                  .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!types.contains(MimeTypeName(typeName)))
        return false;
    const QString list = QString::fromUtf8(ReadAll(MimeAppsListPath(), &ok));
    // This entry must be the default for the type in mimeapps.list.
    if (!ok || KeyValue(list, QString::fromLatin1(kDefaultGroup), MimeTypeName(typeName)) != DesktopFileName(typeName))
        return false;
    // A desktop database that never learned the type (its tool was missing
    // when the files were written) is taught once its tool is there.
    if (!MimeDatabaseKnows(ext, MimeTypeName(typeName)) && HasTool(kMimeTool))
        return false;
    // A missing desktop tool counts as registered, since the cache cannot be rebuilt; with the
    // tool present, the cache must list the entry.
    return DesktopDatabaseKnows(MimeTypeName(typeName), DesktopFileName(typeName)) || !HasTool(kDesktopTool);
}

bool RegisterFileType(const QString& ext, const QString& exePath, const QString& typeName,
                      const QString& iconPath, const QString& description)
{
    const QString exec = ExecValue(exePath);
    if (exec.isEmpty())
        return false;
    const QString mime = MimeTypeName(typeName);

    const QString package =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"%1\">\n"
                       "    <comment>%2</comment>\n"
                       "    <glob pattern=\"*%3\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n")
            .arg(mime, XmlEscape(description), XmlEscape(ext));
    // WriteAll comes before && on each later write, so every file is attempted even after a
    // failure; written is true only if all three succeed.
    bool written = WriteAll(MimePackagePath(typeName), package.toUtf8());

    QString entry = QStringLiteral("[Desktop Entry]\n"
                                   "Type=Application\n"
                                   "Name=%1\n"
                                   "Comment=%2\n"
                                   "Exec=%3\n"
                                   "MimeType=%4;\n"
                                   "Terminal=false\n"
                                   "NoDisplay=true\n")
                        .arg(typeName, description, exec, mime);
    // The icon is written only if it passes ExecValue's control-character check, and its
    // backslashes are doubled as in any value.
    if (!iconPath.isEmpty() && !ExecValue(iconPath).isEmpty())
        entry += QStringLiteral("Icon=") + QString(iconPath).replace(QLatin1Char('\\'), QStringLiteral("\\\\")) + QLatin1Char('\n');
    written = WriteAll(DesktopFilePath(typeName), entry.toUtf8()) && written;

    bool ok = false;
    // An absent list reads as empty and is created by the write below; any former default for the
    // type is replaced.
    QString list = QString::fromUtf8(ReadAll(MimeAppsListPath(), &ok));
    list = SetKeyValue(list, QString::fromLatin1(kDefaultGroup), mime, DesktopFileName(typeName));
    const QString added = KeyValue(list, QString::fromLatin1(kAddedGroup), mime);
    // Our entry is put first among the added associations only when it is missing, so
    // "other.desktop;" becomes "ours.desktop;other.desktop;".
    if (!added.split(QLatin1Char(';'), Qt::SkipEmptyParts).contains(DesktopFileName(typeName)))
        list = SetKeyValue(list, QString::fromLatin1(kAddedGroup), mime, DesktopFileName(typeName) + QLatin1Char(';') + added);
    written = WriteAll(MimeAppsListPath(), list.toUtf8()) && written;

    // The databases are rebuilt after all files are written; the tools' outcome does not change
    // the result.
    RunTool(kMimeTool, {DataHome() + QStringLiteral("/mime")});
    RunTool(kDesktopTool, {DataHome() + QStringLiteral("/applications")});
    return written;
}
