#pragma once
// The control panel: a docking bar whose body is a frame (an empty tab
// control in the original layout) with the page of the member and point
// tree laid over it, both placed by the bar's state.

#include <QRect>

#include "mycontrolbar.h"

class CCrevonDoc;
class CWorkSpaceDlg;
class CWorkSpaceDlgM;
class QFrame;

// Where the frame and the page go in the bar's client area (the title
// strip included) of size `client`: floating, docked horizontally (top or
// bottom) or vertically (left or right).
struct TabBarPlacement {
    QRect tab;
    QRect page;
};
TabBarPlacement PlaceTabBar(bool floating, bool dockedHorz, QSize client);

class CMyTabCtrlBar : public CMyControlBar {
    Q_OBJECT
public:
    // The page's tree view attaches to `document`.
    explicit CMyTabCtrlBar(CCrevonDoc* document, QWidget* parent = nullptr);
    ~CMyTabCtrlBar() override;

    bool Create(QMainWindow* parent, unsigned id, const QString& title, QSize defaultSize) override;

    // The tree dialog inside the page's view.
    CWorkSpaceDlg* GetTreeDlg() const;

    QFrame* m_tabCtrl = nullptr;
    CWorkSpaceDlgM* m_dlgPage = nullptr;

protected:
    void OnWindowPosChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CCrevonDoc* m_pDocument;
    QWidget* m_body = nullptr;
};
