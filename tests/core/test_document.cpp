#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "atomicfile.h"
#include "colleaguefile.h"
#include "crevonappcore.h"
#include "document.h"
#include "failingstream.h"
#include "samplegen.h"
#include "settingsfile.h"
#include "sharedfile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Records everything the document asks of the application.
struct RecordingHost : MessagePort, WaitCursorPort, AppFlagsPort, FilePromptPort {
    std::vector<std::string> messages;
    int waitDepth = 0;
    int waitCalls = 0;
    bool append = false;
    bool checkedOnly = false;
    bool acceptPrompt = true;
    std::string promptAnswer;             // empty: keep the proposed name
    std::vector<std::string> proposals;
    std::vector<int> promptTitles;

    int ShowMessage(const std::string& text, unsigned) override
    {
        messages.push_back(text);
        return 1;
    }
    void BeginWaitCursor() override { ++waitDepth; ++waitCalls; }
    void EndWaitCursor() override { --waitDepth; }
    bool GetAppendOnOpen() const override { return append; }
    bool GetSaveCheckedOnly() const override { return checkedOnly; }
    bool DoPromptFileName(std::string& name, int titleId, unsigned, bool openFile) override
    {
        EXPECT_FALSE(openFile);
        proposals.push_back(name);
        promptTitles.push_back(titleId);
        if (!promptAnswer.empty())
            name = promptAnswer;
        return acceptPrompt;
    }
};

struct RecordingView : CViewBase {
    std::vector<std::pair<CViewBase*, intptr_t>> updates;
    void OnUpdate(CViewBase* sender, intptr_t hint, void*) override { updates.emplace_back(sender, hint); }
};

Bytes SetBytes(const DataSet& set)
{
    CArchive ar;
    CDataFileIO::WriteDataSet(ar, set);
    return ar.TakeBuffer();
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 std::streamsize(bytes.size()));
}

DataSet Sample(int members, int points, uint32_t seed, bool images = false)
{
    samplegen::SampleOptions o;
    o.members = members;
    o.pointsPerMember = points;
    o.seed = seed;
    o.images = images;
    return samplegen::MakeDataSet(o);
}

MemberRecord MemberWithWidths(std::initializer_list<float> widths)
{
    MemberRecord m;
    for (float w : widths) {
        PointRecord p;
        p.width = w;
        CCrevonAppCore::AppendPoint(m, p);
    }
    return m;
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::string(std::getenv("TMPDIR")) + "/";
        doc.SetPorts({&host, &host, &host, &host});
        doc.AddView(&view1);
        doc.AddView(&view2);
    }

    std::string Path(const char* name) const { return dir + name; }

    // Writes a version 2 file of the two sets and returns its path.
    std::string WriteV2(const char* name, const DataSet& current, const DataSet& baseline)
    {
        WriteFileBytes(Path(name), SetBytes(current) + SetBytes(baseline));
        return Path(name);
    }

    // Opens a file of `members` x 2 points with a differing baseline.
    void OpenSample(int members, const char* name = "start.trb")
    {
        current = Sample(members, 2, 11, true);
        baseline = Sample(members, 2, 12);
        ASSERT_TRUE(doc.OnOpenDocument(WriteV2(name, current, baseline)));
        ASSERT_TRUE(host.messages.empty());
        view1.updates.clear();
        view2.updates.clear();
    }

    void Undo()
    {
        EditRecord r = std::move(doc.m_undo.records.back());
        CCrevonAppCore::RemoveEditAt(doc.m_undo, doc.m_undo.count - 1);
        CCrevonAppCore::ExecuteEdit(r, doc.m_current);
        CCrevonAppCore::PushEdit(doc.m_redo, std::move(r));
    }

    void Redo()
    {
        EditRecord r = std::move(doc.m_redo.records.back());
        CCrevonAppCore::RemoveEditAt(doc.m_redo, doc.m_redo.count - 1);
        CCrevonAppCore::ExecuteEdit(r, doc.m_current);
        CCrevonAppCore::PushEdit(doc.m_undo, std::move(r));
        doc.SetModifiedFlag(true);
    }

    std::string dir;
    RecordingHost host;
    RecordingView view1, view2;
    CCrevonDoc doc;
    DataSet current, baseline;
};

TEST_F(DocumentTest, ConstructionReadsTheDisplaySettings)
{
    EXPECT_EQ(doc.m_display.viewMode, VIEW_THUMBNAILS);
    EXPECT_EQ(doc.m_display.thumbZoom, 2);
    EXPECT_EQ(doc.m_display.imageZoom, 4);
    EXPECT_EQ(doc.m_selection.kind, SEL_NONE);
    EXPECT_EQ(doc.m_overlay.target, TARGET_WORD);
    EXPECT_EQ(doc.m_overlay.pointInfo, 0);

    const DisplaySettings stored{VIEW_IMAGE, 0, 30};
    ASSERT_TRUE(CCrevonAppCore::WriteDisplaySettings(&stored));
    CCrevonDoc second;
    EXPECT_EQ(second.m_display.viewMode, VIEW_IMAGE);
    EXPECT_EQ(second.m_display.thumbZoom, 0);
    EXPECT_EQ(second.m_display.imageZoom, 30);
}

TEST_F(DocumentTest, OpenVersion2)
{
    OpenSample(3);
    EXPECT_EQ(SetBytes(doc.m_current), SetBytes(current));
    EXPECT_EQ(SetBytes(doc.m_baseline), SetBytes(baseline));
    EXPECT_EQ(doc.m_selection.kind, SEL_MEMBER);
    EXPECT_EQ(doc.m_selection.memberIndex, 0);
    EXPECT_EQ(doc.m_selection.pointIndex, 0);
    EXPECT_EQ(doc.m_current.members[0].expanded, 1);
    EXPECT_EQ(doc.m_undo.count, 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), Path("start.trb"));
    EXPECT_EQ(doc.GetTitle(), "start.trb");
    EXPECT_EQ(host.waitDepth, 0);
    EXPECT_GT(host.waitCalls, 0);
}

