/*
 * Ties the tree dialog to the document and to the panel's size: the view joins the document's list
 * of views, rebuilds the dialog's tree on refreshes, and passes each new viewport size to the
 * dialog for a layout pass.
 */
#include "workspaceview.h"

#include <QEvent>

#include "commandids.h"
#include "dialogunits.h"
#include "document.h"
#include "workspacedlg.h"

namespace {
constexpr intptr_t kNoRebuildHints = 0x65;
constexpr int kViewInset = 5;
}  // namespace

CWorkSpaceView::CWorkSpaceView(CCrevonDoc* document, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    m_dlg = new CWorkSpaceDlg;
    m_dlg->Create(IDD_WORKSPACE_TREE, this);
    SetDocument(document);
}

CWorkSpaceView::~CWorkSpaceView()
{
    // Detaching here keeps the document from holding a pointer to a view that is being destroyed.
    SetDocument(nullptr);
}

void CWorkSpaceView::SetDocument(CCrevonDoc* document)
{
    // The old document drops the view before the new one adds it, so the view is listed by at most
    // one document.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    m_pDocument = document;
    if (m_pDocument)
        m_pDocument->AddView(this);
}

void CWorkSpaceView::OnUpdate(CViewBase*, intptr_t hint, void*)
{
    // Only the low 16 bits are tested: hint 1 gives 1 & 0x65 = 1 and skips the rebuild, while hint
    // 2 or 0x10000 gives 0 and rebuilds.
    if ((hint & 0xFFFF) & kNoRebuildHints)
        return;
    m_dlg->FillTree();
}

bool CWorkSpaceView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // The dialog is laid out for the viewport's size before the base class handles the resize.
        m_dlg->m_sizeDlg = viewport()->size();
        m_dlg->RecalcLayout();
    }
    return QScrollArea::viewportEvent(event);
}

CWorkSpaceDlgM::CWorkSpaceDlgM(CCrevonDoc* document, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dialog%1").arg(IDD_WORKSPACE_PAGE));
    setFont(CDialogUnits::DialogFont());
    m_pView = new CWorkSpaceView(document, this);
    m_pView->setGeometry(rect());
}

void CWorkSpaceDlgM::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A 200 by 100 page gives the view x 5, y 5, width 190, height 90.
    m_pView->setGeometry(rect().adjusted(kViewInset, kViewInset, -kViewInset, -kViewInset));
}
