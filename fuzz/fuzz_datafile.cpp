// The data-file reader over any bytes, through both archives: the memory
// archive and the file archive read the same records and agree on whether
// the data ended inside them, what was read writes and reads back, whole,
// to the same bytes, and the heap stays within a bound of the input.
//
// A few bytes may declare 100,000 members, which the format loads as default
// members (about 50 MB); the reads and writes of such an input take
// seconds with the sanitizers.
// fuzz-timeout: 30
#include <cstdio>

#include "archive.h"
#include "datafile.h"
#include "fuzzsupport.h"

namespace {

struct ReadResult {
    bool firstOk = false;
    bool secondOk = false;
    bool firstEnded = false;    // the data ended inside the records
    bool secondEnded = false;
    bool readError = false;
    size_t heapPeak = 0;
    FuzzBytes written;   // both data sets as the writer writes them
};

// Reads a file's data sets as the document does, then writes them.
ReadResult ReadAll(CArchive& ar)
{
    ReadResult r;
    DataSet first, second;
    first.header.version = 0;
    HeapMeter::Reset();
    r.firstOk = CDataFileIO::ReadDataSet(ar, first, &r.firstEnded);
    if (r.firstOk && first.header.version == 2)
        r.secondOk = CDataFileIO::ReadDataSet(ar, second, first, &r.secondEnded);
    r.heapPeak = HeapMeter::Peak();
    r.readError = ar.Failed();
    CArchive out;
    CDataFileIO::WriteDataSet(out, first);
    CDataFileIO::WriteDataSet(out, second);
    r.written = out.TakeBuffer();
    return r;
}

// What reading may take beyond a small multiple of the input: the default
// members that a few bytes may declare in each data set (the format
// accepts 100,000; about 50 MB together) and one image whose bytes the data
// no longer supply (zeros up to its declared length).
size_t HeapAllowance(size_t inputSize)
{
    const size_t members = size_t(CDataFileIO::MAX_MEMBERS) * (sizeof(MemberRecord) + 64) * 2;
    return 16 * inputSize + 2 * members + size_t(CDataFileIO::MAX_IMAGE_BYTES) + (2 << 20);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CArchive memory(data, size);
    const ReadResult fromMemory = ReadAll(memory);
    FUZZ_CHECK(!fromMemory.readError);
    FUZZ_CHECK(fromMemory.heapPeak <= HeapAllowance(size));

    if (size > 0) {
        std::FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        FUZZ_CHECK(stream != nullptr);
        CArchive file(stream, CArchive::load);
        const ReadResult fromFile = ReadAll(file);
        FUZZ_CHECK(!fromFile.readError);
        FUZZ_CHECK(fromFile.firstOk == fromMemory.firstOk);
        FUZZ_CHECK(fromFile.secondOk == fromMemory.secondOk);
        FUZZ_CHECK(fromFile.firstEnded == fromMemory.firstEnded);
        FUZZ_CHECK(fromFile.secondEnded == fromMemory.secondEnded);
        FUZZ_CHECK(fromFile.written == fromMemory.written);
    }

    if (fromMemory.firstOk) {
        CArchive again(fromMemory.written.data(), fromMemory.written.size());
        const ReadResult reread = ReadAll(again);
        FUZZ_CHECK(reread.firstOk && reread.secondOk);
        FUZZ_CHECK(!reread.firstEnded && !reread.secondEnded);
        FUZZ_CHECK(reread.written == fromMemory.written);
    }
    return 0;
}
