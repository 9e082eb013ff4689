// The tree's ticks: boxes from the document, a box click as one undoable
// step, the "全部" box, and the ticks read back from the boxes.

#include <QCheckBox>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "crevonappcore.h"
#include "document.h"
#include "ticks.h"
#include "workspacedlg.h"
#include "workspaceview.h"

namespace {

void SetBox(QTreeWidgetItem* item, bool set)
{
    item->setCheckState(0, set ? Qt::Checked : Qt::Unchecked);
}

// Box changes without a model notification per item (one repaint at the
// end): a whole tree's boxes are set in a few milliseconds.
class BoxBatch {
public:
    explicit BoxBatch(QTreeWidget* tree) : m_tree(tree), m_blocker(tree->model()) {}
    ~BoxBatch()
    {
        m_blocker.unblock();
        m_tree->viewport()->update();
    }

private:
    QTreeWidget* m_tree;
    QSignalBlocker m_blocker;
};

}  // namespace

void CWorkSpaceDlg::RefreshTreeChecks()
{
    const CCrevonDoc* doc = GetDocument();
    if (!doc || doc->m_current.members.empty())
        return;
    BoxBatch batch(m_tree);
    const int n = std::min(m_tree->topLevelItemCount(), int(doc->m_current.members.size()));
    for (int i = 0; i < n; ++i)
        SetMemberBoxes(*doc, i);
}

void CWorkSpaceDlg::SetMemberBoxes(const CCrevonDoc& doc, int m)
{
    const MemberRecord& member = doc.m_current.members[size_t(m)];
    QTreeWidgetItem* root = m_tree->topLevelItem(m);
    if (!root)
        return;
    SetBox(root, member.ticked);
    const CowVector<PointRecord>& points = member.points;
    const int n = std::min(root->childCount(), int(points.size()));
    for (int j = 0; j < n; ++j)
        SetBox(root->child(j), points[size_t(j)].ticked);
}

void CWorkSpaceDlg::UpdateAllCheckBox()
{
    const CCrevonDoc* doc = GetDocument();
    const TickCount count = doc ? CountTicks(doc->m_current) : TickCount{};
    m_btnAll->setChecked(count.ticked >= count.unticked && count.ticked > 0);
}

std::vector<int> CWorkSpaceDlg::TicksFromTree(DataSet& set) const
{
    std::vector<int> changed;
    const int roots = m_tree->topLevelItemCount();
    for (size_t i = 0; i < set.members.size(); ++i) {
        MemberRecord& member = set.members[i];
        const QTreeWidgetItem* root = int(i) < roots ? m_tree->topLevelItem(int(i)) : nullptr;
        const bool memberSet = root && IsBoxSet(root);
        const int children = memberSet ? root->childCount() : 0;
        auto wanted = [&](int j) -> uint8_t { return j < children && IsBoxSet(root->child(j)) ? 1 : 0; };
        // Compared through a const view first: only a member whose bytes
        // change has its point array unshared.
        bool differs = member.ticked != (memberSet ? 1 : 0);
        const CowVector<PointRecord>& points = member.points;
        for (size_t j = 0; j < points.size() && !differs; ++j)
            differs = points[j].ticked != wanted(int(j));
        if (!differs)
            continue;
        member.ticked = memberSet ? 1 : 0;
        int j = 0;
        for (PointRecord& point : member.points)
            point.ticked = wanted(j++);
        changed.push_back(int(i));
    }
    return changed;
}

void CWorkSpaceDlg::UpdateChecksFromTree(int apply)
{
    CCrevonDoc* doc = GetDocument();
    if (apply != 1 || !doc)
        return;
    TicksFromTree(doc->m_current);
}

void CWorkSpaceDlg::OnClickTree(QPoint pos)
{
    CCrevonDoc* doc = GetDocument();
    if (!doc)
        return;
    const TreeHit hit = TreeHitTest(m_tree, pos);
    if (hit.item && hit.part == TREEHIT_CHECKBOX)
        ApplyBoxClick(*doc, hit.item);
    UpdateAllCheckBox();
}

void CWorkSpaceDlg::ApplyBoxClick(CCrevonDoc& doc, QTreeWidgetItem* item)
{
    const bool ticked = !IsBoxSet(item);
    const bool isPoint = ItemImage(item) == TREEIMG_POINT;
    QTreeWidgetItem* memberItem = isPoint ? item->parent() : item;
    if (!memberItem)
        return;
    const int m = ItemData(memberItem);
    const std::vector<MemberRecord>& members = doc.m_current.members;
    if (m < 0 || m >= int(members.size()))
        return;
    if (isPoint) {
        const int p = ItemData(item);
        if (p < 0 || p >= int(members[size_t(m)].points.size()))
            return;
    }
    {
        BoxBatch batch(m_tree);
        if (!isPoint)
            for (int j = 0; j < item->childCount(); ++j)
                SetBox(item->child(j), ticked);
        else if (ticked)
            SetBox(memberItem, true);
        SetBox(item, ticked);
    }
    // The click and the ticks read back from the whole tree (which clears a
    // ticked point inside an unticked member) make one undoable step: the
    // member's replace when only it changes, else the data set's.
    DataSet result;
    CCrevonAppCore::CopyDataSet(doc.m_current, result);
    const std::vector<int> changed = TicksFromTree(result);
    if (!changed.empty()) {
        if (changed.size() == 1 && changed[0] == m)
            doc.ReplaceMember(m, result.members[size_t(m)]);
        else
            doc.ReplaceDataSet(result);
    }
    // The boxes show what was stored, which is not always what was
    // clicked: the points of an unticked member lose their ticks.
    {
        BoxBatch batch(m_tree);
        SetMemberBoxes(doc, m);
        for (int j : changed)
            if (j != m)
                SetMemberBoxes(doc, j);
    }
    if (changed.empty())
        return;
    doc.UpdateViews(m_pParentView, 0);
    doc.SetModifiedFlag(true);
}

void CWorkSpaceDlg::OnButtonAll()
{
    CCrevonDoc* doc = GetDocument();
    if (!doc)
        return;
    // Text typed into a table before the click is its own, earlier step.
    doc->StoreOpenEdits();
    if (doc->m_current.members.empty())
        return;
    const uint8_t tick = m_btnAll->isChecked() ? 1 : 0;
    const uint8_t ticks[3] = {tick, tick, tick};
    DataSet set;
    CCrevonAppCore::CopyDataSet(doc->m_current, set);
    SetTicksByKind(set, ticks);
    doc->ReplaceDataSet(set);
    RefreshTreeChecks();
    doc->UpdateViews(nullptr, HINT_CHECKS_ONLY);
    doc->SetModifiedFlag(true);
}
