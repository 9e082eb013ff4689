// trbtool: generate, dump and rewrite data files with the core reader and
// writer.
//
//   trbtool generate OUT.trb [--members N] [--points M] [--seed S] [--version 1|2]
//                    [--images 0|1] [--refused-images 0|1]
//   trbtool dump FILE.trb
//   trbtool roundtrip IN.trb OUT.trb

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "archive.h"
#include "crevonappcore.h"
#include "datafile.h"
#include "dump.h"
#include "samplegen.h"

namespace {

// Exit status 2 marks a usage or option error; failed file operations return 1.
int Usage()
{
    std::fprintf(stderr,
                 "usage: trbtool generate OUT.trb [--members N] [--points M] [--seed S] [--version 1|2]\n"
                 "                        [--images 0|1] [--refused-images 0|1]\n"
                 "       trbtool dump FILE.trb\n"
                 "       trbtool roundtrip IN.trb OUT.trb\n");
    return 2;
}

// Parses a whole decimal number within lo..hi.
bool ParseNumber(const char* text, long long lo, long long hi, long long& value)
{
    // errno is cleared first so a range error from strtoll can be told apart. end != text rejects
    // input with no digits, and *end == '\0' rejects trailing text. So "12x" and "" fail, while
    // leading spaces are accepted.
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= lo && value <= hi;
}

int Generate(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    samplegen::SampleOptions options;
    // Options come as flag-value pairs after the output path; a later repeat of a flag overrides
    // an earlier one.
    for (int i = 3; i < argc; i += 2) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "trbtool: %s needs a value\n", flag.c_str());
            return 2;
        }
        long long v = 0;
        bool ok = false;
        // ok stays false for an unknown flag as well as for a bad or out-of-range value, so both
        // give the same error. Members and points are bounded by the file format's limits, and
        // seed by the range of uint32_t.
        if (flag == "--members" && (ok = ParseNumber(argv[i + 1], 0, CDataFileIO::MAX_MEMBERS, v)))
            options.members = static_cast<int>(v);
        else if (flag == "--points" && (ok = ParseNumber(argv[i + 1], 0, CDataFileIO::MAX_POINTS, v)))
            options.pointsPerMember = static_cast<int>(v);
        else if (flag == "--seed" && (ok = ParseNumber(argv[i + 1], 0, UINT32_MAX, v)))
            options.seed = static_cast<uint32_t>(v);
        else if (flag == "--version" && (ok = ParseNumber(argv[i + 1], 1, 2, v)))
            options.version = static_cast<int>(v);
        else if (flag == "--images" && (ok = ParseNumber(argv[i + 1], 0, 1, v)))
            options.images = v != 0;
        else if (flag == "--refused-images" && (ok = ParseNumber(argv[i + 1], 0, 1, v)))
            options.refusedImages = v != 0;
        if (!ok) {
            std::fprintf(stderr, "trbtool: bad option %s %s\n", flag.c_str(), argv[i + 1]);
            return 2;
        }
    }
    if (!samplegen::WriteSampleFile(argv[2], options)) {
        std::fprintf(stderr, "trbtool: cannot write %s: %s\n", argv[2], std::strerror(errno));
        return 1;
    }
    // Version 1 reports one member whatever --members was given, matching what MakeDataSet builds.
    std::printf("wrote %s: version %d, %d members x %d points\n", argv[2], options.version,
                options.version == 1 ? 1 : options.members, options.pointsPerMember);
    return 0;
}

struct ReadResult {
    bool opened = false;
    bool headerOk = false;     // the current set's header was accepted
    // Also cleared after any archive read error.
    bool currentOk = false;
    bool hasBaseline = false;  // the current set has version 2
    bool baselineOk = false;
    // The data ended before the records a set announces were complete: the
    // program loads such a set with default records and says the file is
    // damaged.
    bool currentCut = false;
    // Only reported when baselineOk is true.
    bool baselineCut = false;
};

