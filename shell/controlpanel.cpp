// The main frame's control panel: the docking bar with the member and
// point tree, its Delete key and pop-up menu wired to the frame, its view
// among the views whose activity routes commands.

#include <QtDebug>

#include "activeview.h"
#include "commandids.h"
#include "imagelist.h"
#include "mainfrm.h"
#include "mytabctrlbar.h"
#include "workspacedlg.h"
#include "workspaceview.h"

namespace {
constexpr int kPanelWidth = 180;
constexpr int kPanelHeight = 200;
const QColor kButtonMask(0, 255, 0);
}  // namespace

bool CMainFrame::CreateControlPanel()
{
    m_wndWorkspace = new CMyTabCtrlBar(m_pDocument.get(), this);
    m_wndWorkspace->SetImageList(
        LoadImageList(QStringLiteral(":/images/bar/bar_buttons.png"), BAR_IMAGE_SIZE, kButtonMask));
    if (!m_wndWorkspace->Create(this, ID_WORKSPACE_BAR, QStringLiteral("控制面板"), QSize(kPanelWidth, kPanelHeight))) {
        qDebug("%s", "Failed to create dialog bar m_wndWorkspace");
        return false;
    }
    CWorkSpaceDlg* tree = m_wndWorkspace->GetTreeDlg();
    tree->SetCommandSender([this](unsigned id) { SendCommand(id); });
    tree->SetPopupMenuProvider([this] { return GetPointMenu(); });
    m_pViewTracker->AddView(m_wndWorkspace->m_dlgPage->m_pView);
    addDockWidget(Qt::LeftDockWidgetArea, m_wndWorkspace);
    resizeDocks({m_wndWorkspace}, {kPanelWidth}, Qt::Horizontal);
    return true;
}
