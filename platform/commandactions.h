#pragma once
// The Qt face of the command routing: one QAction per command id, with the
// prompt as status tip, the tooltip and the toolbar image from the resource
// tables; menus and the toolbar built from those tables; accelerators as
// shortcuts of the frame. Every trigger goes through the router, so a
// command runs only when its update rule leaves it enabled. Update rules
// run when a menu is about to show (its items) and when the event loop
// goes idle (the toolbar's actions).

#include <QObject>
#include <functional>
#include <map>
#include <vector>

#include "commandrouter.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

class CCommandActions : public QObject {
    Q_OBJECT
public:
    CCommandActions(const CCommandRouter& router, QObject* parent = nullptr);

    // The action of a command id, made on first use.
    QAction* Action(unsigned id);
    unsigned IdOf(const QAction* action) const;

    // Fills the menu bar with the pop-ups of a menu resource.
    void BuildMenuBar(QMenuBar* bar, unsigned menuId);
    // A new menu holding the pop-up `index` of a menu resource.
    QMenu* BuildPopup(unsigned menuId, int index, QWidget* parent);
    // Fills the toolbar from the toolbar resource.
    void BuildToolBar(QToolBar* toolBar);
    // Adds the accelerator table as shortcuts of the window.
    void InstallAccelerators(QWidget* window);
    // Makes these commands one exclusive group: menus draw their marks as
    // radio marks.
    void MakeRadioGroup(const std::vector<unsigned>& ids);

    // Runs the update rules of these actions now.
    void UpdateActions(const QList<QAction*>& actions);
    // Runs the update rules of the toolbar's actions now.
    void UpdateToolBar();

    // Routes the command (gated by its update rule); answers whether it ran.
    bool Execute(unsigned id);
    // Runs before every command a menu item, toolbar button or accelerator
    // triggers.
    void SetBeforeCommand(std::function<void()> before) { m_beforeCommand = std::move(before); }

private:
    void ApplyUpdate(QAction* action, unsigned id);
    void FillMenu(QMenu* menu, unsigned menuId, int index);
    // A triggered action's command: the before-command step, then Execute.
    void Trigger(unsigned id);

    const CCommandRouter& m_router;
    std::map<unsigned, QAction*> m_actions;
    std::vector<QToolBar*> m_toolBars;
    bool m_bUpdating = false;
    std::function<void()> m_beforeCommand;
};
