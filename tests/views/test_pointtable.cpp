// The point table: fill, read-back of edits into undoable replaces, the
// current point following the grid, double click, commands and sizing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <cstring>
#include <ctime>

#include "commalocale.h"
#include "commandids.h"
#include "gbk.h"
#include "gridctrl.h"
#include "gridtable.h"
#include "gridtyping.h"
#include "pointviewfixture.h"
#include "savedbytes.h"

namespace {

// Counts the refreshes it receives.
class CountingView : public CViewBase {
public:
    // Each refresh the document sends to this view adds one, so tests compare `updates` before and
    // after an action to see whether the table view made the document notify its other views.
    void OnUpdate(CViewBase*, intptr_t, void*) override { ++updates; }
    int updates = 0;
};

// Adds a second, counting view to the fixture's document. SetUp attaches it after the base fixture
// is set up, and TearDown detaches it before the base tears down, so it is registered only while
// the document is in use. Grid rows 0 and 1 are titles, so point p sits on row p + 2.
class PointTableTest : public PointViewFixture {
protected:
    void SetUp() override
    {
        PointViewFixture::SetUp();
        doc->AddView(&other);
    }
    void TearDown() override
    {
        doc->RemoveView(&other);
        PointViewFixture::TearDown();
    }
    CGridCtrl* Grid() { return view->GetGridCtrl(); }
    // Runs queued events so that work posted by the grid or the view has run before the next
    // assertion.
    static void Flush() { QCoreApplication::processEvents(); }
    void TypeInto(int row, int col, const QString& text) { TypeIntoCell(Grid(), row, col, text); }
    void Edit(int row, int col, const QString& text) { EditCell(Grid(), row, col, text); }
    // Number of undo records. Each stored edit is expected to add exactly one, and an edit that
    // stores nothing adds none.
    size_t UndoSteps() const { return doc->m_undo.records.size(); }

    CountingView other;
};

}  // namespace

// The fixture's member has ten points: the 12 rows are the 2 title rows plus one per point. The
// single fixed column holds the one-based index, so point 3 shows "4" on row 5. A width of -1 is
// still shown with two decimals; dates print unpadded, and times pad minutes and seconds.
TEST_F(PointTableTest, FillShowsTitlesPointsAndFormats)
{
    Point(3).width = -1.0f;
    std::strcpy(Point(3).number, "A-7");
    Point(3).time = DateTimeStamp{2021, 3, 9, 7, 5, 4, 0};
    Show(VIEW_TABLE, 3);
    CGridCtrl* grid = Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->GetNumRows(), 12);
    EXPECT_EQ(grid->GetNumCols(), 6);
    EXPECT_EQ(grid->GetNumFixedRows(), 2);
    EXPECT_EQ(grid->GetNumFixedCols(), 1);
    const char* titles[] = {"序号", "测点号", "缝宽值(mm)", "测试日期", "测试时间", "备注"};
    const int widths[] = {50, 80, 95, 150, 150, 280};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(grid->GetCellText(0, c), QStringLiteral("测点信息"));
        EXPECT_EQ(grid->GetCellText(1, c), QString::fromUtf8(titles[c]));
        EXPECT_EQ(grid->ColWidthAt(c), widths[c]);
        EXPECT_EQ(grid->GetCellFormat(5, c), 0x8025u);
        EXPECT_EQ(grid->GetCellState(5, c) & GRIDSTATE_READONLY, 0u);
    }
    EXPECT_EQ(grid->GetCellText(5, 0), "4");
    EXPECT_EQ(grid->GetCellText(5, 1), "A-7");
    EXPECT_EQ(grid->GetCellText(5, 2), "-1.00");
    EXPECT_EQ(grid->GetCellText(5, 3), "2021-3-9");
    EXPECT_EQ(grid->GetCellText(5, 4), "7:05:04");
    EXPECT_EQ(grid->GetCellText(5, 5), GbkToQString(Point(3).remark));
    EXPECT_TRUE(grid->GetCellState(5, 3) & GRIDSTATE_DATEEDIT);
    EXPECT_TRUE(grid->GetCellState(5, 4) & GRIDSTATE_TIMEEDIT);
    EXPECT_EQ(grid->GetCellTime(5, 4).wHour, 7);
    // A fill makes the selected point's row current, in column 1.
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(5, 1));
    EXPECT_EQ(grid->geometry(), view->viewport()->geometry());

    // Another refresh moves the current cell to the new point's row and
    // keeps a column of 1 .. 5.
    grid->SetCurrentCell(5, 4);
    // Point 8 lies on row 10, and the column 4 picked above is kept.
    doc->m_selection.pointIndex = 8;
    doc->UpdateViews(nullptr, 0);
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(10, 4));

    // The image modes hide the table; back in the table the current cell
    // starts again in column 1.
    Show(VIEW_IMAGE, 8);
    EXPECT_FALSE(grid->isVisible());
    Show(VIEW_TABLE, 8);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(10, 1));
}

