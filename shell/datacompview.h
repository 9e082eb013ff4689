#pragma once
// The member table view of the lower splitter pane. Its table arrives with
// the grid; until then it is an empty client attached to the document.

#include <QWidget>

#include "cmdtarget.h"
#include "docbase.h"

class CCrevonDoc;

class CDataCompView : public QWidget, public CViewBase, public CCmdTarget {
    Q_OBJECT
public:
    explicit CDataCompView(QWidget* parent = nullptr);
    ~CDataCompView() override;

    void SetDocument(CCrevonDoc* document);
    CCrevonDoc* GetDocument() const { return m_pDocument; }

    void OnUpdate(CViewBase* sender, intptr_t hint, void* hintObject) override;
    int GetUpdateCount() const { return m_nUpdates; }

private:
    CCrevonDoc* m_pDocument = nullptr;
    int m_nUpdates = 0;
};
