/*
 * A blank white widget that joins a document's view list and repaints on each update notification
 * it receives, counting how many arrived.
 */
#include "datacompview.h"

#include "document.h"

CDataCompView::CDataCompView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

CDataCompView::~CDataCompView()
{
    SetDocument(nullptr);
}

// Leaves the old document's view list before joining the new one, so the view is listed with at
// most one document; nullptr only detaches, which the destructor relies on.
void CDataCompView::SetDocument(CCrevonDoc* document)
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    m_pDocument = document;
    if (m_pDocument)
        m_pDocument->AddView(this);
}

void CDataCompView::OnUpdate(CViewBase*, intptr_t, void*)
{
    ++m_nUpdates;
    update();
}