// The selection names member 7 with point -1. As with the member emptied below, the table keeps
// only its two title rows and no cell is current.
TEST_F(PointTableTest, NoPointsOrNoMemberShowTitlesOnly)
{
    doc->m_selection = {SEL_MEMBER, 7, -1};
    doc->m_display.viewMode = VIEW_TABLE;
    doc->UpdateViews(nullptr, 0);
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(Grid()->GetNumRows(), 2);
    EXPECT_EQ(Grid()->GetCurrentCell(), CGridCellRef());

    doc->m_current.members[1].ClearPoints();
    doc->m_selection = {SEL_MEMBER, 1, -1};
    doc->UpdateViews(nullptr, 0);
    EXPECT_EQ(Grid()->GetNumRows(), 2);
}

// Leading blanks are skipped and reading stops where a number cannot go on, so "1.5mm" gives 1.5,
// "+2e0x" gives 2 and "3e" gives 3. Results are held to 0 .. 20: "25" and the overflowing "1e400"
// give 20, and "-3" gives 0. Text with no number, "nan" included, gives 0, as does "0x10".
TEST(PointTableWidth, ParsedClampedAndDefaulted)
{
    struct Case {
        const char* text;
        float width;
    };
    for (const Case& c : {Case{"abc", 0.0f}, Case{"25", 20.0f}, Case{"-3", 0.0f}, Case{"1.5mm", 1.5f},
                          Case{"  .25", 0.25f}, Case{"+2e0x", 2.0f}, Case{"3e", 3.0f}, Case{"", 0.0f},
                          Case{"nan", 0.0f}, Case{"0x10", 0.0f}, Case{"1e400", 20.0f}, Case{"-", 0.0f}})
        EXPECT_FLOAT_EQ(ParseTableWidth(QString::fromLatin1(c.text)), c.width) << c.text;
}

TEST_F(PointTableTest, WidthEditsStoreOneUndoStepEach)
{
    Point(2).width = -1.0f;
    Show(VIEW_TABLE, 2);
    doc->SetModifiedFlag(false);
    const size_t steps = UndoSteps();

    // Leaving the editor of an unmeasured width unchanged keeps it unmeasured.
    Grid()->SetCurrentCell(4, 2);
    QTest::keyClick(Grid(), Qt::Key_Return);
    ASSERT_NE(Grid()->GetTextEditor(), nullptr);
    QTest::keyClick(Grid()->GetTextEditor(), Qt::Key_Return);
    Flush();
    EXPECT_EQ(Point(2).width, -1.0f);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Grid()->GetCellText(4, 2), "-1.00");

    // A width of 1.5 differs from -1, so exactly one undo record is added and the document becomes
    // modified.
    Edit(4, 2, "1.5mm");
    EXPECT_FLOAT_EQ(Point(2).width, 1.5f);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_TRUE(doc->IsModified());
    // The same value again: no step.
    Edit(4, 2, "1.5");
    EXPECT_EQ(UndoSteps(), steps + 1);
}

// Point 4 is on row 6. The number field keeps 31 of the 40 characters typed, one replace is
// recorded and the other view is refreshed.
TEST_F(PointTableTest, TextEditsAreCutToTheirFields)
{
    Show(VIEW_TABLE, 4);
    const int before = other.updates;
    doc->SetModifiedFlag(false);
    const size_t steps = UndoSteps();
    const QString forty = QString(40, QChar('n'));
    Edit(6, 1, forty);
    EXPECT_EQ(std::string(Point(4).number), std::string(31, 'n'));
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_GT(other.updates, before);
    EXPECT_TRUE(doc->IsModified());

    // A double-byte character cut at the limit leaves its first byte.
    const QString remark = QString(62, QChar('r')) + QStringLiteral("测");
    // The 62 single-byte letters plus one two-byte GBK character make 64 bytes. The first 63 bytes
    // are kept, ending on the lead byte of that character, and byte 63 is the terminator.
    Edit(6, 5, remark);
    EXPECT_EQ(std::memcmp(Point(4).remark, QStringToGbk(remark).constData(), 63), 0);
    EXPECT_EQ(Point(4).remark[63], '\0');
    EXPECT_EQ(UndoSteps(), steps + 2);
}

