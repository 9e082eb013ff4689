/*
 * Builds and fills the grid the tables share and carries edited cell texts back into records. A
 * text editor reports its end through a posted notification. TableEditReports holds the cell whose
 * report is still on its way and the cell whose text a refill already stored, so each edit is
 * stored once. After a store, RefreshAfterStoredEdit marks the document and queues the other
 * views' refresh.
 */
#include "gridtable.h"

#include <QByteArray>
#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "crevonappcore.h"
#include "document.h"
#include "gbk.h"
#include "gridctrl.h"
#include "numbertext.h"
#include "records.h"
#include "syscolor.h"

// widths must hold cols entries. A grid whose Create fails is deleted here, so the caller owns
// only a non-null result.
CGridCtrl* CreateTableGrid(QWidget* parent, const QRect& rect, int cols, const int* widths)
{
    auto* grid = new CGridCtrl(0, 0, 0, 0);
    if (!grid->Create(rect, parent, IDC_GRID)) {
        delete grid;
        return nullptr;
    }
    grid->SetNumCols(cols);
    for (int c = 0; c < cols; ++c)
        grid->SetColWidth(c, widths[c], 0);
    return grid;
}

void PrepareTableRows(CGridCtrl& grid, int bodyRows)
{
    grid.AllowEditing(true);
    grid.AllowDragDrop(false);
    grid.AllowSelection(false);
    // Rows 0 and 1 are fixed headers, so bodyRows 5 gives 7 rows, with the body in rows 2 to 6.
    grid.SetNumRows(bodyRows + 2);
    grid.SetNumFixedRows(2);
    grid.SetNumFixedCols(1);
    grid.SetGridBkColor(GetSysColor(COLOR_BTNFACE));
    grid.AllowSelection(false);
}

void SetTableCell(CGridCtrl& grid, int row, int col, const QString& text, uint32_t addState)
{
    GridItem item;
    item.row = row;
    item.col = col;
    item.mask = GRIDITEM_TEXT | GRIDITEM_FORMAT;
    item.text = text;
    item.format = TABLE_CELL_FORMAT;
    grid.SetCellFields(&item);
    // State bits are only ever added, never cleared; an addState of 0 leaves the state unread.
    if (addState)
        grid.SetCellState(row, col, grid.GetCellState(row, col) | addState);
}

void SetTableDateCell(CGridCtrl& grid, int row, int col, const DateTimeStamp& stamp)
{
    grid.SetCellTime(row, col, CCrevonAppCore::StampToSystemTime(stamp));
    SetTableCell(grid, row, col, QString::asprintf("%d-%d-%d", stamp.year, stamp.month, stamp.day),
                 GRIDSTATE_DATEEDIT);
}

void SetTableTimeCell(CGridCtrl& grid, int row, int col, const DateTimeStamp& stamp)
{
    grid.SetCellTime(row, col, CCrevonAppCore::StampToSystemTime(stamp));
    SetTableCell(grid, row, col, QString::asprintf("%d:%02d:%02d", stamp.hour, stamp.minute, stamp.second),
                 GRIDSTATE_TIMEEDIT);
}

CGridCellRef TableCurrentCell(const CGridCellRef& remembered, int wantRow, int rows, int lastCol)
{
    // For example, with remembered (4,3), wantRow -1 and lastCol 5: 6 rows keep (4,3), while 4
    // rows put row 4 past the body and give no cell.
    if (wantRow < 0 || remembered.row == wantRow) {
        const bool inBody = remembered.row >= 2 && remembered.row < rows && remembered.col >= 1 &&
                            remembered.col <= lastCol;
        return inBody ? remembered : CGridCellRef();
    }
    // wantRow itself is not checked against rows; a remembered column 9 with lastCol 5 gives
    // (wantRow, 1).
    const int col = remembered.col >= 1 && remembered.col <= lastCol ? remembered.col : 1;
    return {wantRow, col};
}

void ShowTableCell(CGridCtrl& grid, const CGridCellRef& cell)
{
    grid.SetCurrentCell(cell);
    grid.ScrollToCell(cell);
}

bool StoreTableText(const QString& text, char* field, size_t size)
{
    const QByteArray bytes = QStringToGbk(text);
    const size_t n = std::min(static_cast<size_t>(bytes.size()), size - 1);
    // The whole field is compared, padding included: a field holding "ab", NUL, "x" counts as
    // changed by the text "ab", since the stored bytes end in zeros. size must be at least 1.
    QByteArray stored(static_cast<int>(size), '\0');
    std::memcpy(stored.data(), bytes.constData(), n);
    if (std::memcmp(stored.constData(), field, size) == 0)
        return false;
    std::memcpy(field, stored.constData(), size);
    return true;
}

