/*
 * Binds the document's save, save-as, print and preview commands. A save that succeeds puts the
 * document's path on the recent-file list. Print and preview write the stored paper settings into
 * the printer defaults, activate the first CDataListView among the document's views and pass it
 * the framework command.
 */
#include "doccommands.h"

#include <QString>

#include "commandids.h"
#include "crevonappshell.h"
#include "datalistview.h"
#include "document.h"
#include "mainfrm.h"
#include "printerdefaults.h"
#include "printsettings.h"

CDocCommands::CDocCommands(CCrevonAppShell& app, CCrevonDoc& doc) : m_app(app), m_doc(doc)
{
    OnCommand(ID_FILE_SAVE, [this] { AfterSave(m_doc.OnFileSave()); });
    OnCommand(ID_FILE_SAVE_AS, [this] { AfterSave(m_doc.OnFileSaveAs()); });
    OnCommand(ID_FILE_PRINTDATA, [this] { OnFilePrintData(); });
    OnCommand(ID_FILE_PRINTPREVIEWDATA, [this] { OnFilePrintPreviewData(); });
}

void CDocCommands::AfterSave(bool saved)
{
    // A cancelled or failed save leaves the recent-file list untouched.
    if (saved)
        m_app.AddToRecentFileList(QString::fromStdString(m_doc.GetPathName()));
}

void CDocCommands::OnFilePrintData()
{
    SendPrintCommand(ID_FILE_PRINT);
}

void CDocCommands::OnFilePrintPreviewData()
{
    SendPrintCommand(ID_FILE_PRINT_PREVIEW);
}

void CDocCommands::SendPrintCommand(unsigned command)
{
    CMainFrame* frame = m_app.GetMainWnd();
    PrintSettings settings;
    CCrevonAppCore::ReadPrintSettings(&settings);  // without a file: A4 portrait
    // The run's own defaults: the paper stays for the rest of the run.
    SetDefaultPaper(settings.paperSize, settings.orientation);
    // Takes the first view in the document's list that is a CDataListView; with none the command
    // does nothing, though the paper defaults are already set by then.
    CDataListView* view = nullptr;
    for (CViewBase* each : m_doc.GetViews())
        if ((view = dynamic_cast<CDataListView*>(each)))
            break;
    if (!view)
        return;
    if (frame)
        frame->SetActiveView(view);
    view->OnCmdMsg(command, CmdCode::Execute, nullptr);
}