// Row 3 shows point 1; column 3 is its date and column 4 its time. Each commit changes only its
// own half of the stamp, so the date and the minutes and seconds survive, and the cell reads
// 8:22:33.
TEST_F(PointTableTest, DateAndTimeEditsKeepTheOtherHalf)
{
    Point(1).time = DateTimeStamp{2020, 5, 6, 11, 22, 33, 44};
    Show(VIEW_TABLE, 1);
    CommitCellTime(Grid(), view.get(), 3, 3, [](SYSTEMTIME& st) {
        st.wYear = 2024;
        st.wMonth = 2;
        st.wDay = 29;
    });
    EXPECT_EQ(Point(1).time.year, 2024);
    EXPECT_EQ(Point(1).time.day, 29);
    EXPECT_EQ(Point(1).time.hour, 11);
    EXPECT_EQ(Point(1).time.second, 33);

    CommitCellTime(Grid(), view.get(), 3, 4, [](SYSTEMTIME& st) { st.wHour = 8; });
    EXPECT_EQ(Point(1).time.year, 2024);
    EXPECT_EQ(Point(1).time.hour, 8);
    EXPECT_EQ(Grid()->GetCellText(3, 4), "8:22:33");
}

// Point 4 is current on row 6. Row 1 is a title, row 4 holds point 2, and rows 12 and 40 lie past
// the last row 11. A change reported for any row but the current one stores nothing, so point 2
// keeps its number and no undo record appears.
TEST_F(PointTableTest, EditsOutsideTheCurrentRowAreIgnored)
{
    Show(VIEW_TABLE, 4);
    const size_t steps = UndoSteps();
    const std::string number = Point(2).number;
    for (int row : {1, 4, 12, 40}) {
        Grid()->SetCellText(row, 1, "zz");
        SendWindowMessage(view.get(), WM_GRID_CELLCHANGED, row, 1);
    }
    EXPECT_EQ(std::string(Point(2).number), number);
    EXPECT_EQ(UndoSteps(), steps);
}

// Down moves from row 2 (point 0) to row 3. That selects point 1, turns a member selection into a
// point selection and refreshes the other view once. A refill would overwrite the marker text in
// row 8, so its still reading "kept" after the click shows the table was not refilled.
TEST_F(PointTableTest, SelectingARowMakesItsPointCurrentWithoutRefill)
{
    Show(VIEW_TABLE, 0);
    doc->m_selection.kind = SEL_MEMBER;
    Grid()->SetCellText(8, 5, "kept");  // survives only while no refill runs
    const int before = other.updates;
    QTest::keyClick(Grid(), Qt::Key_Down);
    Flush();
    EXPECT_EQ(doc->m_selection.pointIndex, 1);
    EXPECT_EQ(doc->m_selection.kind, SEL_POINT);
    EXPECT_EQ(other.updates, before + 1);

    QRect cell;
    ASSERT_TRUE(Grid()->GetCellBounds(8, 2, &cell));
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    Flush();
    EXPECT_EQ(doc->m_selection.pointIndex, 6);
    EXPECT_EQ(Grid()->GetCurrentCell(), CGridCellRef(8, 2));
    EXPECT_EQ(Grid()->GetCellText(8, 5), "kept");
    EXPECT_EQ(other.updates, before + 2);

    // Title rows and rows past the points change nothing.
    SendWindowMessage(view.get(), WM_GRID_SELECTING, 1, 1);
    // Row 12 is one past the last point row 11.
    SendWindowMessage(view.get(), WM_GRID_SELECTING, 12, 1);
    EXPECT_EQ(doc->m_selection.pointIndex, 6);
    EXPECT_EQ(other.updates, before + 2);
}

