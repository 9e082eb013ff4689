// The point view's table mode: the points of the current member in a grid,
// read back into the document after every edit.

#include <QEvent>

#include "crevonappcore.h"
#include "datalistview.h"
#include "document.h"
#include "gbk.h"
#include "gridcommands.h"
#include "gridctrl.h"
#include "gridtable.h"

namespace {

// Column 0 holds the row index, 1 the point number, 2 the width, 3 and 4 the date and time from
// point.time, and 5 the remark.
constexpr int kPointCols = 6;
constexpr int kPointColWidths[kPointCols] = {50, 80, 95, 150, 150, 280};
constexpr const char* kPointTitles[kPointCols] = {"序号", "测点号", "缝宽值(mm)", "测试日期", "测试时间", "备注"};
constexpr const char* kPointBlockTitle = "测点信息";

bool SamePointValues(const PointRecord& a, const PointRecord& b)
{
    // Only number, remark, time and width are compared, byte for byte. Other fields of the point
    // can differ and still count as the same.
    return std::memcmp(a.number, b.number, sizeof a.number) == 0 &&
           std::memcmp(a.remark, b.remark, sizeof a.remark) == 0 &&
           std::memcmp(&a.time, &b.time, sizeof a.time) == 0 && std::memcmp(&a.width, &b.width, sizeof a.width) == 0;
}

// The text the fill writes into a text column of a point's row; a cell
// left with this text holds no change.
QString PointCellText(const PointRecord& point, int col)
{
    // Only columns 1, 2 and 5 have fill text; any other column gives an empty string.
    switch (col) {
    case 1: return GbkToQString(point.number);
    case 2: return TableWidthText(point.width);
    case 5: return GbkToQString(point.remark);
    default: return QString();
    }
}

}  // namespace

