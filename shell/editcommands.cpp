// The main frame's undo, redo and restore, and the structural edits of
// members and points (cut, copy, paste, delete, insert, add, add member),
// each one step of the edit engine booked on the undo list.

#include <algorithm>

#include "commandids.h"
#include "crevonappshell.h"
#include "document.h"
#include "edit.h"
#include "mainfrm.h"
#include "messagebox.h"

namespace {

constexpr char kRestoreQuestion[] = "是否将数据恢复到原始状态？\n注：该操作将无法撤销！";

// Fills the record an edit of the selection performs; false when the
// selection names no existing member or point, so that no step can act on
// an index outside the data.
bool BuildSelectionEdit(const CCrevonDoc& doc, int op, EditRecord& record)
{
    const SelectionState& sel = doc.m_selection;
    const DataSet& data = doc.m_current;
    if (sel.memberIndex < 0 || sel.memberIndex >= int(data.members.size()))
        return false;
    const MemberRecord& member = data.members[size_t(sel.memberIndex)];
    record.op = op;
    record.memberIndex = sel.memberIndex;
    if (sel.kind == SEL_MEMBER) {
        record.level = LEVEL_MEMBER;
        // A point added to an empty member becomes its first point.
        if (op == EDIT_ADD_CLIP && member.points.empty()) {
            record.level = LEVEL_POINT;
            record.pointIndex = -1;
        }
        return true;
    }
    if (sel.kind == SEL_POINT) {
        if (sel.pointIndex < 0 || sel.pointIndex >= int(member.points.size()))
            return false;
        record.level = LEVEL_POINT;
        record.pointIndex = sel.pointIndex;
        return true;
    }
    return false;
}

// The selection after a successful edit of the selection.
void FollowEdit(CCrevonDoc& doc, int op, int builtLevel)
{
    SelectionState& sel = doc.m_selection;
    const DataSet& data = doc.m_current;
    switch (op) {
    case EDIT_CUT:
    case EDIT_DELETE:
        if (sel.kind == SEL_MEMBER) {
            sel.memberIndex = std::max(sel.memberIndex - 1, 0);
            if (sel.memberIndex >= int(data.members.size()))
                sel = SelectionState();
        } else {
            sel.pointIndex = std::max(sel.pointIndex - 1, 0);
            if (sel.pointIndex >= int(data.members[size_t(sel.memberIndex)].points.size()))
                sel.kind = SEL_MEMBER;
        }
        break;
    case EDIT_ADD_CLIP:
        if (builtLevel == LEVEL_MEMBER) {
            sel.memberIndex += 1;
            sel.pointIndex = 0;
        } else if (sel.kind == SEL_MEMBER) {
            sel.pointIndex = 0;
        } else {
            sel.pointIndex += 1;
        }
        break;
    default:
        // Paste and insert: the selected index names the new item.
        break;
    }
}

// After a performed step whose inverse is on the undo list: redo is
// emptied, the views refresh and the data count as changed.
void AfterEdit(CCrevonDoc& doc)
{
    doc.m_redo.RemoveAll();
    doc.UpdateViews(nullptr, 0);
    doc.SetModifiedFlag(true);
}

// Performs the newest record of `from` and moves what it leaves to `to`;
// false, both lists as they were, when the engine refuses it.
bool Replay(CCrevonDoc& doc, EditStack& from, EditStack& to)
{
    if (from.records.empty())
        return false;
    EditRecord step;
    CCrevonAppCore::CopyEditRecord(from.records.back(), step);
    if (!CCrevonAppCore::ExecuteEdit(step, doc.m_current))
        return false;
    CCrevonAppCore::PushEdit(to, std::move(step));
    CCrevonAppCore::RemoveEditAt(from, -1);
    doc.UpdateViews(nullptr, 0);
    return true;
}

}  // namespace

