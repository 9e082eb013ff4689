#pragma once
// A print scheduler of the test's own: cupsd in the foreground with its
// configuration, socket, spool, logs and backends in a folder of the
// temporary folder, its queues printing to a backend of ours that keeps
// each job's file (job-N.pdf) and its copies and options (job-N.txt) in a
// folder. A queue's printer takes A4 only, with margins of 1/4 inch left
// and right and 1/2 inch top and bottom, and prints on both sides; a PDF
// job goes to it as it is. CUPS_SERVER points the process and the tools it
// starts at the socket while the scheduler runs. Error() says why it did
// not start. `settings` are lines added to the scheduler's configuration.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <cups/cups.h>

#include <sys/socket.h>
#include <sys/un.h>

class PrivateCups {
public:
    explicit PrivateCups(const QByteArray& settings = {}) : m_root(QDir::temp().filePath(QStringLiteral("cups")))
    {
        m_socket = m_root + QStringLiteral("/s");
        m_error = Start(settings);
        if (!m_error.isEmpty())
            Stop();
    }
    ~PrivateCups() { Stop(); }
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    QString Error() const { return m_error; }

    // Adds an accepting queue that keeps its jobs in Kept(); "" or why not.
    QString AddQueue(const QString& name)
    {
        const QString result = Tool(QStringLiteral("lpadmin"),
                                    {QStringLiteral("-p"), name, QStringLiteral("-v"), QStringLiteral("keep:") + Kept(),
                                     QStringLiteral("-P"), m_root + QStringLiteral("/keep.ppd"), QStringLiteral("-E")});
        return result.startsWith(QLatin1Char('!')) ? result : QString();
    }
    // Output of a client tool, or "!" and what went wrong.
    QString Tool(const QString& tool, const QStringList& args) const
    {
        QProcess process;
        process.start(tool, args);
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return QStringLiteral("!") + tool + QLatin1Char(' ') + QString::fromLocal8Bit(process.readAllStandardError());
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }
    // Every job of the scheduler, done or not, one line each.
    QStringList Jobs() const
    {
        return Tool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Waits until no job is left to print.
    bool WaitIdle(int ms = 10000) const
    {
        QElapsedTimer clock;
        clock.start();
        while (!Tool(QStringLiteral("lpstat"), {QStringLiteral("-o")}).trimmed().isEmpty()) {
            if (clock.elapsed() > ms)
                return false;
            QTest::qWait(50);
        }
        return true;
    }
    // The folder the queues keep their jobs in.
    QString Kept() const { return m_root + QStringLiteral("/kept"); }
    QStringList KeptFiles() const { return QDir(Kept()).entryList(QDir::Files, QDir::Name); }

private:
    QString Start(const QByteArray& settings)
    {
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
        if (cupsd.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty())
            return QStringLiteral("cupsd, lpadmin or lpstat is not installed");
        if (QFile::encodeName(m_socket).size() >= int(sizeof(sockaddr_un::sun_path)))
            return QStringLiteral("the socket's path is too long: ") + m_socket;
        const QString daemons = QStringLiteral("/usr/lib/cups/daemon");
        if (!QFileInfo(daemons + QStringLiteral("/cups-exec")).isExecutable())
            return QStringLiteral("no cups-exec in ") + daemons;
        QDir(m_root).removeRecursively();
        for (const char* dir : {"bin/backend", "spool/tmp", "log", "cache", "state", "kept"})
            if (!QDir().mkpath(m_root + QLatin1Char('/') + QLatin1String(dir)))
                return QStringLiteral("cannot make the scheduler's folders");
        // The scheduler runs no program from a folder that others may write to.
        const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QFile::setPermissions(m_root + QStringLiteral("/bin"), open);
        QFile::setPermissions(m_root + QStringLiteral("/bin/backend"), open);
        QFile::link(daemons, m_root + QStringLiteral("/bin/daemon"));
        const bool written =
            Write(QStringLiteral("bin/backend/keep"),
                  "#!/bin/sh\n"
                  "[ $# -eq 0 ] && { echo 'direct keep \"Unknown\" \"Keeps each job\"'; exit 0; }\n"
                  "dir=${DEVICE_URI#keep:}\n"
                  "if [ -n \"$6\" ]; then cp \"$6\" \"$dir/job-$1.pdf\"; else cat > \"$dir/job-$1.pdf\"; fi\n"
                  "printf 'copies=%s\\noptions=%s\\n' \"$4\" \"$5\" > \"$dir/job-$1.txt\"\n",
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            && Write(QStringLiteral("cupsd.conf"),
                     "Listen " + QFile::encodeName(m_socket)
                         + "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                           "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                           "<Policy default>\n<Limit All>\nOrder deny,allow\nAllow all\n</Limit>\n</Policy>\n"
                         + settings)
            && Write(QStringLiteral("cups-files.conf"), FilesConf()) && Write(QStringLiteral("keep.ppd"), Ppd());
        if (!written)
            return QStringLiteral("cannot write the scheduler's configuration");

        m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
        m_server = qgetenv("CUPS_SERVER");
        m_pointed = true;
        qputenv("CUPS_SERVER", QFile::encodeName(m_socket));
        cupsSetServer(nullptr);  // forget a server found before
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), m_root + QStringLiteral("/cupsd.conf"),
                               QStringLiteral("-s"), m_root + QStringLiteral("/cups-files.conf")});
        if (!m_daemon.waitForStarted(5000))
            return QStringLiteral("cupsd does not start");
        QElapsedTimer clock;
        clock.start();
        while (Tool(QStringLiteral("lpstat"), {QStringLiteral("-r")}).trimmed() != QStringLiteral("scheduler is running")) {
            if (m_daemon.state() != QProcess::Running || clock.elapsed() > 10000)
                return QStringLiteral("cupsd did not come up: ") + QString::fromLocal8Bit(m_daemon.readAll())
                       + Log();
            QTest::qWait(50);
        }
        return {};
    }

    QByteArray FilesConf() const
    {
        const QByteArray root = QFile::encodeName(m_root);
        return "ServerRoot " + root + "\nServerBin " + root + "/bin\nRequestRoot " + root + "/spool\nTempDir " + root
               + "/spool/tmp\nCacheDir " + root + "/cache\nStateDir " + root + "/state\nErrorLog " + root
               + "/log/error_log\nAccessLog " + root + "/log/access_log\nPageLog " + root
               + "/log/page_log\nPrintcap " + root + "/printcap\n";
    }

    static QByteArray Ppd()
    {
        return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
               "*LanguageEncoding: ISOLatin1\n*PCFileName: \"KEEP.PPD\"\n*Manufacturer: \"Test\"\n"
               "*Product: \"(Keep)\"\n*ModelName: \"Keep\"\n*ShortNickName: \"Keep\"\n*NickName: \"Keep\"\n"
               "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
               "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
               "*cupsFilter: \"application/pdf 0 -\"\n"
               "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: A4\n"
               "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
               "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: A4\n"
               "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
               "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"18 36 577 806\"\n"
               "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n"
               "*OpenUI *Duplex/2-Sided: PickOne\n*OrderDependency: 20 AnySetup *Duplex\n*DefaultDuplex: None\n"
               "*Duplex None/Off: \"<</Duplex false>>setpagedevice\"\n"
               "*Duplex DuplexNoTumble/Long Edge: \"<</Duplex true/Tumble false>>setpagedevice\"\n"
               "*Duplex DuplexTumble/Short Edge: \"<</Duplex true/Tumble true>>setpagedevice\"\n*CloseUI: *Duplex\n"
               "*DefaultFont: Courier\n*Font Courier: Standard \"(002.004S)\" Standard ROM\n";
    }

    bool Write(const QString& name, const QByteArray& text,
               QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)
    {
        QFile file(m_root + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.setPermissions(mode);
    }

    QString Log() const
    {
        QFile log(m_root + QStringLiteral("/log/error_log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
    }

    void Stop()
    {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(5000)) {
                m_daemon.kill();
                m_daemon.waitForFinished(2000);
            }
        }
        if (!m_pointed)
            return;
        if (m_hadServer)
            qputenv("CUPS_SERVER", m_server);
        else
            qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }

    QString m_root;
    QString m_socket;
    QString m_error;
    QProcess m_daemon;
    bool m_pointed = false;  // CUPS_SERVER was set for the scheduler
    bool m_hadServer = false;
    QByteArray m_server;     // its value before
};