// Only column 0 of a point row opens that point's image: row 1 is a title, and column 2 is not the
// index column. Row 5 selects point 3, switches the document to image mode and hides the grid.
TEST_F(PointTableTest, DoubleClickOnIndexCellShowsThatImage)
{
    Show(VIEW_TABLE, 0);
    SendWindowMessage(view.get(), WM_GRID_DBLCLK, 1, 0);  // title
    SendWindowMessage(view.get(), WM_GRID_DBLCLK, 5, 2);  // not the index column
    EXPECT_EQ(doc->m_display.viewMode, VIEW_TABLE);
    EXPECT_EQ(doc->m_selection.pointIndex, 0);

    SendWindowMessage(view.get(), WM_GRID_DBLCLK, 5, 0);
    EXPECT_EQ(doc->m_display.viewMode, VIEW_IMAGE);
    EXPECT_EQ(doc->m_selection.pointIndex, 3);
    EXPECT_EQ(view->GetRenderState().viewMode, VIEW_IMAGE);
    EXPECT_FALSE(Grid()->isVisible());
}

// A refresh that arrives while the cell editor is open first stores the typed text into point 3 as
// one undo step, then refills, so the cell shows the typed text.
TEST_F(PointTableTest, RefillStoresTheOpenEditorsTextFirst)
{
    Show(VIEW_TABLE, 3);
    const size_t steps = UndoSteps();
    TypeInto(5, 1, "typed");
    doc->UpdateViews(nullptr, 0);  // a refresh from elsewhere
    Flush();
    EXPECT_EQ(std::string(Point(3).number), "typed");
    EXPECT_EQ(Grid()->GetCellText(5, 1), "typed");
    EXPECT_EQ(UndoSteps(), steps + 1);

    // The tree moved the selection meanwhile: the text still goes to the
    // point it was typed for.
    TypeInto(5, 5, "note");
    doc->m_selection.pointIndex = 6;
    doc->UpdateViews(nullptr, 0);
    Flush();
    EXPECT_EQ(std::string(Point(3).remark), "note");
    // Point 6 is on row 8, and the refill made that row current.
    EXPECT_EQ(Grid()->GetCurrentCell().row, 8);

    // When the point under the editor changed (an undo, a deletion), the
    // text goes nowhere rather than into another point.
    Grid()->SetCurrentCell(8, 1);
    TypeInto(8, 1, "lost");
    // The number is changed directly, without an undo record, so any step counted after this point
    // could only come from the editor's text.
    std::strcpy(Point(6).number, "other");
    const size_t stepsNow = UndoSteps();
    doc->UpdateViews(nullptr, 0);
    Flush();
    EXPECT_EQ(std::string(Point(6).number), "other");
    EXPECT_EQ(UndoSteps(), stepsNow);
    EXPECT_EQ(Grid()->GetCellText(8, 1), "other");
}

// In table mode the view answers copy, cut, paste and select-all through the grid, but not delete
// or undo. With text on the clipboard and no selection, only paste is enabled. In image mode the
// grid takes no command.
TEST_F(PointTableTest, GridTakesItsEditCommandsInTableModeOnly)
{
    Show(VIEW_TABLE, 0);
    for (unsigned id : {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_SELECT_ALL})
        EXPECT_TRUE(view->OnCmdMsg(id, CmdCode::HasHandler, nullptr)) << id;
    EXPECT_FALSE(view->OnCmdMsg(ID_EDIT_DELETE, CmdCode::HasHandler, nullptr));
    EXPECT_FALSE(view->OnCmdMsg(ID_EDIT_UNDO, CmdCode::HasHandler, nullptr));

    // Selection is off: only paste can be enabled.
    QApplication::clipboard()->setText("5");
    for (unsigned id : {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_SELECT_ALL}) {
        CCmdUI ui(id);
        ASSERT_TRUE(view->OnCmdMsg(id, CmdCode::Update, &ui));
        EXPECT_EQ(ui.m_bEnabled, id == ID_EDIT_PASTE) << id;
    }

    Show(VIEW_IMAGE, 0);
    EXPECT_FALSE(view->OnCmdMsg(ID_EDIT_COPY, CmdCode::HasHandler, nullptr));
}

// After each resize, once the events have run, the grid covers the view's whole client area from
// its origin.
TEST_F(PointTableTest, GridFollowsTheClientSize)
{
    Show(VIEW_TABLE, 0);
    view->resize(500, 300);
    Flush();
    EXPECT_EQ(Grid()->geometry(), QRect(0, 0, 500, 300));
    view->resize(800, 600);
    Flush();
    EXPECT_EQ(Grid()->geometry(), QRect(0, 0, 800, 600));
}

