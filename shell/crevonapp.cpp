#include "crevonapp.h"

#include <QIcon>

#include "fonts.h"
#include "resstrings.h"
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
}