void CMainFrame::RegisterEditCommands()
{
    OnCommand(ID_EDIT_UNDO, [this] { OnEditUndo(); });
    OnCommand(ID_EDIT_REDO, [this] { OnEditRedo(); });
    OnCommand(ID_EDIT_RESTORE, [this] { OnEditRestore(); });
    OnCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
    OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    OnCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    OnCommand(ID_EDIT_DELETE, [this] { OnEditDelete(); });
    OnCommand(ID_EDIT_INSERT, [this] { OnEditInsert(); });
    OnCommand(ID_EDIT_ADD, [this] { OnEditAdd(); });
    OnCommand(ID_EDIT_ADDMEMBER, [this] { OnEditAddMember(); });

    OnUpdateCommandUI(ID_EDIT_UNDO, [this](CCmdUI& ui) {
        const CCrevonDoc* doc = m_app.GetDocument();
        ui.Enable(doc && !doc->m_undo.records.empty());
    });
    OnUpdateCommandUI(ID_EDIT_REDO, [this](CCmdUI& ui) {
        const CCrevonDoc* doc = m_app.GetDocument();
        ui.Enable(doc && !doc->m_redo.records.empty());
    });
    OnUpdateCommandUI(ID_EDIT_RESTORE, [this](CCmdUI& ui) {
        const CCrevonDoc* doc = m_app.GetDocument();
        ui.Enable(doc && (doc->m_current.memberCount > 0 || doc->m_baseline.memberCount > 0));
    });

    // Cut, copy and delete need a selected member or point.
    auto selectionRule = [this](int op) {
        return [this, op](CCmdUI& ui) {
            const CCrevonDoc* doc = m_app.GetDocument();
            EditRecord record;
            ui.Enable(doc && BuildSelectionEdit(*doc, op, record));
        };
    };
    OnUpdateCommandUI(ID_EDIT_CUT, selectionRule(EDIT_CUT));
    OnUpdateCommandUI(ID_EDIT_COPY, selectionRule(EDIT_COPY));
    OnUpdateCommandUI(ID_EDIT_DELETE, selectionRule(EDIT_DELETE));

    // Paste, insert and add need a clipboard item of the level the step asks for.
    auto clipboardRule = [this](int op) {
        return [this, op](CCmdUI& ui) { ui.Enable(CanTakeClipboardItem(op)); };
    };
    OnUpdateCommandUI(ID_EDIT_PASTE, clipboardRule(EDIT_PASTE));
    OnUpdateCommandUI(ID_EDIT_INSERT, clipboardRule(EDIT_INSERT_CLIP));
    OnUpdateCommandUI(ID_EDIT_ADD, clipboardRule(EDIT_ADD_CLIP));
    OnUpdateCommandUI(ID_EDIT_ADDMEMBER, [](CCmdUI&) {});
}

bool CMainFrame::CanTakeClipboardItem(int op) const
{
    const CCrevonDoc* doc = m_app.GetDocument();
    EditRecord record;
    if (!doc || doc->m_current.memberCount <= 0 || !BuildSelectionEdit(*doc, op, record))
        return false;
    // The level check reads the item afresh whenever the clipboard changed.
    return CCrevonAppCore::GetClipboardEditLevel() == record.level;
}

void CMainFrame::PerformSelectionEdit(int op)
{
    CCrevonDoc* doc = m_app.GetDocument();
    EditRecord record;
    if (!doc || !BuildSelectionEdit(*doc, op, record))
        return;
    const int builtLevel = record.level;
    const bool done = CCrevonAppCore::ExecuteEdit(record, doc->m_current);
    // A copy only fills the clipboard.
    if (op == EDIT_COPY || !done)
        return;
    CCrevonAppCore::PushEdit(doc->m_undo, std::move(record));
    FollowEdit(*doc, op, builtLevel);
    AfterEdit(*doc);
}

void CMainFrame::OnEditCut()
{
    PerformSelectionEdit(EDIT_CUT);
}

void CMainFrame::OnEditCopy()
{
    PerformSelectionEdit(EDIT_COPY);
}

void CMainFrame::OnEditPaste()
{
    PerformSelectionEdit(EDIT_PASTE);
}

void CMainFrame::OnEditDelete()
{
    PerformSelectionEdit(EDIT_DELETE);
}

void CMainFrame::OnEditInsert()
{
    PerformSelectionEdit(EDIT_INSERT_CLIP);
}

void CMainFrame::OnEditAdd()
{
    PerformSelectionEdit(EDIT_ADD_CLIP);
}

void CMainFrame::OnEditAddMember()
{
    CCrevonDoc* doc = m_app.GetDocument();
    if (!doc)
        return;
    EditRecord record;
    record.op = EDIT_ADD;
    record.level = LEVEL_MEMBER;
    const int added = doc->m_current.memberCount;
    if (!CCrevonAppCore::ExecuteEdit(record, doc->m_current))
        return;
    CCrevonAppCore::PushEdit(doc->m_undo, std::move(record));
    doc->m_selection.kind = SEL_MEMBER;
    doc->m_selection.memberIndex = added;
    AfterEdit(*doc);
}

void CMainFrame::OnEditUndo()
{
    // The modified state follows the undo depth: back at the depth of the
    // last open or save, the data count as saved again.
    if (CCrevonDoc* doc = m_app.GetDocument())
        Replay(*doc, doc->m_undo, doc->m_redo);
}

void CMainFrame::OnEditRedo()
{
    if (CCrevonDoc* doc = m_app.GetDocument())
        Replay(*doc, doc->m_redo, doc->m_undo);
}

void CMainFrame::OnEditRestore()
{
    if (CrevonMessageBox(QString::fromUtf8(kRestoreQuestion), MB_YESNO, this) != IDYES)
        return;
    CCrevonDoc* doc = m_app.GetDocument();
    if (!doc)
        return;
    CCrevonAppCore::CopyDataSet(doc->m_baseline, doc->m_current);
    doc->ResetSelection();
    doc->m_redo.RemoveAll();
    doc->m_undo.RemoveAll();
    doc->UpdateViews(nullptr, 0);
    doc->MarkUnsaved();
}
