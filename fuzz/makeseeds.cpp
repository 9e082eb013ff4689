// Writes the generated seed inputs of the fuzz targets into
// <fuzz folder>/corpus/<name>/ and the generated inputs of known faults
// into <fuzz folder>/regressions/<name>/. The same program always writes
// the same bytes.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "archive.h"
#include "crevonappcore.h"
#include "datafile.h"
#include "displaysettings.h"
#include "edit.h"
#include "hostilejpeg.h"
#include "samplegen.h"
#include "settingsfile.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

fs::path g_root;

void Put(const char* kind, const char* target, const char* name, const Bytes& bytes)
{
    const fs::path dir = g_root / kind / target;
    fs::create_directories(dir);
    std::FILE* f = std::fopen((dir / name).c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::fprintf(stderr, "makeseeds: cannot write %s\n", (dir / name).c_str());
        std::exit(1);
    }
    std::fclose(f);
}

// A small data set whose points carry tiny JPEGs.
DataSet SmallSet(int members, int points, uint32_t seed)
{
    samplegen::SampleOptions o;
    o.members = members;
    o.pointsPerMember = points;
    o.seed = seed;
    o.images = false;
    DataSet set = samplegen::MakeDataSet(o);
    samplegen::JpegKind kind;
    kind.width = 16;
    kind.height = 8;
    kind.quality = 50;
    int i = 0;
    for (MemberRecord& m : set.members)
        for (PointRecord& p : m.points) {
            const Bytes jpeg = samplegen::EncodeTestJpeg(kind, seed + uint32_t(i++));
            p.image = MakeImageBytes(jpeg);
            p.imageLength = int32_t(jpeg.size());
        }
    return set;
}

Bytes Write(const DataSet& a, const DataSet* b)
{
    CArchive ar;
    CDataFileIO::WriteDataSet(ar, a);
    if (b)
        CDataFileIO::WriteDataSet(ar, *b);
    return ar.TakeBuffer();
}

void DataFiles()
{
    const DataSet set = SmallSet(2, 2, 1);
    DataSet baseline = set;
    baseline.members[1].points[0].x1 += 3;
    const Bytes v2 = Write(set, &baseline);
    samplegen::SampleOptions v1;
    v1.version = 1;
    v1.images = false;
    v1.pointsPerMember = 3;
    const Bytes empty = Write(DataSet(), &set);
    // A header declaring 100,000 members and nothing else: the format's own
    // bound of about 50 MB of default members.
    Bytes manyMembers = Write(DataSet(), nullptr);
    StoreLE<int32_t>(manyMembers.data() + 24, CDataFileIO::MAX_MEMBERS);
    DataSet negative = SmallSet(1, 1, 3);
    negative.members[0].points[0].imageLength = -5;
    for (const char* target : {"datafile", "document"}) {
        Put("corpus", target, "v2-two-members.trb", v2);
        Put("corpus", target, "v1-one-member.trb", samplegen::MakeFileBytes(v1));
        Put("corpus", target, "v2-empty-then-baseline.trb", empty);
        Put("corpus", target, "v2-cut-in-an-image.trb", Bytes(v2.begin(), v2.begin() + long(v2.size() / 3)));
        Put("corpus", target, "v2-negative-image-length.trb", Write(negative, &negative));
        // Whole, though it ends right after its first data set; and one
        // that ends inside the baseline's records.
        Put("corpus", target, "v2-first-set-only.trb", Write(set, nullptr));
        Put("corpus", target, "v2-cut-in-the-baseline.trb", Bytes(v2.begin(), v2.end() - 200));
    }
    // Not a fault, but the format's own bound, which a target must allow
    // for; it takes seconds with the sanitizers, so it is checked with the
    // regressions rather than fuzzed from.
    Put("regressions", "datafile", "v2-100000-members-declared.trb", manyMembers);
    Put("regressions", "document", "v2-100000-members-declared.trb", manyMembers);
    // An intact file that the document target reads with an I/O error a
    // third of the way in: it used to open as if the file ended there, and
    // a Save wrote the damaged data over the file.
    Put("regressions", "document", "read-error-mid-file.trb", Write(SmallSet(3, 3, 7), nullptr));
}

