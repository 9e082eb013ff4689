#pragma once
// A document of generated points with images in a point view, every
// member and point ticked; message boxes, the desktop opener and the
// folder dialog are recorded and answered by the test. RunSaveImages
// answers the save-images dialog with a function of the test. Each test
// has fresh HOME, TMPDIR and XDG folders (no settings file, an empty
// temporary folder), removed after it with what it left there.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QProcess>
#include <QTimer>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bmpsettings.h"
#include "datalistview.h"
#include "desktopopen.h"
#include "dlgbmpset.h"
#include "document.h"
#include "folderbrowser.h"
#include "freshfolders.h"
#include "messagebox.h"
#include "pixelbuffer.h"
#include "samplegen.h"

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders = std::make_unique<FreshFolders>();
        ASSERT_TRUE(folders->Ready()) << "no fresh folders in " << QDir::tempPath().toStdString();
        ForceScreenBitsPerPixel(32);
        samplegen::SampleOptions options;
        options.members = 1;
        options.pointsPerMember = 2;
        doc = std::make_unique<CCrevonDoc>();
        doc->m_current = samplegen::MakeDataSet(options);
        TickAll();
        view = std::make_unique<CDataListView>();
        view->resize(640, 480);
        view->SetDocument(doc.get());
        // The first text drawn in a run may be smoothed a little
        // differently; compare renders made after it.
        OverlayOptions all;
        all.pointInfo = 1;
        view->RenderExportImage(0, 0, all);
        SetMessageBoxHook([this](const QString& text, unsigned) {
            messages.push_back(text);
            return answer;
        });
        SetDesktopOpenHook([this](const QString& path) {
            opened.push_back(path);
            return true;
        });
        folder = QDir::temp().filePath(QStringLiteral("out"));
        QDir().mkpath(folder);
    }
    void TearDown() override
    {
        SetMessageBoxHook({});
        SetDesktopOpenHook({});
        SetFolderDialogHook({});
        view.reset();
        doc.reset();
        ForceScreenBitsPerPixel(0);
        folders.reset();
    }

    void TickAll()
    {
        for (MemberRecord& m : doc->m_current.members) {
            m.ticked = 1;
            for (PointRecord& p : m.points)
                p.ticked = 1;
        }
        doc->ComputeAllStats();
    }
    MemberRecord& Member(int m = 0) { return doc->m_current.members[size_t(m)]; }
    PointRecord& Point(int m, int p) { return Member(m).points[size_t(p)]; }

    // The settings file the dialog will load: the target, the folder and
    // the four flags.
    static void StoreSettings(int target, const QString& folder, int ruler = 0, int mark = 0, int value = 0,
                              int info = 0)
    {
        BmpSettings s;
        s.ruler = ruler;
        s.widthMark = mark;
        s.widthValue = value;
        s.pointInfo = info;
        s.target = target;
        s.folder = folder.toStdString();
        ASSERT_TRUE(WriteBmpSettings(s));
    }

    // Runs `run` (which opens the save-images dialog) and hands the
    // dialog to `answer` once it shows; the default presses OK.
    void WithDialog(const std::function<void()>& run,
                    std::function<void(CDlgBmpSet&)> answer = [](CDlgBmpSet& d) { d.accept(); })
    {
        dialogSeen = false;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<CDlgBmpSet*>(QApplication::activeModalWidget());
            if (dlg && dlg->isVisible() && !dialogSeen) {
                dialogSeen = true;
                poll.stop();
                answer(*dlg);
            }
        });
        poll.start();
        run();
        poll.stop();
    }
    void RunSaveImages() { WithDialog([this] { view->SaveImages(); }); }

public:
    QStringList FolderEntries(const QString& path) const
    {
        return QDir(path).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs a program; its standard output (stderr merged when asked).
    static QByteArray Run(const QString& program, const QStringList& args, int timeoutMs = 30000, int* exitCode = nullptr)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished();
        }
        if (exitCode)
            *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return p.readAllStandardOutput();
    }

protected:
    // Converts a file with LibreOffice (headless, a private profile and
    // home); the converted file's path, "" when none came out.
    static QString ConvertWithOffice(const QString& file, const QString& filter, const QString& extension)
    {
        const QString work = QDir::temp().filePath(QStringLiteral("office"));
        QDir().mkpath(work + "/home");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), work + "/home");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("soffice"), {"--headless", "--norestore",
                                            "-env:UserInstallation=" + QUrl::fromLocalFile(work + "/profile").toString(),
                                            "--convert-to", filter, "--outdir", work + "/out", file});
        if (!p.waitForFinished(180000)) {
            p.kill();
            p.waitForFinished();
        }
        const QString out = work + "/out/" + QFileInfo(file).completeBaseName() + "." + extension;
        return QFileInfo::exists(out) ? out : QString();
    }

    std::unique_ptr<FreshFolders> folders;
    std::unique_ptr<CCrevonDoc> doc;
    std::unique_ptr<CDataListView> view;
    QStringList messages;
    QStringList opened;
    int answer = IDOK;
    QString folder;
    bool dialogSeen = false;
};
