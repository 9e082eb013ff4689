/*
 * Tests the edit engine of CCrevonAppCore by building data sets from short text descriptions,
 * running edit steps on them and comparing the described results. A table of cases drives one
 * parameterized test, which checks the return value, the resulting set, the record after the step
 * (rewritten into its inverse), and the clipboard item, then executes that inverse to confirm the
 * set returns to its start. Separate tests cover default fields of new records and added members,
 * clipboard failure paths, image bytes shared between steps, and truncation of unterminated text.
 * Later tests cover the edit stack helpers and the extraction of ticked members and points.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "test_edit_fixtures.h"

using namespace edittest;

namespace {

// Expected name of a member created by EDIT_ADD at member level, both in the AddMember row and in
// AddedMemberHasTheDefaults.
const char* const NEW = "\xD0\xC2\xB9\xB9\xBC\xFE";  // "新构件" in GBK

// One row of the table: the start set, optional clipboard item, the step to run, and every
// observable outcome after it.
struct EditCase {
    const char* name;
    const char* start;
    const char* clipboard;  // "", "pt:<number>" (a point item) or "mb:<member>"
    // Passed unchanged to MakeRecord; the rows use -1 for an index the level does not address, and
    // other negative values to probe the below-minus-one handling.
    int32_t op, level, memberIndex, pointIndex;
    // Item the record carries before the step, in "pt:", "mb:" or "ds:" form; empty for a step
    // that carries nothing.
    const char* carried;
    // Last MakeRecord argument; among the rows only AddDataSet sets it to 1, and only that row
    // appends the carried set.
    int32_t hasData;
    // Expected return of ExecuteEdit; false rows leave both set and record as they were.
    bool result;
    std::string expected;  // data set after the step
    std::string inverse;   // the record after the step
    const char* clipboardAfter;  // the item on the clipboard; nullptr: as before
};

// Places one COPY record on the clipboard as a point item when the spec starts with "pt:" and as a
// member item otherwise. An empty spec writes nothing, so the clipboard stays as ScopedClipboard
// left it. ASSERT_TRUE returns only from this helper, not from the test.
void PutItem(const std::string& spec)
{
    if (spec.empty())
        return;
    // rfind with position 0 is a starts-with test: "pt:z" gives LEVEL_POINT, "mb:Z(z)" gives
    // LEVEL_MEMBER.
    const int32_t level = spec.rfind("pt:", 0) == 0 ? LEVEL_POINT : LEVEL_MEMBER;
    ASSERT_TRUE(CCrevonAppCore::WriteClipboardEdit(MakeRecord(EDIT_COPY, level, 0, 0, spec)));
}

// Describes the clipboard item or returns "none" when nothing can be read, so clipboard states
// compare as plain strings.
std::string ItemOnClipboard()
{
    EditRecord item;
    return CCrevonAppCore::ReadClipboardEdit(item) ? DescribeRecord(item) : "none";
}

// Joins two C strings, so the expected set of AddMember can end with the byte string NEW followed
// by "()".
std::string S(const char* a, const char* b = "") { return std::string(a) + b; }

// Inverse strings read "OP LEVEL mM pP item". Deleting an element that has a successor yields
// INSERT_SAVED at the same index. Deleting the last element yields ADD_SAVED after its
// predecessor: removing p4 of five points gives ADD_SAVED p3, and removing the only point gives
// p0. Out-of-range steps still return true but leave the record unchanged, so its inverse equals
// the step itself.
const EditCase kCases[] = {
    // Delete, and the saved-item steps it leaves.
    {"DeleteMiddlePoint", "A(a b c d e)", "", EDIT_DELETE, LEVEL_POINT, 0, 2, "", 0,
     true, "A(a b d e)", "INSERT_SAVED POINT m0 p2 pt:c", nullptr},
    {"InsertSavedPointRestores", "A(a b d e)", "", EDIT_INSERT_SAVED, LEVEL_POINT, 0, 2, "pt:c", 0,
     true, "A(a b c d e)", "DELETE POINT m0 p2 pt:c", nullptr},
    {"DeleteLastPoint", "A(a b c d e)", "", EDIT_DELETE, LEVEL_POINT, 0, 4, "", 0,
     true, "A(a b c d)", "ADD_SAVED POINT m0 p3 pt:e", nullptr},
    {"AddSavedPointAfterLast", "A(a b c d)", "", EDIT_ADD_SAVED, LEVEL_POINT, 0, 3, "pt:e", 0,
     true, "A(a b c d e)", "DELETE POINT m0 p4 pt:e", nullptr},
    {"DeleteOnlyPoint", "A(a) B(b)", "", EDIT_DELETE, LEVEL_POINT, 0, 0, "", 0,
     true, "A() B(b)", "ADD_SAVED POINT m0 p0 pt:a", nullptr},
    {"AddSavedPointIntoEmptyMember", "A() B(b)", "", EDIT_ADD_SAVED, LEVEL_POINT, 0, 0, "pt:a", 0,
     true, "A(a) B(b)", "DELETE POINT m0 p0 pt:a", nullptr},
    {"DeleteOnlyMember", "A(a)", "", EDIT_DELETE, LEVEL_MEMBER, 0, -1, "", 0,
     true, "", "ADD_SAVED MEMBER m0 p-1 mb:A(a)", nullptr},
    {"AddSavedMemberIntoEmptySet", "", "", EDIT_ADD_SAVED, LEVEL_MEMBER, 0, -1, "mb:A(a)", 0,
     true, "A(a)", "DELETE MEMBER m0 p-1 mb:A(a)", nullptr},
    {"DeleteMiddleMember", "A() B(b c) C()", "", EDIT_DELETE, LEVEL_MEMBER, 1, -1, "", 0,
     true, "A() C()", "INSERT_SAVED MEMBER m1 p-1 mb:B(b c)", nullptr},
    {"InsertSavedMember", "A() C()", "", EDIT_INSERT_SAVED, LEVEL_MEMBER, 1, -1, "mb:B(b c)", 0,
     true, "A() B(b c) C()", "DELETE MEMBER m1 p-1 mb:B(b c)", nullptr},
    {"DeleteLastOfThreeMembers", "A() B() C(c)", "", EDIT_DELETE, LEVEL_MEMBER, 2, -1, "", 0,
     true, "A() B()", "ADD_SAVED MEMBER m1 p-1 mb:C(c)", nullptr},
    {"DeletePointIndexOutOfRange", "A(a b)", "", EDIT_DELETE, LEVEL_POINT, 0, 2, "", 0,
     true, "A(a b)", "DELETE POINT m0 p2", nullptr},
    {"DeletePointOfNoMember", "A(a)", "", EDIT_DELETE, LEVEL_POINT, -1, 0, "", 0,
     true, "A(a)", "DELETE POINT m-1 p0", nullptr},
    {"DeleteMemberOutOfRange", "A() B() C()", "", EDIT_DELETE, LEVEL_MEMBER, 3, -1, "", 0,
     true, "A() B() C()", "DELETE MEMBER m3 p-1", nullptr},
    {"DeleteDataSetDoesNothing", "A(a)", "", EDIT_DELETE, LEVEL_DATASET, 0, 0, "", 0,
     true, "A(a)", "DELETE DATASET m0 p0", nullptr},
    {"InsertSavedAtDataSetLevelDoesNothing", "A()", "", EDIT_INSERT_SAVED, LEVEL_DATASET, 0, 0, "mb:Z(z)", 0,
     true, "A()", "INSERT_SAVED DATASET m0 p0 mb:Z(z)", nullptr},

    // Add.
    {"AddMember", "A() B() C()", "", EDIT_ADD, LEVEL_MEMBER, 0, -1, "", 0,
     true, S("A() B() C() ", NEW) + "()", "DELETE MEMBER m3 p-1", nullptr},
    {"AddDataSet", "A(a)", "", EDIT_ADD, LEVEL_DATASET, -1, -1, "ds:X(x) Y()", 1,
     true, "A(a) X(x) Y()", "DELETE DATASET m-1 p-1 ds:X(x) Y()", nullptr},
    {"AddDataSetWithoutDataFlag", "A(a)", "", EDIT_ADD, LEVEL_DATASET, -1, -1, "ds:X(x) Y()", 0,
     true, "A(a)", "DELETE DATASET m-1 p-1 ds:X(x) Y()", nullptr},
    {"AddAtPointLevelDoesNothing", "A(a)", "", EDIT_ADD, LEVEL_POINT, 0, 0, "pt:z", 0,
     true, "A(a)", "ADD POINT m0 p0 pt:z", nullptr},

    // Replace.
    {"ReplacePoint", "A(a b c)", "", EDIT_REPLACE, LEVEL_POINT, 0, 1, "pt:z", 0,
     true, "A(a z c)", "REPLACE POINT m0 p1 pt:b", nullptr},
    {"ReplacePointIndexOutOfRange", "A(a b c)", "", EDIT_REPLACE, LEVEL_POINT, 0, 7, "pt:z", 0,
     true, "A(a b c)", "REPLACE POINT m0 p7 pt:z", nullptr},
    {"ReplaceMember", "A(a) B(b)", "", EDIT_REPLACE, LEVEL_MEMBER, 1, -1, "mb:Z(z y)", 0,
     true, "A(a) Z(z y)", "REPLACE MEMBER m1 p-1 mb:B(b)", nullptr},
    {"ReplaceMemberOutOfRange", "A(a)", "", EDIT_REPLACE, LEVEL_MEMBER, 1, -1, "mb:Z(z)", 0,
     true, "A(a)", "REPLACE MEMBER m1 p-1 mb:Z(z)", nullptr},
    {"ReplaceDataSet", "A(a) B()", "", EDIT_REPLACE, LEVEL_DATASET, -1, -1, "ds:X(x y)", 0,
     true, "X(x y)", "REPLACE DATASET m-1 p-1 ds:A(a) B()", nullptr},

    // Insert from the clipboard.
    {"InsertClipPoint", "A(a b)", "pt:z", EDIT_INSERT_CLIP, LEVEL_POINT, 0, 1, "", 0,
     true, "A(a z b)", "DELETE POINT m0 p1", nullptr},
    {"InsertClipPointIntoMemberWithoutPoints", "A()", "pt:z", EDIT_INSERT_CLIP, LEVEL_POINT, 0, 0, "", 0,
     true, "A()", "DELETE POINT m0 p0", nullptr},
    {"InsertClipMember", "A() B()", "mb:Z(z y)", EDIT_INSERT_CLIP, LEVEL_MEMBER, 1, -1, "", 0,
     true, "A() Z(z y) B()", "DELETE MEMBER m1 p-1", nullptr},
    {"InsertClipAtInvalidMemberReadsNothing", "A()", "", EDIT_INSERT_CLIP, LEVEL_MEMBER, 5, -1, "", 0,
     true, "A()", "DELETE MEMBER m5 p-1", nullptr},
    {"InsertClipWithEmptyClipboard", "A()", "", EDIT_INSERT_CLIP, LEVEL_MEMBER, 0, -1, "pt:k", 0,
     false, "A()", "INSERT_CLIP MEMBER m0 p-1 pt:k", nullptr},
    {"InsertClipMemberWhileClipboardHoldsPoint", "A()", "pt:z", EDIT_INSERT_CLIP, LEVEL_MEMBER, 0, -1, "", 0,
     false, "A()", "INSERT_CLIP MEMBER m0 p-1", nullptr},

    // Add from the clipboard.
    {"AddClipPointFirstIntoEmptyMember", "A()", "pt:z", EDIT_ADD_CLIP, LEVEL_POINT, 0, -1, "", 0,
     true, "A(z)", "DELETE POINT m0 p0", nullptr},
    {"AddClipPointAfterFirst", "A(a b)", "pt:z", EDIT_ADD_CLIP, LEVEL_POINT, 0, 0, "", 0,
     true, "A(a z b)", "DELETE POINT m0 p1", nullptr},
    {"AddClipPointBelowMinusOneGoesToEnd", "A(a b)", "pt:z", EDIT_ADD_CLIP, LEVEL_POINT, 0, -3, "", 0,
     true, "A(a b z)", "DELETE POINT m0 p2", nullptr},
    {"AddClipPointIntoInvalidMember", "A(a)", "pt:z", EDIT_ADD_CLIP, LEVEL_POINT, 4, 1, "", 0,
     true, "A(a)", "DELETE POINT m4 p2", nullptr},
    {"AddClipPointWithEmptyClipboard", "A(a)", "", EDIT_ADD_CLIP, LEVEL_POINT, 0, 0, "", 0,
     false, "A(a)", "ADD_CLIP POINT m0 p0", nullptr},
    {"AddClipMemberBeyondEnd", "A() B() C()", "mb:Z(z)", EDIT_ADD_CLIP, LEVEL_MEMBER, 10, -1, "", 0,
     true, "A() B() C() Z(z)", "DELETE MEMBER m3 p-1", nullptr},
    {"AddClipMemberBelowMinusOneGoesToEnd", "A() B() C()", "mb:Z(z)", EDIT_ADD_CLIP, LEVEL_MEMBER, -5, -1, "", 0,
     true, "A() B() C() Z(z)", "DELETE MEMBER m3 p-1", nullptr},
    {"AddClipMemberAfterFirst", "A() B()", "mb:Z(z)", EDIT_ADD_CLIP, LEVEL_MEMBER, 0, -1, "", 0,
     true, "A() Z(z) B()", "DELETE MEMBER m1 p-1", nullptr},
    {"AddClipMemberAfterMinusOneGoesFirst", "A() B()", "mb:Z(z)", EDIT_ADD_CLIP, LEVEL_MEMBER, -1, -1, "", 0,
     true, "Z(z) A() B()", "DELETE MEMBER m0 p-1", nullptr},
    {"AddClipMemberWhileClipboardHoldsPoint", "A()", "pt:z", EDIT_ADD_CLIP, LEVEL_MEMBER, 0, -1, "", 0,
     false, "A()", "ADD_CLIP MEMBER m0 p-1", nullptr},

    // Paste.
    {"PasteMember", "A() B(b)", "mb:Z(z)", EDIT_PASTE, LEVEL_MEMBER, 1, -1, "", 0,
     true, "A() Z(z)", "REPLACE MEMBER m1 p-1 mb:B(b)", nullptr},
    {"PasteMemberWhileClipboardHoldsPoint", "A() B(b)", "pt:z", EDIT_PASTE, LEVEL_MEMBER, 1, -1, "", 0,
     false, "A() B(b)", "PASTE MEMBER m1 p-1", nullptr},
    {"PastePoint", "A(a b)", "pt:z", EDIT_PASTE, LEVEL_POINT, 0, 0, "", 0,
     true, "A(z b)", "REPLACE POINT m0 p0 pt:a", nullptr},
    {"PastePointOutOfRange", "A(a b)", "pt:z", EDIT_PASTE, LEVEL_POINT, 0, 9, "", 0,
     true, "A(a b)", "REPLACE POINT m0 p9 pt:z", nullptr},
    {"PasteWithEmptyClipboard", "A(a b)", "", EDIT_PASTE, LEVEL_POINT, 0, 0, "", 0,
     false, "A(a b)", "PASTE POINT m0 p0", nullptr},

    // Cut and copy.
    {"CutPoint", "A(a b c)", "", EDIT_CUT, LEVEL_POINT, 0, 1, "", 0,
     true, "A(a c)", "INSERT_SAVED POINT m0 p1 pt:b", "COPY POINT m0 p1 pt:b"},
    {"CutLastMember", "A() B(b)", "pt:z", EDIT_CUT, LEVEL_MEMBER, 1, -1, "", 0,
     true, "A()", "ADD_SAVED MEMBER m0 p-1 mb:B(b)", "COPY MEMBER m1 p-1 mb:B(b)"},
    {"CopyMember", "A(a b)", "", EDIT_COPY, LEVEL_MEMBER, 0, -1, "", 0,
     true, "A(a b)", "COPY MEMBER m0 p-1", "COPY MEMBER m0 p-1 mb:A(a b)"},
    {"CopyPoint", "A(a b)", "mb:Z()", EDIT_COPY, LEVEL_POINT, 0, 1, "", 0,
     true, "A(a b)", "COPY POINT m0 p1", "COPY POINT m0 p1 pt:b"},
};

// gtest prints a case by this overload in failure messages; only the row name is shown, not the
// whole struct.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditCases : public testing::TestWithParam<EditCase> {};

// Runs one table row, then replays its inverse.
TEST_P(EditCases, PerformsTheStepAndLeavesItsInverse)
{
    const EditCase& c = GetParam();
    // Kept for the whole body so PutItem, the step and ItemOnClipboard all work with the same
    // clipboard.
    ScopedClipboard clipboard;
    PutItem(c.clipboard);
    // Captured before the step so rows with clipboardAfter nullptr can assert the clipboard is
    // untouched.
    const std::string clipBefore = ItemOnClipboard();

    DataSet set = MakeSet(c.start);
    // ExecuteEdit rewrites r in place; after the call r holds the inverse that DescribeRecord
    // reports.
    EditRecord r = MakeRecord(c.op, c.level, c.memberIndex, c.pointIndex, c.carried, c.hasData);
    EXPECT_EQ(CCrevonAppCore::ExecuteEdit(r, set), c.result);
    EXPECT_EQ(DescribeSet(set), c.expected);
    EXPECT_EQ(DescribeRecord(r), c.inverse);
    // Only CutPoint, CutLastMember and the copy rows name an item; every other row must leave the
    // clipboard as it was.
    EXPECT_EQ(ItemOnClipboard(), c.clipboardAfter ? c.clipboardAfter : clipBefore);

    // A step that was performed is undone by its inverse.
    if (c.result && c.op != EDIT_COPY) {
        // Failed steps have no inverse to run, and copies are skipped because a COPY step leaves
        // the record as a COPY rather than an inverse.
        EXPECT_TRUE(CCrevonAppCore::ExecuteEdit(r, set));
        // Appending a carried data set is excluded from the round trip; its inverse is a DELETE
        // DATASET carrying the appended set, and the test does not compare the result against the
        // start.
        const bool appended = c.op == EDIT_ADD && c.level == LEVEL_DATASET && c.hasData == 1;
        if (!appended) {
            EXPECT_EQ(DescribeSet(set), DescribeSet(MakeSet(c.start)));
        }
    }
}

// The name generator makes each row's name its test name, so names must be unique and valid gtest
// identifiers.
INSTANTIATE_TEST_SUITE_P(Edit, EditCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

// A default record must address nothing: both indices -1, with op, level and hasData zero.
TEST(Edit, NewRecordHasDefinedLeadingFields)
{
    const EditRecord r;
    EXPECT_EQ(r.op, 0);
    EXPECT_EQ(r.level, 0);
    EXPECT_EQ(r.pointIndex, -1);
    EXPECT_EQ(r.memberIndex, -1);
    EXPECT_EQ(r.hasData, 0);
}

// Member 0 is switched to KIND_MONITORING so that a KIND_DETECTION result shows the new member
// takes the defaults, not its neighbour's kind.
TEST(Edit, AddedMemberHasTheDefaults)
{
    DataSet set = MakeSet("A(a)");
    set.members[0].kind = KIND_MONITORING;
    EditRecord r = MakeRecord(EDIT_ADD, LEVEL_MEMBER, 0, -1);
    ASSERT_TRUE(CCrevonAppCore::ExecuteEdit(r, set));
    // EDIT_ADD appends at the end regardless of memberIndex 0, so the new member sits at index 1.
    ASSERT_EQ(set.memberCount, 2);
    const MemberRecord& m = set.members[1];
    EXPECT_STREQ(m.name, NEW);
    EXPECT_EQ(m.kind, KIND_DETECTION);
    EXPECT_EQ(m.pointCount, 0);
    // The creation time is compared with fixed values for every field, including hundredths.
    EXPECT_EQ(m.time.year, 2009);
    EXPECT_EQ(m.time.month, 12);
    EXPECT_EQ(m.time.day, 4);
    EXPECT_EQ(m.time.hour, 9);
    EXPECT_EQ(m.time.minute, 41);
    EXPECT_EQ(m.time.second, 30);
    EXPECT_EQ(m.time.hundredths, 0);
    EXPECT_EQ(m.calibration.span, 610);
}

// A clipboard item whose op is negative is not pasted: the step still returns true, yet neither
// the set nor the record changes.
TEST(Edit, PasteOfItemWithNegativeOpChangesNothing)
{
    ScopedClipboard clipboard;
    ASSERT_TRUE(CCrevonAppCore::WriteClipboardEdit(MakeRecord(-3, LEVEL_POINT, 0, 0, "pt:z")));
    DataSet set = MakeSet("A(a)");
    EditRecord r = MakeRecord(EDIT_PASTE, LEVEL_POINT, 0, 0);
    EXPECT_TRUE(CCrevonAppCore::ExecuteEdit(r, set));
    EXPECT_EQ(DescribeSet(set), "A(a)");
    EXPECT_EQ(DescribeRecord(r), "PASTE POINT m0 p0");
}

TEST(Edit, CutStillDeletesWhenTheClipboardRefuses)
{
    ScopedClipboard clipboard;
    // The clipboard refuses the write, but the cut must still remove the point and yield the same
    // inverse as a delete.
    clipboard.fake.available = false;
    DataSet set = MakeSet("A(a b)");
    EditRecord r = MakeRecord(EDIT_CUT, LEVEL_POINT, 0, 0);
    EXPECT_TRUE(CCrevonAppCore::ExecuteEdit(r, set));
    // Exactly one write attempt shows the cut tried the clipboard once before deleting.
    EXPECT_EQ(clipboard.fake.writes, 1);
    EXPECT_EQ(DescribeSet(set), "A(b)");
    EXPECT_EQ(DescribeRecord(r), "INSERT_SAVED POINT m0 p0 pt:a");
}

TEST(Edit, WithoutClipboardClipStepsFailAndCopyIsDropped)
{
    // With no clipboard at all, COPY still succeeds and is dropped, PASTE fails, and the reported
    // clipboard level is -1.
    CCrevonAppCore::SetClipboard(nullptr);
    DataSet set = MakeSet("A(a)");
    EditRecord copy = MakeRecord(EDIT_COPY, LEVEL_POINT, 0, 0);
    EXPECT_TRUE(CCrevonAppCore::ExecuteEdit(copy, set));
    EditRecord paste = MakeRecord(EDIT_PASTE, LEVEL_POINT, 0, 0);
    EXPECT_FALSE(CCrevonAppCore::ExecuteEdit(paste, set));
    EXPECT_EQ(CCrevonAppCore::GetClipboardEditLevel(), -1);
}

// ImageBytes handles are compared by get(), so equal pointers prove a buffer is shared, not
// duplicated.
TEST(Edit, StepsShareImageBytesInsteadOfCopyingThem)
{
    DataSet set = MakeSet("A(a b) B(c)");
    const ImageBytes imageB = set.members[0].points[1].image;

    EditRecord del = MakeRecord(EDIT_DELETE, LEVEL_POINT, 0, 1);
    ASSERT_TRUE(CCrevonAppCore::ExecuteEdit(del, set));
    // The delete's inverse holds the removed point with the very buffer the set held.
    EXPECT_EQ(del.point.image.get(), imageB.get());

    // The record is filled from the set by CopyDataSet; after the whole-set replace, the record
    // holds the old set and the set holds the new one.
    EditRecord whole = MakeRecord(EDIT_REPLACE, LEVEL_DATASET, -1, -1);
    CCrevonAppCore::CopyDataSet(set, whole.dataSet);
    const ImageBytes imageC = set.members[1].points[0].image;
    ASSERT_TRUE(CCrevonAppCore::ExecuteEdit(whole, set));
    // Both sides still point at imageC, so CopyDataSet and the replace shared that buffer rather
    // than copying it.
    EXPECT_EQ(whole.dataSet.members[1].points[0].image.get(), imageC.get());
    EXPECT_EQ(set.members[1].points[0].image.get(), imageC.get());
}

// Text fields filled to their full size with no terminator are cut when the inverse is applied, as
// a copy would cut them.
TEST(Edit, InverseCutsTextFieldsAsACopyDoes)
{
    DataSet set = MakeSet("A(a)");
    EditRecord r = MakeRecord(EDIT_REPLACE, LEVEL_POINT, 0, 0, "pt:z");
    std::memset(r.point.remark, 'R', sizeof r.point.remark);
    std::memset(r.member.name, 'N', sizeof r.member.name);
    ASSERT_TRUE(CCrevonAppCore::ExecuteEdit(r, set));
    // The point's remark arrives cut to 63 characters; the record's member name, unused by a point
    // step, is cut to 31 as well.
    EXPECT_EQ(std::strlen(set.members[0].points[0].remark), 63u);
    EXPECT_EQ(std::strlen(r.member.name), 31u);
}

// Any program may offer data under the clipboard format: texts without a
// terminator enter the data cut, in the member's points as well.
TEST(Edit, ClipboardItemsEnterTheDataWithTheirTextsCut)
{
    // One member item with unterminated name, number and remark is written once and read by each
    // of the three clip steps below.
    ScopedClipboard clipboard;
    EditRecord item = MakeRecord(EDIT_COPY, LEVEL_MEMBER, 0, -1, "mb:Z(z y)");
    std::memset(item.member.name, 'N', sizeof item.member.name);
    std::memset(item.member.points[1].number, 'P', sizeof item.member.points[1].number);
    std::memset(item.member.points[1].remark, 'R', sizeof item.member.points[1].remark);
    ASSERT_TRUE(CCrevonAppCore::WriteClipboardEdit(item));

    // Each op gets a fresh set so its result does not depend on the op before it.
    for (int32_t op : {EDIT_INSERT_CLIP, EDIT_ADD_CLIP, EDIT_PASTE}) {
        DataSet set = MakeSet("A(a)");
        EditRecord r = MakeRecord(op, LEVEL_MEMBER, 0, -1);
        ASSERT_TRUE(CCrevonAppCore::ExecuteEdit(r, set)) << OpName(op);
        // EDIT_ADD_CLIP at member 0 places the item after the first member; insert and paste place
        // it at index 0.
        const MemberRecord& m = set.members[op == EDIT_ADD_CLIP ? 1 : 0];
        EXPECT_EQ(std::strlen(m.name), 31u) << OpName(op);
        ASSERT_EQ(m.points.size(), 2u) << OpName(op);
        EXPECT_EQ(std::strlen(m.points[1].number), 31u) << OpName(op);
        EXPECT_EQ(std::strlen(m.points[1].remark), 63u) << OpName(op);
    }
}

// Stacks.

std::string DescribeStack(const EditStack& stack)
{
    std::string s;
    for (const EditRecord& r : stack.records)
        s += std::to_string(r.memberIndex);
    return s + "/" + std::to_string(stack.count);
}

// Pushes n member deletes with memberIndex 0..n-1, so DescribeStack shows which original positions
// survive.
EditStack StackOf(int n)
{
    EditStack stack;
    for (int i = 0; i < n; ++i)
        CCrevonAppCore::PushEdit(stack, MakeRecord(EDIT_DELETE, LEVEL_MEMBER, i, -1));
    return stack;
}

// In-range indices remove that record and keep the rest in order. Index -1 and any index at or
// past the size remove the newest: size 3 with index 100 leaves "01/2". An empty stack is left as
// "/0".
TEST(EditStack, RemoveEditAtKeepsTheOrderAndTakesTheNewestOutOfRange)
{
    const struct {
        int size, index;
        const char* after;
    } cases[] = {{3, -1, "01/2"}, {3, 0, "12/2"}, {3, 1, "02/2"}, {3, 2, "01/2"},
                 {3, 3, "01/2"}, {3, 100, "01/2"}, {0, -1, "/0"}, {0, 0, "/0"}};
    for (const auto& c : cases) {
        EditStack stack = StackOf(c.size);
        CCrevonAppCore::RemoveEditAt(stack, c.index);
        EXPECT_EQ(DescribeStack(stack), c.after) << c.size << " " << c.index;
    }
}

// Records are pushed by value; changing r after the push must not reach the stack.
TEST(EditStack, PushAndCopyAreIndependentOfTheirSource)
{
    EditStack stack;
    EditRecord r = MakeRecord(EDIT_INSERT_SAVED, LEVEL_MEMBER, 0, -1, "mb:A(a b)");
    CCrevonAppCore::PushEdit(stack, r);
    // Emptying r's points and renaming it after the push must leave the stored copy as A(a b).
    r.member.points.clear();
    std::strcpy(r.member.name, "X");
    // Pushing a record of the stack itself.
    CCrevonAppCore::PushEdit(stack, stack.records[0]);
    EXPECT_EQ(stack.count, 2);
    EXPECT_EQ(DescribeRecord(stack.records[1]), "INSERT_SAVED MEMBER m0 p-1 mb:A(a b)");

    // The target starts non-empty; CopyEditStack must replace that record, so the expected count
    // is 2, not 3.
    EditStack copy;
    CCrevonAppCore::PushEdit(copy, MakeRecord(EDIT_ADD, LEVEL_MEMBER, 9, -1));
    // RemoveAll on the source afterwards must leave the copy intact.
    CCrevonAppCore::CopyEditStack(stack, copy);
    stack.RemoveAll();
    EXPECT_EQ(stack.count, 0);
    ASSERT_EQ(copy.count, 2);
    EXPECT_EQ(DescribeRecord(copy.records[0]), "INSERT_SAVED MEMBER m0 p-1 mb:A(a b)");

    // CopyEditRecord gives the clone its own points, so clearing the source record leaves the
    // clone's A(a b) intact.
    EditRecord clone;
    CCrevonAppCore::CopyEditRecord(copy.records[1], clone);
    copy.records[1].Clear();
    // Clear keeps op, level, indices and the member name but removes the points.
    EXPECT_EQ(DescribeRecord(copy.records[1]), "INSERT_SAVED MEMBER m0 p-1 mb:A()");
    EXPECT_EQ(DescribeRecord(clone), "INSERT_SAVED MEMBER m0 p-1 mb:A(a b)");
}

// The ticked part.

TEST(CheckedDataSet, KeepsTickedMembersWithTheirTickedPoints)
{
    DataSet set = MakeSet("A(a b c) B(d) C(e f g h)");
    std::strcpy(set.header.magic, "QEL_PQM_ANA");
    // Byte 15 lies past the string's terminator, so the memcmp below shows the header is copied as
    // raw bytes, not as a string.
    set.header.magic[15] = 'x';
    set.members[0].ticked = 1;
    set.members[0].points[0].ticked = 1;
    // Any nonzero tick counts, as point c with value 7 is kept.
    set.members[0].points[2].ticked = 7;
    // Points of an unticked member are dropped even when ticked themselves.
    set.members[1].points[0].ticked = 1;  // member not ticked
    set.members[2].ticked = 1;
    set.members[2].points[1].ticked = 1;
    set.members[2].points[3].ticked = 1;
    set.members[2].maxWidth = 0.5f;

    DataSet checked;
    // Four points survive: a and c of A, f and h of C.
    EXPECT_EQ(CCrevonAppCore::GetCheckedDataSet(set, checked), 4);
    EXPECT_EQ(DescribeSet(checked), "A(a c) C(f h)");
    // sourceIndex records each kept member's and point's position in the source: C came from
    // member 2, h from point 3.
    EXPECT_EQ(checked.members[0].sourceIndex, 0);
    EXPECT_EQ(checked.members[1].sourceIndex, 2);
    EXPECT_EQ(checked.members[0].points[0].sourceIndex, 0);
    EXPECT_EQ(checked.members[0].points[1].sourceIndex, 2);
    EXPECT_EQ(checked.members[1].points[0].sourceIndex, 1);
    EXPECT_EQ(checked.members[1].points[1].sourceIndex, 3);
    EXPECT_EQ(checked.members[1].maxWidth, 0.5f);
    EXPECT_EQ(std::memcmp(checked.header.magic, set.header.magic, 20), 0);

    // A ticked member without ticked points comes along empty; the source
    // may be its own destination.
    set.members[2].points[1].ticked = 0;
    // With no ticked points, C is kept but empty, and the count drops to 2.
    set.members[2].points[3].ticked = 0;
    // Passing the same set as source and destination must still give the filtered result.
    EXPECT_EQ(CCrevonAppCore::GetCheckedDataSet(set, set), 2);
    EXPECT_EQ(DescribeSet(set), "A(a c) C()");
}

} // namespace
