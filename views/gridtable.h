#pragma once
// What the point table and the member table share: creating their grid,
// preparing its rows, setting one centred cell, placing the current cell
// after a refill, and turning edited cell texts into record values.

#include <QRect>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "gridref.h"
#include "systemtime.h"

class CCrevonDoc;
class CGridCtrl;
class CViewBase;
class QObject;
class QWidget;
struct GridClosedEdit;
struct DateTimeStamp;

// Draw format of every cell of both tables.
constexpr uint32_t TABLE_CELL_FORMAT = 0x8025;  // DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS

// A grid over `rect` of `parent` (id IDC_GRID, visible child) with `cols`
// columns of the given widths; none when it cannot be made.
CGridCtrl* CreateTableGrid(QWidget* parent, const QRect& rect, int cols, const int* widths);

// Editing on, drag and drop and selection off, `bodyRows` rows under two
// fixed rows, one fixed column, button-face colour outside the cells.
void PrepareTableRows(CGridCtrl& grid, int bodyRows);

// Sets text and format together and adds `addState` to the cell's state.
void SetTableCell(CGridCtrl& grid, int row, int col, const QString& text, uint32_t addState = 0);

// Sets the cell's time (before its text) and the date or time text of it.
void SetTableDateCell(CGridCtrl& grid, int row, int col, const DateTimeStamp& stamp);
void SetTableTimeCell(CGridCtrl& grid, int row, int col, const DateTimeStamp& stamp);

// The cell to make current after a refill of `rows` rows: the wanted row (or
// the remembered row when `wantRow` < 0 or already there), in the
// remembered column when it lies in 1 .. lastCol, else column 1. A
// remembered cell outside the body of the new rows is dropped: no cell.
CGridCellRef TableCurrentCell(const CGridCellRef& remembered, int wantRow, int rows, int lastCol);

// Sets the cell current and scrolls it into view.
void ShowTableCell(CGridCtrl& grid, const CGridCellRef& cell);

// Stores text into a fixed text field: its GBK bytes cut to size - 1 bytes
// (a double-byte character cut at the limit leaves its first byte), NUL
// terminated, the rest zero. True when the field's bytes changed.
bool StoreTableText(const QString& text, char* field, size_t size);

// A width typed into a cell: the leading decimal number of the text (0 when
// there is none; a point before the decimals in every locale), as a float;
// not a number or below 0 gives 0, above 20 gives 20.
float ParseTableWidth(const QString& text);
// A width as the tables show it: two decimals after a point ("-1.00").
QString TableWidthText(float width);

// The cell's time as a stamp; true when it differs from `stamp` (which then
// holds it).
bool StoreTableTime(CGridCtrl& grid, int row, int col, DateTimeStamp& stamp);

// What a table's view still has to read back of its text editor's end
// reports, which the grid posts.
struct TableEditReports {
    CGridCellRef ended;  // an editor ended; its report is on its way
    CGridCellRef stale;  // a report whose text a refill stored already
};

// The grid's WM_NOTIFY (its lParam): a GRIDN_ENDEDIT of `grid` notes that
// the text editor of that cell ended and its report is on its way.
void NoteEndedEdit(TableEditReports& reports, const CGridCtrl* grid, intptr_t notifyParam);

// Closes the grid's editors before a refill. The text of a text editor that
// is open, or that ended with its report still on its way (a click in the
// control panel ends it, then refreshes), goes to `store` first, since the
// refill would overwrite the cell it stored into; that report is then
// stale. Answers what `store` answered (false when no such editor).
bool CloseEditorsForRefill(CGridCtrl& grid, TableEditReports& reports,
                           const std::function<bool(const GridClosedEdit&)>& store);
// Stores what the open editor holds before a command, a click elsewhere or
// closing the window acts, as a click on another cell would. A text editor's
// text goes to `store` as above; after that store the document counts as
// modified and the other views are refreshed as RefreshAfterStoredEdit
// does. An open picker commits: a changed value is reported to the view,
// which stores it as its own step, and one left as it opened stores
// nothing. True when something was stored or reported; false without a grid.
bool StoreOpenEditBeforeAction(CGridCtrl* grid, TableEditReports& reports,
                               const std::function<bool(const GridClosedEdit&)>& store, QObject* context,
                               CViewBase* sender, const std::function<CCrevonDoc*()>& document);
// The report of (row, col) arrived: true, and forgets it, when a refill
// stored its text already.
bool TakeStaleReport(TableEditReports& reports, int row, int col);

// After a refill stored an edit: the document counts as modified, and once
// the event in progress is done every view but `sender` (the view that goes
// on to refill from the stored data; also the context, whose end cancels
// it) is refreshed. Not at once: the views the refresh in progress has
// passed, its sender among them, may be in the middle of the click that
// sent it.
void RefreshAfterStoredEdit(QObject* context, CViewBase* sender, const std::function<CCrevonDoc*()>& document);
