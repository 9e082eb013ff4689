// The desktop opener run for real (xdg-open) on a private desktop: an
// application registered for the file gets it and nothing is said;
// with none, the message names the file within a few seconds.
#include <gtest/gtest.h>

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
