// The control panel's tree on a large file: 1,000 members of 100 points
// each (no images), 100 of them expanded. A full rebuild, the boxes after
// a tick command, and one member box click with only the tree attached (so
// the time is the tree's share, plus the document's one member replace).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>
#include <memory>

#include "crevonappcore.h"
#include "document.h"
#include "samplegen.h"
#include "treeitemdelegate.h"
#include "workspacedlg.h"
#include "workspaceview.h"

#include "qtbenchmain.h"

namespace {

constexpr int kMembers = 1000;
constexpr int kPoints = 100;
constexpr int kExpanded = 100;

DataSet MakeTreeSet(uint8_t tick)
{
    samplegen::SampleOptions options;
    options.members = kMembers;
    options.pointsPerMember = kPoints;
    options.images = false;
    DataSet set = samplegen::MakeDataSet(options);
    for (size_t i = 0; i < set.members.size(); ++i) {
        MemberRecord& member = set.members[i];
        member.expanded = i < size_t(kExpanded) ? 1 : 0;
        member.ticked = tick;
        for (PointRecord& point : member.points)
            point.ticked = tick;
    }
    return set;
}

// A document with the tree's view as its only view, shown at the panel's
// size and filled once.
struct TreeHost {
    CCrevonDoc doc;
    std::unique_ptr<CWorkSpaceView> view;

    explicit TreeHost(uint8_t tick)
    {
        doc.m_current = MakeTreeSet(tick);
        doc.m_selection = {SEL_POINT, 50, 10};
        view = std::make_unique<CWorkSpaceView>(&doc);
        view->resize(170, 700);
        view->show();
        QCoreApplication::processEvents();
        doc.UpdateViews(nullptr, 0);
        QCoreApplication::processEvents();
    }
    ~TreeHost() { view.reset(); }
    CWorkSpaceDlg& Dlg() const { return *view->m_dlg; }
};

void BM_FillTree(benchmark::State& state)
{
    TreeHost host(0);
    for (auto _ : state)
        host.Dlg().FillTree();
    state.counters["items"] = double(host.Dlg().m_tree->topLevelItemCount()) * (kPoints + 1);
}
BENCHMARK(BM_FillTree)->Unit(benchmark::kMillisecond);

void BM_RefreshChecksAfterCheckNone(benchmark::State& state)
{
    TreeHost host(1);
    DataSet other = MakeTreeSet(0);
    for (auto _ : state) {
        state.PauseTiming();
        std::swap(host.doc.m_current, other);  // every box changes
        state.ResumeTiming();
        host.Dlg().RefreshTreeChecks();
        host.Dlg().UpdateAllCheckBox();
    }
}
BENCHMARK(BM_RefreshChecksAfterCheckNone)->Unit(benchmark::kMillisecond);

void BM_MemberBoxClick(benchmark::State& state)
{
    TreeHost host(0);
    CWorkSpaceDlg& dlg = host.Dlg();
    QTreeWidgetItem* member = dlg.m_tree->topLevelItem(50);  // expanded, its 100 boxes shown
    dlg.m_tree->scrollToItem(member, QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    const auto* delegate = qobject_cast<const CTreeItemDelegate*>(dlg.m_tree->itemDelegate());
    const QPoint box = delegate->GetItemRects(dlg.m_tree, member).check.center();
    for (auto _ : state) {
        dlg.OnClickTree(box);  // ticks and unticks in turn
        state.PauseTiming();
        host.doc.m_undo.RemoveAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MemberBoxClick)->Unit(benchmark::kMillisecond);

// The document's share of a click, for comparison.
void BM_MemberReplaceAlone(benchmark::State& state)
{
    CCrevonDoc doc;
    doc.m_current = MakeTreeSet(0);
    MemberRecord member;
    for (auto _ : state) {
        CCrevonAppCore::CopyMember(doc.m_current.members[50], member);
        member.ticked ^= 1;
        for (PointRecord& point : member.points)
            point.ticked = member.ticked;
        doc.ReplaceMember(50, member);
        state.PauseTiming();
        doc.m_undo.RemoveAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MemberReplaceAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
