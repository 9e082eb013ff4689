// The main frame's export commands: saving images (the point view does the
// work) and the Excel report.

#include <unistd.h>

#include "commandids.h"
#include "crevonappshell.h"
#include "datalistview.h"
#include "desktopopen.h"
#include "document.h"
#include "excelreport.h"
#include "exportfile.h"
#include "mainfrm.h"
#include "messagebox.h"
#include "settingsfile.h"

// Registers Save Images and the Excel report; both are enabled only while the current data count
// more than zero members.
void CMainFrame::RegisterExportCommands()
{
    auto membersExist = [this](CCmdUI& ui) {
        CCrevonDoc* doc = m_app.GetDocument();
        ui.Enable(doc && doc->m_current.memberCount > 0);
    };
    OnCommand(ID_FILE_SAVEIMAGES, [this] { OnSaveImages(); });
    OnUpdateCommandUI(ID_FILE_SAVEIMAGES, membersExist);
    OnCommand(ID_FILE_REPORT, [this] { OnReport(); });
    OnUpdateCommandUI(ID_FILE_REPORT, membersExist);
}

void CMainFrame::OnSaveImages()
{
    if (m_pPointView)
        m_pPointView->SaveImages();
}

void CMainFrame::OnReport()
{
    CCrevonDoc* doc = m_app.GetDocument();
    // Checks the member list itself as well as the enabled state, and returns silently when it is
    // empty.
    if (!doc || doc->m_current.members.empty())
        return;
    DataSet checked;
    // Only the ticked members go into the report; with none ticked, the user is told and no file
    // is made.
    CCrevonAppCore::GetCheckedDataSet(doc->m_current, checked);
    if (checked.members.empty()) {
        CrevonMessageBox(QStringLiteral("请勾选要生成报表的数据"), MB_OK, this);
        return;
    }
    const std::string path = CreateUniqueTempFile(".xlsx");
    // When writing fails, any temp file already created is removed before the warning, so no
    // partial report is left to open.
    if (path.empty() || !WriteExcelReport(checked, path, GetTempFolder())) {
        if (!path.empty())
            ::unlink(path.c_str());
        CrevonMessageBox(QStringLiteral("创建Excel服务失败!"), MB_OK | MB_ICONWARNING, this);
        return;
    }
    OpenOrShowPath(QString::fromStdString(path), this);
}
