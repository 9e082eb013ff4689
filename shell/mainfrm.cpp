/*
 * Builds and runs the main window. The constructor binds the frame's commands and the routing
 * chain. OnCreate then builds the splitter views, toolbar, status bar, control panel and menus,
 * and the first showEvent sizes the dock and splitter rows once the layout is real. Each command
 * goes through m_router, which asks CommandChain for the active view, the document's commands, the
 * frame and the application, in that order. The frame owns the document, and its views are
 * detached in the destructor before the document goes. Closing stores open edits and asks the
 * application to save first.
 */
#include "mainfrm.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>

#include "activeview.h"
#include "commandactions.h"
#include "commandids.h"
#include "crevonappshell.h"
#include "datacompview.h"
#include "datalistview.h"
#include "desktopopen.h"
#include "doccommands.h"
#include "document.h"
#include "messagebox.h"
#include "mytabctrlbar.h"
#include "resstrings.h"

namespace {
// Fixed width of the status bar's extra pane, in pixels.
constexpr int kSparePaneWidth = 230;
// Width the left dock is resized to on the first show.
constexpr int kControlPanelWidth = 180;
// Looked up in the executable's directory by OnHelpFinder.
constexpr char kHelpFile[] = "QEL_Rimsa.chm";

QString IdleText()
{
    return QString::fromUtf8(LoadResString(AFX_IDS_IDLEMESSAGE));
}
}  // namespace

CMainFrame::CMainFrame(CCrevonAppShell& app, std::unique_ptr<CCrevonDoc> doc)
    : m_app(app), m_pDocument(std::move(doc)), m_router([this] { return CommandChain(); })
{
    // m_pDocCommands keeps a reference to the document, so it is made from m_pDocument after the
    // pointer has been moved in.
    m_pDocCommands = std::make_unique<CDocCommands>(app, *m_pDocument);
    m_pActions = new CCommandActions(m_router, this);
    // Text typed or a value picked in a table and not stored yet is stored
    // before any command acts, as its own step.
    m_pActions->SetBeforeCommand([this] { m_pDocument->StoreOpenEdits(); });
    m_pViewTracker = new CActiveViewTracker(this);

    // close() goes through closeEvent, so exiting asks about unsaved data the same way as closing
    // the window.
    OnCommand(ID_APP_EXIT, [this] { close(); });
    OnCommand(ID_HELP_FINDER, [this] { OnHelpFinder(); });
    OnCommand(ID_HELP, [this] { OnHelpFinder(); });
    OnCommand(ID_DEFAULT_HELP, [this] { OnHelpFinder(); });
    OnCommand(ID_CONTEXT_HELP, [] { QWhatsThis::enterWhatsThisMode(); });
    OnCommand(ID_NEXT_PANE, [this] { ActivateNextPane(true); });
    OnCommand(ID_PREV_PANE, [this] { ActivateNextPane(false); });

    // The framework's bar toggles.
    OnCommand(ID_VIEW_TOOLBAR, [this] { m_wndToolBar->setVisible(!m_wndToolBar->isVisible()); });
    OnUpdateCommandUI(ID_VIEW_TOOLBAR, [this](CCmdUI& ui) { ui.SetCheck(m_wndToolBar->isVisible()); });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    OnUpdateCommandUI(ID_VIEW_STATUS_BAR, [this](CCmdUI& ui) { ui.SetCheck(statusBar()->isVisible()); });

    // Saving needs members.
    auto membersExist = [this](CCmdUI& ui) {
        CCrevonDoc* doc = m_app.GetDocument();
        ui.Enable(doc && doc->m_current.memberCount > 0);
    };
    OnUpdateCommandUI(ID_FILE_SAVE, membersExist);
    OnUpdateCommandUI(ID_FILE_SAVE_AS, membersExist);
    OnUpdateCommandUI(ID_FILE_PRINTDATA, [this](CCmdUI& ui) { OnUpdateFilePrintData(ui); });
    OnUpdateCommandUI(ID_FILE_PRINTPREVIEWDATA, [this](CCmdUI& ui) { OnUpdateFilePrintPreviewData(ui); });

    RegisterViewCommands();
    RegisterEditCommands();
    RegisterTickCommands();
    RegisterPrintSetupCommand();
    RegisterExportCommands();
}

