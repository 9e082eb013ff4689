// Export times and memory, each figure printed next to its bound:
// - 500 ticked points saved as 32-bit bitmap files against decoding their
//   500 JPEGs and writing 500 files of the same size raw, the two sides
//   taking turns in every iteration (ratio, bound 2);
// - one member of 200 and of 2,000 points saved as bitmap files: the peak
//   memory (bound 500 MB) and the time per point, which must not grow;
// - the Word document of 300 points against its floor, decoding the same
//   JPEGs, encoding them as grey PNGs at zlib level 1 on one thread and
//   zipping them, the two taking turns (ratio, bound 1.2); its size against
//   the same document with the pictures as 24-bit PNGs, as they were made
//   before (file_MB at most before_MB);
// - the Word document of one member of 10,000 points: peak memory (bound
//   500 MB) and time per point;
// - the report of 5,000 points (bounds 3 s and 300 MB).
// Files go to a memory-backed folder (/dev/shm) where there is one, so
// that disk write-back decides no ratio; the 10,000-point document goes to
// the temporary folder. Each peak is the process's resident high-water
// mark from a reset taken just before the export (freed memory handed
// back first): the data set and Qt are already resident, earlier
// benchmarks' peaks are not counted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include "crevonappcore.h"
#include "datalistview.h"
#include "desktopopen.h"
#include "document.h"
#include "excelreport.h"
#include "jpegdecode.h"
#include "peakmemory.h"
#include "pixelbuffer.h"
#include "samplegen.h"
#include "settingsfile.h"

#include "qtbenchmain.h"

namespace {

constexpr size_t kBitmapSize = 1228854;  // 640 x 480 at 32 bits with headers
constexpr double kBitmapRatioBound = 2.0;
constexpr double kWordRatioBound = 1.2;
constexpr double kExportPeakBoundMB = 500;
constexpr double kReportSecondsBound = 3;
constexpr double kReportPeakBoundMB = 300;

struct Scene {
    CCrevonDoc doc;
    std::unique_ptr<CDataListView> view;
    DataSet checked;
    int points = 0;

