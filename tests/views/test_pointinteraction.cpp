/*
 * These tests drive a point view through PointViewFixture with simulated mouse and key events,
 * then check the document. Dragging an edge mark must move the point in image pixels and recompute
 * its width with CalcCrackWidth while the drag goes on. Only the release may add an undo record. A
 * selection change, Esc, a command key, a resize, a vanished point or a right press must each end
 * a drag and leave the old values and no undo record behind. Further tests cover panning, the
 * wheel, delayed line-step rendering, keyboard navigation and where Delete goes. The last test
 * checks that rendering leaves point storage shared with a copy.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "commandids.h"
#include "pointviewfixture.h"

namespace {

// A Mark is a snapshot of one point's mark ends and width. The defaulted == compares all five
// fields exactly, so a restore must give back the very same width.
struct Mark {
    int32_t x1, y1, x2, y2;
    float width;
    bool operator==(const Mark&) const = default;
};

class PointInteractionTest : public PointViewFixture {
protected:
    // Copies the five fields of Point(i) for comparison later.
    Mark MarkOf(int i) { return {Point(i).x1, Point(i).y1, Point(i).x2, Point(i).y2, Point(i).width}; }
    void SetMark(int i, int x1, int y1, int x2, int y2)
    {
        Point(i).x1 = x1, Point(i).y1 = y1, Point(i).x2 = x2, Point(i).y2 = y2;
        // Recomputes the width from the new ends with CalcCrackWidth on member 0, so each set-up
        // point is consistent, just as a drag keeps it.
        Point(i).width = CCrevonAppCore::CalcCrackWidth(doc->m_current.members[0], Point(i));
    }
    // A press at the first mark's centre is what arms a mark drag.
    QPoint FirstMarkCentre() { return Centre(Cell().firstMarkRect); }
    void Key(int key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(view.get(), Qt::Key(key), mods); }
    // Counts the document's undo records, so a test can see whether an action committed a step.
    size_t UndoCount() { return doc->m_undo.records.size(); }
};

}  // namespace

TEST_F(PointInteractionTest, MarkDragRecomputesWidthAndCommitsOneUndoStep)
{
    SetMark(0, 300, 200, 350, 250);  // visible with the view on the middle of zoom 6
    Show(VIEW_IMAGE, 0, 6);
    // The flag is cleared first, so IsModified after the release shows that the commit set it.
    doc->SetModifiedFlag(false);
    const Mark before = MarkOf(0);
    const size_t undo = UndoCount();

    const QPoint down = FirstMarkCentre();
    // The hover move comes before the press because the hit test on moves sets hitKind.
    QTest::mouseMove(vp(), down);
    EXPECT_EQ(view->GetDragState().hitKind, HIT_FIRST_MARK);
    QTest::mousePress(vp(), Qt::LeftButton, {}, down);
    QTest::mouseMove(vp(), down + QPoint(100, 0));
    // 100 client pixels at 1920 wide are 33 image pixels; the width follows.
    EXPECT_EQ(Point(0).x1, 333);
    EXPECT_EQ(Point(0).y1, 200);
    const float live = Point(0).width;
    EXPECT_NE(live, before.width);
    EXPECT_FLOAT_EQ(live, CCrevonAppCore::CalcCrackWidth(doc->m_current.members[0], Point(0)));
    EXPECT_EQ(UndoCount(), undo);  // nothing undoable yet
    QTest::mouseMove(vp(), down + QPoint(100, 30));
    // 30 client pixels at the 3x scale are 10 image pixels, so y1 becomes 210.
    EXPECT_EQ(Point(0).y1, 210);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, down + QPoint(100, 30));

    // The whole drag adds exactly one undo record, on the release.
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_TRUE(doc->IsModified());
    const Mark moved = MarkOf(0);
    EXPECT_EQ(moved.x1, 333);
    EXPECT_EQ(moved.y1, 210);
    // The statistics follow at once.
    EXPECT_FLOAT_EQ(doc->m_current.members[0].maxWidth,
                    std::max_element(doc->m_current.members[0].points.begin(), doc->m_current.members[0].points.end(),
                                     [](auto& a, auto& b) { return a.width < b.width; })->width);

    // Undo puts the exact values from before the drag back.
    EditRecord record = doc->m_undo.records.back();
    // Running the last undo record against the current state must restore the fields exactly as
    // they were before the drag.
    ASSERT_TRUE(CCrevonAppCore::ExecuteEdit(record, doc->m_current));
    EXPECT_EQ(MarkOf(0), before);
}

TEST_F(PointInteractionTest, DragAtZoom2IsClampedToTheImage)
{
    SetMark(0, 500, 100, 200, 300);
    // At zoom 2, +100 client pixels means +400 image pixels: 500 + 400 clamps to 639, and 100 -
    // 400 clamps to 0.
    Show(VIEW_IMAGE, 0, 2);  // 160 x 120: one client pixel is four image pixels
    const QPoint down = FirstMarkCentre();
    QTest::mouseMove(vp(), down);
    QTest::mousePress(vp(), Qt::LeftButton, {}, down);
    QTest::mouseMove(vp(), down + QPoint(100, -100));
    EXPECT_EQ(Point(0).x1, 639);
    EXPECT_EQ(Point(0).y1, 0);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, down + QPoint(100, -100));
    EXPECT_EQ(Point(0).x1, 639);
}

TEST_F(PointInteractionTest, InterruptedDragsLeaveNoTrace)
{
    SetMark(0, 300, 200, 350, 250);
    SetMark(1, 100, 100, 120, 120);
    const Mark point0 = MarkOf(0), point1 = MarkOf(1);

    // A selection change during the drag; the drag makes the member's
    // widest point, and the statistics must not keep it.
    Show(VIEW_IMAGE, 0, 4);
    doc->SetModifiedFlag(false);
    const size_t undo = UndoCount();
    const MemberRecord& member = doc->m_current.members[0];
    // The statistics are saved so that, once the drag is cancelled, they can be checked for no
    // trace of the drag's larger width.
    const float stats[3] = {member.maxWidth, member.minWidth, member.avgWidth};
    QPoint down = FirstMarkCentre();
    QTest::mouseMove(vp(), down);
    QTest::mousePress(vp(), Qt::LeftButton, {}, down);
    // Zoom 4 shows the image at 1:1, so 300 - 250 = 50.
    QTest::mouseMove(vp(), down + QPoint(-250, 0));
    EXPECT_EQ(Point(0).x1, 50);
    ASSERT_GT(Point(0).width, stats[0]);
    doc->m_selection.pointIndex = 1;
    // Changing the selection mid-drag must cancel it: the mark, the statistics and the one-cell
    // layout all go back as they were.
    doc->UpdateViews(nullptr, 0);
    EXPECT_EQ(MarkOf(0), point0);
    EXPECT_EQ(member.maxWidth, stats[0]);
    EXPECT_EQ(member.minWidth, stats[1]);
    EXPECT_EQ(member.avgWidth, stats[2]);
    EXPECT_EQ(view->GetRenderState().cells.size(), 1u);
    // Moves and a release after the cancel must not revive the drag, record undo or mark the
    // document modified.
    QTest::mouseMove(vp(), down + QPoint(80, 0));
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, down + QPoint(80, 0));
    EXPECT_EQ(MarkOf(0), point0);
    EXPECT_EQ(MarkOf(1), point1);
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_FALSE(doc->IsModified());

    // Esc before the release.
    Show(VIEW_IMAGE, 0, 4);
    down = FirstMarkCentre();
    QTest::mouseMove(vp(), down);
    QTest::mousePress(vp(), Qt::LeftButton, {}, down);
    QTest::mouseMove(vp(), down + QPoint(40, 0));
    Key(Qt::Key_Escape);
    EXPECT_EQ(MarkOf(0), point0);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, down + QPoint(40, 0));
    EXPECT_EQ(UndoCount(), undo);

    // A key during the drag: the command it sends sees the values from
    // before the drag.
    Show(VIEW_IMAGE, 0, 4);
    down = FirstMarkCentre();
    Mark seen{};
    // The sender records the mark as it stands when the command is sent.
    view->SetCommandSender([&](unsigned) { seen = MarkOf(0); });
    // (The cursor already stands on `down`: a move there would be no move.)
    down += QPoint(1, 1);
    QTest::mouseMove(vp(), down);
    ASSERT_EQ(view->GetDragState().hitKind, HIT_FIRST_MARK);
    QTest::mousePress(vp(), Qt::LeftButton, {}, down);
    QTest::mouseMove(vp(), down + QPoint(40, 0));
    ASSERT_EQ(view->GetDragState().buttonDown, 1);
    // Shift alone keeps the drag, still at 300 + 40 = 340.
    Key(Qt::Key_Shift);  // a lone modifier leaves the drag alone
    EXPECT_EQ(Point(0).x1, 340);
    // Delete sends a command, and the sender sees the pre-drag values, so the drag has already
    // been undone by then.
    Key(Qt::Key_Delete);
    EXPECT_EQ(seen, point0);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, down + QPoint(40, 0));
    EXPECT_EQ(MarkOf(0), point0);
    EXPECT_EQ(UndoCount(), undo);

    // A resize before the release.
    Show(VIEW_IMAGE, 0, 4);
    down = FirstMarkCentre();
    QTest::mouseMove(vp(), down);
    QTest::mousePress(vp(), Qt::LeftButton, {}, down);
    QTest::mouseMove(vp(), down + QPoint(40, 0));
    // A resize ends the drag, and the size is put back for the later cases.
    view->resize(790, 600);
    EXPECT_EQ(MarkOf(0), point0);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, down + QPoint(40, 0));
    EXPECT_EQ(UndoCount(), undo);
    view->resize(800, 600);

    // The point vanished under the drag (another point now at its index).
    Show(VIEW_IMAGE, 0, 4);
    down = FirstMarkCentre();
    QTest::mouseMove(vp(), down);
    QTest::mousePress(vp(), Qt::LeftButton, {}, down);
    QTest::mouseMove(vp(), down + QPoint(40, 0));
    auto& points = doc->m_current.members[0].points;
    // Removing point 0 mid-drag shifts point 1 into index 0. The release must not write the
    // dragged values onto it.
    points.erase(points.begin());
    doc->m_current.members[0].pointCount = static_cast<int>(points.size());
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, down + QPoint(40, 0));
    EXPECT_EQ(MarkOf(0), point1);  // the point now first was never written
    EXPECT_EQ(UndoCount(), undo);
}

TEST_F(PointInteractionTest, RightButtonNeverArmsADrag)
{
    SetMark(0, 300, 200, 350, 250);
    Show(VIEW_IMAGE, 0, 4);
    int asked = 0;
    // The provider counts how often a menu is asked for, and returns none.
    view->SetPopupMenuProvider([&]() -> QMenu* {
        ++asked;
        return nullptr;
    });
    const Mark before = MarkOf(0);
    const QPoint down = FirstMarkCentre();
    QTest::mouseMove(vp(), down);
    QTest::mousePress(vp(), Qt::RightButton, {}, down);
    // A right press asks for the menu once and arms no drag.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(view->GetDragState().buttonDown, 0);
    QTest::mouseRelease(vp(), Qt::RightButton, {}, down);
    QTest::mouseMove(vp(), down + QPoint(50, 0));
    // A left release with no left press before it changes nothing.
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, down + QPoint(50, 0));
    EXPECT_EQ(MarkOf(0), before);
    EXPECT_TRUE(doc->m_undo.records.empty());

    // A right press during a left drag ends that drag with the old values.
    QTest::mouseMove(vp(), down + QPoint(1, 1));
    ASSERT_EQ(view->GetDragState().hitKind, HIT_FIRST_MARK);
    QTest::mousePress(vp(), Qt::LeftButton, {}, down + QPoint(1, 1));
    QTest::mouseMove(vp(), down + QPoint(41, 1));
    ASSERT_NE(MarkOf(0), before);
    // A right press in the middle of a left drag cancels it at once, and the later left release
    // commits nothing.
    QTest::mousePress(vp(), Qt::RightButton, {}, down + QPoint(41, 1));
    EXPECT_EQ(view->GetDragState().buttonDown, 0);
    EXPECT_EQ(MarkOf(0), before);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, down + QPoint(41, 1));
    EXPECT_EQ(MarkOf(0), before);
    EXPECT_TRUE(doc->m_undo.records.empty());

    // In the thumbnails it chooses the hovered point.
    Show(VIEW_THUMBNAILS, 0, 2);
    // In the thumbnails, a right press on cell 2's image selects point 2.
    const ViewRect r = view->GetRenderState().cells.at(2).imageRect;
    const QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QTest::mouseMove(vp(), at);
    QTest::mousePress(vp(), Qt::RightButton, {}, at);
    EXPECT_EQ(doc->m_selection.pointIndex, 2);
}

TEST_F(PointInteractionTest, PanningWheelAndLineSteps)
{
    Show(VIEW_IMAGE, 0, 5);  // 1280 x 960: less than twice the client
    QScrollBar* h = view->horizontalScrollBar();
    QScrollBar* v = view->verticalScrollBar();
    ASSERT_GT(v->maximum(), 0);
    // The vertical range is under one viewport height, so a clamp at maximum is within reach of
    // single notches.
    ASSERT_LT(v->maximum(), vp()->height());

    // Pan: the picture moves with the mouse.
    const QPoint at(200, 200);
    // The marks go to (5, 5), so that (200, 200) hits the image, not a mark.
    doc->m_current.members[0].points[0].x1 = doc->m_current.members[0].points[0].x2 = 5;  // marks out of the way
    doc->m_current.members[0].points[0].y1 = doc->m_current.members[0].points[0].y2 = 5;
    doc->UpdateViews(nullptr, 0);
    QTest::mouseMove(vp(), at);
    ASSERT_EQ(view->GetDragState().hitKind, HIT_IMAGE);
    // Where the image stands once the bars have settled.
    const int x0 = h->value(), y0 = v->value();
    QTest::mousePress(vp(), Qt::LeftButton, {}, at);
    QTest::mouseMove(vp(), at - QPoint(30, 20));
    // Dragging 30 left and 20 up scrolls by +30 and +20, and the image's left edge follows the bar
    // at -value.
    EXPECT_EQ(h->value(), x0 + 30);
    EXPECT_EQ(v->value(), y0 + 20);
    EXPECT_EQ(view->GetRenderState().cells.at(0).imageRect.left, -(x0 + 30));
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, at - QPoint(30, 20));
    EXPECT_TRUE(doc->m_undo.records.empty());

    // The wheel: 50 pixels per notch, picture and bar in step.
    auto wheel = [&](int delta) {
        // A delta of -120 is one notch downward, which scrolls 50 pixels.
        QWheelEvent e(QPointF(100, 100), vp()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp(), &e);
    };
    const int y1 = v->value();
    wheel(-120);
    // The notch is clamped at the bar's maximum.
    EXPECT_EQ(v->value(), std::min(y1 + 50, v->maximum()));
    EXPECT_EQ(view->GetRenderState().cells.at(0).imageRect.top, -v->value());
    v->setValue(v->maximum());
    wheel(-120);
    EXPECT_EQ(v->value(), v->maximum());
    wheel(120);
    // One notch up from the maximum goes back 50 pixels.
    EXPECT_EQ(v->value(), v->maximum() - 50);
    EXPECT_EQ(view->GetRenderState().cells.at(0).imageRect.top, -v->value());

    // Line steps render once, 50 ms after the last.
    const int before = view->GetRenderState().scrollY;
    v->triggerAction(QAbstractSlider::SliderSingleStepSub);
    v->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // Line steps move the bar at once, but scrollY stays put until the 50 ms timer fires; the 120
    // ms wait lets it fire.
    EXPECT_EQ(view->GetRenderState().scrollY, before);
    QTest::qWait(120);
    EXPECT_EQ(view->GetRenderState().scrollY, v->value());
    EXPECT_EQ(view->GetRenderState().cells.at(0).imageRect.top, -v->value());
}

TEST_F(PointInteractionTest, ArrowKeysEnterBackspaceAndButtons)
{
    Show(VIEW_THUMBNAILS, 5, 2);
    // With 4 columns, Down and Up move by 4 and Left and Right by 1.
    ASSERT_EQ(view->GetRenderState().thumbColumns, 4);
    Key(Qt::Key_Right);
    EXPECT_EQ(doc->m_selection.pointIndex, 6);
    doc->m_selection.pointIndex = 5;
    Key(Qt::Key_Down);
    EXPECT_EQ(doc->m_selection.pointIndex, 9);
    Key(Qt::Key_Down);
    // Down from 9 would pass the last point, so the selection stays where it is.
    EXPECT_EQ(doc->m_selection.pointIndex, 9);  // clamped
    doc->m_selection.pointIndex = 5;
    Key(Qt::Key_Up);
    EXPECT_EQ(doc->m_selection.pointIndex, 1);
    doc->m_selection.pointIndex = 0;
    Key(Qt::Key_Left);
    EXPECT_EQ(doc->m_selection.pointIndex, 0);

    // Return opens the selected point in the single-image view. There, Left and Up at point 0 stay
    // at 0, and Right goes to the next point.
    Key(Qt::Key_Return);
    EXPECT_EQ(doc->m_display.viewMode, VIEW_IMAGE);
    Key(Qt::Key_Left);
    Key(Qt::Key_Up);
    EXPECT_EQ(doc->m_selection.pointIndex, 0);
    view->GetPrevButton()->click();
    EXPECT_EQ(doc->m_selection.pointIndex, 0);
    view->GetNextButton()->click();
    EXPECT_EQ(doc->m_selection.pointIndex, 1);
    Key(Qt::Key_Right);
    EXPECT_EQ(doc->m_selection.pointIndex, 2);

    // Backspace steps back from image to thumbnails to table, and stays on the table.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(doc->m_display.viewMode, VIEW_THUMBNAILS);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(doc->m_display.viewMode, VIEW_TABLE);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(doc->m_display.viewMode, VIEW_TABLE);
}

TEST_F(PointInteractionTest, OnlyPlainDeleteSendsTheDeleteCommand)
{
    for (int mode : {VIEW_TABLE, VIEW_THUMBNAILS, VIEW_IMAGE}) {
        Show(mode, 1, mode == VIEW_IMAGE ? 4 : 2);
        commands.clear();
        Key(Qt::Key_Delete);
        // In every mode a plain Delete sends exactly ID_EDIT_DELETE, and Shift+Delete sends
        // nothing.
        EXPECT_EQ(commands, std::vector<unsigned>{ID_EDIT_DELETE}) << mode;
        Key(Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(commands.size(), 1u) << mode;
    }

    // Also while a child window (a cell editor) has the focus; the focus
    // then returns to the view.
    view->activateWindow();
    // The window must be active before a child widget can hold the keyboard focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // The line edit sits as a child on the viewport. Delete pressed in it still gives one command
    // and moves the focus back to the view.
    auto* editor = new QLineEdit(vp());
    editor->show();
    editor->setFocus();
    ASSERT_TRUE(editor->hasFocus());
    commands.clear();
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(commands, std::vector<unsigned>{ID_EDIT_DELETE});
    EXPECT_TRUE(view->hasFocus());

    // A child that leaves the key unhandled passes it on up to the view:
    // still one Delete, not two.
    auto* child = new QWidget(vp());
    child->setFocusPolicy(Qt::StrongFocus);
    child->show();
    // The check runs twice, with the focus put back on the child each time, because Delete moves
    // it to the view.
    for (int i = 0; i < 2; ++i) {
        child->setFocus();
        ASSERT_TRUE(child->hasFocus());
        commands.clear();
        QTest::keyClick(child, Qt::Key_Delete);
        EXPECT_EQ(commands, std::vector<unsigned>{ID_EDIT_DELETE}) << i;
    }
    // The view's own keys still act once each.
    commands.clear();
    QTest::keyClick(view.get(), Qt::Key_Delete);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(commands.size(), 2u);
}

TEST_F(PointInteractionTest, RenderingLeavesSharedPointsShared)
{
    for (int mode : {VIEW_IMAGE, VIEW_THUMBNAILS}) {
        Show(mode, 3, mode == VIEW_IMAGE ? 4 : 2);
        const CowVector<PointRecord> copy = doc->m_current.members[0].points;  // as an undo step keeps them
        view->RenderPoints(true);
        view->RenderPoints(false);
        // std::as_const keeps the test's own read from calling a non-const accessor that could
        // split the storage. Equal addresses show that rendering in both modes left the copy's
        // storage shared.
        EXPECT_EQ(&copy[0], &std::as_const(doc->m_current).members[0].points[0]) << mode;
    }
}
