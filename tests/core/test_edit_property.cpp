// Random edit sessions on generated data: every step is undone and redone
// exactly, as the data file sees it.

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <gtest/gtest.h>

#include "datafile.h"
#include "rng.h"
#include "samplegen.h"
#include "test_edit_fixtures.h"

using namespace edittest;

namespace {

// Builds a string that stands for the set's file form: the set goes through
// CDataFileIO::WriteDataSet into an archive, and the archive bytes are prefixed with 20 bytes read
// from the header's magic field, the header version and the member count. Two sets give equal
// strings only if all of these agree.
std::string FileBytes(const DataSet& set)
{
    CArchive ar;
    CDataFileIO::WriteDataSet(ar, set);
    const std::vector<uint8_t>& bytes = ar.GetBuffer();
    // The writer puts a fixed header; the set's own header and count are
    // compared as well.
    std::string s(reinterpret_cast<const char*>(&set.header.magic), 20);
    s += std::to_string(set.header.version) + "/" + std::to_string(set.memberCount) + "/";
    s.append(bytes.begin(), bytes.end());
    return s;
}

// Holds a seeded sample data set of 5 members with 4 points each, built from 3 distinct images,
// and the generator that picks every random choice in the session. The same seed therefore replays
// the same session.
class Session {
public:
    explicit Session(uint32_t seed) : m_rng(seed)
    {
        samplegen::SampleOptions options;
        options.members = 5;
        options.pointsPerMember = 4;
        options.seed = seed;
        options.distinctImages = 3;
        options.jpegQuality = 10;
        m_set = samplegen::MakeDataSet(options);
    }

    // An index around the valid range, now and then far outside it.
    int32_t AnyIndex(size_t size)
    {
        // Ten cases: 0 gives -3 to -1, 1 gives size to size+2 just past the end, and 2 gives
        // INT32_MAX or INT32_MIN. The other seven give an index inside 0..size-1, or -1 to 1 when
        // size is zero.
        switch (m_rng.Range(0, 9)) {
        case 0: return m_rng.Range(-3, -1);
        case 1: return static_cast<int32_t>(size) + m_rng.Range(0, 2);
        case 2: return m_rng.Range(0, 1) ? INT32_MAX : INT32_MIN;
        default: return size ? m_rng.Range(0, static_cast<int>(size) - 1) : m_rng.Range(-1, 1);
        }
    }

    // Copies a randomly chosen existing point so the record carries a real image. It then renames
    // the point E<tag> and sets a random width of 0.00 to 4.00 in hundredths and a random tick.
    // With no points in the set, a default PointRecord gets only these three fields.
    PointRecord SomePoint(int tag)
    {
        PointRecord p;
        std::vector<const PointRecord*> all;
        for (const MemberRecord& m : m_set.members)
            for (const PointRecord& q : m.points)
                all.push_back(&q);
        if (!all.empty())
            CCrevonAppCore::CopyPoint(*all[static_cast<size_t>(m_rng.Range(0, static_cast<int>(all.size()) - 1))], p);
        std::snprintf(p.number, sizeof p.number, "E%d", tag);
        p.width = static_cast<float>(m_rng.Range(0, 400)) / 100.0f;
        p.ticked = static_cast<uint8_t>(m_rng.Range(0, 1));
        return p;
    }

    // Works like SomePoint at member level. In one pick out of three it also appends an extra
    // point named E<tag>.
    MemberRecord SomeMember(int tag)
    {
        MemberRecord m;
        if (!m_set.members.empty())
            CCrevonAppCore::CopyMember(m_set.members[static_cast<size_t>(m_rng.Range(0, static_cast<int>(m_set.members.size()) - 1))], m);
        std::snprintf(m.name, sizeof m.name, "M%d", tag);
        m.kind = static_cast<uint8_t>(m_rng.Range(0, 1));
        if (m_rng.Range(0, 2) == 0)
            CCrevonAppCore::AppendPoint(m, SomePoint(tag));
        return m;
    }

    // The op is any of the ten codes, and the level is weighted 5:4:1 for point, member and data
    // set. Every record carries both a point and a member whatever its op, so the engine must
    // ignore the one it does not use.
    EditRecord RandomRecord(int tag)
    {
        EditRecord r;
        r.op = m_rng.Range(0, 9);
        const int levelPick = m_rng.Range(0, 9);
        r.level = levelPick < 5 ? LEVEL_POINT : levelPick < 9 ? LEVEL_MEMBER : LEVEL_DATASET;
        r.memberIndex = AnyIndex(m_set.members.size());
        const MemberRecord* member = r.memberIndex >= 0 && static_cast<size_t>(r.memberIndex) < m_set.members.size()
                                         ? &m_set.members[static_cast<size_t>(r.memberIndex)]
                                         : nullptr;
        // Point indexes follow the chosen member's size. When the member index is out of range,
        // size 2 is used, so edits on missing members still probe small point indexes.
        r.pointIndex = AnyIndex(member ? member->points.size() : 2);
        r.point = SomePoint(tag);
        r.member = SomeMember(tag);
        if (r.level == LEVEL_DATASET && r.op == EDIT_REPLACE) {
            // As the tick commands do: the whole set with changed ticks.
            CCrevonAppCore::CopyDataSet(m_set, r.dataSet);
            for (MemberRecord& m : r.dataSet.members) {
                m.ticked = static_cast<uint8_t>(m_rng.Range(0, 1));
                for (PointRecord& p : m.points)
                    p.ticked = static_cast<uint8_t>(m_rng.Range(0, 1));
            }
        }
        // Appending a data set empties both stacks in the document, so
        // the session keeps its data flag off.
        r.hasData = 0;
        return r;
    }

