// The document's open of any file bytes, as a plain open and as an append,
// then save and reopen: a plain open either takes the file or reports it;
// a file whose data end inside its records is taken and reported once;
// a failed append changes nothing; what is saved reopens without a message
// and saves to the same bytes; the heap stays within a bound of the input.
// Each input is also opened through a stream whose reads fail (EIO) a third
// of the way in: whatever was read is never kept.
//
// A few bytes may declare 100,000 members, which the document loads as
// default members (about 50 MB); opening, saving and reopening them several
// times takes seconds with the sanitizers.
// fuzz-timeout: 30
#include <cstring>
#include <string>
#include <vector>

#include "crevonappcore.h"
#include "document.h"
#include "fuzzsupport.h"
#include "../tests/core/failingstream.h"

namespace {

struct Host : MessagePort, AppFlagsPort {
    std::vector<std::string> messages;
    bool append = false;

    int ShowMessage(const std::string& text, unsigned) override
    {
        messages.push_back(text);
        return 1;
    }
    bool GetAppendOnOpen() const override { return append; }
    bool GetSaveCheckedOnly() const override { return false; }
};

FuzzBytes Saved(CCrevonDoc& doc)
{
    CArchive ar;
    doc.Store(ar);
    return ar.TakeBuffer();
}

void Prepare(CCrevonDoc& doc, Host& host, bool append)
{
    FuzzTempFolder();
    doc.SetPorts({&host, nullptr, &host, nullptr});
    host.append = append;
    // A small document to open over or append to.
    doc.m_current = SmallSet({2, 2});
    doc.m_baseline = SmallSet({2, 2});
    doc.SetPathName("start.trb");
    doc.ReplaceMember(0, doc.m_current.members[1]);   // one undo step
    doc.SetModifiedFlag(true);
}

constexpr size_t kRoundTripMembers = 20000;

// What the reader alone makes of the bytes: whether the first data set
// reads, and whether the data end inside the records of either set.
struct Verdict {
    bool readable = false;
    bool endedEarly = false;
};

Verdict ReadVerdict(const uint8_t* data, size_t size)
{
    Verdict v;
    CArchive ar(data, size);
    DataSet first, second;
    bool firstEnded = false, secondEnded = false;
    v.readable = CDataFileIO::ReadDataSet(ar, first, &firstEnded);
    if (v.readable && first.header.version == 2)
        CDataFileIO::ReadDataSet(ar, second, first, &secondEnded);
    v.endedEarly = v.readable && (firstEnded || secondEnded);
    return v;
}

const std::vector<std::string> kBadData{DOC_TEXT_BAD_DATA};

size_t HeapAllowance(size_t inputSize)
{
    // Up to 100,000 default members per data set (the current one, the
    // baseline and a copy of the first for a version-1 file) and one image
    // whose bytes the data no longer supply.
    const size_t members = size_t(CDataFileIO::MAX_MEMBERS) * (sizeof(MemberRecord) + 64) * 2;
    return 16 * inputSize + 3 * members + size_t(CDataFileIO::MAX_IMAGE_BYTES) + (2 << 20);
}

void PlainOpen(const uint8_t* data, size_t size)
{
    CCrevonDoc doc;
    Host host;
    Prepare(doc, host, false);
    const Verdict verdict = ReadVerdict(data, size);
    CArchive ar(data, size);
    HeapMeter::Reset();
    FUZZ_CHECK(doc.OnOpenDocument(ar, "in.trb"));   // memory never fails to read
    FUZZ_CHECK(HeapMeter::Peak() <= HeapAllowance(size));
    if (verdict.readable) {
        FUZZ_CHECK(host.messages == (verdict.endedEarly ? kBadData : std::vector<std::string>{}));
        FUZZ_CHECK(doc.GetPathName() == "in.trb");
        FUZZ_CHECK(!doc.IsModified());
        FUZZ_CHECK(doc.m_undo.records.empty() && doc.m_redo.records.empty());
        const SelectionState& s = doc.m_selection;
        FUZZ_CHECK(doc.m_current.members.empty() ? s.kind == SEL_NONE
                                                  : s.kind == SEL_MEMBER && s.memberIndex == 0);
    } else {
        FUZZ_CHECK(host.messages == kBadData);
        FUZZ_CHECK(!doc.IsModified());
        FUZZ_CHECK(doc.GetPathName() != "in.trb");
    }

    // Save, reopen, save: the same bytes, and the reopen reports nothing.
    // Tens of thousands of members take seconds each time with the
    // sanitizers, and fuzz_datafile writes and rereads them already.
    if (doc.m_current.members.size() + doc.m_baseline.members.size() > kRoundTripMembers)
        return;
    const FuzzBytes saved = Saved(doc);
    CCrevonDoc reopened;
    Host quiet;
    reopened.SetPorts({&quiet, nullptr, &quiet, nullptr});
    CArchive in(saved.data(), saved.size());
    FUZZ_CHECK(reopened.OnOpenDocument(in, "saved.trb"));
    FUZZ_CHECK(quiet.messages.empty());
    FUZZ_CHECK(Saved(reopened) == saved);
}

void AppendOpen(const uint8_t* data, size_t size)
{
    CCrevonDoc doc;
    Host host;
    Prepare(doc, host, true);
    const FuzzBytes current = SetBytes(doc.m_current), baseline = SetBytes(doc.m_baseline);
    const size_t before = doc.m_current.members.size();
    const Verdict verdict = ReadVerdict(data, size);
    CArchive ar(data, size);
    FUZZ_CHECK(doc.OnOpenDocument(ar, "in.trb"));
    FUZZ_CHECK(doc.IsModified());
    if (!verdict.readable) {
        // A failed append changes nothing.
        FUZZ_CHECK(host.messages == kBadData);
        FUZZ_CHECK(SetBytes(doc.m_current) == current);
        FUZZ_CHECK(SetBytes(doc.m_baseline) == baseline);
        FUZZ_CHECK(doc.m_undo.records.size() == 1);
        FUZZ_CHECK(doc.GetPathName() == "start.trb");
        return;
    }
    FUZZ_CHECK(host.messages == (verdict.endedEarly ? kBadData : std::vector<std::string>{}));
    DataSet first;
    CArchive again(data, size);
    FUZZ_CHECK(CDataFileIO::ReadDataSet(again, first));
    FUZZ_CHECK(doc.m_current.members.size() == before + first.members.size());
    FUZZ_CHECK(doc.m_undo.records.empty());
    const SelectionState& s = doc.m_selection;
    FUZZ_CHECK(first.members.empty() ? s.memberIndex == 0 : s.memberIndex == int(before));
}

void OpenWithReadError(const uint8_t* data, size_t size, bool append)
{
    CCrevonDoc doc;
    Host host;
    Prepare(doc, host, append);
    const FuzzBytes current = SetBytes(doc.m_current), baseline = SetBytes(doc.m_baseline);
    FailingSource source{FuzzBytes(data, data + size), size / 3};
    CArchive ar(OpenFailingStream(source), CArchive::load);
    const bool opened = doc.OnOpenDocument(ar, "in.trb");
    FUZZ_CHECK(opened == !ar.Failed());
    if (opened)
        return;   // the reader stopped before the error
    FUZZ_CHECK(host.messages.size() == 1 && host.messages[0] == DOC_TEXT_OPEN_FAILED);
    FUZZ_CHECK(SetBytes(doc.m_baseline) == baseline);
    FUZZ_CHECK(doc.m_undo.records.size() == 1);
    if (append) {
        FUZZ_CHECK(SetBytes(doc.m_current) == current);
        FUZZ_CHECK(doc.GetPathName() == "start.trb" && doc.IsModified());
    } else {
        FUZZ_CHECK(doc.m_current.members.empty());
        FUZZ_CHECK(doc.GetPathName().empty() && !doc.IsModified());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PlainOpen(data, size);
    AppendOpen(data, size);
    OpenWithReadError(data, size, false);
    OpenWithReadError(data, size, true);
    return 0;
}
