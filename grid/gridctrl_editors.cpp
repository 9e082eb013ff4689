// CGridCtrl: the cell editors (text, list, date and time) and their ends.

#include "gridctrl.h"

#include "drawtext.h"
#include "gridframekeys.h"
#include "gridinplaceedit.h"
#include "systemclock.h"
#include "virtualkeys.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <algorithm>

namespace {

// An editor's rectangle from a cell rectangle (inclusive right and bottom
// taken as the window's right and bottom edges).
QRect EditorRect(const QRect& cell)
{
    return QRect(cell.left(), cell.top(), cell.right() - cell.left(), cell.bottom() - cell.top());
}

}  // namespace

void CGridCtrl::CreateEditors()
{
    const QRect initial(10, 10, 40, 30);
    m_listEditor = new QComboBox(viewport());
    m_listEditor->setObjectName(QStringLiteral("IDC_GRID_LIST"));
    m_listEditor->setEditable(false);
    m_listEditor->setGeometry(initial);
    QFont listFont(QStringLiteral("宋体"));
    listFont.setPixelSize(12);
    listFont.setWeight(QFont::Normal);
    m_listEditor->setFont(listFont);
    m_listEditor->installEventFilter(this);
    connect(m_listEditor, &QComboBox::activated, this, [this] { OnListEditorSelChange(); });

    m_dateEditor = new QDateTimeEdit(viewport());
    m_dateEditor->setObjectName(QStringLiteral("IDC_GRID_DATE"));
    m_dateEditor->setDisplayFormat(QStringLiteral("yyyy-M-d"));
    // The pickers hold wall-clock values: in UTC no daylight-saving gap
    // leaves a time of day without a value.
    m_dateEditor->setTimeSpec(Qt::UTC);
    m_dateEditor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_dateEditor->setGeometry(initial);
    m_dateEditor->installEventFilter(this);
    connect(m_dateEditor, &QDateTimeEdit::dateTimeChanged, this, [this] { OnDateEditorChange(); });

    m_timeEditor = new QDateTimeEdit(viewport());
    m_timeEditor->setObjectName(QStringLiteral("IDC_GRID_TIME"));
    m_timeEditor->setDisplayFormat(QStringLiteral("H:mm:ss"));
    m_timeEditor->setTimeSpec(Qt::UTC);
    m_timeEditor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_timeEditor->setGeometry(initial);
    m_timeEditor->installEventFilter(this);
    connect(m_timeEditor, &QDateTimeEdit::dateTimeChanged, this, [this] { OnTimeEditorChange(); });

    m_listEditor->hide();
    m_dateEditor->hide();
    m_timeEditor->hide();
}

bool CGridCtrl::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && m_bCapture) {
        // While a picker is open the grid has the mouse: a press anywhere
        // but on the picker commits it first, also on a widget that takes
        // no focus (a toolbar button). Presses on the grid commit in its
        // own press handling.
        bool own = false;
        for (const QObject* o = watched; o && !own; o = o->parent())
            own = o == m_listEditor || o == m_dateEditor || o == m_timeEditor || o == viewport();
        if (!own && watched->isWidgetType())
            CommitPickers();
    }
    const bool onPicker = watched == m_listEditor || watched == m_dateEditor || watched == m_timeEditor;
    if (onPicker && (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress)) {
        // The window's accelerators come before the picker's keys: the
        // picker commits, then the command runs.
        auto* key = static_cast<QKeyEvent*>(e);
        auto* picker = static_cast<QWidget*>(watched);
        if (QAction* accelerator = picker->isVisible() ? WindowAcceleratorFor(picker, key) : nullptr) {
            e->accept();
            // (The grid filters the application's events while a picker is
            // open, so it may see a press twice; once hidden it is done.)
            if (e->type() == QEvent::KeyPress) {
                CommitPickers();
                TriggerAfterPostedEvents(accelerator);
            }
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress && onPicker) {
        // Tab does nothing in an open picker: it neither leaves it nor
        // moves to another field.
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            return true;
        // Left and Right select the previous or next field of a date or
        // time (not a character), so Up and Down then change that field.
        if ((key == Qt::Key_Left || key == Qt::Key_Right) && watched != m_listEditor) {
            auto* picker = static_cast<QDateTimeEdit*>(watched);
            const int index = std::clamp(picker->currentSectionIndex() + (key == Qt::Key_Right ? 1 : -1), 0,
                                         picker->sectionCount() - 1);
            picker->setCurrentSectionIndex(index);
            picker->setSelectedSection(picker->currentSection());
            return true;
        }
    }
    if (e->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (watched == m_listEditor && reason != Qt::PopupFocusReason)
            OnListEditorKillFocus();
        // A press anywhere else ends an open date or time picker as a press
        // in the grid does.
        if (reason == Qt::MouseFocusReason && watched == m_dateEditor)
            CommitDateEditor();
        if (reason == Qt::MouseFocusReason && watched == m_timeEditor)
            CommitTimeEditor();
    }
    return QAbstractScrollArea::eventFilter(watched, e);
}