void Clipboard()
{
    const DataSet set = SmallSet(2, 3, 11);
    EditRecord point;
    point.op = EDIT_COPY;
    point.level = LEVEL_POINT;
    point.memberIndex = 0;
    point.pointIndex = 1;
    point.point = set.members[0].points[1];
    EditRecord member;
    member.op = EDIT_COPY;
    member.level = LEVEL_MEMBER;
    member.memberIndex = 1;
    member.member = set.members[1];
    EditRecord negative = point;
    negative.point.image.reset();
    negative.point.imageLength = -1;
    Bytes bytes;
    CCrevonAppCore::PackEditRecord(point, bytes);
    Put("corpus", "clipboard", "point.clip", bytes);
    CCrevonAppCore::PackEditRecord(member, bytes);
    Put("corpus", "clipboard", "member-three-points.clip", bytes);
    CCrevonAppCore::PackEditRecord(negative, bytes);
    Put("corpus", "clipboard", "point-negative-image-length.clip", bytes);
}

Bytes SettingsFile(const char* tag, const Bytes& record)
{
    Bytes bytes(SETTINGS_TAG_SIZE, 0);
    std::memcpy(bytes.data(), tag, std::strlen(tag));
    bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

Bytes DisplayRecord(int32_t mode, int32_t thumb, int32_t image)
{
    Bytes r(DISPLAY_SETTINGS_RECORD_SIZE);
    StoreLE(r.data(), mode);
    StoreLE(r.data() + 4, thumb);
    StoreLE(r.data() + 8, image);
    return r;
}

void DisplaySettingsFiles()
{
    Put("corpus", "displaysettings", "image-mode.ini", SettingsFile(DISPLAY_SETTINGS_NAME, DisplayRecord(2, 3, 10)));
    Put("corpus", "displaysettings", "tag-only.ini", SettingsFile(DISPLAY_SETTINGS_NAME, {}));
    Put("corpus", "displaysettings", "out-of-range.ini", SettingsFile(DISPLAY_SETTINGS_NAME, DisplayRecord(7, -1, 900)));
    Put("corpus", "displaysettings", "foreign-tag.ini", SettingsFile("QEL_TRB1_PRINT_001", DisplayRecord(0, 0, 0)));
}

void Jpegs()
{
    samplegen::JpegKind grey;
    grey.width = 64;
    grey.height = 48;
    grey.quality = 60;
    samplegen::JpegKind progressive = grey;
    progressive.progressive = true;
    samplegen::JpegKind restarts = grey;
    restarts.restartInterval = 2;
    samplegen::JpegKind colour = grey;
    colour.components = 3;
    samplegen::JpegKind colourProgressive = colour;
    colourProgressive.progressive = true;
    samplegen::JpegKind odd = grey;
    odd.width = 17;
    odd.height = 9;
    samplegen::JpegKind tall = grey;
    tall.width = 24;
    tall.height = 600;
    tall.quality = 20;
    Put("corpus", "jpeg", "baseline-grey.jpg", samplegen::EncodeTestJpeg(grey));
    Put("corpus", "jpeg", "progressive-grey.jpg", samplegen::EncodeTestJpeg(progressive));
    Put("corpus", "jpeg", "restart-markers.jpg", samplegen::EncodeTestJpeg(restarts));
    Put("corpus", "jpeg", "colour.jpg", samplegen::EncodeTestJpeg(colour));
    Put("corpus", "jpeg", "progressive-colour.jpg", samplegen::EncodeTestJpeg(colourProgressive));
    Put("corpus", "jpeg", "odd-size.jpg", samplegen::EncodeTestJpeg(odd));
    Put("corpus", "jpeg", "taller-than-480.jpg", samplegen::EncodeTestJpeg(tall));
    Put("corpus", "jpeg", "progressive-40-scans.jpg", samplegen::MakeManyScanJpeg(grey, 40));
    // 98 KB of progressive 4096 x 4096 image with 1000 scans: it used to
    // take many seconds on the interface thread.
    samplegen::JpegKind flat;
    flat.width = flat.height = 4096;
    flat.flat = true;
    Put("regressions", "jpeg", "progressive-4096-1000-scans.jpg", samplegen::MakeManyScanJpeg(flat, 1000));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-makeseeds <fuzz folder>\n");
        return 2;
    }
    g_root = argv[1];
    DataFiles();
    Clipboard();
    DisplaySettingsFiles();
    Jpegs();
    return 0;
}
