#pragma once
// A desktop of the test's own for the real desktop opener: private XDG
// folders that hold no application, no system folder in reach, no
// browser and no session bus, so that xdg-open finds only what the test
// registers: a recorder application that writes each path it is given
// into a file. The environment is restored when the desktop goes.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextStream>
#include <functional>

#include "environmentchanges.h"

class PrivateDesktop {
public:
    // `desktop` names XDG_CURRENT_DESKTOP ("" leaves none: xdg-open's
    // plain way).
    explicit PrivateDesktop(const QByteArray& desktop = {})
        : m_root(QDir::temp().filePath(QStringLiteral("desktop")))
    {
        QDir(m_root).removeRecursively();
        for (const char* dir : {"data/applications", "config", "system", "bin"})
            QDir().mkpath(m_root + "/" + dir);
        Set("XDG_DATA_HOME", (m_root + "/data").toUtf8());
        Set("XDG_CONFIG_HOME", (m_root + "/config").toUtf8());
        Set("XDG_DATA_DIRS", (m_root + "/system").toUtf8());
        Set("XDG_CONFIG_DIRS", (m_root + "/system").toUtf8());
        Set("XDG_CURRENT_DESKTOP", desktop);
        for (const char* name : {"DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                 "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG", "DESKTOP",
                                 "DBUS_SESSION_BUS_ADDRESS", "BROWSER"})
            Set(name, {});
        // xdg-open asks for applications only when a display is named; the
        // recorder itself needs none.
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            Set("DISPLAY", ":0");
    }
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;

    // Makes the recorder the default application of `types`. It writes
    // its argument into Received(), waits `seconds`, writes "done" and
    // ends with `status`.
    void Register(const QStringList& types, int seconds = 0, int status = 0)
    {
        const QString script = m_root + "/bin/recorder";
        QFile s(script);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream(&s) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << ReceivedFile() << "'\nsleep " << seconds
                        << "\necho done > '" << m_root << "/done'\nexit " << status << "\n";
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile entry(m_root + "/data/applications/crevon-recorder.desktop");
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream(&entry) << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << script
                            << " %f\nMimeType=" << types.join(';') << ";\n";
        QFile list(m_root + "/config/mimeapps.list");
        ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream out(&list);
        out << "[Default Applications]\n";
        for (const QString& type : types)
            out << type << "=crevon-recorder.desktop\n";
    }
    // The types a desktop without a type database takes the program's
    // files for: by their contents (the plain desktop's way) or none.
    static QStringList FileTypes()
    {
        return {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
                "application/octet-stream"};
    }

    // The paths the recorder was given, in order.
    QStringList Received() const
    {
        QFile f(ReceivedFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }
    // Whether the recorder has ended.
    bool Done() const { return QFile::exists(m_root + "/done"); }

    // Runs the event loop until `ready` holds or `ms` have passed.
    static bool WaitFor(const std::function<bool()>& ready, int ms)
    {
        return QTest::qWaitFor(ready, ms);
    }

    // Waits for the end of handing `path` to the desktop: with the
    // recorder registered it got the path and nothing was said; without,
    // the message naming the path came within a few seconds.
    void ExpectOpenedOrNamed(const QString& path, bool registered, const QStringList& messages) const
    {
        if (registered) {
            ASSERT_TRUE(WaitFor([&] { return Done(); }, 20000));
            WaitFor([] { return false; }, 1500);  // the opener ends after it
            EXPECT_EQ(Received(), QStringList{path});
            EXPECT_TRUE(messages.isEmpty()) << messages.join(',').toStdString();
        } else {
            ASSERT_TRUE(WaitFor([&] { return !messages.isEmpty(); }, 10000));
            EXPECT_EQ(messages, QStringList{"没有可以打开它的程序。文件保存在：\n" + path});
            EXPECT_TRUE(Received().isEmpty());
        }
    }

    // Runs `save`, which makes one new file of `pattern` in the temporary
    // folder and hands it to the desktop, once with the recorder
    // registered and once with nothing: ExpectOpenedOrNamed each time.
    static void CheckSaveOpens(const std::function<void()>& save, const QString& pattern, QStringList& messages)
    {
        for (const bool registered : {true, false}) {
            SCOPED_TRACE(registered ? "registered" : "nothing registered");
            messages.clear();
            PrivateDesktop desktop;
            if (registered)
                desktop.Register(FileTypes());
            QStringList made = QDir::temp().entryList({pattern}, QDir::Files);
            const QStringList before = made;
            save();
            made = QDir::temp().entryList({pattern}, QDir::Files);
            for (const QString& old : before)
                made.removeOne(old);
            ASSERT_EQ(made.size(), 1);
            desktop.ExpectOpenedOrNamed(QDir::temp().filePath(made[0]), registered, messages);
        }
    }

private:
    QString ReceivedFile() const { return m_root + "/received"; }
    void Set(const char* name, const QByteArray& value) { m_environment.Set(name, value); }

    QString m_root;
    EnvironmentChanges m_environment;
};