TEST_F(DocumentTest, OpenRefreshesEveryViewWithHintZero)
{
    current = Sample(2, 3, 5);
    doc.OnOpenDocument(WriteV2("a.trb", current, current));
    ASSERT_EQ(view1.updates.size(), 1u);
    ASSERT_EQ(view2.updates.size(), 1u);
    EXPECT_EQ(view1.updates[0], std::make_pair(static_cast<CViewBase*>(nullptr), intptr_t(0)));
}

TEST_F(DocumentTest, OpenVersion1ThenSaveWritesTwoEqualDataSets)
{
    samplegen::SampleOptions o;
    o.version = 1;
    o.pointsPerMember = 3;
    o.images = true;
    WriteFileBytes(Path("v1.trb"), samplegen::MakeFileBytes(o));
    ASSERT_TRUE(doc.OnOpenDocument(Path("v1.trb")));
    ASSERT_TRUE(host.messages.empty());
    ASSERT_EQ(doc.m_current.memberCount, 1);
    EXPECT_EQ(SetBytes(doc.m_baseline), SetBytes(doc.m_current));
    EXPECT_EQ(doc.m_selection.pointIndex, 0);
    // The baseline shares the point array; working out the statistics on
    // the refresh reads the points without unsharing them.
    EXPECT_TRUE(doc.m_current.members[0].points.SharesWith(doc.m_baseline.members[0].points));

    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_TRUE(host.proposals.empty());
    EXPECT_EQ(doc.m_current.header.version, 2);
    EXPECT_EQ(ReadFileBytes(Path("v1.trb")), SetBytes(doc.m_current) + SetBytes(doc.m_current));
}

TEST_F(DocumentTest, OpenEmptyFileSelectsNothing)
{
    OpenSample(2);
    const DataSet empty;
    ASSERT_TRUE(doc.OnOpenDocument(WriteV2("empty.trb", empty, empty)));
    EXPECT_EQ(doc.m_current.memberCount, 0);
    EXPECT_EQ(doc.m_selection.kind, SEL_NONE);
    EXPECT_EQ(doc.m_selection.memberIndex, -1);
    EXPECT_EQ(doc.m_selection.pointIndex, -1);
}

TEST_F(DocumentTest, MemberWithoutPointsSelectsNoPoint)
{
    DataSet set = Sample(2, 0, 3);
    ASSERT_TRUE(doc.OnOpenDocument(WriteV2("nopoints.trb", set, set)));
    EXPECT_EQ(doc.m_selection.kind, SEL_MEMBER);
    EXPECT_EQ(doc.m_selection.pointIndex, -1);
}

TEST_F(DocumentTest, UnreadableHeaderKeepsDataPathAndTitle)
{
    const Bytes good = SetBytes(Sample(1, 1, 9));
    Bytes badMagic = good, badVersion = good;
    badMagic[0] = 'X';
    StoreLE<int32_t>(badVersion.data() + 20, 3);
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"wrong magic", badMagic},
        {"version 3", badVersion},
        {"shorter than the header", Bytes(good.begin(), good.begin() + 22)},
        {"empty file", Bytes()},
    };
    for (const auto& c : cases) {
        host.messages.clear();
        OpenSample(2);
        doc.ReplaceMember(1, doc.m_current.members[0]);
        doc.SetModifiedFlag(true);
        const Bytes edited = SetBytes(doc.m_current);
        WriteFileBytes(Path("bad.trb"), c.file);
        ASSERT_TRUE(doc.OnOpenDocument(Path("bad.trb"))) << c.name;
        EXPECT_EQ(host.messages, std::vector<std::string>{"数据信息错误！"}) << c.name;
        EXPECT_EQ(SetBytes(doc.m_current), edited) << c.name;
        EXPECT_EQ(SetBytes(doc.m_baseline), SetBytes(baseline)) << c.name;
        EXPECT_EQ(doc.m_undo.count, 1) << c.name;
        EXPECT_EQ(doc.GetPathName(), Path("start.trb")) << c.name;
        EXPECT_EQ(doc.GetTitle(), "start.trb") << c.name;
        EXPECT_FALSE(doc.IsModified()) << c.name;   // the open completes
        EXPECT_TRUE(view1.updates.empty()) << c.name;
    }
}

TEST_F(DocumentTest, FailureAfterTheHeaderEmptiesTheDataAndMakesItUntitled)
{
    // Layout of a version 2 data set: header 24 bytes, member count at 24,
    // the first member record at 28 (its point count at +104), its first
    // point record at 28 + 318 (the image length at +126).
    const Bytes good = SetBytes(Sample(2, 2, 9));
    Bytes countTooHigh = good, pointsNegative = good, imageTooLong = good;
    StoreLE<int32_t>(countTooHigh.data() + 24, CDataFileIO::MAX_MEMBERS + 1);
    StoreLE<int32_t>(pointsNegative.data() + 28 + 104, -1);
    StoreLE<int32_t>(imageTooLong.data() + 28 + 318 + 126, CDataFileIO::MAX_IMAGE_BYTES + 1);
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"member count above the limit", countTooHigh},
        {"file ends inside the member count", Bytes(good.begin(), good.begin() + 26)},
        {"negative point count", pointsNegative},
        {"image length above the limit", imageTooLong},
    };
    for (const auto& c : cases) {
        host.messages.clear();
        OpenSample(2);
        doc.ReplaceMember(1, doc.m_current.members[0]);
        doc.m_selection = {SEL_POINT, 1, 1};
        WriteFileBytes(Path("bad.trb"), c.file);
        ASSERT_TRUE(doc.OnOpenDocument(Path("bad.trb"))) << c.name;
        EXPECT_EQ(host.messages, std::vector<std::string>{"数据信息错误！"}) << c.name;
        EXPECT_EQ(doc.m_current.memberCount, 0) << c.name;
        EXPECT_TRUE(doc.m_current.members.empty()) << c.name;
        EXPECT_EQ(doc.m_current.header.version, 2) << c.name;
        EXPECT_EQ(SetBytes(doc.m_baseline), SetBytes(baseline)) << c.name;
        EXPECT_EQ(doc.m_selection.memberIndex, 1) << c.name;
        EXPECT_EQ(doc.m_selection.pointIndex, 1) << c.name;
        EXPECT_EQ(doc.m_undo.count, 1) << c.name;
        EXPECT_EQ(doc.GetPathName(), "") << c.name;
        EXPECT_EQ(doc.GetTitle(), "无标题") << c.name;
        EXPECT_FALSE(doc.IsModified()) << c.name;
        // The views drop the members that are gone.
        const std::pair<CViewBase*, intptr_t> refreshAll{nullptr, 0};
        EXPECT_EQ(view1.updates, std::vector{refreshAll}) << c.name;
    }

    // A plain Save now asks for a name instead of writing over a file.
    host.acceptPrompt = false;
    EXPECT_FALSE(doc.OnFileSave());
    EXPECT_EQ(host.proposals, std::vector<std::string>{"无标题.trb"});
    EXPECT_EQ(ReadFileBytes(Path("bad.trb")), imageTooLong);
}