TEST_F(PointTableTest, DeleteKeyInAnOpenEditorLeavesTheNextPointAlone)
{
    // The Delete command removes the current point and refreshes, as the
    // main frame's does; the text typed for the deleted point goes nowhere.
    view->SetCommandSender([this](unsigned id) {
        // Erases the selected point, keeps pointCount in step with the vector and refreshes all
        // views, recording the id for the check below.
        commands.push_back(id);
        MemberRecord& m = doc->m_current.members[0];
        m.points.erase(m.points.begin() + doc->m_selection.pointIndex);
        m.pointCount = static_cast<int32_t>(m.points.size());
        doc->UpdateViews(nullptr, 0);
    });
    Show(VIEW_TABLE, 3);
    const std::string next = Point(4).number;
    // The window must be active for setFocus to give the editor keyboard focus. The ASSERT
    // confirms that Delete is sent to the editor.
    QApplication::setActiveWindow(view.get());
    TypeInto(5, 1, "typed");
    Grid()->GetTextEditor()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Grid()->GetTextEditor());
    QTest::keyClick(Grid()->GetTextEditor(), Qt::Key_Delete);
    Flush();
    ASSERT_EQ(commands, std::vector<unsigned>{ID_EDIT_DELETE});
    // Ten points less one leave 9 points, so 11 rows. Point 3 now holds what was point 4's number,
    // which shows the typed text was not written into it.
    EXPECT_EQ(doc->m_current.members[0].points.size(), 9u);
    EXPECT_EQ(std::string(Point(3).number), next);
    EXPECT_EQ(Grid()->GetNumRows(), 11);
}

// Point 2's stamp is 30 February, a day that does not exist. The expected data set is the current
// one with point 1 set to 2020-7-8 11:22:33. The final byte comparison shows that nothing else
// changed, point 2's stamp included.
TEST_F(PointTableTest, PickersLeftUnchangedStoreNothingAlsoForDaysThatDoNotExist)
{
    Point(1).time = DateTimeStamp{2020, 5, 6, 10, 0, 0, 0};
    Point(2).time = DateTimeStamp{2021, 2, 30, 9, 0, 0, 0};  // no such day
    Show(VIEW_TABLE, 1);
    doc->SetModifiedFlag(false);
    const size_t steps = UndoSteps();
    DataSet expected = CopyOf(doc->m_current);
    expected.members[0].points[1].time = DateTimeStamp{2020, 7, 8, 11, 22, 33, 0};

    // Point 1's time changed, stored at the click on point 2's time; point
    // 2's picker shows the nearest real day and, left as it opened, stores
    // nothing.
    const QDateTime shown = ChangePickerThenLeaveNext(Grid(), 4, 3, 4, 6, [](QDateTimeEdit* picker) {
        picker->setTime(QTime(11, 22, 33));
    });
    // Point 2's time picker opened on 28 February, the last real day of that month, in UTC.
    EXPECT_EQ(shown, QDateTime(QDate(2021, 2, 28), QTime(9, 0, 0), Qt::UTC));
    EXPECT_EQ(Grid()->GetCellText(4, 4), "9:00:00");
    // The same with the dates: point 1's date is stored at once.
    ChangePickerThenLeaveNext(Grid(), 3, 3, 4, 6, [](QDateTimeEdit* picker) { picker->setDate(QDate(2020, 7, 8)); });
    // Left unchanged, the picker stored nothing, so the cell keeps the stored day that does not
    // exist.
    EXPECT_EQ(Grid()->GetCellText(4, 3), "2021-2-30");

    // One step for point 1's time and one for its date.
    EXPECT_EQ(UndoSteps(), steps + 2);
    EXPECT_EQ(SavedBytes(*doc), ExpectedBytes(expected, doc->m_baseline));
}

// Clicking the title row above column 3 makes row 2, the first point, current and selects point 0.
// Text typed after moving to column 1 is stored as that point's number, with one undo step.
TEST_F(PointTableTest, TypingAfterATitleClickGoesToTheRowMadeCurrent)
{
    Show(VIEW_TABLE, 4);
    const size_t steps = UndoSteps();
    DataSet expected = CopyOf(doc->m_current);
    std::strcpy(expected.members[0].points[0].number, "typed");

    ClickCell(Grid(), 1, 3);
    EXPECT_EQ(Grid()->GetCurrentCell(), CGridCellRef(2, 3));
    EXPECT_EQ(doc->m_selection.pointIndex, 0);
    Grid()->SetCurrentCell(2, 1);
    TypeAtCurrentCell(Grid(), "typed");
    EXPECT_EQ(Grid()->GetCellText(2, 1), "typed");
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(SavedBytes(*doc), ExpectedBytes(expected, doc->m_baseline));
}