bool CDataListView::event(QEvent* event)
{
    // wParam carries the row and lParam the column. Every window message is consumed, including
    // codes that are not handled.
    if (event->type() == WindowMessageEvent::Type()) {
        auto* msg = static_cast<WindowMessageEvent*>(event);
        const int row = static_cast<int>(msg->wParam);
        const int col = static_cast<int>(msg->lParam);
        switch (msg->message) {
        case WM_GRID_DBLCLK: OnGridDblClk(row, col); return true;
        case WM_GRID_SELECTING: OnGridSelecting(row, col); return true;
        case WM_GRID_CELLCHANGED: OnGridCellChanged(row, col); return true;
        case WM_NOTIFY: NoteEndedEdit(m_editReports, m_pGridCtrl, msg->lParam); return true;
        default: return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool CDataListView::OnCmdMsg(unsigned id, CmdCode code, CCmdUI* pCmdUI)
{
    // The grid's commands get first refusal only in table mode with a live grid; otherwise the
    // base target handles the command.
    if (m_renderState.viewMode == VIEW_TABLE && m_pGridCtrl && m_pGridCtrl->IsWindow() && m_gridCommands &&
        m_gridCommands->OnCmdMsg(id, code, pCmdUI))
        return true;
    return CCmdTarget::OnCmdMsg(id, code, pCmdUI);
}

void CDataListView::FillPointGrid()
{
    // In table mode the view's own scroll range is set to nothing.
    SetScrollSizes({0, 0});
    if (!m_pDocument)
        return;
    const SelectionState& sel = m_pDocument->m_selection;
    const std::vector<MemberRecord>& members = m_pDocument->m_current.members;
    const bool memberValid = sel.memberIndex >= 0 && sel.memberIndex < static_cast<int>(members.size());
    const MemberRecord* member = memberValid ? &members[sel.memberIndex] : nullptr;
    const int n = member ? std::max(0, static_cast<int>(member->points.size())) : 0;

    // The grid is created on the first fill only, and its command target and paste hook are
    // attached at the same time.
    if (!m_pGridCtrl) {
        m_pGridCtrl = CreateTableGrid(this, viewport()->geometry(), kPointCols, kPointColWidths);
        if (!m_pGridCtrl)
            return;
        m_gridCommands = std::make_unique<CGridCmdTarget>(m_pGridCtrl);
        connect(m_pGridCtrl, &CGridCtrl::CellsPasted, this,
                [this](const std::vector<CGridCellRef>& cells) { OnGridPasted(cells); });
    }

    // An edit the refill would overwrite goes to its point first; the
    // refill below shows it.
    if (CloseEditorsForRefill(*m_pGridCtrl, m_editReports,
                              [this](const GridClosedEdit& closed) { return StoreClosedEdit(closed); }))
        RefreshAfterStoredEdit(this, this, [this] { return m_pDocument; });
    // The current cell is taken before the refill so it can be restored afterwards.
    const CGridCellRef remembered = m_pGridCtrl->GetCurrentCell();

    CGridCtrl& grid = *m_pGridCtrl;
    PrepareTableRows(grid, n);
    const int rows = grid.GetNumRows();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kPointCols; ++c) {
            if (r == 0) {
                SetTableCell(grid, r, c, QString::fromUtf8(kPointBlockTitle));
                continue;
            }
            if (r == 1) {
                SetTableCell(grid, r, c, QString::fromUtf8(kPointTitles[c]));
                continue;
            }
            // Row 0 is the block title and row 1 the column titles. Row r shows point r - 2,
            // numbered r - 1 in column 0, so row 2 shows point 0 as "1".
            const PointRecord& point = member->points[r - 2];
            switch (c) {
            case 0: SetTableCell(grid, r, c, QString::asprintf("%d", r - 1)); break;
            case 3: SetTableDateCell(grid, r, c, point.time); break;
            case 4: SetTableTimeCell(grid, r, c, point.time); break;
            default: SetTableCell(grid, r, c, PointCellText(point, c)); break;
            }
        }
    }
    // Drawing and the scroll bars once for all rows: nothing paints while
    // the cells are set.
    grid.MergeHeaderBlock(0, 0, 0, kPointCols - 1);
    m_gridRect = viewport()->geometry();
    grid.setGeometry(m_gridRect);
    grid.update();
    grid.EnableRedraw(true, true);

    const int p = sel.pointIndex;
    const bool pointValid = member && p >= 0 && p < n;
    // The row of the selected point is passed when it is valid, otherwise -1.
    ShowTableCell(grid, TableCurrentCell(remembered, pointValid ? p + 2 : -1, rows, kPointCols - 1));

    // These record which member and point the table showed, and a copy of that point.
    // StoreClosedEdit uses them to tell whether an editor's row still matches the document.
    m_tableMember = memberValid ? sel.memberIndex : -1;
    m_tablePoint = pointValid ? p : -1;
    if (pointValid)
        m_tablePointCopy = std::make_unique<PointRecord>(member->points[p]);
    else
        m_tablePointCopy.reset();
}

void CDataListView::ResizeGrid()
{
    if (!m_pGridCtrl || !m_pGridCtrl->IsWindow())
        return;
    const QRect client = viewport()->geometry();
    // Nothing is done while the viewport geometry is unchanged.
    if (client == m_gridRect)
        return;
    m_pGridCtrl->setGeometry(client);
    m_pGridCtrl->update();
    m_pGridCtrl->EnableRedraw(true, false);
    m_pGridCtrl->RecalcScrollBars();
    m_gridRect = client;
}

void CDataListView::OnGridSelecting(int row, int)
{
    const int m = CurrentMember();
    if (m < 0 || !m_pGridCtrl)
        return;
    // A click on a title row makes a body row current: follow that row.
    if (row < m_pGridCtrl->GetNumFixedRows())
        row = m_pGridCtrl->GetCurrentCell().row;
    // A row below the body, such as a title row that has no body row as the current cell, gives a
    // negative index and is ignored.
    const int p = row - 2;
    if (p < 0 || p >= static_cast<int>(m_pDocument->m_current.members[m].points.size()))
        return;
    SelectionState& sel = m_pDocument->m_selection;
    sel.kind = SEL_POINT;
    // The document and other views are updated only when the selection actually moves to another
    // point.
    if (p != sel.pointIndex) {
        sel.pointIndex = p;
        // The table keeps its current cell; it only follows the stored point.
        m_tablePoint = p;
        m_tablePointCopy = std::make_unique<PointRecord>(m_pDocument->m_current.members[m].points[p]);
        m_pDocument->UpdateViews(this, 0);
    }
}

void CDataListView::OnGridDblClk(int row, int col)
{
    const int m = CurrentMember();
    // Only a double-click on the index column of a body row switches to the image view of that
    // point.
    if (col != 0 || row < 2 || m < 0 ||
        row - 2 >= static_cast<int>(m_pDocument->m_current.members[m].points.size()))
        return;
    SelectionState& sel = m_pDocument->m_selection;
    sel.kind = SEL_POINT;
    sel.pointIndex = row - 2;
    m_pDocument->m_display.viewMode = VIEW_IMAGE;
    m_pDocument->UpdateViews(nullptr, 0);
}

void CDataListView::OnGridCellChanged(int row, int col)
{
    if (!m_pGridCtrl)
        return;
    // The editor a refill closed was read back from its own text then.
    if (TakeStaleReport(m_editReports, row, col))
        return;
    const int m = CurrentMember();
    if (m < 0)
        return;
    const int p = m_pDocument->m_selection.pointIndex;
    // Only an edit in the row of the selected point is written to the document.
    if (p < 0 || p >= static_cast<int>(m_pDocument->m_current.members[m].points.size()) || row != p + 2)
        return;
    if (StorePointCell(m, p, col, m_pGridCtrl->GetCellText(row, col))) {
        m_pDocument->UpdateViews(nullptr, 0);
        m_pDocument->SetModifiedFlag(true);
    }
}

bool CDataListView::StorePointCell(int member, int point, int col, const QString& text)
{
    PointRecord edited;
    CCrevonAppCore::CopyPoint(m_pDocument->m_current.members[member].points[point], edited);
    // Short-circuit evaluation means ReplacePoint runs only when ReadPointCell reports a change to
    // the copy.
    return ReadPointCell(edited, point + 2, col, text) && m_pDocument->ReplacePoint(member, point, edited);
}

bool CDataListView::ReadPointCell(PointRecord& edited, int row, int col, const QString& text)
{
    // A cell left as the fill wrote it changes nothing: leaving an editor
    // never rounds a width or rewrites a text.
    if ((col == 1 || col == 2 || col == 5) && text == PointCellText(edited, col))
        return false;
    bool changed = false;
    switch (col) {
    case 1: changed = StoreTableText(text, edited.number, sizeof edited.number); break;
    case 2: {
        const float w = ParseTableWidth(text);
        // The comparison is exact on float values, so text that parses to the stored width counts
        // as no change.
        changed = w != edited.width;
        edited.width = w;
        break;
    }
    case 3:
    // The date and time are read from the grid cell itself rather than from the text.
    case 4: changed = StoreTableTime(*m_pGridCtrl, row, col, edited.time); break;
    case 5: changed = StoreTableText(text, edited.remark, sizeof edited.remark); break;
    default: break;
    }
    return changed;
}

bool CDataListView::StoreOpenEdit()
{
    // Passes StoreClosedEdit as the way to write back any editor still open before an action runs.
    return StoreOpenEditBeforeAction(
        m_pGridCtrl, m_editReports, [this](const GridClosedEdit& closed) { return StoreClosedEdit(closed); }, this, this,
        [this] { return m_pDocument; });
}

bool CDataListView::StoreClosedEdit(const GridClosedEdit& closed)
{
    // Only while the row still shows the point it showed when the editor
    // opened: a deletion, undo or other change since then leaves the typed
    // text unplaced rather than writing it into another point.
    if (m_tablePoint < 0 || !m_tablePointCopy || closed.row != m_tablePoint + 2 || closed.col < 1 ||
        closed.col > 5 || closed.col == 3 || closed.col == 4)
        return false;
    const std::vector<MemberRecord>& members = m_pDocument->m_current.members;
    // The member and point must still exist, and their values must equal the copy taken at the
    // last fill or selection.
    if (m_tableMember < 0 || m_tableMember >= static_cast<int>(members.size()) ||
        m_tablePoint >= static_cast<int>(members[m_tableMember].points.size()) ||
        !SamePointValues(members[m_tableMember].points[m_tablePoint], *m_tablePointCopy))
        return false;
    return StorePointCell(m_tableMember, m_tablePoint, closed.col, closed.text);
}
