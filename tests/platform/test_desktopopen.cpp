// The desktop opener run for real (xdg-open) on a private desktop: an
// application registered for the file gets it and nothing is said;
// with none, the message names the file within a few seconds. The
// verdict goes by when the opener ended, however busy the program was.
#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QThread>
#include <QWidget>
#include <memory>

#include "desktopopen.h"
#include "messagebox.h"
#include "privatedesktop.h"

class DesktopOpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageBoxHook([this](const QString& text, unsigned) {
            messages << text;
            return IDOK;
        });
    }
    void TearDown() override { SetMessageBoxHook({}); }

    // A file whose name a shell would take apart.
    static QString File()
    {
        const QString path = QDir::temp().filePath(QStringLiteral("报表 $HOME;1.xlsx"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK\x03\x04");
        return path;
    }

    QStringList messages;
};

TEST_F(DesktopOpenTest, RegisteredApplicationGetsThePathAndWithoutOneTheMessageNamesIt)
{
    enum Application { None, Quick, OutlivesTheVerdictThenFails };
    const struct {
        const char* name;
        QByteArray desktop;
        Application application;
        bool parentCloses;
    } cases[] = {
        {"plain desktop, nothing registered", "", None, false},
        {"plain desktop, registered", "", Quick, false},
        // xdg-open runs the application and ends with it: its late failure
        // is the application's, after the path was taken.
        {"plain desktop, application still running at the verdict", "", OutlivesTheVerdictThenFails, false},
        {"GNOME, nothing registered", "GNOME", None, false},
        {"GNOME, registered", "GNOME", Quick, false},
        {"nothing registered, the window closed meanwhile", "", None, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        PrivateDesktop desktop(c.desktop);
        if (c.application != None)
            desktop.Register(PrivateDesktop::FileTypes(), c.application == Quick ? 0 : 10,
                             c.application == Quick ? 0 : 1);
        const QString path = File();
        auto window = std::make_unique<QWidget>();
        OpenOrShowPath(path, window.get());
        if (c.parentCloses) {
            window.reset();
            EXPECT_FALSE(PrivateDesktop::WaitFor([&] { return !messages.isEmpty(); }, 9000));
            continue;
        }
        desktop.ExpectOpenedOrNamed(path, c.application != None, messages);
    }
}

TEST_F(DesktopOpenTest, TheVerdictGoesByWhenTheOpenerEndedNotWhenTheProgramHeardOfIt)
{
    // An opener of the test's own first on the PATH: it fails after a
    // while, then leaves a mark.
    const QString bin = QDir::temp().filePath(QStringLiteral("opener"));
    QDir().mkpath(bin);
    const QString ended = QDir::temp().filePath(QStringLiteral("opener-ended"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (bin + ':').toUtf8() + path);
    SetDesktopOpenVerdictMs(1000);
    const auto restore = qScopeGuard([&] {
        SetDesktopOpenVerdictMs(0);
        qputenv("PATH", path);
    });
    const struct {
        const char* name;
        const char* failsAfter;  // seconds
        int busyMs;              // the program blocked right after starting it
        bool told;
    } cases[] = {
        {"fails at once, the program busy past the limit", "0", 1500, true},
        {"fails past the limit", "1.5", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        QFile::remove(ended);
        QFile script(bin + "/xdg-open");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QStringLiteral("#!/bin/sh\nsleep %1\ntouch '%2'\nexit 4\n").arg(c.failsAfter, ended).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString file = File();
        QWidget window;
        OpenOrShowPath(file, &window);
        QThread::msleep(c.busyMs);
        ASSERT_TRUE(PrivateDesktop::WaitFor([&] { return QFile::exists(ended); }, 5000));
        PrivateDesktop::WaitFor([&] { return !messages.isEmpty(); }, 500);
        EXPECT_EQ(messages, c.told ? QStringList{"没有可以打开它的程序。文件保存在：\n" + file} : QStringList());
    }
}