TEST_F(DocumentTest, UnreadableBaselineBecomesACopyOfTheCurrentData)
{
    OpenSample(2);
    const DataSet next = Sample(3, 2, 21);
    const Bytes whole = SetBytes(next) + SetBytes(Sample(3, 2, 22));
    const size_t firstSize = SetBytes(next).size();
    Bytes badMagic = whole;
    badMagic[firstSize] = 'X';
    Bytes badCount = whole;
    StoreLE<int32_t>(badCount.data() + firstSize + 24, -1);
    const Bytes cases[] = {
        Bytes(whole.begin(), whole.begin() + long(firstSize)),        // ends after the first set
        Bytes(whole.begin(), whole.begin() + long(firstSize) + 10),   // ends inside the header
        badMagic,                                                     // header refused
        badCount,                                                     // fails after its header
    };
    for (const Bytes& file : cases) {
        OpenSample(2);
        WriteFileBytes(Path("next.trb"), file);
        ASSERT_TRUE(doc.OnOpenDocument(Path("next.trb")));
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(SetBytes(doc.m_current), SetBytes(next));
        EXPECT_EQ(SetBytes(doc.m_baseline), SetBytes(next));
    }
}

TEST_F(DocumentTest, MissingFileCannotBeOpened)
{
    OpenSample(1);
    EXPECT_FALSE(doc.OnOpenDocument(Path("missing.trb")));
    EXPECT_EQ(host.messages, std::vector<std::string>{"打开文件失败！"});
    EXPECT_EQ(doc.GetPathName(), Path("start.trb"));
    EXPECT_EQ(SetBytes(doc.m_current), SetBytes(current));
}

TEST_F(DocumentTest, ReadErrorFailsTheOpenAndNothingReadIsKept)
{
    // A disk read fails (EIO) after 100,000 bytes of an intact file: the
    // data read up to there are not the file's, so neither a plain open nor
    // an append may take them, and Save must not write them over the file.
    samplegen::SampleOptions o;
    o.members = 2;
    o.pointsPerMember = 4;
    o.seed = 8;
    FailingSource source{samplegen::MakeFileBytes(o), 100000};
    ASSERT_GT(source.bytes.size(), 200000u);
    WriteFileBytes(Path("intact.trb"), source.bytes);

    for (bool append : {false, true}) {
        host.messages.clear();
        OpenSample(2);
        doc.ReplaceMember(0, doc.m_current.members[1]);
        doc.SetModifiedFlag(true);
        const Bytes before = SetBytes(doc.m_current);
        host.append = append;
        source.position = 0;
        CArchive ar(OpenFailingStream(source), CArchive::load);
        EXPECT_FALSE(doc.OnOpenDocument(ar, Path("intact.trb"))) << append;
        EXPECT_TRUE(ar.Failed());
        EXPECT_EQ(host.messages, std::vector<std::string>{"打开文件失败！"}) << append;
        EXPECT_EQ(SetBytes(doc.m_baseline), SetBytes(baseline)) << append;
        EXPECT_EQ(doc.m_undo.count, 1) << append;
        if (append) {
            // Nothing changes, the modified flag included.
            EXPECT_EQ(SetBytes(doc.m_current), before);
            EXPECT_EQ(doc.GetPathName(), Path("start.trb"));
            EXPECT_TRUE(doc.IsModified());
            EXPECT_TRUE(view1.updates.empty());
        } else {
            // As after a failure past the header: empty, untitled, refreshed.
            EXPECT_TRUE(doc.m_current.members.empty());
            EXPECT_EQ(doc.GetPathName(), "");
            EXPECT_EQ(doc.GetTitle(), "无标题");
            EXPECT_FALSE(doc.IsModified());
            const std::pair<CViewBase*, intptr_t> refreshAll{nullptr, 0};
            EXPECT_EQ(view1.updates, std::vector{refreshAll});
            // A plain Save asks for a name; the intact file stays as it is.
            host.acceptPrompt = false;
            EXPECT_FALSE(doc.OnFileSave());
            host.acceptPrompt = true;
            EXPECT_EQ(ReadFileBytes(Path("intact.trb")), source.bytes);
        }
    }

    // The same file without the error opens whole.
    host.append = false;
    host.messages.clear();
    source.failAt = source.bytes.size() + 1;
    source.position = 0;
    CArchive ar(OpenFailingStream(source), CArchive::load);
    ASSERT_TRUE(doc.OnOpenDocument(ar, Path("intact.trb")));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(SetBytes(doc.m_current) + SetBytes(doc.m_baseline), source.bytes);
    // The baseline's images equal the current ones: one buffer for both.
    for (size_t m = 0; m < 2; ++m)
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(std::as_const(doc.m_baseline).members[m].points[i].image,
                      std::as_const(doc.m_current).members[m].points[i].image);
}

