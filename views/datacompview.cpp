/*
 * Shows the current data set's members in a grid and keeps it in step with the document. Every
 * document update refills the grid, creating it and its command target on first use. Row r from 2
 * on shows member r - 2. Moving to a body row makes that member current in the document's
 * selection. Edits to name, kind, date, time or remark are applied to a copy of the member and
 * handed to the document's ReplaceMember, after which all views update and the document is marked
 * modified. Before a refill, an open editor is closed, and its text is stored only if the member
 * it belonged to still matches the copy taken at the last fill or selection.
 */
#include "datacompview.h"

#include <QEvent>
#include <cstring>

#include "crevonappcore.h"
#include "document.h"
#include "gbk.h"
#include "gridcommands.h"
#include "gridctrl.h"
#include "gridtable.h"

namespace {

// Widths and titles are indexed by column, 0 to 9.
constexpr int kMemberCols = 10;
constexpr int kMemberColWidths[kMemberCols] = {50, 70, 70, 60, 100, 90, 90, 90, 90, 100};
constexpr const char* kMemberTitles[kMemberCols] = {"序号",     "构件号",       "测试类型",     "测点数",
                                                    "建立日期", "建立时间",     "最大缝宽(mm)", "最小缝宽(mm)",
                                                    "平均缝宽(mm)", "备注"};
constexpr const char* kMemberBlockTitle = "构件信息";

// Only the fields the table edits are compared: name, remark, time and kind. The name and remark
// arrays and the time are compared byte for byte over their full size, so bytes after a terminator
// count too.
bool SameMemberValues(const MemberRecord& a, const MemberRecord& b)
{
    return std::memcmp(a.name, b.name, sizeof a.name) == 0 && std::memcmp(a.remark, b.remark, sizeof a.remark) == 0 &&
           std::memcmp(&a.time, &b.time, sizeof a.time) == 0 && a.kind == b.kind;
}

// The text the fill writes into a text column of a member's row; a cell
// left with this text holds no change.
QString MemberCellText(const MemberRecord& member, int col)
{
    // Only the name (1) and remark (9) columns are free text, and other columns give an empty
    // string. ReadMemberCell therefore limits its no-change test to those two columns.
    switch (col) {
    case 1: return GbkToQString(member.name);
    case 9: return GbkToQString(member.remark);
    default: return QString();
    }
}

}  // namespace

CDataCompView::CDataCompView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The command target, made from the grid pointer, goes before the grid is deleted. The document
// link is dropped last.
CDataCompView::~CDataCompView()
{
    m_gridCommands.reset();
    delete m_pGrid;
    m_pGrid = nullptr;
    SetDocument(nullptr);
}

// RemoveView and AddView stay paired: passing nullptr only detaches, and passing the same document
// removes and re-adds this view.
void CDataCompView::SetDocument(CCrevonDoc* document)
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    m_pDocument = document;
    if (m_pDocument)
        m_pDocument->AddView(this);
}

// When the grid was hidden, its current cell is cleared before it is shown, so the refill does not
// remember a cell from before the hide.
void CDataCompView::OnUpdate(CViewBase*, intptr_t, void*)
{
    ++m_nUpdates;
    if (m_pGrid) {
        if (m_pGrid->isHidden())
            m_pGrid->SetCurrentCell(-1, -1);
        m_pGrid->show();
    }
    FillMemberGrid();
}

// The grid's command target sees a command only while the grid exists as a window, and anything it
// does not handle falls to the base class.
bool CDataCompView::OnCmdMsg(unsigned id, CmdCode code, CCmdUI* pCmdUI)
{
    if (m_pGrid && m_pGrid->IsWindow() && m_gridCommands && m_gridCommands->OnCmdMsg(id, code, pCmdUI))
        return true;
    return CCmdTarget::OnCmdMsg(id, code, pCmdUI);
}

