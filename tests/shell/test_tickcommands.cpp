// Tick commands and automatic reading through the main frame.
#include <cmath>
#include <limits>

#include "commandfixture.h"
#include "datacompview.h"

namespace {
// Member kinds 0, 1, 2 with two points each, every tick byte as given.
void Shape(DataSet& set, uint8_t tick)
{
    // Kind is the member's index, so three members give kinds 0, 1 and 2 once each.
    for (size_t m = 0; m < set.members.size(); ++m) {
        MemberRecord& member = set.members[m];
        member.kind = uint8_t(m);
        // The member's byte and every point's byte are set alike, giving each command a uniform
        // start.
        member.ticked = tick;
        for (PointRecord& point : member.points)
            point.ticked = tick;
    }
}

// The tick bytes of member m and its points all equal `tick`.
bool AllTicks(const MemberRecord& member, uint8_t tick)
{
    // The member's own byte is checked first, then each point in turn.
    if (member.ticked != tick)
        return false;
    const CowVector<PointRecord>& points = member.points;
    for (const PointRecord& point : points)
        if (point.ticked != tick)
            return false;
    return true;
}
}  // namespace

using TickCommandTest = CommandTest;

TEST_F(TickCommandTest, EachCommandTicksByKindAsOneUndoableStep)
{
    // Expected ticks per kind: all ticks 1/1/1, none 0/0/0, detection ticks only kind 0 and clears
    // the others, and monitoring ticks only kind 1.
    const struct { unsigned id; uint8_t k0, k1, k2; } cases[] = {
        {ID_EDIT_CHECKALL, 1, 1, 1},
        {ID_EDIT_CHECKNONE, 0, 0, 0},
        {ID_EDIT_CHECKDETECTION, 1, 0, 0},
        {ID_EDIT_CHECKMONITORING, 0, 1, 0},
    };
    for (const auto& c : cases) {
        // A fresh load per case keeps undo steps from piling up across commands.
        Load(3, 2);
        Shape(Doc()->m_current, 0);
        // Member 0 and point 0 of member 1 are ticked while the rest stay clear, so no command
        // finds its target state already in place.
        Doc()->m_current.members[0].ticked = 1;   // mixed, so every command has work
        Doc()->m_current.members[1].points[0].ticked = 1;
        // The count is recorded so the test can require exactly one refresh of the member table.
        const int updates = frame->GetCompView()->GetUpdateCount();
        ASSERT_TRUE(Send(c.id)) << c.id;
        EXPECT_TRUE(AllTicks(MemberAt(0), c.k0)) << c.id;
        EXPECT_TRUE(AllTicks(MemberAt(1), c.k1)) << c.id;
        EXPECT_TRUE(AllTicks(MemberAt(2), c.k2)) << c.id;
        // The whole command, across all members and points, is a single undo step.
        EXPECT_EQ(Undos(), 1u);
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_EQ(frame->GetCompView()->GetUpdateCount(), updates + 1);
        // Done once, the command has nothing left to change.
        EXPECT_FALSE(Enabled(c.id)) << c.id;
        // Undo restores the exact mixed start and clears the modified flag.
        ASSERT_TRUE(Send(ID_EDIT_UNDO));
        EXPECT_EQ(MemberAt(0).ticked, 1);
        EXPECT_EQ(PointAt(1, 0).ticked, 1);
        EXPECT_EQ(PointAt(1, 1).ticked, 0);
        EXPECT_FALSE(Doc()->IsModified());
    }
}

