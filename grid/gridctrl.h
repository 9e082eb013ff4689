#pragma once
// CGridCtrl: the program's own table window (member table, point table).
//
// Cells live in rows of CGridCellRecord; rows 0 .. fixed rows - 1 and
// columns 0 .. fixed columns - 1 are the title (header) cells. Geometry is in
// client pixels of the viewport; scroll positions are pixel offsets into the
// body. The grid paints itself through a back buffer. It reports to the
// parent given to Create with the messages of gridmessages.h.

#include "colorref.h"
#include "gridaxis.h"
#include "gridcell.h"
#include "griddroptarget.h"
#include "gridfontcache.h"
#include "gridinplaceedit.h"
#include "griditem.h"
#include "gridlayout.h"
#include "gridmessages.h"
#include "gridref.h"
#include "gridscroll.h"
#include "gridtitletip.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;
class QComboBox;
class QDateTimeEdit;
class QMimeData;

// What the text editor tells the grid when it ends: the edited cell, its
// text and the key that ended it (0 when editing ended otherwise).
struct GridEditNotify {
    const QObject* hwndFrom = nullptr;
    unsigned idFrom = 0;
    int code = 0;
    GridItem item;  // mask GRIDITEM_TEXT | GRIDITEM_DATA; data = the ending key
    Qt::KeyboardModifiers modifiers;  // held with the ending key
};

// What CloseCellEditors ended.
struct GridClosedEdit {
    int row = -1;
    int col = -1;
    QString text;       // the text editor's text, stored into the cell
    bool text_editor = false;  // false: a picker closed without storing
};

constexpr int GRIDLINES_NONE = 0;
constexpr int GRIDLINES_HORZ = 1;
constexpr int GRIDLINES_VERT = 2;
constexpr int GRIDLINES_BOTH = 3;

constexpr unsigned IDC_GRID = 105;

enum GridMouseMode {
    GMM_IDLE = 0,
    GMM_SELECT_ALL = 1,
    GMM_SELECT_COLUMNS = 2,
    GMM_SELECT_ROWS = 3,
    GMM_SELECT_CELLS = 4,
    GMM_OVER_ROW_DIVIDER = 6,
    GMM_SIZING_ROW = 7,
    GMM_OVER_COL_DIVIDER = 8,
    GMM_SIZING_COL = 9,
    GMM_EDIT_ON_RELEASE = 10,
    GMM_DRAG_PENDING = 11,
    GMM_DRAGGING = 12,
};

class CGridCtrl : public QAbstractScrollArea {
    Q_OBJECT

public:
    using CellRow = std::vector<CGridCellRecord>;  // one cell per column

    CGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
    ~CGridCtrl() override;

    // Makes the grid a visible child of `parent` at `rect`; `parent` receives
    // every WM_GRID_* message and GRIDN_* notification.
    bool Create(const QRect& rect, QWidget* parent, unsigned id);
    bool IsWindow() const { return m_bCreated; }
    unsigned GetDlgCtrlID() const { return m_id; }
    QWidget* GetParentWnd() const { return m_pParent; }

    // ---- colours
    void SetBodyTextColor(COLORREF c) { m_bodyTextColor = c; }
    void SetBodyBkColor(COLORREF c) { m_bodyBkColor = c; }
    void SetGridBkColor(COLORREF c) { m_gridBkColor = c; }
    void SetHeaderTextColor(COLORREF c) { m_headerTextColor = c; }
    void SetHeaderBkColor(COLORREF c) { m_headerBkColor = c; }
    COLORREF GetBodyTextColor() const { return m_bodyTextColor; }
    COLORREF GetBodyBkColor() const { return m_bodyBkColor; }
    COLORREF GetGridBkColor() const { return m_gridBkColor; }
    COLORREF GetHeaderTextColor() const { return m_headerTextColor; }
    COLORREF GetHeaderBkColor() const { return m_headerBkColor; }
    COLORREF GetGridLineColor() const { return m_gridLineColor; }
    void SetGridLines(int lines) { m_gridLines = lines; }
    int GetGridLines() const { return m_gridLines; }

