// Storing a paste in the point table and in the member table: every written
// cell is read back into the item its row shows by the same rules as typed
// text, and the whole paste becomes one undo step.

#include "tablepaste.h"

#include <QDateTime>
#include <QDateTimeEdit>

#include "crevonappcore.h"
#include "datacompview.h"
#include "datalistview.h"
#include "document.h"
#include "gridctrl.h"

void TakePastedValues(CGridCtrl& grid, const std::vector<CGridCellRef>& cells)
{
    for (const CGridCellRef& c : cells) {
        const CGridCellRecord* cell = grid.CellAt(c.row, c.col);
        // A reference that finds no cell is skipped.
        if (!cell)
            continue;
        const QString text = cell->text;
        if (cell->state & GRIDSTATE_LISTEDIT) {
            const qsizetype index = cell->options.indexOf(text);
            if (index >= 0)
                grid.SetCellData(c.row, c.col, static_cast<int32_t>(index));
        } else if (cell->state & (GRIDSTATE_DATEEDIT | GRIDSTATE_TIMEEDIT)) {
            const bool date = cell->state & GRIDSTATE_DATEEDIT;
            const QDateTimeEdit* picker = date ? grid.GetDateEditor() : grid.GetTimeEditor();
            // The grid's shared editor supplies the display format the text is parsed with;
            // without that editor the cell is left as it was.
            if (!picker)
                continue;
            const QDateTime read = QDateTime::fromString(text, picker->displayFormat());
            if (!read.isValid())
                continue;
            // The date and time cells of a row show one stamp: the part read
            // goes into each of them, so a paste over both keeps both parts.
            for (int col = 0; col < grid.GetNumCols(); ++col) {
                if (!(grid.GetCellState(c.row, col) & (GRIDSTATE_DATEEDIT | GRIDSTATE_TIMEEDIT)))
                    continue;
                // Only the parsed half of each stamp is replaced. Pasting a time into a row keeps
                // the year, month and day its date and time cells already hold, while hour, minute
                // and second come from the text.
                SYSTEMTIME st = grid.GetCellTime(c.row, col);
                if (date) {
                    st.wYear = static_cast<uint16_t>(read.date().year());
                    st.wMonth = static_cast<uint16_t>(read.date().month());
                    st.wDay = static_cast<uint16_t>(read.date().day());
                } else {
                    st.wHour = static_cast<uint16_t>(read.time().hour());
                    st.wMinute = static_cast<uint16_t>(read.time().minute());
                    st.wSecond = static_cast<uint16_t>(read.time().second());
                }
                grid.SetCellTime(c.row, col, st);
            }
        }
    }
}

std::map<int, std::vector<int>> PastedCellsByRow(const std::vector<CGridCellRef>& cells)
{
    // The map orders rows ascending. A column named twice for a row is listed twice.
    std::map<int, std::vector<int>> rows;
    for (const CGridCellRef& c : cells)
        rows[c.row].push_back(c.col);
    return rows;
}

void CDataListView::OnGridPasted(const std::vector<CGridCellRef>& cells)
{
    if (!m_pDocument || !m_pGridCtrl)
        return;
    TakePastedValues(*m_pGridCtrl, cells);
    const std::vector<MemberRecord>& members = m_pDocument->m_current.members;
    // m_tableMember is the member whose points the grid shows. When it is out of range nothing
    // counts as changed, and the grid is refilled.
    const int m = m_tableMember;
    int changedPoints = 0, lastChanged = -1;
    MemberRecord edited;
    if (m >= 0 && m < static_cast<int>(members.size())) {
        // Edits go into a copy, so the document is untouched until one replace call stores them.
        CCrevonAppCore::CopyMember(members[m], edited);
        for (const auto& [row, cols] : PastedCellsByRow(cells)) {
            // The first two grid rows hold no points, so row 2 is point 0 and row 5 is point 3.
            const int p = row - 2;
            if (p < 0 || p >= static_cast<int>(edited.points.size()))
                continue;
            bool changed = false;
            // Each pasted column is read even after one has changed the point, so every cell of
            // the row reaches the copy.
            for (int col : cols)
                if (ReadPointCell(edited.points[p], row, col, m_pGridCtrl->GetCellText(row, col)))
                    changed = true;
            if (changed) {
                ++changedPoints;
                lastChanged = p;
            }
        }
    }
    if (changedPoints == 0) {
        FillPointGrid();  // the texts that changed nothing give way to the stored values
        return;
    }
    // With exactly one changed point only that point is replaced; with two or more the whole
    // edited member goes in one call.
    if (changedPoints == 1)
        m_pDocument->ReplacePoint(m, lastChanged, edited.points[lastChanged]);
    else
        m_pDocument->ReplaceMember(m, edited);
    // Views are refreshed before the document is marked modified.
    m_pDocument->UpdateViews(nullptr, 0);
    m_pDocument->SetModifiedFlag(true);
}

void CDataCompView::OnGridPasted(const std::vector<CGridCellRef>& cells)
{
    if (!m_pDocument || !m_pGrid)
        return;
    TakePastedValues(*m_pGrid, cells);
    const std::vector<MemberRecord>& members = m_pDocument->m_current.members;
    std::vector<std::pair<int, MemberRecord>> changed;
    for (const auto& [row, cols] : PastedCellsByRow(cells)) {
        // As in the point table, member rows start at grid row 2.
        const int m = row - 2;
        if (m < 0 || m >= static_cast<int>(members.size()))
            continue;
        MemberRecord edited;
        CCrevonAppCore::CopyMember(members[m], edited);
        bool any = false;
        for (int col : cols)
            if (ReadMemberCell(edited, row, col, m_pGrid->GetCellText(row, col)))
                any = true;
        // A row is kept only if at least one of its cells changed the member's copy.
        if (any)
            changed.emplace_back(m, std::move(edited));
    }
    if (changed.empty()) {
        FillMemberGrid();  // the texts that changed nothing give way to the stored values
        return;
    }
    if (changed.size() == 1) {
        m_pDocument->ReplaceMember(changed.front().first, changed.front().second);
    } else {
        // With several changed members, a copy of the whole data set takes each of them at its
        // index and replaces the set in one call.
        DataSet set;
        CCrevonAppCore::CopyDataSet(m_pDocument->m_current, set);
        for (auto& [m, member] : changed)
            set.members[static_cast<size_t>(m)] = std::move(member);
        m_pDocument->ReplaceDataSet(set);
    }
    m_pDocument->UpdateViews(nullptr, 0);
    m_pDocument->SetModifiedFlag(true);
}
