/*
 * Tries two Qt translation catalogues from Qt's translation folder. Each translator is owned by
 * the app, and one that fails to load or install is deleted at once.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool LoadQtTranslations(QCoreApplication& app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool any = false;
    for (const char* name : {"qtbase_zh_CN", "qt_zh_CN"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(name), folder) && app.installTranslator(translator))
            any = true;
        else
            delete translator;
    }
    return any;
}