TEST_F(DocumentTest, AppendAddsMembersAndSelectsTheFirstAppended)
{
    OpenSample(5);
    const DataSet more = Sample(3, 2, 31), moreBase = Sample(3, 1, 32);
    doc.ReplaceMember(0, doc.m_current.members[1]);
    host.append = true;
    ASSERT_TRUE(doc.OnOpenDocument(WriteV2("more.trb", more, moreBase)));
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(doc.m_current.memberCount, 8);
    EXPECT_EQ(doc.m_baseline.memberCount, 8);
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(doc.m_current.members[5 + i].name, more.members[i].name);
        EXPECT_EQ(doc.m_baseline.members[5 + i].pointCount, 1);
    }
    EXPECT_EQ(doc.m_selection.kind, SEL_MEMBER);
    EXPECT_EQ(doc.m_selection.memberIndex, 5);
    EXPECT_EQ(doc.m_selection.pointIndex, 0);
    EXPECT_EQ(doc.m_undo.count, 0);
    EXPECT_EQ(doc.m_redo.count, 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), Path("more.trb"));
    const std::pair<CViewBase*, intptr_t> refreshAll{nullptr, 0};
    EXPECT_EQ(view1.updates, std::vector{refreshAll});
    EXPECT_EQ(view2.updates, std::vector{refreshAll});

    // Undoing an edit back to the empty stack still leaves it modified.
    doc.ReplacePoint(5, 0, doc.m_current.members[5].points[1]);
    doc.SetModifiedFlag(true);
    Undo();
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentTest, AppendVersion1AndUnreadableBaselines)
{
    OpenSample(2);
    host.append = true;
    samplegen::SampleOptions o;
    o.version = 1;
    o.images = false;
    WriteFileBytes(Path("v1.trb"), samplegen::MakeFileBytes(o));
    ASSERT_TRUE(doc.OnOpenDocument(Path("v1.trb")));
    ASSERT_EQ(doc.m_current.memberCount, 3);
    EXPECT_EQ(SetBytes(doc.m_baseline).size() - SetBytes(baseline).size(),
              SetBytes(doc.m_current).size() - SetBytes(current).size());

    const DataSet more = Sample(2, 1, 41);
    const Bytes first = SetBytes(more);
    WriteFileBytes(Path("cut.trb"), first + Bytes{'Q', 'E'});
    ASSERT_TRUE(doc.OnOpenDocument(Path("cut.trb")));
    ASSERT_EQ(doc.m_baseline.memberCount, 5);
    EXPECT_STREQ(doc.m_baseline.members[4].name, more.members[1].name);
    EXPECT_EQ(doc.m_baseline.members[4].pointCount, 1);
    EXPECT_TRUE(host.messages.empty());
}

// A file whose data end inside its member or point records loads as it
// always has (the records it holds, defaults for the rest), then says once
// that it is damaged, on a plain open and on an append. A version 2 file
// that ends right after its first data set is whole.
TEST_F(DocumentTest, DataEndingInsideTheRecordsLoadsAndSaysSo)
{
    const Bytes first = SetBytes(Sample(5, 8, 51, true));
    const Bytes whole = first + SetBytes(Sample(5, 8, 52));
    ASSERT_GT(first.size(), 100000u);
    const size_t pointAt = 28 + 318;   // the first member's first point record
    auto cut = [&](size_t size) { return Bytes(whole.begin(), whole.begin() + long(size)); };
    const struct {
        const char* name;
        Bytes file;
        bool damaged;
    } cases[] = {
        {"the first 100 KB", cut(100000), true},
        {"inside the first member record", cut(28 + 100), true},
        {"inside a point record", cut(pointAt + 50), true},
        {"inside an image", cut(pointAt + 170 + 10), true},
        {"inside the baseline's records", cut(first.size() + 28 + 318 + 20), true},
        {"right after the first data set", first, false},
        {"whole", whole, false},
    };
    for (bool append : {false, true}) {
        for (const auto& c : cases) {
            const std::string what = std::string(c.name) + (append ? ", append" : ", open");
            host.append = append;
            const int before = doc.m_current.memberCount;
            WriteFileBytes(Path("cut.trb"), c.file);
            // What the data file holds, read on its own.
            DataSet expected;
            CArchive in(c.file.data(), c.file.size());
            ASSERT_TRUE(CDataFileIO::ReadDataSet(in, expected)) << what;

            ASSERT_TRUE(doc.OnOpenDocument(Path("cut.trb"))) << what;
            EXPECT_EQ(host.messages, c.damaged ? std::vector<std::string>{"数据信息错误！"} : std::vector<std::string>{})
                << what;
            host.messages.clear();
            EXPECT_EQ(doc.GetPathName(), Path("cut.trb")) << what;
            EXPECT_EQ(doc.m_undo.count, 0) << what;
            EXPECT_EQ(doc.IsModified(), append) << what;
            if (!append) {
                EXPECT_EQ(SetBytes(doc.m_current), SetBytes(expected)) << what;
                continue;
            }
            DataSet appended;
            ASSERT_EQ(doc.m_current.memberCount, before + expected.memberCount) << what;
            for (int i = 0; i < expected.memberCount; ++i)
                CCrevonAppCore::AppendMember(appended, doc.m_current.members[size_t(before + i)]);
            EXPECT_EQ(SetBytes(appended), SetBytes(expected)) << what;
        }
    }
}

TEST_F(DocumentTest, FailedAppendChangesNothing)
{
    OpenSample(2);
    doc.ReplaceMember(0, doc.m_current.members[1]);
    doc.SetModifiedFlag(true);
    current = doc.m_current;
    host.append = true;
    const Bytes goodBaseline = SetBytes(baseline);
    for (bool headerRefused : {true, false}) {
        Bytes bad = SetBytes(Sample(1, 1, 9));
        if (headerRefused)
            bad[0] = 'X';
        else
            StoreLE<int32_t>(bad.data() + 24, -1);
        WriteFileBytes(Path("bad.trb"), bad);
        host.messages.clear();
        ASSERT_TRUE(doc.OnOpenDocument(Path("bad.trb")));
        EXPECT_EQ(host.messages, std::vector<std::string>{"数据信息错误！"});
        EXPECT_EQ(SetBytes(doc.m_current), SetBytes(current));
        EXPECT_EQ(SetBytes(doc.m_baseline), goodBaseline);
        EXPECT_EQ(doc.GetPathName(), Path("start.trb"));
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.m_undo.count, 1);
    }
}

