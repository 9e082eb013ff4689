// Point view render times with a 1920 x 1080 client and 32-bit pixels: the
// full render of the single image at zoom 6 from cached images, the fast
// render (overlays only), and the first page of 40 thumbnails including
// their decoding.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "datalistview.h"
#include "document.h"
#include "pixelbuffer.h"
#include "samplegen.h"

#include "qtbenchmain.h"

namespace {

struct Scene {
    CCrevonDoc doc;
    std::unique_ptr<CDataListView> view;

    explicit Scene(int mode, int zoom)
    {
        ForceScreenBitsPerPixel(32);
        samplegen::SampleOptions options;
        options.members = 1;
        options.pointsPerMember = 40;
        options.distinctImages = 40;
        doc.m_current = samplegen::MakeDataSet(options);
        doc.m_selection = {SEL_POINT, 0, 0};
        doc.m_display = {mode, 2, zoom};
        view = std::make_unique<CDataListView>();
        view->resize(1920, 1080);
        view->show();
        view->SetDocument(&doc);
        doc.UpdateViews(nullptr, 0);
        // Grow the window until the client itself is 1920 x 1080.
        const QSize client = view->viewport()->size();
        view->resize(1920 + 1920 - client.width(), 1080 + 1080 - client.height());
        doc.UpdateViews(nullptr, 0);
    }
};

void BM_FullRenderZoom6(benchmark::State& state)
{
    Scene scene(VIEW_IMAGE, 6);
    for (auto _ : state)
        scene.view->RenderPoints(true);
    state.counters["client_w"] = scene.view->viewport()->width();
    state.counters["client_h"] = scene.view->viewport()->height();
}
BENCHMARK(BM_FullRenderZoom6)->Unit(benchmark::kMillisecond);

void BM_FastRenderZoom6(benchmark::State& state)
{
    Scene scene(VIEW_IMAGE, 6);
    for (auto _ : state)
        scene.view->RenderPoints(false);
}
BENCHMARK(BM_FastRenderZoom6)->Unit(benchmark::kMillisecond);

void BM_FirstThumbnailPageWithDecoding(benchmark::State& state)
{
    Scene scene(VIEW_THUMBNAILS, 2);
    int cells = 0;
    for (auto _ : state) {
        scene.view->GetImageCache().Clear();
        scene.view->RenderPoints(true);
        cells = 0;
        for (const DisplayCell& cell : scene.view->GetRenderState().cells)
            cells += cell.visible;
    }
    state.counters["visible_cells"] = cells;
}
BENCHMARK(BM_FirstThumbnailPageWithDecoding)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
