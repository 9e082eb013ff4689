// Printing times: the layout of 5,000 ticked points; the print preview of
// 300 ticked points in two columns with every overlay, from the first paint
// request until every page has been painted; the same report printed to a
// PDF file. Each run starts from an empty image cache, as a user's first
// print does. Peak memory is the process's resident high-water mark.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <memory>
#include <sys/resource.h>

#include "datalistview.h"
#include "document.h"
#include "printerdefaults.h"
#include "printinfo.h"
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
        for (MemberRecord& m : doc.m_current.members) {
            m.ticked = 1;
            for (PointRecord& p : m.points)
                p.ticked = 1;
        }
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

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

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
    int pages = 0;
    for (auto _ : state) {
        report.view->GetImageCache().Clear();
        QPrinter printer(QPrinter::HighResolution);
        SetUpPdf(printer);
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, report.view.get(), [&](QPrinter* target) {
            CPrintInfo info;
            info.m_pPrinter = target;
            info.m_bPreview = true;
            report.view->PrintPages(*target, info);
        });
        preview.resize(1280, 1024);
        preview.setViewMode(QPrintPreviewWidget::AllPagesView);
        preview.show();  // lays the pages out once, as the preview dialog does
        // Paint every page the preview holds, at its own scale.
        auto* graphics = preview.findChild<QGraphicsView*>();
        QGraphicsScene* scene = graphics ? graphics->scene() : nullptr;
        if (scene) {
            const QRectF all = scene->itemsBoundingRect();
            QImage canvas(1000, static_cast<int>(1000 * all.height() / all.width()), QImage::Format_RGB32);
            canvas.fill(Qt::gray);
            QPainter painter(&canvas);
            scene->render(&painter, QRectF(canvas.rect()), all);
        }
        pages = preview.pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_Preview300PointsAllPagesPainted)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Print300PointsToPdf(benchmark::State& state)
{
    Report report(6, 50, true);
    const QString path = QDir::temp().filePath(QStringLiteral("bench_print.pdf"));
    int pages = 0;
    for (auto _ : state) {
        report.view->GetImageCache().Clear();
        QPrinter printer(QPrinter::HighResolution);
        SetUpPdf(printer);
        printer.setOutputFileName(path);
        CPrintInfo info;
        info.m_pPrinter = &printer;
        report.view->PrintPages(printer, info);
        pages = info.GetMaxPage();
    }
    state.counters["pages"] = pages;
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = PeakMegabytes();
    QFile::remove(path);
}
BENCHMARK(BM_Print300PointsToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