void CDataCompView::FillMemberGrid()
{
    // Without a document nothing happens, not even grid creation.
    if (!m_pDocument)
        return;
    const std::vector<MemberRecord>& members = m_pDocument->m_current.members;
    const int n = static_cast<int>(members.size());

    if (!m_pGrid) {
        m_pGrid = CreateTableGrid(this, rect(), kMemberCols, kMemberColWidths);
        // If creation fails, m_pGrid stays null and the next update tries again.
        if (!m_pGrid)
            return;
        m_gridCommands = std::make_unique<CGridCmdTarget>(m_pGrid);
        // Pasted cells go to OnGridPasted rather than through OnGridCellChanged.
        connect(m_pGrid, &CGridCtrl::CellsPasted, this,
                [this](const std::vector<CGridCellRef>& cells) { OnGridPasted(cells); });
    }

    // An edit the refill would overwrite goes to its member first; the
    // refill below shows it.
    if (CloseEditorsForRefill(*m_pGrid, m_editReports,
                              [this](const GridClosedEdit& closed) { return StoreClosedEdit(closed); }))
        RefreshAfterStoredEdit(this, this, [this] { return m_pDocument; });
    // The current cell is read before the rows are rewritten, so it can be restored afterwards.
    const CGridCellRef remembered = m_pGrid->GetCurrentCell();

    CGridCtrl& grid = *m_pGrid;
    PrepareTableRows(grid, n);
    // The kind list offers the texts of kinds 0 and 1. The chosen entry's number is kept as cell
    // data, which ReadMemberCell reads back.
    const QStringList kinds = {QString::fromStdString(CCrevonAppCore::GetKindText(0)),
                               QString::fromStdString(CCrevonAppCore::GetKindText(1))};
    const int rows = grid.GetNumRows();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kMemberCols; ++c) {
            // Row 0 holds the block title in every column, merged below. Row 1 holds the column
            // titles.
            if (r == 0) {
                SetTableCell(grid, r, c, QString::fromUtf8(kMemberBlockTitle));
                continue;
            }
            if (r == 1) {
                SetTableCell(grid, r, c, QString::fromUtf8(kMemberTitles[c]));
                continue;
            }
            const MemberRecord& member = members[r - 2];
            switch (c) {
            // The number column counts from 1: row 2, which is member 0, shows "1".
            case 0: SetTableCell(grid, r, c, QString::asprintf("%d", r - 1)); break;
            case 1: SetTableCell(grid, r, c, MemberCellText(member, c)); break;
            case 2:
                SetTableCell(grid, r, c, QString::fromStdString(CCrevonAppCore::GetKindText(member.kind)),
                             GRIDSTATE_LISTEDIT);
                grid.SetCellOptions(r, c, kinds);
                grid.SetCellData(r, c, member.kind);
                break;
            // Point count and the three widths are read-only, and ReadMemberCell ignores columns 3
            // and 6 to 8 as well.
            case 3: SetTableCell(grid, r, c, QString::asprintf("%d", member.pointCount), GRIDSTATE_READONLY); break;
            case 4: SetTableDateCell(grid, r, c, member.time); break;
            case 5: SetTableTimeCell(grid, r, c, member.time); break;
            case 6:
            case 7:
            case 8: {
                // Column 6 is the maximum width, 7 the minimum and 8 the average.
                const float w = c == 6 ? member.maxWidth : c == 7 ? member.minWidth : member.avgWidth;
                SetTableCell(grid, r, c, TableWidthText(w), GRIDSTATE_READONLY);
                break;
            }
            default: SetTableCell(grid, r, c, MemberCellText(member, c)); break;
            }
        }
    }
    grid.MergeHeaderBlock(0, 0, 0, kMemberCols - 1);
    grid.EnableRedraw(true, true);

    // A selection outside the member list counts as none, and -1 is passed as the member's row.
    const int m = m_pDocument->m_selection.memberIndex;
    const bool memberValid = m >= 0 && m < n;
    ShowTableCell(grid, TableCurrentCell(remembered, memberValid ? m + 2 : -1, rows, kMemberCols - 1));
    // The member and its values are recorded here. StoreClosedEdit later checks against them that
    // an edit still belongs to that member.
    m_tableMember = memberValid ? m : -1;
    if (memberValid)
        m_tableMemberCopy = std::make_unique<MemberRecord>(members[m]);
    else
        m_tableMemberCopy.reset();
}

void CDataCompView::ResizeGrid()
{
    if (!m_pGrid || !m_pGrid->IsWindow())
        return;
    const QRect client = rect();
    // An unchanged client rectangle returns at once, which keeps the call from every paint cheap.
    if (client == m_gridRect)
        return;
    m_pGrid->setGeometry(client);
    m_pGrid->update();
    m_pGrid->EnableRedraw(true, false);
    m_pGrid->RecalcScrollBars();
    m_gridRect = client;
}

bool CDataCompView::event(QEvent* event)
{
    // wParam carries the row and lParam the column, except for WM_NOTIFY, whose lParam goes to
    // NoteEndedEdit. Every message of this event type is consumed with result 0, including ones
    // not handled here.
    if (event->type() == WindowMessageEvent::Type()) {
        auto* msg = static_cast<WindowMessageEvent*>(event);
        const int row = static_cast<int>(msg->wParam);
        const int col = static_cast<int>(msg->lParam);
        if (msg->message == WM_GRID_SELECTING)
            OnGridSelecting(row, col);
        else if (msg->message == WM_GRID_CELLCHANGED)
            OnGridCellChanged(row, col);
        else if (msg->message == WM_NOTIFY)
            NoteEndedEdit(m_editReports, m_pGrid, msg->lParam);
        msg->result = 0;
        return true;
    }
    return QWidget::event(event);
}