float ParseTableWidth(const QString& text)
{
    double parsed = 0.0;
    ParseLeadingDecimal(text.toStdString(), parsed);
    float w = static_cast<float>(parsed);
    // NaN compares false with 0, so it needs its own test. For example, "-3" gives 0 and "25"
    // gives 20.
    if (std::isnan(w) || w < 0.0f)
        w = 0.0f;
    if (w > 20.0f)
        w = 20.0f;
    return w;
}

QString TableWidthText(float width)
{
    return QString::fromStdString(FormatDecimal(static_cast<double>(width), 2));
}

bool StoreTableTime(CGridCtrl& grid, int row, int col, DateTimeStamp& stamp)
{
    // read starts as a copy of stamp, so any field the conversion leaves unwritten still matches
    // stamp.
    DateTimeStamp read = stamp;
    CCrevonAppCore::SystemTimeToStamp(grid.GetCellTime(row, col), read);
    if (std::memcmp(&read, &stamp, sizeof stamp) == 0)
        return false;
    stamp = read;
    return true;
}

void NoteEndedEdit(TableEditReports& reports, const CGridCtrl* grid, intptr_t notifyParam)
{
    const auto* nm = reinterpret_cast<const GridNotify*>(notifyParam);
    // Only this grid's end-of-edit notices count, and a later notice replaces an earlier one that
    // has not been read.
    if (nm && nm->hwndFrom == grid && nm->code == GRIDN_ENDEDIT)
        reports.ended = CGridCellRef(nm->row, nm->col);
}

namespace {

bool StoreEnded(const GridClosedEdit& closed, TableEditReports& reports,
                const std::function<bool(const GridClosedEdit&)>& store)
{
    // ended is cleared and stale is set before store runs, so TakeStaleReport swallows the report
    // posted for this cell when it arrives.
    reports.ended = CGridCellRef();
    reports.stale = CGridCellRef(closed.row, closed.col);
    return store(closed);
}

// A text editor that ended with its report still on its way: the cell holds
// the text the editor stored into it at its end.
bool StoreReportedEdit(CGridCtrl& grid, TableEditReports& reports,
                       const std::function<bool(const GridClosedEdit&)>& store)
{
    if (reports.ended.row < 0)
        return false;
    GridClosedEdit closed;
    closed.row = reports.ended.row;
    closed.col = reports.ended.col;
    // The editor has already written its text into the cell, so the text is read from the cell.
    closed.text = grid.GetCellText(closed.row, closed.col);
    closed.text_editor = true;
    return StoreEnded(closed, reports, store);
}

}  // namespace

bool CloseEditorsForRefill(CGridCtrl& grid, TableEditReports& reports,
                           const std::function<bool(const GridClosedEdit&)>& store)
{
    GridClosedEdit closed;
    if (grid.CloseCellEditors(&closed))
        return closed.text_editor && StoreEnded(closed, reports, store);
    return StoreReportedEdit(grid, reports, store);
}

bool StoreOpenEditBeforeAction(CGridCtrl* grid, TableEditReports& reports,
                               const std::function<bool(const GridClosedEdit&)>& store, QObject* context,
                               CViewBase* sender, const std::function<CCrevonDoc*()>& document)
{
    if (!grid)
        return false;
    // A picker's report reaches the view before the commit returns: the view
    // has stored a changed value and refreshed by then.
    const bool picked = grid->CommitPickers();
    const bool stored = grid->GetTextEditor() ? CloseEditorsForRefill(*grid, reports, store)
                                              : StoreReportedEdit(*grid, reports, store);
    if (stored)
        RefreshAfterStoredEdit(context, sender, document);
    return picked || stored;
}

bool TakeStaleReport(TableEditReports& reports, int row, int col)
{
    const CGridCellRef cell(row, col);
    // The arriving report settles ended for this cell whether or not it is stale.
    if (reports.ended == cell)
        reports.ended = CGridCellRef();
    if (reports.stale != cell)
        return false;
    reports.stale = CGridCellRef();
    return true;
}

void RefreshAfterStoredEdit(QObject* context, CViewBase* sender, const std::function<CCrevonDoc*()>& document)
{
    if (CCrevonDoc* doc = document())
        doc->SetModifiedFlag(true);
    // The document is looked up again when the queued call runs, so a document gone by then is
    // skipped, and Qt drops the call if context is destroyed first.
    QMetaObject::invokeMethod(
        context,
        [sender, document] {
            if (CCrevonDoc* doc = document())
                doc->UpdateViews(sender, 0);
        },
        Qt::QueuedConnection);
}
