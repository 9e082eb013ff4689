/*
 * Builds the program's menus, toolbars and shortcuts from command resources and connects them to a
 * command router. Action keeps one QAction per id, so a command shown both in a menu and on a
 * toolbar shares one action. Triggering it runs Trigger, which calls an optional hook and then the
 * router. Before a menu shows, and whenever the event loop is about to wait, the router's update
 * rules are applied to the actions: enable state, check mark, text and visibility.
 */
#include "commandactions.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

#include "accelerators.h"
#include "commandids.h"
#include "menus.h"
#include "menuseparator.h"
#include "resstrings.h"
#include "toolbar.h"

CCommandActions::CCommandActions(const CCommandRouter& router, QObject* parent)
    : QObject(parent), m_router(router)
{
    // Each time the event loop is about to wait, the visible toolbars are brought up to date.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CCommandActions::UpdateToolBar);
}

QAction* CCommandActions::Action(unsigned id)
{
    auto found = m_actions.find(id);
    if (found != m_actions.end())
        return found->second;
    // The action is owned by this object and carries its id as data, so IdOf can recover it. Its
    // text starts as the tooltip until a menu item sets its own.
    auto* action = new QAction(this);
    action->setData(id);
    const QString tooltip = QString::fromStdString(GetCommandTooltip(id));
    action->setText(tooltip);
    action->setStatusTip(QString::fromStdString(GetCommandPrompt(id)));
    action->setToolTip(tooltip);
    if (const char* image = GetToolbarImagePath(id))
        action->setIcon(QIcon(QString::fromLatin1(image)));
    connect(action, &QAction::triggered, this, [this, id] { Trigger(id); });
    m_actions[id] = action;
    return action;
}

unsigned CCommandActions::IdOf(const QAction* action) const
{
    // A null action, or one without an id, gives 0, which UpdateActions skips.
    return action ? action->data().toUInt() : 0;
}

void CCommandActions::FillMenu(QMenu* menu, unsigned menuId, int index)
{
    // at throws std::out_of_range for an index past the resource's popups.
    const MenuPopupDef& popup = GetMenuResource(menuId).at(size_t(index));
    // Every separator of the resource shows. Qt gives a menu's leading
    // separator no room, so a leading one is a line drawn by a widget.
    menu->setSeparatorsCollapsible(false);
    for (const MenuItemDef& item : popup.items) {
        if (item.id == 0) {
            if (menu->actions().isEmpty())
                menu->addAction(new CMenuSeparatorAction(menu));
            else
                menu->addSeparator();
            continue;
        }
        QAction* action = Action(item.id);
        // The shared action takes the menu's text, wherever else it also appears.
        action->setText(QString::fromUtf8(item.text));
        menu->addAction(action);
        if (item.id == ID_FILE_MRU_FILE1)
            for (unsigned mru = ID_FILE_MRU_FILE1 + 1; mru <= ID_FILE_MRU_FILE4; ++mru) {
                QAction* more = Action(mru);
                more->setVisible(false);
                menu->addAction(more);
            }
    }
    // The action list is read when the menu opens; the guard skips the update if the menu has been
    // deleted.
    QPointer<QMenu> guard(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, guard] {
        if (guard)
            UpdateActions(guard->actions());
    });
}

void CCommandActions::BuildMenuBar(QMenuBar* bar, unsigned menuId)
{
    const auto& popups = GetMenuResource(menuId);
    for (size_t i = 0; i < popups.size(); ++i) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(popups[i].title));
        FillMenu(menu, menuId, int(i));
    }
}

QMenu* CCommandActions::BuildPopup(unsigned menuId, int index, QWidget* parent)
{
    auto* menu = new QMenu(QString::fromUtf8(GetMenuResource(menuId).at(size_t(index)).title), parent);
    FillMenu(menu, menuId, index);
    return menu;
}

void CCommandActions::BuildToolBar(QToolBar* toolBar)
{
    toolBar->setIconSize(QSize(16, 16));
    for (unsigned id : GetToolbarButtons()) {
        if (id == 0)
            toolBar->addSeparator();
        else
            toolBar->addAction(Action(id));
    }
    m_toolBars.push_back(toolBar);
    // The raw pointer is used only for comparison when erasing.
    connect(toolBar, &QObject::destroyed, this, [this, toolBar] {
        std::erase(m_toolBars, toolBar);
    });
    // The first update runs now rather than waiting for the next idle loop.
    UpdateToolBar();
}

void CCommandActions::InstallAccelerators(QWidget* window)
{
    for (const AcceleratorDef& accel : GetAccelerators()) {
        // Each accelerator gets its own action, not cached by id. It is parented to the window and
        // fires only while that window is active.
        auto* shortcut = new QAction(window);
        shortcut->setShortcut(QKeySequence(QString::fromLatin1(accel.keys), QKeySequence::PortableText));
        shortcut->setShortcutContext(Qt::WindowShortcut);
        shortcut->setData(accel.id);
        const unsigned id = accel.id;
        connect(shortcut, &QAction::triggered, this, [this, id] { Trigger(id); });
        window->addAction(shortcut);
    }
}

void CCommandActions::MakeRadioGroup(const std::vector<unsigned>& ids)
{
    auto* group = new QActionGroup(this);
    // Checking one action of the group unchecks the others.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (unsigned id : ids) {
        QAction* action = Action(id);
        action->setCheckable(true);
        group->addAction(action);
    }
}

void CCommandActions::ApplyUpdate(QAction* action, unsigned id)
{
    const CCmdUI ui = m_router.Update(id);
    action->setEnabled(ui.m_bEnabled);
    // Example: a rule calling SetCheck(0) makes the action checkable but unchecked. A rule that
    // sets no check clears a mark left by an earlier pass.
    if (ui.m_bCheckable) {
        // A menu draws an item's image in place of its check or radio mark:
        // an item with a mark shows the mark there (its toolbar button keeps
        // the image).
        action->setIconVisibleInMenu(false);
        action->setCheckable(true);
        action->setChecked(ui.m_nCheck != 0);
    } else if (action->isCheckable()) {
        action->setChecked(false);
        action->setCheckable(false);
    }
    if (ui.m_bTextSet)
        action->setText(ui.m_strText);
    action->setVisible(ui.m_bVisible);
}

void CCommandActions::UpdateActions(const QList<QAction*>& actions)
{
    // A nested call made while a pass runs returns at once.
    if (m_bUpdating)
        return;
    m_bUpdating = true;
    for (QAction* action : actions) {
        const unsigned id = IdOf(action);
        // Only actions created by Action are updated; separators and id 0 are skipped.
        if (id != 0 && !action->isSeparator() && m_actions.count(id))
            ApplyUpdate(action, id);
    }
    m_bUpdating = false;
}

void CCommandActions::UpdateToolBar()
{
    // Hidden toolbars are skipped.
    for (QToolBar* toolBar : m_toolBars)
        if (toolBar->isVisible())
            UpdateActions(toolBar->actions());
}

bool CCommandActions::Execute(unsigned id)
{
    return m_router.Execute(id);
}

void CCommandActions::Trigger(unsigned id)
{
    // The hook runs before every triggered command, whether it comes from a menu, a toolbar or an
    // accelerator. The router's answer is dropped.
    if (m_beforeCommand)
        m_beforeCommand();
    Execute(id);
}
