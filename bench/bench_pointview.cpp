// Point view render times with a 1920 x 1080 client and 32-bit pixels: the
// full render of the single image at zoom 6 from cached images, the fast
// render (overlays only), the first page of 40 thumbnails including their
// decoding, and the repaint of 24 thumbnails whose images the decoder
// refuses after a long try (bound: 50 ms a repaint once they were tried).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <memory>
#include <utility>

#include "datalistview.h"
#include "document.h"
#include "pixelbuffer.h"
#include "samplegen.h"

#include "qtbenchmain.h"

namespace {

struct Scene {
    CCrevonDoc doc;
    std::unique_ptr<CDataListView> view;

    // 40 points of distinct crack pictures.
    static DataSet CrackImages()
    {
        samplegen::SampleOptions options;
        options.members = 1;
        options.pointsPerMember = 40;
        options.distinctImages = 40;
        return samplegen::MakeDataSet(options);
    }

    explicit Scene(int mode, int zoom, DataSet data = CrackImages())
    {
        ForceScreenBitsPerPixel(32);
        doc.m_current = std::move(data);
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

// A document update repaints the thumbnails of 24 points whose images
// (150 KB each, every one its own buffer as a file gives them) the decoder
// refuses after a tenth of a second or more. The first render tries each
// once; the repaints after it must not.
void BM_ThumbnailRepaintWithRefusedImages(benchmark::State& state)
{
    samplegen::SampleOptions options;
    options.members = 1;
    options.pointsPerMember = 24;
    options.refusedImages = true;
    DataSet data = samplegen::MakeDataSet(options);
    const auto start = std::chrono::steady_clock::now();
    Scene scene(VIEW_THUMBNAILS, 2, std::move(data));
    const std::chrono::duration<double> first = std::chrono::steady_clock::now() - start;
    const int tried = scene.view->GetImageCache().DecodeCount();
    int visible = 0;
    for (const DisplayCell& cell : scene.view->GetRenderState().cells)
        visible += cell.visible;
    const auto repaints = std::chrono::steady_clock::now();
    for (auto _ : state)
        scene.doc.UpdateViews(nullptr, 0);
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - repaints;
    state.counters["visible_cells"] = visible;
    state.counters["first_render_s"] = first.count();
    state.counters["decodes_first"] = tried;
    state.counters["decodes_per_repaint"] =
        double(scene.view->GetImageCache().DecodeCount() - tried) / double(state.iterations());
    state.counters["repaint_ms"] = spent.count() / double(state.iterations());
    state.counters["bound_ms"] = 50;
}
BENCHMARK(BM_ThumbnailRepaintWithRefusedImages)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