void CGridCtrl::BeginCellEdit(int row, int col, unsigned firstKey)
{
    ScrollToCell(row, col);
    if (!IsValidCell(row, col) || !CanEditCell(row, col) || !IsCellOnScreen(row, col))
        return;
    QRect rect;
    if (!GetCellBounds(row, col, &rect))
        return;
    // A covered cell edits its block's owner; a block is edited as a whole.
    const CGridCellRecord* cell = CellAt(row, col);
    if (cell->covered || cell->OwnsBlock()) {
        if (cell->covered) {
            row = cell->ownerRow;
            col = cell->ownerCol;
            cell = CellAt(row, col);
        }
        const CGridCellRange block(row, col, row + cell->extraRows, col + cell->extraCols);
        QRect blockRect, last;
        if (GetBlockBounds(block, &blockRect)) {
            rect = blockRect;
            if (GetCellBounds(block.maxRow, block.maxCol, &last)) {
                rect.setRight(last.right());
                rect.setBottom(last.bottom());
            }
            const CGridCellRef tl = GetTopLeftBodyCell();
            QRect first;
            if (GetCellBounds(std::max(tl.row, block.minRow), std::max(tl.col, block.minCol), &first)) {
                rect.setLeft(std::max(rect.left(), first.left()));
                rect.setTop(std::max(rect.top(), first.top()));
            }
            rect.adjust(-1, -1, 0, 0);
        }
    }
    const uint32_t state = GetCellState(row, col);
    QWidget* picker = nullptr;
    if (state & GRIDSTATE_LISTEDIT) {
        const QSignalBlocker block(m_listEditor);
        m_listEditor->setGeometry(EditorRect(rect));
        m_listEditor->clear();
        m_listEditor->addItems(cell->options);
        const int d = GetCellData(row, col);
        if (d >= 0 && d < m_listEditor->count()) {
            m_listEditor->setCurrentIndex(d);
        } else {
            m_listEditor->setCurrentIndex(-1);
            m_listEditor->setPlaceholderText(GetCellText(row, col));
        }
        picker = m_listEditor;
    } else if (state & (GRIDSTATE_DATEEDIT | GRIDSTATE_TIMEEDIT)) {
        QDateTimeEdit* editor = (state & GRIDSTATE_DATEEDIT) ? m_dateEditor : m_timeEditor;
        const QSignalBlocker block(editor);
        editor->setGeometry(EditorRect(rect));
        SYSTEMTIME st = GetCellTime(row, col);
        st.wMilliseconds = 0;  // not carried by the pickers
        editor->setDateTime(DateTimeFromSystemTime(st));
        m_pickerValue = editor->dateTime();
        picker = editor;
    }
    if (picker) {
        m_editRow = row;
        m_editCol = col;
        m_pickerText = GetCellText(row, col);
        SetCellText(row, col, QString());  // nothing shows under the picker
        Invalidate();
        picker->show();
        picker->setFocus();
        m_bCapture = true;
        qApp->installEventFilter(this);
        return;
    }
    NotifyParent(row, col, GRIDN_BEGINEDIT);
    GridItem item;
    item.row = row;
    item.col = col;
    item.mask = GRIDITEM_TEXT | GRIDITEM_FORMAT;
    if (!GetCellFields(&item))
        return;
    Qt::Alignment align = Qt::AlignLeft;
    if (item.format & DT_RIGHT)
        align = Qt::AlignRight;
    else if (item.format & DT_CENTER)
        align = Qt::AlignHCenter;
    CreateTextEditor(EditorRect(rect), align, IDC_GRID_TEXTEDIT, row, col, item.text, firstKey);
}

void CGridCtrl::CreateTextEditor(const QRect& rect, Qt::Alignment align, unsigned id, int row, int col,
                                 const QString& text, unsigned firstKey)
{
    auto* editor = new CGridInPlaceEdit(this, rect, align, id, row, col, text, firstKey);
    // An editor ended by its first key (Esc) is not kept as the live one.
    if (!editor->IsFinished())
        m_textEditor = editor;
}

void CGridCtrl::StoreEditedText(int row, int col, const QString& text)
{
    if (text == GetCellText(row, col))
        return;
    MarkModified(true, row, col);
    SetCellText(row, col, text);
}