CMainFrame::~CMainFrame()
{
    // The views leave the document before it goes.
    if (m_pPointView)
        m_pPointView->SetDocument(nullptr);
    if (m_pCompView)
        m_pCompView->SetDocument(nullptr);
    delete m_wndWorkspace;  // its tree's view leaves the document too
}

int CMainFrame::SplitterTopHeight(int screenHeight)
{
    // For a 768-pixel screen: (768 - 50) * 7 / 10 = 5026 / 10 = 502 pixels, with integer division.
    return (screenHeight - 50) * 7 / 10;
}

bool CMainFrame::OnCreate()
{
    OnCreateClient();

    m_wndToolBar = new QToolBar(QStringLiteral("工具栏"), this);
    m_wndToolBar->setObjectName(QStringLiteral("toolbar%1").arg(IDR_MAINFRAME));
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    m_pActions->BuildToolBar(m_wndToolBar);

    m_paneSpare = new QLabel(QString(), statusBar());
    m_paneSpare->setObjectName(QStringLiteral("pane%1").arg(ID_INDICATOR_SPARE));
    m_paneSpare->setFixedWidth(kSparePaneWidth);
    m_paneSpare->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->addPermanentWidget(m_paneSpare);
    statusBar()->showMessage(IdleText());

    if (!CreateControlPanel())
        return false;

    m_pActions->MakeRadioGroup({ID_VIEW_IMAGE, ID_VIEW_THUMBNAILS, ID_VIEW_TABLE});
    m_pActions->BuildMenuBar(menuBar(), IDR_MAINFRAME);
    m_pActions->InstallAccelerators(this);

    // aboutToBlock fires each time the event loop is about to wait, so the title follows document
    // title changes without the document calling the frame.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CMainFrame::UpdateFrameTitle);
    UpdateFrameTitle();
    return true;
}

void CMainFrame::OnCreateClient()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    m_wndSplitter = new QSplitter(Qt::Vertical, this);
    m_wndSplitter->setChildrenCollapsible(true);

    // The point view is placed on top and the member table below; stretch factors 0 and 1 give any
    // extra height to the member table when the window resizes.
    m_pPointView = new CDataListView(m_wndSplitter);
    m_pPointView->SetDocument(m_pDocument.get());
    m_pPointView->SetCommandSender([this](unsigned id) { SendCommand(id); });
    m_pPointView->SetPopupMenuProvider([this] { return GetPointMenu(); });
    m_pCompView = new CDataCompView(m_wndSplitter);
    m_pCompView->SetDocument(m_pDocument.get());
    m_wndSplitter->addWidget(m_pPointView);
    m_wndSplitter->addWidget(m_pCompView);
    m_wndSplitter->setStretchFactor(0, 0);
    m_wndSplitter->setStretchFactor(1, 1);
    setCentralWidget(m_wndSplitter);

    m_pViewTracker->AddView(m_pPointView);
    m_pViewTracker->AddView(m_pCompView);
    m_pViewTracker->SetActiveView(m_pPointView);
    // The splitter does not have its final height yet; showEvent applies the rows again once it
    // does.
    ApplySplitterRows();
}

void CMainFrame::ApplySplitterRows(int screenHeight)
{
    // A zero or negative height means the window's own screen, then the primary screen, then 768
    // pixels when neither is known.
    if (screenHeight <= 0) {
        const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
        screenHeight = shown ? shown->geometry().height() : 768;
    }
    const int top = SplitterTopHeight(screenHeight);
    // Example: a 768-pixel screen gives top 502; on a 900-pixel splitter with a 5-pixel handle the
    // table gets 895 - 502 = 393, and a splitter shorter than top gives the table 0.
    const int total = m_wndSplitter->height() - m_wndSplitter->handleWidth();
    m_wndSplitter->setSizes({top, qMax(0, total - top)});
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show sizes the dock and rows; later shows keep whatever sizes the user has
    // set.
    if (!m_bRowsApplied) {
        m_bRowsApplied = true;
        // Once the layout has its real size.
        QTimer::singleShot(0, this, [this] {
            resizeDocks({m_wndWorkspace}, {kControlPanelWidth}, Qt::Horizontal);
            ApplySplitterRows();
        });
    }
}