    // Now and then the clipboard is emptied or holds something foreign.
    void StirClipboard(FakeClipboard& clipboard)
    {
        // Pick 0 of 20 empties the clipboard. Pick 1 stores three bytes under the edit format that
        // the engine never wrote, and the other picks leave the clipboard unchanged.
        const int pick = m_rng.Range(0, 19);
        if (pick == 0)
            clipboard.data.clear();
        else if (pick == 1)
            clipboard.data[EDIT_CLIP_FORMAT] = {1, 2, 3};
    }

    samplegen::Rng m_rng;
    DataSet m_set;
};

// Performs the newest record of `from` and moves its inverse to `to`.
void Step(EditStack& from, EditStack& to, DataSet& set)
{
    // The top record is copied, not moved, so a failed ExecuteEdit returns from the assertion with
    // `from` still intact. Pushing the executed record onto `to` relies on ExecuteEdit rewriting
    // it in place into its inverse.
    EditRecord r;
    CCrevonAppCore::CopyEditRecord(from.records.back(), r);
    ASSERT_TRUE(CCrevonAppCore::ExecuteEdit(r, set));
    CCrevonAppCore::PushEdit(to, std::move(r));
    CCrevonAppCore::RemoveEditAt(from, -1);
}

class EditSession : public testing::TestWithParam<uint32_t> {};

TEST_P(EditSession, UndoAndRedoRestoreEveryStateExactly)
{
    ScopedClipboard clipboard;
    Session session(GetParam());
    DataSet& set = session.m_set;
    EditStack undo, redo;
    // Holds the hash of the file form after every performed edit, with states[0] for the start.
    // This keeps states.size() - 1 equal to the undo depth.
    std::vector<size_t> states{std::hash<std::string>()(FileBytes(set))};
    // The full start bytes are kept as well, so the end of the undo walk is compared exactly and
    // not only by hash.
    const std::string start = FileBytes(set);
    int refused = 0, performed = 0;

    for (int i = 0; i < 300; ++i) {
        session.StirClipboard(clipboard.fake);
        EditRecord r = session.RandomRecord(i);
        const int32_t op = r.op;
        // A refused edit must leave the file form exactly as it was.
        if (!CCrevonAppCore::ExecuteEdit(r, set)) {
            ++refused;
            ASSERT_EQ(std::hash<std::string>()(FileBytes(set)), states.back()) << "step " << i;
            continue;
        }
        // A successful copy is neither recorded nor counted. No new state is pushed for it, so the
        // next comparison requires the copy to have left the file form unchanged.
        if (op == EDIT_COPY)
            continue;
        ++performed;
        CCrevonAppCore::PushEdit(undo, std::move(r));
        redo.RemoveAll();
        states.push_back(std::hash<std::string>()(FileBytes(set)));
        // Every now and then step back and forth in the middle of the session.
        if (i % 37 == 0) {
            Step(undo, redo, set);
            ASSERT_EQ(std::hash<std::string>()(FileBytes(set)), states[states.size() - 2]) << "step " << i;
            Step(redo, undo, set);
            ASSERT_EQ(std::hash<std::string>()(FileBytes(set)), states.back()) << "step " << i;
        }
    }
    // These thresholds make sure that the random mix really exercised both refusals and real
    // edits.
    EXPECT_GT(refused, 5);
    EXPECT_GT(performed, 100);
    // Each performed edit was pushed once, and each middle undo and redo pair put its record back.
    ASSERT_EQ(undo.count, static_cast<int32_t>(states.size()) - 1);
    const std::string end = FileBytes(set);

    // Walks undo from the newest state down to state 0, checking every intermediate state.
    for (size_t k = states.size() - 1; k > 0; --k) {
        Step(undo, redo, set);
        ASSERT_EQ(std::hash<std::string>()(FileBytes(set)), states[k - 1]) << "undo to state " << k - 1;
    }
    EXPECT_EQ(undo.count, 0);
    EXPECT_TRUE(FileBytes(set) == start);

    // Redoes every edit in order, and the walk must end on exactly the bytes seen before the undo
    // walk.
    for (size_t k = 1; k < states.size(); ++k) {
        Step(redo, undo, set);
        ASSERT_EQ(std::hash<std::string>()(FileBytes(set)), states[k]) << "redo to state " << k;
    }
    EXPECT_EQ(redo.count, 0);
    EXPECT_TRUE(FileBytes(set) == end);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EditSession, testing::Values(1u, 2u, 3u, 17u, 2024u));

} // namespace