    // ---- switches
    void AllowEditing(bool allow) { m_bEditable = allow; }
    bool IsEditable() const { return m_bEditable; }
    void AllowSelection(bool allow);
    bool IsSelectionAllowed() const { return m_bAllowSelection; }
    void AllowDragDrop(bool allow) { m_bAllowDragDrop = allow; }
    bool IsDrawingAllowed() const { return m_bAllowDraw; }

    // ---- counts and sizes
    int GetNumRows() const { return m_rowAxis.Count(); }
    int GetNumCols() const { return m_colAxis.Count(); }
    int GetNumFixedRows() const { return m_rowAxis.FixedCount(); }
    int GetNumFixedCols() const { return m_colAxis.FixedCount(); }
    bool SetNumRows(int n);
    bool SetNumCols(int n);
    bool SetNumFixedRows(int n);
    bool SetNumFixedCols(int n);
    int RowHeightAt(int row) const { return m_rowAxis.Size(row); }
    int ColWidthAt(int col) const { return m_colAxis.Size(col); }
    bool ResizeRow(int row, int height);
    bool SetColWidth(int col, int width, int relayout);
    int GetTotalWidth() const { return ClampToInt(m_colAxis.Total()); }
    int GetTotalHeight() const { return ClampToInt(m_rowAxis.Total()); }
    int GetFixedRowsHeight() const { return ClampToInt(m_rowAxis.FixedExtent()); }
    int GetFixedColsWidth() const { return ClampToInt(m_colAxis.FixedExtent()); }
    bool FitColumnToText(int col);
    bool FitRowToText(int row);

    // ---- cells
    CGridCellRecord* CellAt(int row, int col) const;
    bool IsValidCell(int row, int col) const;
    bool IsValidCell(const CGridCellRef& c) const { return IsValidCell(c.row, c.col); }
    bool IsValidRange(const CGridCellRange& r) const;
    bool IsHeaderCell(int row, int col) const;
    CGridCellRange GetSelectedRange() const;
    // A new cell for (row, col), as the store keeps it.
    virtual CGridCellRecord NewCell(int row, int col);
    virtual void ClearCell(CGridCellRecord* cell, int row, int col);
    bool DeleteAllCells();

    // ---- fields
    bool SetCellFields(const GridItem* item);
    bool GetCellFields(GridItem* item) const;
    virtual QString GetCellText(int row, int col) const;
    bool SetCellText(int row, int col, const QString& text);
    bool SetCellData(int row, int col, int32_t data);
    int32_t GetCellData(int row, int col) const;
    bool SetCellState(int row, int col, uint32_t state);
    uint32_t GetCellState(int row, int col) const;
    // A missing cell is left alone (FALSE); negative counts store nothing.
    bool SetCellOptions(int row, int col, int count, const QString* options);
    bool SetCellOptions(int row, int col, const QStringList& options);
    bool SetCellTime(int row, int col, const SYSTEMTIME& time);
    // A zero time for a missing cell.
    SYSTEMTIME GetCellTime(int row, int col) const;
    uint32_t GetCellFormat(int row, int col) const;
    int GetCellImage(int row, int col) const;
    bool SetCellFont(int row, int col, const LOGFONT* font);
    const LOGFONT* GetCellFont(int row, int col) const;
    void MarkModified(bool modified, int row, int col);
    bool IsGridModified() const { return m_bGridModified; }
    bool CanEditCell(int row, int col) const;
    bool CanEditCell(const CGridCellRef& c) const { return CanEditCell(c.row, c.col); }
    void MergeHeaderBlock(int row, int col, int nRows, int nCols);