// Reads the data sets as the program opens a file: the current one, then the
// baseline when the current one has version 2.
ReadResult ReadFile(const char* path, DataSet& current, DataSet& baseline)
{
    ReadResult r;
    CArchive ar(path, CArchive::load);
    if (!ar.IsOpen()) {
        std::fprintf(stderr, "trbtool: cannot open %s: %s\n", path, std::strerror(errno));
        return r;
    }
    r.opened = true;
    current.header.version = 0;  // a refused header leaves it so
    // ReadDataSet reports a set cut short through the flag, separately from its return value.
    r.currentOk = CDataFileIO::ReadDataSet(ar, current, &r.currentCut);
    r.headerOk = current.header.version != 0;
    // The baseline is read only after a version 2 current set read successfully.
    r.hasBaseline = r.currentOk && current.header.version == 2;
    bool baselineHeaderOk = false;
    if (r.hasBaseline) {
        baseline.header.version = 0;
        r.baselineOk = CDataFileIO::ReadDataSet(ar, baseline, &r.baselineCut);
        baselineHeaderOk = baseline.header.version != 0;
    }
    // An archive read failure takes precedence over the other messages and clears currentOk, so
    // Dump and RoundTrip treat the file as failed.
    if (ar.Failed()) {
        std::fprintf(stderr, "trbtool: read error in %s\n", path);
        r.currentOk = false;
    } else if (!r.headerOk) {
        std::fprintf(stderr, "trbtool: %s is not a data file (bad header)\n", path);
    } else if (!r.currentOk) {
        std::fprintf(stderr, "trbtool: %s: a count or length is out of range\n", path);
    } else if (r.hasBaseline && !r.baselineOk) {
        std::fprintf(stderr, "trbtool: %s: the baseline data set %s\n", path,
                     baselineHeaderOk ? "has a count or length out of range" : "is missing or has a bad header");
    }
    // A cut set is reported only when that set otherwise read successfully.
    if ((r.currentOk && r.currentCut) || (r.baselineOk && r.baselineCut))
        std::fprintf(stderr, "trbtool: %s: the %s data set ends inside its records (damaged)\n", path,
                     r.currentCut ? "first" : "baseline");
    return r;
}

// set1 is printed whenever its header was accepted, even if its records failed, so a partial set
// can still be inspected. The verdicts are refused, failed, damaged or ok. The exit status is 0
// only when every set present read whole.
int Dump(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    DataSet current, baseline;
    const ReadResult r = ReadFile(argv[2], current, baseline);
    if (!r.opened)
        return 1;
    if (r.headerOk)
        DumpDataSet(stdout, "set1", current);
    if (r.hasBaseline)
        DumpDataSet(stdout, "set2", baseline);
    std::printf("verdict set1 %s\n", !r.currentOk ? (r.headerOk ? "failed" : "refused")
                                      : r.currentCut ? "damaged"
                                                     : "ok");
    if (r.hasBaseline)
        std::printf("verdict set2 %s\n", !r.baselineOk ? "failed" : r.baselineCut ? "damaged" : "ok");
    const bool currentWhole = r.currentOk && !r.currentCut;
    // A file with no baseline counts as whole for the baseline.
    const bool baselineWhole = !r.hasBaseline || (r.baselineOk && !r.baselineCut);
    return currentWhole && baselineWhole ? 0 : 1;
}

// A set read but cut short is still written, with the default records it was loaded with. A
// version 1 input gets its current set copied as the baseline, so the output always holds two
// sets.
int RoundTrip(int argc, char** argv)
{
    if (argc != 4)
        return Usage();
    DataSet current, baseline;
    const ReadResult r = ReadFile(argv[2], current, baseline);
    if (!r.currentOk)
        return 1;
    if (!r.hasBaseline)
        CCrevonAppCore::CopyDataSet(current, baseline);
    // Stored as the program saves: fresh headers, current then baseline.
    current.header = DataSetHeader{};
    baseline.header = DataSetHeader{};
    CArchive out(argv[3], CArchive::store);
    if (!out.IsOpen()) {
        std::fprintf(stderr, "trbtool: cannot write %s: %s\n", argv[3], std::strerror(errno));
        return 1;
    }
    CDataFileIO::WriteDataSet(out, current);
    CDataFileIO::WriteDataSet(out, baseline);
    // A false from Close is reported as a write error, with exit status 1.
    if (!out.Close()) {
        std::fprintf(stderr, "trbtool: write error in %s\n", argv[3]);
        return 1;
    }
    return 0;
}

} // namespace

// Unknown commands fall through to the usage message. std::bad_alloc from any command exits with
// status 1 instead of ending the program uncaught.
int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    try {
        if (command == "generate")
            return Generate(argc, argv);
        if (command == "dump")
            return Dump(argc, argv);
        if (command == "roundtrip")
            return RoundTrip(argc, argv);
    } catch (const std::bad_alloc&) {
        // A file generated from large options is built in memory first.
        std::fprintf(stderr, "trbtool: out of memory\n");
        return 1;
    }
    return Usage();
}
