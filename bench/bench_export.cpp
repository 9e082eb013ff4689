// Export times: 500 ticked points saved as 32-bit bitmap files against
// decoding their 500 JPEGs and writing 500 files of the same size raw (the
// same run, fresh folders each time), the Word document of 300 points and
// the report of 5,000 points. Peak memory is reported as a counter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "crevonappcore.h"
#include "datalistview.h"
#include "desktopopen.h"
#include "document.h"
#include "excelreport.h"
#include "jpegdecode.h"
#include "pixelbuffer.h"
#include "samplegen.h"
#include "settingsfile.h"

#include "qtbenchmain.h"

namespace {

constexpr size_t kBitmapSize = 1228854;  // 640 x 480 at 32 bits with headers

double PeakMegabytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

struct Scene {
    CCrevonDoc doc;
    std::unique_ptr<CDataListView> view;
    DataSet checked;

    Scene(int members, int points, int distinct)
    {
        ForceScreenBitsPerPixel(32);
        samplegen::SampleOptions options;
        options.members = members;
        options.pointsPerMember = points;
        options.distinctImages = distinct;
        options.images = distinct > 0;
        doc.m_current = samplegen::MakeDataSet(options);
        for (MemberRecord& m : doc.m_current.members) {
            m.ticked = 1;
            for (PointRecord& p : m.points)
                p.ticked = 1;
        }
        doc.ComputeAllStats();
        view = std::make_unique<CDataListView>();
        view->SetDocument(&doc);
        CCrevonAppCore::GetCheckedDataSet(doc.m_current, checked);
        SetDesktopOpenHook([](const QString&) { return true; });
    }
};

void BM_SaveBitmaps32(benchmark::State& state)
{
    Scene scene(10, 50, 50);
    OverlayOptions options;
    options.target = TARGET_IMAGE_FILES;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>(QDir::temp().filePath("bmp-XXXXXX"));
        options.folder = dir->path().toStdString();
        state.ResumeTiming();
        scene.view->SaveBitmapFiles(scene.checked, options);
        state.PauseTiming();
        dir.reset();
        state.ResumeTiming();
    }
    state.counters["points"] = 500;
}
BENCHMARK(BM_SaveBitmaps32)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the same 500 decodes and 500 files of the same size.
void BM_DecodeAndWriteRaw(benchmark::State& state)
{
    Scene scene(10, 50, 50);
    std::vector<uint8_t> grey(640 * 480);
    const std::vector<uint8_t> raw(kBitmapSize, 0x80);
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>(QDir::temp().filePath("raw-XXXXXX"));
        const std::string folder = dir->path().toStdString() + "/";
        state.ResumeTiming();
        int n = 0;
        for (const MemberRecord& m : scene.checked.members) {
            for (const PointRecord& p : m.points) {
                CCrevonAppCore::DecodeJpeg(p.ImageData(), grey.data(), p.imageLength);
                const std::string path = folder + std::to_string(n++) + ".bmp";
                const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                if (fd < 0 || ::write(fd, raw.data(), raw.size()) != ssize_t(raw.size()))
                    state.SkipWithError("write failed");
                ::close(fd);
            }
        }
        benchmark::DoNotOptimize(grey.data());
        state.PauseTiming();
        dir.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DecodeAndWriteRaw)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WordDocument300(benchmark::State& state)
{
    Scene scene(6, 50, 50);
    OverlayOptions options;
    for (auto _ : state) {
        scene.view->SaveWordDocument(scene.checked, options);
        state.PauseTiming();
        for (const QString& f : QDir::temp().entryList({"Crevon_*.docx"}, QDir::Files))
            QDir::temp().remove(f);
        state.ResumeTiming();
    }
    state.counters["peak_rss_mb"] = PeakMegabytes();
}
BENCHMARK(BM_WordDocument300)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Report5000(benchmark::State& state)
{
    Scene scene(100, 50, 0);
    const std::string path = QDir::temp().filePath("report.xlsx").toStdString();
    for (auto _ : state) {
        if (!WriteExcelReport(scene.checked, path, GetTempFolder()))
            state.SkipWithError("report failed");
        ::unlink(path.c_str());
    }
    state.counters["peak_rss_mb"] = PeakMegabytes();
}
BENCHMARK(BM_Report5000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