    // ---- focus cell and selection
    CGridCellRef SetCurrentCell(int row, int col);
    CGridCellRef SetCurrentCell(const CGridCellRef& c) { return SetCurrentCell(c.row, c.col); }
    CGridCellRef GetCurrentCell() const { return m_focusCell; }
    void SelectBlock(int minRow, int minCol, int maxRow, int maxCol, bool repaintNow);
    void SelectBlock(const CGridCellRange& r, bool repaintNow)
    {
        SelectBlock(r.minRow, r.minCol, r.maxRow, r.maxCol, repaintNow);
    }
    void ClearSelection();
    size_t GetSelectedCount() const { return m_selectedCells.size(); }
    bool IsCellSelected(int row, int col) const { return m_selectedCells.count(GridCellKey(row, col)) != 0; }

    // ---- input (keyboard, mouse) and selection steps
    // WM_KEYDOWN with a virtual key; false when the key is left to the
    // default processing.
    virtual bool OnKeyDown(unsigned vk, Qt::KeyboardModifiers mods);
    // WM_CHAR with a character code.
    void OnChar(unsigned ch, Qt::KeyboardModifiers mods);
    void OnLButtonDown(QPoint point, Qt::KeyboardModifiers mods);
    void OnLButtonUp(QPoint point);
    void OnLButtonDblClk(QPoint point);
    void OnMouseMove(QPoint point, Qt::MouseButtons buttons);
    void OnRButtonDown(QPoint point, Qt::KeyboardModifiers mods);
    void OnRButtonUp(QPoint point);
    // Another window took the mouse (the grid's window was deactivated):
    // the auto-scroll timer and a drag end.
    void OnCaptureChanged();
    void OnTimer(int id);
    void ExtendSelection(const CGridCellRef& cell);
    void SelectAllCells();
    void SelectColumnSpan(const CGridCellRef& cell);
    void SelectRowSpan(const CGridCellRef& cell);
    void SelectCellSpan(const CGridCellRef& cell);
    virtual void OnRowHeaderClick(CGridCellRef& cell);
    virtual void OnColumnHeaderClick(CGridCellRef& cell);
    GridMouseMode GetMouseMode() const { return m_mouseMode; }
    CGridCellRef GetAnchorCell() const { return m_anchorCell; }
    CGridCellRef GetDownCell() const { return m_downCell; }
    int GetTimerId() const { return m_timerId; }
    bool HasMouseCapture() const { return m_bCapture; }
    void SetAllowRowResize(bool allow) { m_bAllowRowResize = allow; }
    void SetAllowColResize(bool allow) { m_bAllowColResize = allow; }
    bool IsListMode() const { return m_bListMode; }
    bool IsSingleRowSelection() const { return m_bSingleRowSelection; }

    // ---- plain-text clipboard and drag and drop (gridctrl_clipboard.cpp)
    // Clears the selected cells that may be edited (it does not copy).
    virtual void CutSelection();
    // The selected block as text/plain, owned by the caller; none when
    // nothing is selected.
    virtual std::unique_ptr<QMimeData> CopySelection();
    // Pastes the offered text from `start` onwards; false, with nothing
    // changed, when `start` may not be edited or no text is offered.
    virtual bool PasteText(const CGridCellRef& start, const QMimeData* data);
    virtual void OnCutCmd();
    virtual void OnCopyCmd();
    virtual void OnPasteCmd();
    virtual void OnSelectAllCmd() { SelectAllCells(); }
    // Drags the selected cells' text (nothing while drag and drop is off).
    virtual void StartDrag();
    // Runs the drag of StartDrag and answers its result; tests replace it.
    using DragRunner = std::function<Qt::DropAction(std::unique_ptr<QMimeData>, Qt::DropActions)>;
    void SetDragRunner(DragRunner runner) { m_runDrag = std::move(runner); }
    // What the drop target asks; points are in client coordinates.
    Qt::DropAction HandleDragEnter(const QMimeData* data, Qt::KeyboardModifiers keyState, QPoint point);
    Qt::DropAction HandleDragOver(const QMimeData* data, Qt::KeyboardModifiers keyState, QPoint point);
    void HandleDragLeave();
    bool HandleDrop(const QMimeData* data, Qt::DropAction effect, QPoint point);
    CGridCellRef GetDragOverCell() const { return m_dragOverCell; }
    CGridDropTarget& GetDropTarget() { return m_dropTarget; }
    bool IsDragDropAllowed() const { return m_bAllowDragDrop; }

