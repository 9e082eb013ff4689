#pragma once
// The main window: the point view above the member table in a splitter,
// the toolbar, the status bar with its message pane and an empty 230-pixel
// pane, the control panel "控制面板" docked at the left, and the menus.
// It owns the document and its views, tracks the active view and routes
// commands along active view, document, frame and application.

#include <QMainWindow>
#include <cstdint>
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
class CMyTabCtrlBar;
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
    // Makes a view the active one, with the focus (the change is announced).
    void SetActiveView(QWidget* view);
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

    // The menu's print and preview: members exist and the run has a
    // default printer (the PDF output always counts as one).
    void OnUpdateFilePrintData(CCmdUI& ui);
    void OnUpdateFilePrintPreviewData(CCmdUI& ui);

    // View mode and zoom (viewcommands.cpp): each writes the display
    // settings and refreshes the views.
    void OnViewImage();
    void OnViewThumbnails();
    void OnViewTable();
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomDefault();
    void OnViewControlPanel();

    // Undo, redo, restore and the member and point edits (editcommands.cpp).
    void OnEditUndo();
    void OnEditRedo();
    void OnEditRestore();
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditDelete();
    void OnEditInsert();
    void OnEditAdd();
    void OnEditAddMember();

    // Ticks and automatic reading (tickcommands.cpp).
    void OnCheckAll();
    void OnCheckNone();
    void OnCheckDetection();
    void OnCheckMonitoring();
    void OnAutoRead();

    // Print setup (printsetupcommand.cpp).
    void OnFilePrintSetup();
    // Save images and the Excel report (exportcommands.cpp).
    void OnSaveImages();
    void OnReport();

    QSplitter* m_wndSplitter = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    QLabel* m_paneSpare = nullptr;
    CMyTabCtrlBar* m_wndWorkspace = nullptr;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::vector<CCmdTarget*> CommandChain() const;
    void OnCreateClient();
    // The control panel with the member and point tree, docked at the left.
    bool CreateControlPanel();
    void ActivateNextPane(bool forward);

    // The document's selection names an existing point of the current data.
    static bool IsPointSelected(const CCrevonDoc& doc);
    void RegisterViewCommands();
    void RegisterEditCommands();
    void RegisterTickCommands();
    void RegisterPrintSetupCommand();
    void RegisterExportCommands();
    // Sets the view mode, writes the display settings, refreshes.
    void SetViewMode(int mode);
    // Writes the display settings and refreshes the views.
    void StoreDisplaySettings(CCrevonDoc& doc);
    // Builds, performs and books one member or point edit (op: EDIT_CUT,
    // EDIT_COPY, EDIT_PASTE, EDIT_DELETE, EDIT_INSERT_CLIP, EDIT_ADD_CLIP).
    void PerformSelectionEdit(int op);
    // Whether the clipboard item fits the record the edit would build.
    bool CanTakeClipboardItem(int op) const;
    // Sets the tick bytes by member kind: ticks[kind 0], ticks[kind 1],
    // ticks[other kinds]; one undoable step when any byte changes.
    void ApplyTicks(const uint8_t ticks[3]);
    // The control panel's tree takes the new tick states of the document
    // here (its check boxes and the "全部" box); nothing to do while the
    // panel holds no tree.
    void RefreshTreeCheckStates();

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
    bool m_bActivatedOnce = false;  // the window has been active
};
