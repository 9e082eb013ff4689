#include "doccommands.h"

#include <QString>

#include "commandids.h"
#include "crevonappshell.h"
#include "document.h"

CDocCommands::CDocCommands(CCrevonAppShell& app, CCrevonDoc& doc) : m_app(app), m_doc(doc)
{
    OnCommand(ID_FILE_SAVE, [this] { AfterSave(m_doc.OnFileSave()); });
    OnCommand(ID_FILE_SAVE_AS, [this] { AfterSave(m_doc.OnFileSaveAs()); });
}

void CDocCommands::AfterSave(bool saved)
{
    if (saved)
        m_app.AddToRecentFileList(QString::fromStdString(m_doc.GetPathName()));
}
