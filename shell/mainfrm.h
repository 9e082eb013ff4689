#pragma once
// The main window: the point view above the member table in a splitter,
// the toolbar, the status bar with its message pane and an empty 230-pixel
// pane, the control panel "控制面板" docked at the left, and the menus.
// It owns the document and its views, tracks the active view and routes
// commands along active view, document, frame and application.

#include <QMainWindow>
#include <memory>

#include "cmdtarget.h"
#include "commandrouter.h"

class CActiveViewTracker;
class CCommandActions;
class CCrevonAppShell;
class CCrevonDoc;
class CDataCompView;
class CDataListView;
class CDocCommands;
class QDockWidget;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;

class CMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    CMainFrame(CCrevonAppShell& app, std::unique_ptr<CCrevonDoc> doc);
    ~CMainFrame() override;

    // Builds views, toolbar, status bar, control panel and menus; false
    // when a part cannot be made.
    bool OnCreate();

    CCrevonDoc* GetActiveDocument() const { return m_pDocument.get(); }
    QWidget* GetActiveView() const;
    CDataListView* GetPointView() const { return m_pPointView; }
    CDataCompView* GetCompView() const { return m_pCompView; }

    // Routes a command as menus, toolbar and keys do (only when its update
    // rule leaves it enabled); answers whether a handler ran.
    bool SendCommand(unsigned id);
    const CCommandRouter& GetRouter() const { return m_router; }
    CCommandActions& GetCommandActions() const { return *m_pActions; }

    // The point pop-up menu (menu 133) with this frame's commands.
    QMenu* GetPointMenu();

    // "<document title> - KelvaneV1.0".
    void UpdateFrameTitle();

    // The point view's row height for a screen height.
    static int SplitterTopHeight(int screenHeight);
    // Sets the rows for a screen of that height (the frame's own screen
    // when 0); the member table takes the rest.
    void ApplySplitterRows(int screenHeight = 0);

    void OnHelpFinder();

    QSplitter* m_wndSplitter = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    QLabel* m_paneSpare = nullptr;
    QDockWidget* m_wndWorkspace = nullptr;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::vector<CCmdTarget*> CommandChain() const;
    void OnCreateClient();
    void ActivateNextPane(bool forward);

    CCrevonAppShell& m_app;
    std::unique_ptr<CCrevonDoc> m_pDocument;
    std::unique_ptr<CDocCommands> m_pDocCommands;
    CCommandRouter m_router;
    CCommandActions* m_pActions = nullptr;
    CActiveViewTracker* m_pViewTracker = nullptr;
    CDataListView* m_pPointView = nullptr;
    CDataCompView* m_pCompView = nullptr;
    QMenu* m_pPointMenu = nullptr;
    bool m_bRowsApplied = false;
};