    // ---- title tip (gridctrl_tip.cpp)
    void EnableTitleTips(bool enable) { m_bTitleTips = enable; }
    bool GetTitleTips() const { return m_bTitleTips; }
    CGridTitleTip& GetTitleTip() { return m_titleTip; }

    // ---- cell editors
    virtual void BeginCellEdit(int row, int col, unsigned firstKey);
    virtual void CreateTextEditor(const QRect& rect, Qt::Alignment align, unsigned id, int row, int col,
                                  const QString& text, unsigned firstKey);
    virtual void StoreEditedText(int row, int col, const QString& text);
    // Ends the open editor: the text editor stores its text (and posts
    // WM_GRID_CELLCHANGED); a picker is hidden without storing. When
    // `closed` is given it receives the cell and the text that was ended.
    bool CloseCellEditors(GridClosedEdit* closed = nullptr);
    // Each ends its picker when it is open, storing its value into the cell
    // and reporting the cell to the owner: the list's posted, the date's and
    // the time's sent, so the owner has stored it when they return. A date
    // or time left as it opened closes storing and reporting nothing. True
    // when a report was made.
    bool CommitListEditor();
    bool CommitDateEditor();
    bool CommitTimeEditor();
    // Commits whichever of them is open; true when it reported its cell.
    bool CommitPickers();
    void OnTextEditorEnd(const GridEditNotify& nm);
    void OnListEditorSelChange();
    void OnListEditorKillFocus();
    void OnDateEditorChange();
    void OnTimeEditorChange();
    // The live text editor, or none (one that has ended is not live).
    CGridInPlaceEdit* GetTextEditor() const { return m_textEditor; }
    QComboBox* GetListEditor() const { return m_listEditor; }
    QDateTimeEdit* GetDateEditor() const { return m_dateEditor; }
    QDateTimeEdit* GetTimeEditor() const { return m_timeEditor; }

    // ---- drawing, geometry, scrolling
    void EnableRedraw(bool allow, bool resetScrollBars);
    void RecalcScrollBars();
    void ScrollToCell(int row, int col);
    void ScrollToCell(const CGridCellRef& c) { ScrollToCell(c.row, c.col); }
    bool IsCellOnScreen(int row, int col) const;
    bool IsCellOnScreen(const CGridCellRef& c) const { return IsCellOnScreen(c.row, c.col); }
    CGridCellRef GetTopLeftBodyCell() const;
    CGridCellRange GetVisibleBodyRange(QRect* extent = nullptr) const;
    CGridCellRange GetWholeVisibleBodyRange() const;
    bool GetCellTopLeft(int row, int col, QPoint* pt) const;
    bool GetCellTopLeft(const CGridCellRef& c, QPoint* pt) const { return GetCellTopLeft(c.row, c.col, pt); }
    bool GetCellBounds(int row, int col, QRect* rect) const;
    bool GetCellBounds(const CGridCellRef& c, QRect* rect) const { return GetCellBounds(c.row, c.col, rect); }
    bool GetCellTextBounds(int row, int col, QRect* rect) const { return GetCellBounds(row, col, rect); }
    bool GetBlockBounds(const CGridCellRange& block, QRect* rect) const;
    CGridCellRef HitTestCell(QPoint pt, bool includeFixed = true) const;
    bool IsOnRowDivider(QPoint pt) const;
    bool IsOnColumnDivider(QPoint pt) const;
    int GetScrollPosition(int bar, bool trackPos = false) const;
    bool SetScrollPosition(int bar, int pos, bool redraw = true);
    int GetScrollMax(int bar) const { return bar == 0 ? m_hScrollMax : m_vScrollMax; }
    int GetScrollPage(int bar) const { return bar == 0 ? m_hPage : m_vPage; }
    QSize ClientSize() const;
    // The WM_HSCROLL / WM_VSCROLL handlers; thumbPos is the track position
    // of SB_THUMBPOSITION and SB_THUMBTRACK.
    void OnHScroll(int code, int thumbPos = 0) { OnScroll(0, code, thumbPos); }
    void OnVScroll(int code, int thumbPos = 0) { OnScroll(1, code, thumbPos); }
    // The wheel: posts the scroll messages for a turn of zDelta.
    void OnMouseWheel(int zDelta);
    int GetWheelLines() const { return m_wheelLines; }
    void SetWheelLines(int lines) { m_wheelLines = lines; }