TEST_F(TickCommandTest, RulesLookOnlyAtTheKindsTheyTick)
{
    Load(3, 2);
    Shape(Doc()->m_current, 1);
    // With everything ticked, tick-all has nothing to do and is disabled.
    EXPECT_FALSE(Enabled(ID_EDIT_CHECKALL));
    EXPECT_TRUE(Enabled(ID_EDIT_CHECKNONE));
    // Detection members all ticked, a monitoring one ticked too: disabled,
    // although the command would untick the monitoring member.
    EXPECT_FALSE(Enabled(ID_EDIT_CHECKDETECTION));
    EXPECT_FALSE(Enabled(ID_EDIT_CHECKMONITORING));
    // Unticking one kind-1 point enables monitoring and tick-all. Detection stays disabled, since
    // kind 0 is untouched.
    Doc()->m_current.members[1].points[1].ticked = 0;
    EXPECT_TRUE(Enabled(ID_EDIT_CHECKMONITORING));
    EXPECT_FALSE(Enabled(ID_EDIT_CHECKDETECTION));
    EXPECT_TRUE(Enabled(ID_EDIT_CHECKALL));

    Shape(Doc()->m_current, 0);
    EXPECT_FALSE(Enabled(ID_EDIT_CHECKNONE));
    // Nothing to change: no step even when the command is sent past its rule.
    frame->OnCheckNone();
    EXPECT_EQ(Undos(), 0u);
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(TickCommandTest, AutomaticReadingTakesTheStoredReadingOrTheCentre)
{
    Load(1, 2);
    Doc()->m_display.viewMode = VIEW_THUMBNAILS;
    Select(SEL_POINT, 0, 1);
    // Automatic reading is disabled in thumbnail mode even with a point selected, and is enabled
    // in image mode.
    EXPECT_FALSE(Enabled(ID_TOOLS_AUTOREAD));
    Doc()->m_display.viewMode = VIEW_IMAGE;
    EXPECT_TRUE(Enabled(ID_TOOLS_AUTOREAD));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The stored reading is used when it passes: 640 and 480 pass, while 641, -1, 481, a width of
    // 100.5 and NaN each fall back to 320, 240, 320, 240 with width 0.
    const struct { int16_t x1, y1, x2, y2; float width; int ex1, ey1, ex2, ey2; float ewidth; } cases[] = {
        {10, 20, 640, 480, 1.5f, 10, 20, 640, 480, 1.5f},
        {0, 0, 641, 100, 1.5f, 320, 240, 320, 240, 0.0f},
        {0, -1, 5, 100, 1.5f, 320, 240, 320, 240, 0.0f},
        {0, 0, 5, 481, 1.5f, 320, 240, 320, 240, 0.0f},
        {1, 2, 3, 4, 100.5f, 320, 240, 320, 240, 0.0f},
        {1, 2, 3, 4, nan, 320, 240, 320, 240, 0.0f},
    };
    size_t steps = 0;
    for (const auto& c : cases) {
        PointRecord& point = Doc()->m_current.members[0].points[1];
        // Before each case, the point is set to 7s and 9.0 so every first reading differs and
        // makes a step.
        point.x1 = point.y1 = point.x2 = point.y2 = 7;
        point.width = 9.0f;
        point.autoReading.x1 = c.x1;
        point.autoReading.y1 = c.y1;
        point.autoReading.x2 = c.x2;
        point.autoReading.y2 = c.y2;
        point.autoReading.width = c.width;
        ASSERT_TRUE(Send(ID_TOOLS_AUTOREAD));
        const PointRecord& read = PointAt(0, 1);
        EXPECT_EQ(read.x1, c.ex1);
        EXPECT_EQ(read.y1, c.ey1);
        EXPECT_EQ(read.x2, c.ex2);
        EXPECT_EQ(read.y2, c.ey2);
        EXPECT_FLOAT_EQ(read.width, c.ewidth);
        EXPECT_EQ(Undos(), ++steps);
        // A second reading changes nothing and adds no step.
        ASSERT_TRUE(Send(ID_TOOLS_AUTOREAD));
        EXPECT_EQ(Undos(), steps);
    }
    EXPECT_TRUE(Doc()->IsModified());
    // One undo reverts only the last case, back to the 7s and 9.0 set before it.
    ASSERT_TRUE(Send(ID_EDIT_UNDO));
    EXPECT_EQ(PointAt(0, 1).x1, 7);
    EXPECT_FLOAT_EQ(PointAt(0, 1).width, 9.0f);
}

TEST_F(TickCommandTest, AutomaticReadingWithinTheToleranceIsNoChange)
{
    Load(1, 1);
    Doc()->m_display.viewMode = VIEW_IMAGE;
    Select(SEL_POINT, 0, 0);
    PointRecord& point = Doc()->m_current.members[0].points[0];
    point.autoReading = AutoReadingBlock{};
    point.autoReading.x2 = 4;
    point.autoReading.width = 2.0f;
    point.x1 = point.y1 = point.y2 = 0;
    point.x2 = 4;
    // The width differs from the stored reading by 0.00005 and the coordinates match, so the
    // reading counts as no change.
    point.width = 2.00005f;
    ASSERT_TRUE(Send(ID_TOOLS_AUTOREAD));
    EXPECT_EQ(Undos(), 0u);
    EXPECT_FALSE(Doc()->IsModified());
}