TEST_F(DocumentTest, SaveWritesCurrentThenBaseline)
{
    OpenSample(3);
    for (MemberRecord& m : doc.m_current.members)
        m.ticked = 0;
    doc.m_current.members[0].ticked = 1;
    doc.ReplaceMember(1, doc.m_current.members[2]);
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ReadFileBytes(Path("start.trb")), SetBytes(doc.m_current) + SetBytes(doc.m_baseline));

    // Only the ticked part of the current data; nothing ticked: no members.
    host.checkedOnly = true;
    ASSERT_TRUE(doc.DoSave(Path("ticked.trb"), false));
    DataSet checked;
    CCrevonAppCore::GetCheckedDataSet(doc.m_current, checked);
    ASSERT_EQ(checked.memberCount, 1);
    EXPECT_EQ(ReadFileBytes(Path("ticked.trb")), SetBytes(checked) + SetBytes(doc.m_baseline));
    for (MemberRecord& m : doc.m_current.members)
        m.ticked = 0;
    doc.ReplaceMember(0, doc.m_current.members[0]);
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.DoSave(Path("ticked.trb"), false));
    EXPECT_EQ(ReadFileBytes(Path("ticked.trb")), SetBytes(DataSet()) + SetBytes(doc.m_baseline));
    // A copy saved elsewhere does not make the document's own file current.
    EXPECT_EQ(doc.GetPathName(), Path("start.trb"));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentTest, SaveThroughALinkReplacesTheLinkedFile)
{
    OpenSample(1);
    ASSERT_EQ(symlink(Path("start.trb").c_str(), Path("link.trb").c_str()), 0);
    ASSERT_TRUE(doc.DoSave(Path("link.trb"), true));
    struct stat st;
    ASSERT_EQ(lstat(Path("link.trb").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFileBytes(Path("start.trb")), SetBytes(doc.m_current) + SetBytes(doc.m_baseline));
}

// A save over a file that others share keeps that file as they see it: its
// other names, owner, group, access list and attributes. Only a plain file
// of the user's own, with nothing a new file would not carry, is replaced.
TEST_F(DocumentTest, SavingOverASharedFileKeepsItAsOthersSeeIt)
{
    const std::string folder = Path("shared"), file = folder + "/data.trb";
    std::string notTried;
    for (const sharedfile::Sharing& sharing : sharedfile::Sharings(dir)) {
        SCOPED_TRACE(sharing.name);
        if (!sharing.cannot.empty()) {
            notTried += std::string(sharing.name) + ": " + sharing.cannot + "; ";
            continue;
        }
        ASSERT_TRUE(sharedfile::MakeFreshFolder(folder));
        OpenSample(2, "shared/data.trb");
        sharing.setUp(file);
        const struct stat before = sharedfile::Lstat(file);
        doc.ReplaceMember(0, doc.m_current.members[1]);
        doc.SetModifiedFlag(true);
        ASSERT_TRUE(doc.OnFileSave());
        EXPECT_TRUE(host.messages.empty());
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(ReadFileBytes(file), SetBytes(doc.m_current) + SetBytes(doc.m_baseline));
        std::vector<std::string> files = sharing.others;
        files.push_back("data.trb");
        std::sort(files.begin(), files.end());
        EXPECT_EQ(sharedfile::Names(folder), files);
        sharing.check(file, before);
    }
    if (!notTried.empty())
        GTEST_SKIP() << "not tried: " << notTried;
}

// In a shared folder with the sticky bit a user may write into a
// colleague's file but not replace it: the save goes into the file.
TEST_F(DocumentTest, SavingIntoAColleaguesFileInAStickyFolder)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "taking another user's identity needs root";
    sharedfile::OpenTheWayThrough(dir.substr(0, dir.size() - 1));
    const std::string folder = Path("sticky"), file = folder + "/data.trb";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
    OpenSample(2, "sticky/data.trb");
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);
    const struct stat before = sharedfile::Lstat(file);
    const auto edit = [&] {
        doc.ReplaceMember(0, doc.m_current.members[1]);
        doc.SetModifiedFlag(true);
    };

    const int saved = sharedfile::AsAnotherUser(folder, [&] {
        edit();
        return doc.OnFileSave() && host.messages.empty() ? 0 : 1;
    });
    if (saved == sharedfile::kCannotReach)
        GTEST_SKIP() << "no unprivileged user reaches the test's folder";
    EXPECT_EQ(saved, 0) << "the save failed";
    const struct stat after = sharedfile::Lstat(file);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    edit();
    ASSERT_TRUE(doc.DoSave(Path("expected.trb"), false));
    EXPECT_EQ(ReadFileBytes(file), ReadFileBytes(Path("expected.trb")));
    EXPECT_EQ(sharedfile::Names(folder), std::vector<std::string>{"data.trb"});
}

// A write into the file that fails part way (here at a file-size limit)
// puts the old contents back and fails the save, whether the room was
// reserved with fallocate or found free by fstatvfs.
TEST_F(DocumentTest, AWriteIntoTheFileFailingPartWayPutsTheOldContentsBack)
{
    for (const bool withoutFallocate : {false, true}) {
        SCOPED_TRACE(withoutFallocate ? "without fallocate" : "with fallocate");
        const std::string folder = Path("linked"), file = folder + "/data.trb", other = folder + "/other.trb";
        ASSERT_TRUE(sharedfile::MakeFreshFolder(folder));
        host.messages.clear();
        OpenSample(1, "linked/data.trb");
        ASSERT_EQ(link(file.c_str(), other.c_str()), 0);  // so the save writes into the file
        const Bytes before = ReadFileBytes(file);
        ASSERT_TRUE(doc.ReplaceDataSet(Sample(4, 3, 21, true)));
        doc.SetModifiedFlag(true);

        sharedfile::FileSizeLimit limit(before.size() + 1000);
        SetInPlaceWriteSeam({withoutFallocate, [&] { ASSERT_TRUE(limit.Apply()); }});
        const bool saved = doc.OnFileSave();
        SetInPlaceWriteSeam({});
        EXPECT_FALSE(saved);
        EXPECT_EQ(host.messages, std::vector<std::string>{"保存文件失败！"});
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(ReadFileBytes(file), before);
        EXPECT_EQ(sharedfile::Lstat(file).st_nlink, 2u);
        EXPECT_EQ(sharedfile::Names(folder), (std::vector<std::string>{"data.trb", "other.trb"}));
    }
}

