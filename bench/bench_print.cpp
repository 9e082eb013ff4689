// Printing times: the layout of 5,000 ticked points; the print preview of
// 300 ticked points in two columns with every overlay, from its opening
// until every page has been painted (bound 5 s); the preview of 6,000
// ticked points (about 1,200 pages) until its first page shows (bound 2 s,
// the whole program under 1 GB) and then paged through to its end (each
// page as quick, still under 1 GB); the 300 points printed to a PDF file, and one member of
// 1,000 and of 10,000 ticked points printed to PDF (peak under 500 MB, the
// time per point not growing with the member). Peak memory is the
// process's resident peak from a reset at the start of each benchmark.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <algorithm>
#include <memory>
#include <string>

#include "datalistview.h"
#include "document.h"
#include "peakmemory.h"
#include "printerdefaults.h"
#include "printinfo.h"
#include "printpreview.h"
#include "samplegen.h"

#include "qtbenchmain.h"

namespace {

struct Report {
    CCrevonDoc doc;
    std::unique_ptr<CDataListView> view;

    // `members` ticked members of `points` ticked points each.
    Report(int members, int points, bool images)
    {
        AppPrinterDefaults() = PrinterDefaults{};  // PDF output, A4 portrait
        samplegen::SampleOptions options;
        options.members = members;
        options.pointsPerMember = points;
        options.images = images;
        options.distinctImages = 64;
        options.seed = 7;
        doc.m_current = samplegen::MakeDataSet(options);
        samplegen::TickAll(doc.m_current);
        doc.m_selection = {SEL_POINT, 0, 0};
        doc.m_display.viewMode = VIEW_TABLE;
        view = std::make_unique<CDataListView>();
        view->SetDocument(&doc);
        doc.UpdateViews(nullptr, 0);
    }
};

// A4 PDF output from the paper's top-left, as the program sets it up.
void SetUpPdf(QPrinter& printer)
{
    ApplyPrinterDefaults(printer);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
}

// The peak resident size since the last reset, in MB, with its bound.
void CountPeak(benchmark::State& state, const char* name, double boundMegabytes)
{
    state.counters[name] = peakmemory::Megabytes(peakmemory::StatusBytes("VmHWM"));
    state.counters[std::string(name) + "_bound"] = boundMegabytes;
}

// The preview as the dialog shows it: laid out for its printer, then
// painted at a screen's size.
struct ShownPreview {
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<CPrintPreview> preview;

    ShownPreview(CDataListView& view, CPrintPreview::ViewMode mode)
    {
        SetUpPdf(printer);
        view.Paginate(&printer);  // the print command's own pagination
        preview = std::make_unique<CPrintPreview>(&printer, view.PreviewPages(printer));
        preview->resize(1366, 700);
        preview->setViewMode(mode);
        preview->show();
    }
    // Paints until no page in view is left blank.
    void PaintAll()
    {
        do
            preview->grab();
        while (preview->pagesPending());
    }
};

void BM_Layout5000Points(benchmark::State& state)
{
    Report report(100, 50, false);
    int pages = 0;
    for (auto _ : state)
        pages = report.view->Paginate();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Layout5000Points)->Unit(benchmark::kMillisecond);

void BM_Preview300PointsAllPagesPainted(benchmark::State& state)
{
    Report report(6, 50, true);
    peakmemory::ResetPeakMemory();
    int pages = 0;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        ShownPreview shown(*report.view, CPrintPreview::AllPagesView);
        shown.PaintAll();
        seconds = clock.elapsed() / 1000.0;
        pages = shown.preview->pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["s"] = seconds;
    state.counters["s_bound"] = 5;
    CountPeak(state, "peak_MB", 1024);
}
BENCHMARK(BM_Preview300PointsAllPagesPainted)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Preview6000PointsFirstPageThenPaged(benchmark::State& state)
{
    Report report(24, 250, true);
    int pages = 0;
    double firstPage = 0, slowestPage = 0;
    for (auto _ : state) {
        state.PauseTiming();
        peakmemory::ResetPeakMemory();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        ShownPreview shown(*report.view, CPrintPreview::SinglePageView);
        shown.PaintAll();
        firstPage = clock.elapsed() / 1000.0;
        state.PauseTiming();
        CountPeak(state, "first_page_peak_MB", 1024);
        state.ResumeTiming();
        // Page through to the end, 100 stops of the way and the last page,
        // each shown as quickly as the first.
        pages = shown.preview->pageCount();
        auto show = [&](int page) {
            clock.restart();
            shown.preview->setCurrentPage(page);
            shown.PaintAll();
            slowestPage = std::max(slowestPage, clock.elapsed() / 1000.0);
        };
        for (int page = 2; page <= pages; page += std::max(1, pages / 100))
            show(page);
        show(pages);
    }
    state.counters["pages"] = pages;
    state.counters["first_page_s"] = firstPage;
    state.counters["first_page_s_bound"] = 2;
    state.counters["slowest_page_s"] = slowestPage;
    state.counters["slowest_page_s_bound"] = 2;
    CountPeak(state, "paged_peak_MB", 1024);
}
BENCHMARK(BM_Preview6000PointsFirstPageThenPaged)->Unit(benchmark::kMillisecond)->Iterations(1);

// Prints every page of the report to a PDF file; the page count.
int PrintToPdf(CDataListView& view, const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer);
    printer.setOutputFileName(path);
    CPrintInfo info;
    info.m_pPrinter = &printer;
    view.PrintPages(printer, info);
    return info.GetMaxPage();
}

void BM_Print300PointsToPdf(benchmark::State& state)
{
    Report report(6, 50, true);
    const QString path = QDir::temp().filePath(QStringLiteral("bench_print.pdf"));
    peakmemory::ResetPeakMemory();
    int pages = 0;
    for (auto _ : state)
        pages = PrintToPdf(*report.view, path);
    state.counters["pages"] = pages;
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
    CountPeak(state, "peak_MB", 500);
    QFile::remove(path);
}
BENCHMARK(BM_Print300PointsToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// One member of `points` ticked points; the time per point of the largest
// member against that of the smallest run before it.
void BM_PrintOneMemberToPdf(benchmark::State& state)
{
    static double firstMsPerPoint = 0;
    const int points = static_cast<int>(state.range(0));
    Report report(1, points, true);
    const QString path = QDir::temp().filePath(QStringLiteral("bench_print_member.pdf"));
    peakmemory::ResetPeakMemory();
    int pages = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state)
        pages = PrintToPdf(*report.view, path);
    const double msPerPoint = double(clock.elapsed()) / double(state.iterations()) / points;
    if (firstMsPerPoint == 0)
        firstMsPerPoint = msPerPoint;
    state.counters["pages"] = pages;
    state.counters["ms_per_point"] = msPerPoint;
    state.counters["per_point_vs_first"] = msPerPoint / firstMsPerPoint;
    state.counters["per_point_vs_first_bound"] = 1.1;
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
    CountPeak(state, "peak_MB", 500);
    QFile::remove(path);
}
BENCHMARK(BM_PrintOneMemberToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