void CDataCompView::paintEvent(QPaintEvent*)
{
    // The grid covers the client; nothing is drawn or erased here.
    ResizeGrid();
}

void CDataCompView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ResizeGrid();
}

void CDataCompView::OnGridSelecting(int row, int)
{
    if (!m_pDocument || !m_pGrid)
        return;
    // A click on a title row makes a body row current: follow that row.
    if (row < m_pGrid->GetNumFixedRows())
        row = m_pGrid->GetCurrentCell().row;
    const std::vector<MemberRecord>& members = m_pDocument->m_current.members;
    // Body rows map to members by subtracting the two title rows, so row 4 is member 2. Rows that
    // still land outside the list are ignored.
    const int index = row - 2;
    if (index < 0 || index >= static_cast<int>(members.size()))
        return;
    SelectionState& sel = m_pDocument->m_selection;
    // The selection kind is set on every valid row, but views are updated only when the member
    // differs.
    sel.kind = SEL_MEMBER;
    if (index != sel.memberIndex) {
        sel.memberIndex = index;
        // A newly chosen member starts at its first point, or at -1 when it has none.
        sel.pointIndex = members[index].points.empty() ? -1 : 0;
        // The table keeps its current cell; it only follows the stored member.
        m_tableMember = index;
        m_tableMemberCopy = std::make_unique<MemberRecord>(members[index]);
        m_pDocument->UpdateViews(this, 0);
    }
}

void CDataCompView::OnGridCellChanged(int row, int col)
{
    if (!m_pGrid || !m_pDocument)
        return;
    // The editor a refill closed was read back from its own text then.
    if (TakeStaleReport(m_editReports, row, col))
        return;
    const int m = m_pDocument->m_selection.memberIndex;
    // Only an edit on the selected member's row is stored, and changes reported for other rows are
    // dropped.
    if (m < 0 || m >= static_cast<int>(m_pDocument->m_current.members.size()) || row != m + 2)
        return;
    if (StoreMemberCell(m, col, m_pGrid->GetCellText(row, col))) {
        // Passing no sender refreshes every view, this table included, which refills it from the
        // replaced member.
        m_pDocument->UpdateViews(nullptr, 0);
        m_pDocument->SetModifiedFlag(true);
    }
}

bool CDataCompView::StoreMemberCell(int member, int col, const QString& text)
{
    MemberRecord edited;
    CCrevonAppCore::CopyMember(m_pDocument->m_current.members[member], edited);
    // ReplaceMember is called only when the cell actually changed the copy, and the result is true
    // only when both steps succeed.
    return ReadMemberCell(edited, member + 2, col, text) && m_pDocument->ReplaceMember(member, edited);
}

bool CDataCompView::ReadMemberCell(MemberRecord& edited, int row, int col, const QString& text)
{
    // A cell left as the fill wrote it changes nothing.
    if ((col == 1 || col == 9) && text == MemberCellText(edited, col))
        return false;
    bool changed = false;
    switch (col) {
    case 1: changed = StoreTableText(text, edited.name, sizeof edited.name); break;
    case 2: {
        // The cell data goes through int8_t and then uint8_t, so 1 stays 1 and -1 becomes 255.
        const auto kind = static_cast<uint8_t>(static_cast<int8_t>(m_pGrid->GetCellData(row, col)));
        changed = kind != edited.kind;
        edited.kind = kind;
        break;
    }
    case 4:
    // The date and time columns both write the single time field, read from the grid by
    // StoreTableTime.
    case 5: changed = StoreTableTime(*m_pGrid, row, col, edited.time); break;
    case 9: changed = StoreTableText(text, edited.remark, sizeof edited.remark); break;
    default: break;
    }
    return changed;
}

bool CDataCompView::StoreOpenEdit()
{
    return StoreOpenEditBeforeAction(
        m_pGrid, m_editReports, [this](const GridClosedEdit& closed) { return StoreClosedEdit(closed); }, this, this,
        [this] { return m_pDocument; });
}

bool CDataCompView::StoreClosedEdit(const GridClosedEdit& closed)
{
    // A deletion, undo or other change since the editor opened leaves the
    // typed text unplaced rather than writing it into another member.
    if (m_tableMember < 0 || !m_tableMemberCopy || closed.row != m_tableMember + 2 ||
        (closed.col != 1 && closed.col != 9))
        return false;
    const std::vector<MemberRecord>& members = m_pDocument->m_current.members;
    // The index is checked against the current count first, since a deletion may have shortened
    // the list. Only then are the values compared with the copy.
    if (m_tableMember >= static_cast<int>(members.size()) ||
        !SameMemberValues(members[m_tableMember], *m_tableMemberCopy))
        return false;
    return StoreMemberCell(m_tableMember, closed.col, closed.text);
}