// A save that makes the file shorter, written into it (it has a second
// name): both names hold exactly the new contents, nothing of the old
// contents after them.
TEST_F(DocumentTest, ASaveThatShortensAFileWithASecondNameCutsIt)
{
    const std::string folder = Path("linked"), file = folder + "/data.trb", other = folder + "/other.trb";
    ASSERT_TRUE(sharedfile::MakeFreshFolder(folder));
    OpenSample(3, "linked/data.trb");
    ASSERT_EQ(link(file.c_str(), other.c_str()), 0);
    const struct stat before = sharedfile::Lstat(file);

    // A member deleted, as the delete command does.
    EditRecord deletion;
    deletion.op = EDIT_DELETE;
    deletion.level = LEVEL_MEMBER;
    deletion.memberIndex = 1;
    ASSERT_TRUE(CCrevonAppCore::ExecuteEdit(deletion, doc.m_current));
    CCrevonAppCore::PushEdit(doc.m_undo, std::move(deletion));
    doc.SetModifiedFlag(true);
    ASSERT_EQ(doc.m_current.members.size(), 2u);
    ASSERT_TRUE(doc.OnFileSave());

    const Bytes expected = SetBytes(doc.m_current) + SetBytes(doc.m_baseline);
    ASSERT_LT(expected.size(), size_t(before.st_size));
    EXPECT_EQ(ReadFileBytes(file), expected);
    EXPECT_EQ(ReadFileBytes(other), expected);
    EXPECT_EQ(sharedfile::Lstat(file).st_ino, before.st_ino);
    EXPECT_EQ(sharedfile::Lstat(other).st_size, off_t(expected.size()));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(sharedfile::Names(folder), (std::vector<std::string>{"data.trb", "other.trb"}));
}

// A private file of the user's own (0600, no access list) in a folder whose
// default access list names another user: the fresh file made there gets
// that access list, which the file did not have, so it is not renamed over
// the file; the file stays closed to that user.
TEST_F(DocumentTest, ARenamedFileCarriesExactlyTheAccessListOfTheFileItReplaces)
{
    const std::string folder = Path("listed"), file = folder + "/data.trb";
    ASSERT_TRUE(sharedfile::MakeFreshFolder(folder));
    const std::string unsupported = sharedfile::AttributesUnsupported(folder);
    if (!unsupported.empty())
        GTEST_SKIP() << unsupported;
    OpenSample(2, "listed/data.trb");
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    ASSERT_EQ(std::system(("setfacl -d -m u:12345:rw " + sharedfile::Quote(folder)).c_str()), 0);
    ASSERT_EQ(sharedfile::AccessList(file).find("12345"), std::string::npos) << sharedfile::AccessList(file);

    doc.ReplaceMember(0, doc.m_current.members[1]);
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(ReadFileBytes(file), SetBytes(doc.m_current) + SetBytes(doc.m_baseline));
    const std::string list = sharedfile::AccessList(file);
    EXPECT_EQ(list.find("12345"), std::string::npos) << list;
    EXPECT_EQ(sharedfile::Lstat(file).st_mode & 07777, 0600u);
    EXPECT_EQ(sharedfile::Names(folder), std::vector<std::string>{"data.trb"});
}

// A group's shared file in a colleague's own folder: the colleague (4101)
// owns the folder (755) and the file (664, group 4103); a member of group
// 4103 edits and saves it. The folder takes no new file of theirs, so the
// save goes through their temporary folder into the file itself, which
// stays the colleague's.
TEST_F(DocumentTest, AMemberOfItsGroupSavesAColleaguesFileInTheColleaguesFolder)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "taking another user's identity needs root";
    const std::string folder = Path("colleague"), file = folder + "/data.trb", tmp = Path("member-tmp");
    ASSERT_TRUE(colleaguefile::MakeColleaguesFolder(dir.substr(0, dir.size() - 1), folder));
    ASSERT_TRUE(colleaguefile::MakeMembersTempFolder(tmp));
    OpenSample(2, "colleague/data.trb");
    ASSERT_TRUE(colleaguefile::GiveToColleague(file));
    const struct stat before = sharedfile::Lstat(file);
    const auto edit = [&] {
        doc.ReplaceMember(0, doc.m_current.members[1]);
        doc.SetModifiedFlag(true);
    };

    const int saved = colleaguefile::AsGroupMember(file, tmp, [&] {
        edit();
        const bool ok = doc.OnFileSave();
        int left = 0;
        for (const std::string& name : sharedfile::Names(GetTempFolder()))
            left += name.rfind(".crevon-", 0) == 0;
        return (ok ? 0 : 1) | (host.messages.empty() ? 0 : 2) | (doc.IsModified() ? 4 : 0) | (left == 0 ? 0 : 8);
    });
    if (saved == colleaguefile::kCannotReach)
        GTEST_SKIP() << "the group's member cannot reach the test's folder";
    EXPECT_EQ(saved, 0) << "1: the save failed, 2: a message, 4: still modified, 8: left in the temporary folder";
    const struct stat after = sharedfile::Lstat(file);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, colleaguefile::kColleague);
    EXPECT_EQ(after.st_gid, colleaguefile::kSharedGroup);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    edit();
    ASSERT_TRUE(doc.DoSave(Path("expected.trb"), false));
    EXPECT_EQ(ReadFileBytes(file), ReadFileBytes(Path("expected.trb")));
    EXPECT_EQ(sharedfile::Names(folder), std::vector<std::string>{"data.trb"});
}

// The document goes into the fresh file through the descriptor that made
// it: a name swapped for a link to another file of the user's between the
// creation and the commit gets nothing of it, and the save fails with the
// file untouched.
TEST_F(DocumentTest, ASaveWritesNothingThroughTheFreshFilesName)
{
    const std::string folder = Path("swap"), file = folder + "/data.trb", victim = folder + "/notes.txt";
    ASSERT_TRUE(sharedfile::MakeFreshFolder(folder));
    OpenSample(2, "swap/data.trb");
    const Bytes before = ReadFileBytes(file);
    WriteFileBytes(victim, Bytes(38, 'v'));
    SetAtomicFileSeam({[&](const std::string& fresh) {
        ASSERT_EQ(unlink(fresh.c_str()), 0);
        ASSERT_EQ(symlink(victim.c_str(), fresh.c_str()), 0);
    }});
    doc.ReplaceMember(0, doc.m_current.members[1]);
    doc.SetModifiedFlag(true);
    const bool saved = doc.OnFileSave();
    SetAtomicFileSeam({});
    EXPECT_FALSE(saved);
    EXPECT_EQ(host.messages, std::vector<std::string>{"保存文件失败！"});
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ReadFileBytes(victim), Bytes(38, 'v'));
    EXPECT_EQ(ReadFileBytes(file), before);
}

