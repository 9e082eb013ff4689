#include "crevonapp.h"

#include <QIcon>
#include <QSessionManager>

#include "fonts.h"
#include "resstrings.h"
#include "sessionmanager.h"
#include "translations.h"

CCrevonApp::CCrevonApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QString::fromUtf8(GetAppTitle()));
    LoadQtTranslations(*this);
    InstallFontSubstitutions();
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/images/app/crevon%1.png").arg(size));
    setWindowIcon(icon);
    connect(
        this, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager& manager) {
            QtSessionManagerPort session(manager);
            CommitData(session);
        },
        Qt::DirectConnection);
}

bool CCrevonApp::event(QEvent* e)
{
    // The session manager's end of the session arrives as a quit, which
    // closes every window; the save question has had its answer by then.
    if (e->type() == QEvent::Quit)
        CloseForSessionEnd();
    return QApplication::event(e);
}
