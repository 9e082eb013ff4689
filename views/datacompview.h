#pragma once
// The member table view of the lower splitter pane: every member of the
// current data set in a grid covering the whole client, one row per member
// under two title rows. Name, kind, creation date and time and remark are
// edited in place and stored as undoable member replaces; the row the user
// moves to makes its member current.

#include <QRect>
#include <QWidget>
#include <memory>
#include <vector>

#include "cmdtarget.h"
#include "docbase.h"
#include "gridref.h"
#include "gridtable.h"
#include "records.h"

class CCrevonDoc;
class CGridCmdTarget;
class CGridCtrl;
struct GridClosedEdit;

class CDataCompView : public QWidget, public CViewBase, public CCmdTarget {
    Q_OBJECT
public:
    explicit CDataCompView(QWidget* parent = nullptr);
    ~CDataCompView() override;

    void SetDocument(CCrevonDoc* document);
    CCrevonDoc* GetDocument() const { return m_pDocument; }

    // Every refresh refills the table, whatever the hint.
    void OnUpdate(CViewBase* sender, intptr_t hint, void* hintObject) override;
    bool StoreOpenEdit() override;
    int GetUpdateCount() const { return m_nUpdates; }
    // The grid is offered every command first.
    bool OnCmdMsg(unsigned id, CmdCode code, CCmdUI* pCmdUI) override;

    void FillMemberGrid();
    void ResizeGrid();
    CGridCtrl* GetGridCtrl() const { return m_pGrid; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnGridSelecting(int row, int col);
    void OnGridCellChanged(int row, int col);
    // Stores a cell's value into member `member` as an undoable replace;
    // true when the member changed.
    bool StoreMemberCell(int member, int col, const QString& text);
    // Reads the text (or kind, or time) of the cell in table row `row` into
    // `member` as StoreMemberCell does; true when the member changed.
    bool ReadMemberCell(MemberRecord& member, int row, int col, const QString& text);
    // Stores the cells a paste wrote into the members their rows show, as
    // one undo step, and refreshes.
    void OnGridPasted(const std::vector<CGridCellRef>& cells);
    // An edit that closing the editors for a refill ended, stored while its
    // row still shows the member it showed when the editor opened.
    bool StoreClosedEdit(const GridClosedEdit& closed);

    CCrevonDoc* m_pDocument = nullptr;
    int m_nUpdates = 0;
    CGridCtrl* m_pGrid = nullptr;
    std::unique_ptr<CGridCmdTarget> m_gridCommands;
    QRect m_gridRect;              // the client rectangle the grid was last moved to
    int m_tableMember = -1;        // the current member when filled (-1: none)
    std::unique_ptr<MemberRecord> m_tableMemberCopy;  // its values then
    TableEditReports m_editReports;  // its text editor's reports not read back yet
};
