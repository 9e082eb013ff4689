/*
 * Binds the grid's cut, copy, paste and select-all handlers to their command ids, with update
 * rules that enable each command only when the grid can act on it. Every handler reads m_pGrid
 * when it runs, so the grid must outlive this target.
 */
#include "gridcommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "commandids.h"
#include "gridctrl.h"

CGridCmdTarget::CGridCmdTarget(CGridCtrl* grid) : m_pGrid(grid)
{
    // A selection counts only when the grid accepts the range and the range spans at least one row
    // and one column.
    auto hasSelection = [this] {
        const CGridCellRange r = m_pGrid->GetSelectedRange();
        return m_pGrid->IsValidRange(r) && r.maxRow >= r.minRow && r.maxCol >= r.minCol;
    };
    OnCommand(ID_EDIT_COPY, [this] { m_pGrid->OnCopyCmd(); });
    OnCommand(ID_EDIT_CUT, [this] { m_pGrid->OnCutCmd(); });
    OnCommand(ID_EDIT_PASTE, [this] { m_pGrid->OnPasteCmd(); });
    OnCommand(ID_EDIT_SELECT_ALL, [this] { m_pGrid->OnSelectAllCmd(); });
    OnUpdateCommandUI(ID_EDIT_COPY, [hasSelection](CCmdUI& ui) { ui.Enable(hasSelection()); });
    OnUpdateCommandUI(ID_EDIT_CUT,
                      [this, hasSelection](CCmdUI& ui) { ui.Enable(m_pGrid->IsEditable() && hasSelection()); });
    // Paste needs an editable current cell and text on the clipboard, which is read afresh at
    // every update.
    OnUpdateCommandUI(ID_EDIT_PASTE, [this](CCmdUI& ui) {
        const CGridCellRef focus = m_pGrid->GetCurrentCell();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ui.Enable(m_pGrid->IsValidCell(focus) && m_pGrid->CanEditCell(focus) && data && data->hasText());
    });
    OnUpdateCommandUI(ID_EDIT_SELECT_ALL, [this](CCmdUI& ui) { ui.Enable(m_pGrid->IsSelectionAllowed()); });
}