// The width 0.123 is shown rounded as "0.12". Entering and leaving the number, width and remark
// cells, or opening the width editor and clicking away, must not write the rounded text back. So
// the width, the undo count, the modified flag and the saved bytes all stay as they were.
TEST_F(PointTableTest, LeavingAnEditorUnchangedKeepsTheMeasuredValue)
{
    Point(2).width = 0.123f;
    Show(VIEW_TABLE, 2);
    doc->SetModifiedFlag(false);
    const size_t steps = UndoSteps();
    const DataSet expected = CopyOf(doc->m_current);

    for (int col : {1, 2, 5})
        EnterAndLeaveCell(Grid(), 4, col);
    // Click, click to edit, click elsewhere.
    ClickCell(Grid(), 4, 2);
    ClickCell(Grid(), 4, 2);
    ASSERT_NE(Grid()->GetTextEditor(), nullptr);
    ClickCell(Grid(), 4, 5);
    EXPECT_EQ(Grid()->GetTextEditor(), nullptr);

    EXPECT_EQ(Point(2).width, 0.123f);
    EXPECT_EQ(Grid()->GetCellText(4, 2), "0.12");
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(SavedBytes(*doc), ExpectedBytes(expected, doc->m_baseline));
}

// Point 8 is current on row 10. Emptying member 1 leaves two rows, and the current cell, now past
// them, is cleared.
TEST_F(PointTableTest, RefillsDropACurrentCellOutsideTheirRows)
{
    Show(VIEW_TABLE, 8);
    ASSERT_EQ(Grid()->GetCurrentCell(), CGridCellRef(10, 1));
    doc->m_current.members[1].ClearPoints();
    doc->m_selection = {SEL_MEMBER, 1, -1};
    doc->UpdateViews(nullptr, 0);
    EXPECT_EQ(Grid()->GetNumRows(), 2);
    EXPECT_EQ(Grid()->GetCurrentCell(), CGridCellRef());

    // Back on a member with points, with no point named: no cell.
    doc->m_selection = {SEL_MEMBER, 0, -1};
    doc->UpdateViews(nullptr, 0);
    EXPECT_EQ(Grid()->GetNumRows(), 12);
    EXPECT_EQ(Grid()->GetCurrentCell(), CGridCellRef());
    // No cell in column 1 may still be marked as focused from the earlier current cell.
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(Grid()->GetCellState(row, 1) & GRIDSTATE_FOCUSED, 0u) << row;
}

// Under a locale whose decimal sign is a comma, widths still parse and print with a point, and a
// comma ends the number, so "0,5" reads as 0.
TEST_F(PointTableTest, WidthsUseAPointUnderACommaDecimalLocale)
{
    CommaDecimalLocale locale;
    REQUIRE_COMMA_LOCALE(locale);
    Show(VIEW_TABLE, 2);
    Edit(4, 2, "1.5");
    EXPECT_FLOAT_EQ(Point(2).width, 1.5f);
    EXPECT_EQ(Grid()->GetCellText(4, 2), "1.50");
    Edit(4, 2, "0,5");  // a comma ends the number
    EXPECT_FLOAT_EQ(Point(2).width, 0.0f);
}

TEST_F(PointTableTest, PickersShowTimesInsideADaylightSavingGap)
{
    // 2:30 on 28 March 2021 does not exist in Berlin's local time.
    const QByteArray savedTz = qgetenv("TZ");
    // TZ is saved first and restored with tzset at the end, so later tests see the zone they
    // started with.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    Point(1).time = DateTimeStamp{2021, 3, 28, 2, 30, 0, 0};
    Show(VIEW_TABLE, 1);
    const size_t steps = UndoSteps();
    // The picker must show 2:30 as stored rather than a shifted hour, and left unchanged it stores
    // nothing.
    const QDateTime shown = ChangePickerThenLeaveNext(Grid(), 4, 4, 3, 5, [](QDateTimeEdit*) {});
    EXPECT_EQ(shown.time(), QTime(2, 30, 0));
    EXPECT_EQ(shown.date(), QDate(2021, 3, 28));
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(Point(1).time.hour, 2);
    if (savedTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedTz);
    tzset();
}
