#pragma once
// A menu separator that shows at the top of a menu too.

#include <QWidgetAction>

class QMenu;

// A separator line at the top of a menu, where Qt would give a plain
// separator no room. It stays enabled: Qt gives a disabled widget action
// no height.
class CMenuSeparatorAction : public QWidgetAction {
public:
    explicit CMenuSeparatorAction(QMenu* menu);

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    QMenu* m_menu;
};
