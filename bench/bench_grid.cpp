// Grid control speed: filling a large table, a full paint, hit tests, and
// copying and pasting large blocks as plain text.

#include <benchmark/benchmark.h>

#include "../tests/grid/gridfill.h"
#include "gridctrl.h"

#include <QApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <memory>

#include "qtbenchmain.h"

namespace {

// Shows a parent widget of the given size and creates the grid as its child, filling it; `parent`
// is declared first so it exists before the grid is created on it.
struct Host {
    QWidget parent;
    CGridCtrl* grid;
    Host(int w, int h)
    {
        parent.resize(w, h);
        parent.show();
        grid = new CGridCtrl();
        grid->Create(QRect(0, 0, w, h), &parent, IDC_GRID);
    }
};

// Creating and destroying the grid are paused, so only filling a fresh, empty grid is timed.
void BM_FillTenThousandRows(benchmark::State& state)
{
    QWidget parent;
    parent.resize(800, 600);
    parent.show();
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<CGridCtrl>();
        grid->Create(QRect(0, 0, 800, 600), &parent, IDC_GRID);
        state.ResumeTiming();
        FillLikeTheViews(*grid, 10000, 10);
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillTenThousandRows)->Unit(benchmark::kMillisecond);

// Paints into an offscreen image sized to the grid's client area, with a current cell set; each
// iteration's painter ends with its scope.
void BM_FullPaint1920x1080(benchmark::State& state)
{
    Host host(1920, 1080);
    FillLikeTheViews(*host.grid, 2000, 20);
    const QSize size = host.grid->ClientSize();
    QImage img(size, QImage::Format_RGB32);
    host.grid->SetCurrentCell(10, 3);
    for (auto _ : state) {
        QPainter p(&img);
        host.grid->DrawGrid(p, QRect(QPoint(0, 0), size));
    }
    state.counters["width"] = size.width();
    state.counters["height"] = size.height();
}
BENCHMARK(BM_FullPaint1920x1080)->Unit(benchmark::kMillisecond);

void BM_HitTest(benchmark::State& state)
{
    Host host(1200, 800);
    FillLikeTheViews(*host.grid, 10000, 10);
    // The argument is a percentage of the vertical scroll maximum: 0 is the top, 100 the bottom;
    // with a maximum of 9000, 50 gives 4500.
    const int pos = static_cast<int>(host.grid->GetScrollMax(SB_VERT) * state.range(0) / 100);
    host.grid->OnVScroll(SB_THUMBTRACK, pos);
    int x = 0;
    for (auto _ : state) {
        // x steps by 37 and wraps at 1200 (0, 37, … 1184, then 21), so hits fall across the whole
        // width at a fixed height.
        x = (x + 37) % 1200;
        benchmark::DoNotOptimize(host.grid->HitTestCell(QPoint(x, 400), true));
    }
}
BENCHMARK(BM_HitTest)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

// A selected body of 10,000 rows of 10 columns copied as text.
void BM_CopySelection10000x10(benchmark::State& state)
{
    Host host(1200, 800);
    FillLikeTheViews(*host.grid, 10000, 11);
    host.grid->SelectAllCells();
    qsizetype length = 0;
    for (auto _ : state) {
        // Only the last iteration's text length is kept for the counter.
        std::unique_ptr<QMimeData> data = host.grid->CopySelection();
        length = data->text().size();
        benchmark::DoNotOptimize(data);
    }
    state.counters["chars"] = static_cast<double>(length);
}
BENCHMARK(BM_CopySelection10000x10)->Unit(benchmark::kMillisecond);

// 10,000 lines of 10 fields pasted over a body of the same size, each cell
// notified to the parent before and after.
void BM_PasteText10000x10(benchmark::State& state)
{
    Host host(1200, 800);
    FillLikeTheViews(*host.grid, 10000, 11);
    QString text;
    // Fields are tab-separated with no leading tab and each line ends in a newline; a cell holds
    // r*10+c, so row 3 column 2 is "32".
    for (int r = 0; r < 10000; ++r) {
        for (int c = 0; c < 10; ++c)
            text += QStringLiteral("%1%2").arg(c == 0 ? "" : "\t").arg(r * 10 + c);
        text += u'\n';
    }
    QMimeData data;
    data.setText(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(host.grid->PasteText(CGridCellRef(2, 1), &data));
    state.counters["cells"] = 100000;
}
BENCHMARK(BM_PasteText10000x10)->Unit(benchmark::kMillisecond);

// A text of a million lines pasted at the last row: the lines below the
// grid are never split.
void BM_PasteMillionLinesAtLastRow(benchmark::State& state)
{
    Host host(1200, 800);
    FillLikeTheViews(*host.grid, 10000, 11);
    QString text;
    // Each line is 8 characters, so reserving 12 per line covers the whole text without regrowth.
    text.reserve(1000000 * 12);
    for (int r = 0; r < 1000000; ++r)
        text += QStringLiteral("a\tb\tc\td\n");
    QMimeData data;
    data.setText(text);
    // The last row: nearly all the million lines fall below the grid.
    const CGridCellRef last(host.grid->GetNumRows() - 1, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(host.grid->PasteText(last, &data));
}
BENCHMARK(BM_PasteMillionLinesAtLastRow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