// A write into the file that fails part way, and whose restore fails too
// (file-size limits): the backup holding the old contents is kept, and the
// message names the file and the backup.
TEST_F(DocumentTest, AFailedRestoreKeepsTheBackupAndSaysWhereTheOldContentsAre)
{
    const std::string folder = Path("linked"), file = folder + "/data.trb", other = folder + "/other.trb";
    ASSERT_TRUE(sharedfile::MakeFreshFolder(folder));
    OpenSample(1, "linked/data.trb");
    ASSERT_EQ(link(file.c_str(), other.c_str()), 0);  // so the save writes into the file
    const Bytes before = ReadFileBytes(file);
    ASSERT_TRUE(doc.ReplaceDataSet(Sample(4, 3, 21, true)));
    doc.SetModifiedFlag(true);

    sharedfile::FileSizeLimit limit(before.size() + 1000), tighter(100);
    SetInPlaceWriteSeam({false, [&] { ASSERT_TRUE(limit.Apply()); }, [&] { ASSERT_TRUE(tighter.Apply()); }, false});
    const bool saved = doc.OnFileSave();
    SetInPlaceWriteSeam({});
    EXPECT_FALSE(saved);
    EXPECT_TRUE(doc.IsModified());
    std::vector<std::string> backups;
    for (const std::string& name : sharedfile::Names(folder))
        if (name.rfind(".crevon-old-", 0) == 0)
            backups.push_back(folder + "/" + name);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadFileBytes(backups[0]), before);
    EXPECT_NE(ReadFileBytes(file), before);
    EXPECT_EQ(host.messages, std::vector<std::string>{"保存文件失败，且无法恢复文件原来的内容：" + file
                                                      + "\n原来的内容保存在：" + backups[0]});
}

// A close of the file failing after the new contents were written, cut to
// size and flushed (and the backup removed) leaves a done save.
TEST_F(DocumentTest, ACloseFailingAfterTheContentsAreOnDiskLeavesADoneSave)
{
    const std::string folder = Path("linked"), file = folder + "/data.trb", other = folder + "/other.trb";
    ASSERT_TRUE(sharedfile::MakeFreshFolder(folder));
    OpenSample(1, "linked/data.trb");
    ASSERT_EQ(link(file.c_str(), other.c_str()), 0);
    ASSERT_TRUE(doc.ReplaceDataSet(Sample(4, 3, 21, true)));
    doc.SetModifiedFlag(true);

    SetInPlaceWriteSeam({false, {}, {}, true});
    const bool saved = doc.OnFileSave();
    SetInPlaceWriteSeam({});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ReadFileBytes(other), SetBytes(doc.m_current) + SetBytes(doc.m_baseline));
    EXPECT_EQ(sharedfile::Names(folder), (std::vector<std::string>{"data.trb", "other.trb"}));
}

TEST_F(DocumentTest, FailedSaveLeavesTheOldFileAndReports)
{
    OpenSample(2);
    const Bytes before = ReadFileBytes(Path("start.trb"));
    doc.ReplaceMember(0, doc.m_current.members[1]);
    doc.SetModifiedFlag(true);

    EXPECT_FALSE(doc.DoSave(Path("no/such/folder.trb"), true));
    EXPECT_EQ(host.messages, std::vector<std::string>{"保存文件失败！"});
    EXPECT_EQ(doc.GetPathName(), Path("start.trb"));
    EXPECT_TRUE(doc.IsModified());

    if (geteuid() != 0) {
        // Save As onto an existing file that cannot be written, in a folder
        // that cannot take a new file: the file stays as it was and is not
        // deleted.
        chmod(Path("start.trb").c_str(), 0400);
        chmod(dir.c_str(), 0500);
        host.promptAnswer = Path("start.trb");
        const bool saved = doc.OnFileSaveAs();
        chmod(dir.c_str(), 0700);
        chmod(Path("start.trb").c_str(), 0600);
        EXPECT_FALSE(saved);
        EXPECT_EQ(ReadFileBytes(Path("start.trb")), before);
        EXPECT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.waitDepth, 0);
    }
}

TEST_F(DocumentTest, SaveAsPromptsWithTheProposedName)
{
    doc.SetTitle("缝宽 数据");
    host.acceptPrompt = false;
    EXPECT_FALSE(doc.OnFileSave());
    doc.SetTitle("a#b");
    EXPECT_FALSE(doc.DoSave("", false));   // a copy proposes nothing from the title
    EXPECT_EQ(host.proposals, (std::vector<std::string>{"缝宽.trb", ""}));
    EXPECT_EQ(host.promptTitles, (std::vector<int>{AFX_IDS_SAVEFILE, AFX_IDS_SAVEFILECOPY}));

    host.acceptPrompt = true;
    host.promptAnswer = Path("new.trb");
    ASSERT_TRUE(doc.OnFileSaveAs());
    EXPECT_EQ(doc.GetPathName(), Path("new.trb"));
    EXPECT_EQ(doc.GetTitle(), "new.trb");
    EXPECT_EQ(ReadFileBytes(Path("new.trb")), SetBytes(DataSet()) + SetBytes(DataSet()));
    // Save As of a titled document proposes its path.
    ASSERT_TRUE(doc.OnFileSaveAs());
    EXPECT_EQ(host.proposals.back(), Path("new.trb"));
}

TEST_F(DocumentTest, ReplacementsPushOneUndoStepEach)
{
    OpenSample(3);
    doc.m_current.members[2].ClearPoints();
    for (int i = 0; i < 5; ++i)
        CCrevonAppCore::AppendPoint(doc.m_current.members[2], doc.m_current.members[0].points[0]);
    doc.m_selection = {SEL_POINT, 2, 4};
    doc.m_redo.records.emplace_back();
    doc.m_redo.count = 1;

    PointRecord p = doc.m_current.members[0].points[1];
    std::strcpy(p.remark, "changed");
    const Bytes before = SetBytes(doc.m_current);
    ASSERT_TRUE(doc.ReplacePoint(-1, -1, p));
    EXPECT_STREQ(doc.m_current.members[2].points[4].remark, "changed");
    EXPECT_EQ(doc.m_undo.count, 1);
    EXPECT_EQ(doc.m_redo.count, 0);
    Undo();
    EXPECT_EQ(SetBytes(doc.m_current), before);

    MemberRecord m = doc.m_current.members[0];
    std::strcpy(m.name, "renamed");
    ASSERT_TRUE(doc.ReplaceMember(1, m));
    EXPECT_STREQ(doc.m_current.members[1].name, "renamed");
    EXPECT_EQ(doc.m_undo.count, 1);
    EXPECT_EQ(doc.m_redo.count, 0);
    Undo();
    EXPECT_EQ(SetBytes(doc.m_current), before);

    ASSERT_TRUE(doc.ReplaceDataSet(Sample(1, 1, 77)));
    EXPECT_EQ(doc.m_current.memberCount, 1);
    Undo();
    EXPECT_EQ(SetBytes(doc.m_current), before);
    EXPECT_EQ(doc.m_redo.count, 1);
}

