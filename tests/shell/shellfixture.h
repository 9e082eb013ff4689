#pragma once
// A started application object inside the test's QApplication, sample
// files in the private home, a recorder for message boxes, and a driver
// for the next file dialog. Each test has fresh HOME, TMPDIR and XDG
// folders (no settings file, no recent files, an empty temporary
// folder), removed after it with what it left there.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "crevonappshell.h"
#include "dlgfile.h"
#include "document.h"
#include "freshfolders.h"
#include "mainfrm.h"
#include "messagebox.h"
#include "samplegen.h"

// The bytes of a file; empty when it cannot be read.
inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders = std::make_unique<FreshFolders>();
        ASSERT_TRUE(folders->Ready()) << "no fresh folders in " << QDir::tempPath().toStdString();
        SetMessageBoxHook([this](const QString& text, unsigned style) {
            messages << text;
            return answers.empty() ? ((style & 0x0F) == MB_OK ? IDOK : IDCANCEL) : Next();
        });
        app = std::make_unique<CCrevonAppShell>();
    }

    void TearDown() override
    {
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMessageBoxHook({});
        folders.reset();
    }

    int Next()
    {
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    // A sample file of `members` members (one point each, no images).
    QString Sample(const QString& name, int members, uint32_t seed = 1)
    {
        const QString path = QDir::homePath() + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        samplegen::SampleOptions options;
        options.members = members;
        options.pointsPerMember = 1;
        options.seed = seed;
        options.images = false;
        EXPECT_TRUE(samplegen::WriteSampleFile(path.toStdString(), options));
        return path;
    }

    // Answers the next file dialog: types the names in `dir`, sets the
    // option box as asked (with a mouse click when it must change), and
    // accepts or cancels.
    static void AnswerFileDialog(const QString& dir, const QString& typed, bool option, bool accept,
                                 std::function<void(CDlgFile*)> inspect = {})
    {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [=] {
            auto* dlg = qobject_cast<CDlgFile*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            timer->stop();
            timer->deleteLater();
            if (inspect)
                inspect(dlg);
            dlg->setDirectory(dir);
            dlg->selectFile(typed);  // drops any earlier selection in the list
            if (auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(typed);
            QCheckBox* box = dlg->GetOptionButton();
            if (box->isChecked() != option)
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
            if (accept)
                QMetaObject::invokeMethod(dlg, "accept");
            else
                dlg->reject();
        });
        timer->start();
    }

    CCrevonDoc* Doc() const { return app->GetDocument(); }
    QString DocPath() const { return QString::fromStdString(Doc()->GetPathName()); }
    int Members() const { return Doc()->m_current.memberCount; }

    std::unique_ptr<FreshFolders> folders;
    std::unique_ptr<CCrevonAppShell> app;
    QStringList messages;
    std::vector<int> answers;
};