    // Sends a GRIDN_* notification (as WM_NOTIFY) to the parent; its result.
    intptr_t NotifyParent(int row, int col, int code);
    virtual QSize MeasureCell(int row, int col);

    // ---- painting
    bool RepaintCell(int row, int col);
    bool RepaintCell(const CGridCellRef& c) { return RepaintCell(c.row, c.col); }
    bool InvalidateCell(const CGridCellRef& c);
    virtual void DrawGrid(QPainter& p, const QRect& clip);
    virtual bool DrawHeaderCell(QPainter& p, int row, int col, QRect rect, bool erase);
    virtual bool DrawDataCell(QPainter& p, int row, int col, QRect rect, bool erase);
    void FillBackground(QPainter& p, const QRect& clip);
    // Invalidates the whole client area (drawn at the next paint).
    void Invalidate();

    // ---- fonts and colours of the desktop
    // The WM_SETFONT handler: the grid's font, copied into every cell; sets
    // the margin and the default row height and column width.
    void SetGridFont(const LOGFONT& font);
    const LOGFONT& GetGridLogFont() const { return m_gridLogFont; }
    int GetMargin() const { return m_margin; }
    int GetDefaultRowHeight() const { return m_defaultRowHeight; }
    int GetDefaultColWidth() const { return m_defaultColWidth; }
    void OnSysColorChange();

signals:
    // After a paste that changed cells: the cells it wrote, in the order
    // written. A view stores them into its document as typed text is.
    void CellsPasted(const std::vector<CGridCellRef>& cells);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    // The cursor position in client coordinates (read by the auto-scroll
    // timer); false when it cannot be read.
    virtual bool GetCursorClientPos(QPoint* pt) const;
    // The grid takes the keyboard focus; an open text editor ends.
    void TakeFocus();

    void InvalidateRect(const QRect& r);
    void OnSize();
    void OnScroll(int bar, int code, int thumbPos);
    void PostToParent(unsigned message, intptr_t wParam, intptr_t lParam);
    GridLayout Layout() const;

    // ---- cell store
    std::vector<CellRow> m_rows;
    GridAxis m_rowAxis;  // row heights and the fixed-row count
    GridAxis m_colAxis;  // column widths and the fixed-column count
    bool m_bEditable = true;
    bool m_bGridModified = false;
    std::unordered_map<uint64_t, CGridCellRef> m_selectedCells;
    std::unordered_map<uint64_t, CGridCellRef> m_prevSelectedCells;
    CGridCellRef m_focusCell;
    CGridCellRef m_anchorCell;
    bool m_bAllowSelection = true;
    bool m_bSingleRowSelection = false;
    bool m_bAllowDragDrop = false;
    CGridCellRef m_dragOverCell;  // the cell last highlighted as drop target
    CGridDropTarget m_dropTarget;
    DragRunner m_runDrag;

    // ---- input
    CGridCellRef m_downCell;
    QPoint m_downPoint;
    QPoint m_lastPoint;
    GridMouseMode m_mouseMode = GMM_IDLE;
    int m_timerId = 0;
    QBasicTimer m_autoScrollTimer;
    int m_autoScrollMs = 25;
    bool m_bCapture = false;
    bool m_bRightCapture = false;  // the capture came from a right press
    bool m_bAllowRowResize = true;
    bool m_bAllowColResize = true;
    bool m_bListMode = false;
    bool m_bHandleTab = true;
    int m_sizingMin = 0;  // sizing: the released point stays at or beyond this
    QRect m_sizingLine;   // sizing guide line shown over the cells