TEST_F(DocumentTest, ReplacementsRefuseIndicesOutsideTheData)
{
    OpenSample(2);
    const Bytes before = SetBytes(doc.m_current);
    const PointRecord p;
    const MemberRecord m;
    doc.m_selection = SelectionState();
    EXPECT_FALSE(doc.ReplacePoint(-1, -1, p));
    EXPECT_FALSE(doc.ReplacePoint(0, 2, p));
    EXPECT_FALSE(doc.ReplacePoint(2, 0, p));
    EXPECT_FALSE(doc.ReplaceMember(-1, m));
    EXPECT_FALSE(doc.ReplaceMember(2, m));
    doc.m_selection = {SEL_POINT, 1, 7};
    EXPECT_FALSE(doc.ReplacePoint(-1, -1, p));
    EXPECT_EQ(doc.m_undo.count, 0);
    EXPECT_EQ(SetBytes(doc.m_current), before);
}

TEST(DocumentStats, MemberStatistics)
{
    struct Case {
        std::initializer_list<float> widths;
        float max, min, avg;
    };
    const Case cases[] = {
        {{0.5f, -1.0f, 2.0f}, 2.0f, -1.0f, 0.5f},
        {{-1.0f}, -1.0f, -1.0f, -1.0f},
        {{0.1f, 0.2f, 0.3f}, 0.3f, 0.1f, (0.1f + 0.2f + 0.3f) / 3.0f},
        {{}, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        MemberRecord m = MemberWithWidths(c.widths);
        m.maxWidth = m.minWidth = m.avgWidth = 9.0f;
        CCrevonDoc::ComputeMemberStats(m);
        EXPECT_EQ(m.maxWidth, c.max);
        EXPECT_EQ(m.minWidth, c.min);
        EXPECT_EQ(m.avgWidth, c.avg);
    }
}

TEST_F(DocumentTest, UpdateViewsSkipsTheSenderAndComputesStatistics)
{
    CCrevonAppCore::AppendMember(doc.m_current, MemberWithWidths({0.5f, -1.0f, 2.0f}));
    doc.UpdateViews(&view1, HINT_CHECKS_ONLY);
    EXPECT_TRUE(view1.updates.empty());
    ASSERT_EQ(view2.updates.size(), 1u);
    EXPECT_EQ(view2.updates[0].first, &view1);
    EXPECT_EQ(view2.updates[0].second, HINT_CHECKS_ONLY);
    EXPECT_EQ(doc.m_current.members[0].avgWidth, 0.5f);

    doc.UpdateViews(nullptr);
    EXPECT_EQ(view1.updates.size(), 1u);
    EXPECT_EQ(view2.updates.size(), 2u);
    doc.RemoveView(&view2);
    doc.UpdateViews(nullptr);
    EXPECT_EQ(view2.updates.size(), 2u);

    // A view that detaches another during its update: the detached one is
    // not called any more in that round.
    struct DetachingView : CViewBase {
        CDocBase* doc = nullptr;
        CViewBase* other = nullptr;
        void OnUpdate(CViewBase*, intptr_t, void*) override { doc->RemoveView(other); }
    } detaching;
    detaching.doc = &doc;
    detaching.other = &view1;
    doc.RemoveView(&view1);
    doc.AddView(&detaching);
    doc.AddView(&view1);
    const size_t before = view1.updates.size();
    doc.UpdateViews(nullptr);
    EXPECT_EQ(view1.updates.size(), before);
}

TEST_F(DocumentTest, ModifiedFollowsTheUndoDepthSinceTheLastSave)
{
    OpenSample(2);
    const PointRecord p = doc.m_current.members[1].points[0];
    doc.ReplacePoint(0, 0, p);
    doc.SetModifiedFlag(true);
    EXPECT_TRUE(doc.IsModified());
    Undo();
    EXPECT_FALSE(doc.IsModified());   // back to the data as opened
    Redo();
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_FALSE(doc.IsModified());
    Undo();
    EXPECT_TRUE(doc.IsModified());    // the file holds the edit
    // A different edit at the saved depth is not the saved state.
    doc.ReplacePoint(0, 1, p);
    doc.SetModifiedFlag(true);
    EXPECT_TRUE(doc.IsModified());
    // A change without an undo step (restore, New) stays modified.
    ASSERT_TRUE(doc.OnFileSave());
    doc.m_undo.RemoveAll();
    doc.m_redo.RemoveAll();
    doc.SetModifiedFlag(true);
    EXPECT_TRUE(doc.IsModified());

    // Lists emptied after a save at depth 2 (here by an append): edits that
    // bring the depth back to 2 are not the saved data, even before the
    // caller marks them.
    doc.ReplacePoint(0, 0, p);
    doc.ReplacePoint(0, 1, p);
    ASSERT_TRUE(doc.OnFileSave());
    ASSERT_EQ(doc.m_undo.count, 2);
    host.append = true;
    ASSERT_TRUE(doc.OnOpenDocument(WriteV2("more.trb", current, baseline)));
    EXPECT_TRUE(doc.IsModified());
    doc.ReplacePoint(0, 0, p);
    doc.ReplacePoint(0, 1, p);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentTest, NewDocumentIsUntitledAndUnmodified)
{
    OpenSample(1);
    doc.ReplaceMember(0, doc.m_current.members[0]);
    doc.SetModifiedFlag(true);
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_current.memberCount, 1);   // the New command resets the data
}

} // namespace
