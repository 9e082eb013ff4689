// Edit engine costs on the ~200 MB generated data set (100 members x 50
// points): memory kept by data-set undo steps, one point edit plus push at
// several stack depths, and the ticked part of all points.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include "benchsample.h"
#include "crevonappcore.h"
#include "edit.h"

namespace {

struct Sample {
    DataSet set = benchsample::MakeLargeSet(50);
    size_t fileBytes = benchsample::FileBytes(set).size();
};

Sample& GetSample()
{
    static Sample sample;
    return sample;
}

size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The tick command's step: the whole set with other ticks replaces the
// current one, and the record (now the old set) goes on the undo stack.
// `only` names the one member whose ticks change, or -1 for all members.
void TickStep(DataSet& current, EditStack& undo, uint8_t tick, int only)
{
    EditRecord r;
    r.op = EDIT_REPLACE;
    r.level = LEVEL_DATASET;
    r.hasData = 1;
    CCrevonAppCore::CopyDataSet(current, r.dataSet);
    for (size_t i = 0; i < r.dataSet.members.size(); ++i) {
        if (only >= 0 && static_cast<size_t>(only) != i)
            continue;
        MemberRecord& m = r.dataSet.members[i];
        m.ticked = tick;
        for (PointRecord& p : m.points)
            p.ticked = tick;
    }
    CCrevonAppCore::ExecuteEdit(r, current);
    CCrevonAppCore::PushEdit(undo, std::move(r));
}

void BM_DataSetReplacePush100(benchmark::State& state)
{
    const Sample& s = GetSample();
    size_t added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DataSet current;
        CCrevonAppCore::CopyDataSet(s.set, current);
        EditStack undo;
        malloc_trim(0);
        const size_t before = HeapInUse();
        state.ResumeTiming();
        // Arg 1: each step changes every point; arg 0: one member's points.
        const bool all = state.range(0) != 0;
        const int members = static_cast<int>(current.members.size());
        for (int i = 0; i < 100; ++i)
            TickStep(current, undo, static_cast<uint8_t>(i & 1), all ? -1 : i % members);
        state.PauseTiming();
        added = HeapInUse() - before;
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(s.fileBytes) / 1e6;
    state.counters["added_MB"] = static_cast<double>(added) / 1e6;
    state.counters["added_pct_of_file"] = 100.0 * static_cast<double>(added) / static_cast<double>(s.fileBytes);
}
BENCHMARK(BM_DataSetReplacePush100)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// One point replace plus push, with `depth` records already on the stack.
void BM_PointEditPush(benchmark::State& state)
{
    Sample& s = GetSample();
    EditStack undo;
    undo.records.reserve(static_cast<size_t>(state.range(0)));
    for (int64_t i = 0; i < state.range(0); ++i) {
        EditRecord r;
        r.op = EDIT_REPLACE;
        r.level = LEVEL_POINT;
        r.memberIndex = static_cast<int32_t>(i % 100);
        r.pointIndex = static_cast<int32_t>(i % 50);
        CCrevonAppCore::CopyPoint(s.set.members[static_cast<size_t>(i % 100)].points[static_cast<size_t>(i % 50)], r.point);
        CCrevonAppCore::PushEdit(undo, std::move(r));
    }
    int i = 0;
    for (auto _ : state) {
        EditRecord r;
        r.op = EDIT_REPLACE;
        r.level = LEVEL_POINT;
        r.memberIndex = i % 100;
        r.pointIndex = (i / 100) % 50;
        const PointRecord& old = s.set.members[static_cast<size_t>(r.memberIndex)].points[static_cast<size_t>(r.pointIndex)];
        CCrevonAppCore::CopyPoint(old, r.point);
        r.point.x1 = (old.x1 + 1) % 640;
        CCrevonAppCore::ExecuteEdit(r, s.set);
        CCrevonAppCore::PushEdit(undo, std::move(r));
        ++i;
    }
    state.counters["depth"] = static_cast<double>(undo.count);
}
BENCHMARK(BM_PointEditPush)->Arg(0)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Undo of a point step as the frame does it: copy, perform, push, remove.
void BM_PointUndoStep(benchmark::State& state)
{
    Sample& s = GetSample();
    EditStack undo, redo;
    EditRecord r;
    r.op = EDIT_REPLACE;
    r.level = LEVEL_POINT;
    r.memberIndex = 5;
    r.pointIndex = 7;
    CCrevonAppCore::CopyPoint(s.set.members[5].points[7], r.point);
    CCrevonAppCore::PushEdit(undo, std::move(r));
    for (auto _ : state) {
        EditStack& from = undo.count ? undo : redo;
        EditStack& to = undo.count ? redo : undo;
        EditRecord step;
        CCrevonAppCore::CopyEditRecord(from.records.back(), step);
        CCrevonAppCore::ExecuteEdit(step, s.set);
        CCrevonAppCore::PushEdit(to, std::move(step));
        CCrevonAppCore::RemoveEditAt(from, -1);
    }
}
BENCHMARK(BM_PointUndoStep)->Unit(benchmark::kMicrosecond);

void BM_GetCheckedDataSetAllPoints(benchmark::State& state)
{
    DataSet set;
    CCrevonAppCore::CopyDataSet(GetSample().set, set);
    for (MemberRecord& m : set.members) {
        m.ticked = 1;
        for (PointRecord& p : m.points)
            p.ticked = 1;
    }
    int points = 0;
    for (auto _ : state) {
        DataSet checked;
        points = CCrevonAppCore::GetCheckedDataSet(set, checked);
        benchmark::DoNotOptimize(checked.members.data());
    }
    state.counters["points"] = points;
}
BENCHMARK(BM_GetCheckedDataSetAllPoints)->Unit(benchmark::kMillisecond);

} // namespace