QWidget* CMainFrame::GetActiveView() const
{
    return m_pViewTracker->GetActiveView();
}

// Unlike setting the tracker directly, this also moves the keyboard focus to the view.
void CMainFrame::SetActiveView(QWidget* view)
{
    m_pViewTracker->SetActiveView(view);
    if (view)
        view->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::OnUpdateFilePrintData(CCmdUI& ui)
{
    CCrevonDoc* doc = m_app.GetDocument();
    ui.Enable(doc && doc->m_current.memberCount > 0);
}

// Preview is enabled under the same rule as printing.
void CMainFrame::OnUpdateFilePrintPreviewData(CCmdUI& ui)
{
    OnUpdateFilePrintData(ui);
}

// The order decides which target sees a command first. The active view is included only when it is
// also a CCmdTarget. The const_cast is there because this const method returns non-const targets.
std::vector<CCmdTarget*> CMainFrame::CommandChain() const
{
    std::vector<CCmdTarget*> chain;
    if (auto* view = dynamic_cast<CCmdTarget*>(GetActiveView()))
        chain.push_back(view);
    chain.push_back(m_pDocCommands.get());
    chain.push_back(const_cast<CMainFrame*>(this));
    chain.push_back(&m_app);
    return chain;
}

bool CMainFrame::SendCommand(unsigned id)
{
    return m_router.Execute(id);
}

QMenu* CMainFrame::GetPointMenu()
{
    // Built on the first request and reused afterwards; its parent is the frame.
    if (!m_pPointMenu)
        m_pPointMenu = m_pActions->BuildPopup(IDR_POINT_MENU, 0, this);
    return m_pPointMenu;
}

void CMainFrame::UpdateFrameTitle()
{
    // With no document the title is left as it is.
    if (!m_pDocument)
        return;
    const QString title = QString::fromStdString(m_pDocument->GetTitle()) + QStringLiteral(" - ")
                          + QString::fromUtf8(GetAppTitle());
    // Comparing first avoids setting the same title on every pass of the event loop.
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CMainFrame::OnHelpFinder()
{
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kHelpFile);
    // The same message covers a missing file and the desktop failing to open it.
    const auto tell = [this, path] {
        CrevonMessageBox(QStringLiteral("找不到帮助文件 %1，或没有可以打开它的程序。").arg(path),
                         MB_OK | MB_ICONINFORMATION, this);
    };
    if (QFileInfo::exists(path))
        OpenWithDesktop(path, this, tell);
    else
        tell();
}

void CMainFrame::ActivateNextPane(bool forward)
{
    QWidget* active = GetActiveView();
    // Forward moves from the point view to the member table, and from any other view to the point
    // view.
    QWidget* next = (active == m_pPointView) == forward ? static_cast<QWidget*>(m_pCompView)
                                                        : static_cast<QWidget*>(m_pPointView);
    m_pViewTracker->SetActiveView(next);
    next->setFocus(Qt::OtherFocusReason);
}

bool CMainFrame::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !m_bActivatedOnce) {
        // The point view is the first active view: it takes the focus the
        // first time the window is activated, before the window would hand
        // it to the first child that accepts it.
        m_bActivatedOnce = true;
        m_pViewTracker->SetActiveView(m_pPointView);
        m_pPointView->setFocus(Qt::ActiveWindowFocusReason);
    }
    // An empty status tip would blank the message area; the idle text is shown instead and the
    // event stops here.
    if (event->type() == QEvent::StatusTip && static_cast<QStatusTipEvent*>(event)->tip().isEmpty()) {
        statusBar()->showMessage(IdleText());
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // An open cell editor's value is stored as before a command, so the
    // save question below knows of it.
    m_pDocument->StoreOpenEdits();
    // A false answer keeps the window open, and OnFrameClosed is told only once the close is
    // accepted.
    if (!m_app.SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
    m_app.OnFrameClosed();
}
