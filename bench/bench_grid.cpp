// Grid control speed: filling a large table, a full paint, hit tests.

#include <benchmark/benchmark.h>

#include "../tests/grid/gridfill.h"
#include "gridctrl.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>

namespace {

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
    const int pos = static_cast<int>(host.grid->GetScrollMax(SB_VERT) * state.range(0) / 100);
    host.grid->OnVScroll(SB_THUMBTRACK, pos);
    int x = 0;
    for (auto _ : state) {
        x = (x + 37) % 1200;
        benchmark::DoNotOptimize(host.grid->HitTestCell(QPoint(x, 400), true));
    }
}
BENCHMARK(BM_HitTest)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
