#pragma once
// The control panel's page and the tree's view. The page keeps the view 5
// pixels inside itself; the view is attached to the document like the
// other views, scrolls the tree dialog when the panel is smaller than the
// dialog's minimum, and rebuilds the tree on every refresh but a
// tick-only one.

#include <QScrollArea>
#include <QWidget>

#include "docbase.h"

class CCrevonDoc;
class CWorkSpaceDlg;

class CWorkSpaceView : public QScrollArea, public CViewBase {
    Q_OBJECT
public:
    explicit CWorkSpaceView(CCrevonDoc* document, QWidget* parent = nullptr);
    ~CWorkSpaceView() override;

    void SetDocument(CCrevonDoc* document);
    CCrevonDoc* GetDocument() const { return m_pDocument; }

    // Rebuilds the tree unless the hint's low 16 bits share a bit with
    // 0x65 (HINT_CHECKS_ONLY among them).
    void OnUpdate(CViewBase* sender, intptr_t hint, void* hintObject) override;

    CWorkSpaceDlg* m_dlg = nullptr;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    CCrevonDoc* m_pDocument = nullptr;
};

class CWorkSpaceDlgM : public QWidget {
    Q_OBJECT
public:
    explicit CWorkSpaceDlgM(CCrevonDoc* document, QWidget* parent = nullptr);

    CWorkSpaceView* m_pView = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