    // ---- editors
    QComboBox* m_listEditor = nullptr;
    QDateTimeEdit* m_dateEditor = nullptr;
    QDateTimeEdit* m_timeEditor = nullptr;
    QPointer<CGridInPlaceEdit> m_textEditor;
    int m_editRow = -1;
    int m_editCol = -1;
    QString m_pickerText;  // the cell's text when its picker opened
    QDateTime m_pickerValue;  // the date or time picker's value then
    bool m_bCommitting = false;

    // ---- window
    QPointer<QWidget> m_pParent;
    unsigned m_id = 0;
    bool m_bCreated = false;
    COLORREF m_bodyTextColor;
    COLORREF m_bodyBkColor;
    COLORREF m_gridBkColor;
    COLORREF m_headerTextColor;
    COLORREF m_headerBkColor;
    COLORREF m_gridLineColor;
    COLORREF m_sysTextColor;
    COLORREF m_sysWindowColor;
    COLORREF m_sysFaceColor;
    COLORREF m_sysShadowColor;
    int m_gridLines = GRIDLINES_BOTH;
    bool m_bAllowDraw = true;
    bool m_bDoubleBuffer = true;
    int m_margin = 0;
    int m_defaultColWidth = 30;
    int m_defaultRowHeight = 10;
    int m_vScrollMax = 0;
    int m_hScrollMax = 0;
    int m_hPage = 0;
    int m_vPage = 0;
    int m_trackPos[2] = {0, 0};
    LOGFONT m_gridLogFont;
    int m_dividerRange = 3;
    int m_wheelLines = 3;
    SYSTEMTIME m_newCellTime;  // the time given to the cells made by one call
    bool m_bTitleTips = true;
    CGridTitleTip m_titleTip;

    // ---- painting
    GridFontCache m_fonts;
    QImage m_backBuffer;
    QRegion m_dirty;  // parts of the back buffer to draw at the next paint

private:
    void EnsureBackBuffer();
    void RepaintFixedOfColumn(int col);
    void RepaintFixedOfRow(int row);
    void ScrollLines(int bar, bool forward, int count);
    void HoverAt(QPoint point);
    // Offers the title tip the text of the cell under `point`.
    void ShowTitleTipAt(QPoint point);
    void SetSizingLine(const QRect& r);
    void KillAutoScroll();
    void CreateEditors();
    bool HidePicker(QWidget* picker);
    // Hides a date or time picker whose value is still the one it opened
    // with, putting the cell's text back; false when the value changed.
    bool ClosePickerUnchanged(QDateTimeEdit* picker);
    QRect BlockDrawRect(int& row, int& col, QRect rect, bool header) const;
    void DrawRaisedFace(QPainter& p, const QRect& r);
    void DrawSunkenFace(QPainter& p, const QRect& r);
    void DrawGridLines(QPainter& p, const CGridCellRange& vis, const QRect& extent, const QRect& clip);
    // Where the painters draw the text of a fixed or a body cell, from the
    // rectangle they paint (right and bottom of the result excluded).
    QRect HeaderTextArea(QRect rect, bool focusLine) const;
    QRect DataTextArea(QRect rect, uint32_t state) const;
    // A fixed cell in the focus cell's row or column, drawn sunken and bold.
    bool IsFocusLine(int row, int col) const;
    // True when the painters draw the cell's text cut (elided or clipped)
    // in `area` with `font`.
    bool IsTextCut(const CGridCellRecord& cell, const LOGFONT& font, const QRect& area);
    // True when the cell (a merged block's cell: its owner) is painted with
    // its text cut where it stands now; `paintedFont` gets the font it is
    // painted in.
    bool IsCellTextCut(int row, int col, LOGFONT* paintedFont);

protected:
    // Draws a cell's text with its format into rect (right and bottom
    // exclusive, as in DrawText).
    virtual void DrawCellText(QPainter& p, const CGridCellRecord& cell, const LOGFONT& font, QRect rect,
                              COLORREF color);
};