void CGridCtrl::OnTextEditorEnd(const GridEditNotify& nm)
{
    if (m_textEditor && m_textEditor == nm.hwndFrom)
        m_textEditor = nullptr;  // ended: never finished again
    if (!IsWindow())
        return;
    const int row = nm.item.row, col = nm.item.col;
    StoreEditedText(row, col, nm.item.text);
    InvalidateCell(CGridCellRef(row, col));
    NotifyParent(row, col, GRIDN_ENDEDIT);
    PostToParent(WM_GRID_CELLCHANGED, row, col);
    const unsigned key = static_cast<unsigned>(nm.item.data);
    if (key == VK_TAB || (key >= VK_PRIOR && key <= VK_DOWN)) {
        OnKeyDown(key, nm.modifiers);
        BeginCellEdit(m_focusCell.row, m_focusCell.col, key);
    }
}

bool CGridCtrl::HidePicker(QWidget* picker)
{
    if (!picker || !picker->isVisible())
        return false;
    m_bCapture = false;
    qApp->removeEventFilter(this);
    picker->hide();
    if (hasFocus() || !focusWidget() || focusWidget() == picker)
        setFocus();
    return true;
}

bool CGridCtrl::CommitPickers()
{
    const bool list = CommitListEditor();
    const bool date = CommitDateEditor();
    return CommitTimeEditor() || date || list;
}

bool CGridCtrl::CommitListEditor()
{
    if (!m_listEditor || !m_listEditor->isVisible() || m_bCommitting)
        return false;
    m_bCommitting = true;
    const int index = m_listEditor->currentIndex();
    if (index >= 0) {
        SetCellText(m_editRow, m_editCol, m_listEditor->currentText());
        SetCellData(m_editRow, m_editCol, index);
    } else {
        SetCellText(m_editRow, m_editCol, m_pickerText);  // nothing chosen: no change
    }
    HidePicker(m_listEditor);
    m_bCommitting = false;
    PostToParent(WM_GRID_CELLCHANGED, m_editRow, m_editCol);
    return true;
}

bool CGridCtrl::ClosePickerUnchanged(QDateTimeEdit* picker)
{
    // A picker left as it opened stores nothing: the cell keeps its text and
    // time, and its owner hears nothing.
    if (picker->dateTime() != m_pickerValue)
        return false;
    SetCellText(m_editRow, m_editCol, m_pickerText);
    InvalidateCell(CGridCellRef(m_editRow, m_editCol));
    HidePicker(picker);
    return true;
}

bool CGridCtrl::CommitDateEditor()
{
    if (!m_dateEditor || !m_dateEditor->isVisible() || m_bCommitting || ClosePickerUnchanged(m_dateEditor))
        return false;
    m_bCommitting = true;
    const SYSTEMTIME st = SystemTimeFromDateTime(m_dateEditor->dateTime());
    SetCellText(m_editRow, m_editCol, QString::asprintf("%04d-%d-%d", st.wYear, st.wMonth, st.wDay));
    SetCellTime(m_editRow, m_editCol, st);
    HidePicker(m_dateEditor);
    m_bCommitting = false;
    if (m_pParent)
        SendWindowMessage(m_pParent, WM_GRID_CELLCHANGED, m_editRow, m_editCol);
    return true;
}

bool CGridCtrl::CommitTimeEditor()
{
    if (!m_timeEditor || !m_timeEditor->isVisible() || m_bCommitting || ClosePickerUnchanged(m_timeEditor))
        return false;
    m_bCommitting = true;
    const SYSTEMTIME st = SystemTimeFromDateTime(m_timeEditor->dateTime());
    SetCellText(m_editRow, m_editCol, QString::asprintf("%d:%02d:%02d", st.wHour, st.wMinute, st.wSecond));
    SetCellTime(m_editRow, m_editCol, st);
    HidePicker(m_timeEditor);
    m_bCommitting = false;
    if (m_pParent)
        SendWindowMessage(m_pParent, WM_GRID_CELLCHANGED, m_editRow, m_editCol);
    return true;
}

void CGridCtrl::OnListEditorSelChange()
{
    CommitListEditor();
}

void CGridCtrl::OnListEditorKillFocus()
{
    CommitListEditor();
}

void CGridCtrl::OnDateEditorChange()
{
    CommitDateEditor();
}

void CGridCtrl::OnTimeEditorChange()
{
    // The time is stored at the next press, scroll or drag in the grid.
}

bool CGridCtrl::CloseCellEditors(GridClosedEdit* closed)
{
    if (m_textEditor) {
        if (closed) {
            closed->row = m_textEditor->Row();
            closed->col = m_textEditor->Col();
            closed->text = m_textEditor->text();
            closed->text_editor = true;
        }
        m_textEditor->FinishEdit();
        return true;
    }
    for (QWidget* picker : {static_cast<QWidget*>(m_listEditor), static_cast<QWidget*>(m_dateEditor),
                            static_cast<QWidget*>(m_timeEditor)}) {
        if (HidePicker(picker)) {
            if (closed) {
                closed->row = m_editRow;
                closed->col = m_editCol;
                closed->text.clear();
                closed->text_editor = false;
            }
            return true;
        }
    }
    return false;
}