    Scene(int members, int pointsPerMember, int distinct)
    {
        ForceScreenBitsPerPixel(32);
        samplegen::SampleOptions options;
        options.members = members;
        options.pointsPerMember = pointsPerMember;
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
        points = CCrevonAppCore::GetCheckedDataSet(doc.m_current, checked);
        SetDesktopOpenHook([](const QString&) { return true; });
    }
};

// A new, empty folder in memory (/dev/shm) when the system has one,
// otherwise in the temporary folder; removed with the object.
std::unique_ptr<QTemporaryDir> MemoryFolder(const char* name)
{
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                            : QDir::tempPath();
    auto dir = std::make_unique<QTemporaryDir>(base + "/crevon-" + name + "-XXXXXX");
    return dir->isValid() ? std::move(dir) : nullptr;
}

// TMPDIR, where the Word document goes, set for the object's life.
struct TempFolderSet {
    QByteArray before = qgetenv("TMPDIR");
    explicit TempFolderSet(const QString& folder) { qputenv("TMPDIR", folder.toLocal8Bit()); }
    ~TempFolderSet() { qputenv("TMPDIR", before); }
};

double Seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

void SetPeak(benchmark::State& state, bool measured)
{
    if (measured) {
        state.counters["peak_MB"] = peakmemory::PeakMegabytes();
        state.counters["peak_bound_MB"] = kExportPeakBoundMB;
    }
}

// The raw side of the bitmap ratio: the same decodes and files of the same
// size written into `folder`.
bool DecodeAndWriteRaw(const DataSet& checked, const std::string& folder)
{
    std::vector<uint8_t> grey(JPEG_IMAGE_BYTES);
    const std::vector<uint8_t> raw(kBitmapSize, 0x80);
    int n = 0;
    bool ok = true;
    for (const MemberRecord& m : checked.members) {
        for (const PointRecord& p : m.points) {
            CCrevonAppCore::DecodeJpeg(p.ImageData(), grey.data(), p.imageLength);
            const std::string path = folder + "/" + std::to_string(n++) + ".bmp";
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            ok = ok && fd >= 0 && ::write(fd, raw.data(), raw.size()) == ssize_t(raw.size());
            if (fd >= 0)
                ::close(fd);
        }
    }
    benchmark::DoNotOptimize(grey.data());
    return ok;
}

void BM_SaveBitmaps32(benchmark::State& state)
{
    Scene scene(10, 50, 50);
    OverlayOptions options;
    options.target = TARGET_IMAGE_FILES;
    double bitmaps = 0;
    double raw = 0;
    for (auto _ : state) {
        auto out = MemoryFolder("bmp");
        auto rawOut = MemoryFolder("raw");
        if (!out || !rawOut) {
            state.SkipWithError("no folder");
            break;
        }
        options.folder = out->path().toStdString();
        QElapsedTimer timer;
        timer.start();
        scene.view->SaveBitmapFiles(scene.checked, options);
        const double b = Seconds(timer);
        timer.restart();
        if (!DecodeAndWriteRaw(scene.checked, rawOut->path().toStdString()))
            state.SkipWithError("write failed");
        raw += Seconds(timer);
        bitmaps += b;
        state.SetIterationTime(b);
    }
    state.counters["points"] = scene.points;
    state.counters["raw_ms"] = raw * 1000 / double(state.iterations());
    state.counters["ratio"] = bitmaps / raw;
    state.counters["ratio_bound"] = kBitmapRatioBound;
}
BENCHMARK(BM_SaveBitmaps32)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One member's points as 8-bit bitmap files (a third of the bytes of 32-bit
// ones, so that 2,000 of them fit in memory).
void BM_SaveBitmapsOneMember(benchmark::State& state)
{
    Scene scene(1, int(state.range(0)), 64);
    ForceScreenBitsPerPixel(8);
    OverlayOptions options;
    options.target = TARGET_IMAGE_FILES;
    double seconds = 0;
    for (auto _ : state) {
        auto out = MemoryFolder("member");
        if (!out) {
            state.SkipWithError("no folder");
            break;
        }
        options.folder = out->path().toStdString();
        const bool measured = peakmemory::StartPeak();
        QElapsedTimer timer;
        timer.start();
        scene.view->SaveBitmapFiles(scene.checked, options);
        const double s = Seconds(timer);
        SetPeak(state, measured);
        seconds += s;
        state.SetIterationTime(s);
    }
    ForceScreenBitsPerPixel(32);
    state.counters["ms_per_point"] = seconds * 1000 / double(scene.points) / double(state.iterations());
}
BENCHMARK(BM_SaveBitmapsOneMember)->Arg(200)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The Word document's floor: the points' JPEGs decoded, encoded as grey
// PNGs at zlib level 1 (Qt's writer at quality 85) and zipped, stored, into
// `path`; one thread.
bool WordFloor(const DataSet& checked, const std::string& path)
{
    std::vector<uint8_t> grey(JPEG_IMAGE_BYTES);
    std::vector<QByteArray> pngs;
    for (const MemberRecord& m : checked.members) {
        for (const PointRecord& p : m.points) {
            CCrevonAppCore::DecodeJpeg(p.ImageData(), grey.data(), p.imageLength);
            const QImage image(grey.data(), JPEG_IMAGE_WIDTH, JPEG_IMAGE_HEIGHT, JPEG_IMAGE_WIDTH,
                               QImage::Format_Grayscale8);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG", 85);
            pngs.push_back(std::move(png));
        }
    }
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (size_t i = 0; i < pngs.size(); ++i) {
        zip_source_t* source = zip_source_buffer(archive, pngs[i].constData(), zip_uint64_t(pngs[i].size()), 0);
        const zip_int64_t index = zip_file_add(archive, ("image" + std::to_string(i) + ".png").c_str(), source, 0);
        if (index < 0 || zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

// The bytes of the points' pictures as 24-bit PNGs from Qt's writer at
// quality 85, as the document held them before.
qint64 PictureBytesBefore(CDataListView& view, const DataSet& checked, const OverlayOptions& options)
{
    qint64 bytes = 0;
    for (const MemberRecord& m : checked.members) {
        for (const PointRecord& p : m.points) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            view.RenderExportImage(m.sourceIndex, p.sourceIndex, options).save(&buffer, "PNG", 85);
            bytes += png.size();
        }
    }
    return bytes;
}

// The bytes of the pictures a document holds (its other parts are the same
// whichever way the pictures are encoded).
qint64 PictureBytesIn(const QString& docx)
{
    int error = 0;
    zip_t* archive = zip_open(docx.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    if (!archive)
        return -1;
    qint64 bytes = 0;
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) == 0 &&
            QByteArray(st.name).startsWith("word/media/"))
            bytes += qint64(st.comp_size);
    }
    zip_discard(archive);
    return bytes;
}

// Runs the Word export of the scene into `folder`; the document's path.
QString SaveWord(Scene& scene, const OverlayOptions& options, const QString& folder)
{
    TempFolderSet temp(folder);
    QString opened;
    SetDesktopOpenHook([&](const QString& path) {
        opened = path;
        return true;
    });
    scene.view->SaveWordDocument(scene.checked, options);
    SetDesktopOpenHook([](const QString&) { return true; });
    return opened;
}

void BM_WordDocument300(benchmark::State& state)
{
    Scene scene(6, 50, 50);
    const OverlayOptions options;  // ruler, marks and width value: pictures in colour
    double word = 0;
    double floor = 0;
    double fileMB = 0;
    double beforeMB = 0;
    for (auto _ : state) {
        auto out = MemoryFolder("docx");
        if (!out) {
            state.SkipWithError("no folder");
            break;
        }
        QElapsedTimer timer;
        timer.start();
        const QString docx = SaveWord(scene, options, out->path());
        const double w = Seconds(timer);
        timer.restart();
        if (docx.isEmpty() || !WordFloor(scene.checked, out->filePath("floor.zip").toStdString()))
            state.SkipWithError("document failed");
        floor += Seconds(timer);
        word += w;
        state.SetIterationTime(w);
        if (beforeMB == 0) {
            const qint64 size = QFileInfo(docx).size();
            fileMB = double(size) / (1024.0 * 1024.0);
            beforeMB = double(size - PictureBytesIn(docx) + PictureBytesBefore(*scene.view, scene.checked, options)) /
                       (1024.0 * 1024.0);
        }
    }
    state.counters["floor_ms"] = floor * 1000 / double(state.iterations());
    state.counters["ratio"] = word / floor;
    state.counters["ratio_bound"] = kWordRatioBound;
    state.counters["file_MB"] = fileMB;
    state.counters["before_MB"] = beforeMB;
}
BENCHMARK(BM_WordDocument300)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WordDocumentOneMember(benchmark::State& state)
{
    Scene scene(1, int(state.range(0)), 64);
    const OverlayOptions options;
    double seconds = 0;
    for (auto _ : state) {
        const bool measured = peakmemory::StartPeak();
        QElapsedTimer timer;
        timer.start();
        const QString docx = SaveWord(scene, options, QDir::tempPath());
        const double s = Seconds(timer);
        SetPeak(state, measured);
        if (docx.isEmpty())
            state.SkipWithError("document failed");
        QFile::remove(docx);
        seconds += s;
        state.SetIterationTime(s);
    }
    state.counters["ms_per_point"] = seconds * 1000 / double(scene.points) / double(state.iterations());
}
BENCHMARK(BM_WordDocumentOneMember)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Report5000(benchmark::State& state)
{
    Scene scene(100, 50, 0);
    const std::string path = QDir::temp().filePath("report.xlsx").toStdString();
    const bool measured = peakmemory::StartPeak();
    for (auto _ : state) {
        if (!WriteExcelReport(scene.checked, path, GetTempFolder()))
            state.SkipWithError("report failed");
        ::unlink(path.c_str());
    }
    state.counters["bound_s"] = kReportSecondsBound;
    if (measured) {
        state.counters["peak_MB"] = peakmemory::PeakMegabytes();
        state.counters["peak_bound_MB"] = kReportPeakBoundMB;
    }
}
BENCHMARK(BM_Report5000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
