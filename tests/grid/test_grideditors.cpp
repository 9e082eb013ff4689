// The cell editors: opening by key and by click, the text editor's keys,
// the list, date and time pickers, their commits and what the parent sees.

#include <gtest/gtest.h>

#include "gridtestsupport.h"
#include "virtualkeys.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

namespace {

// Fixture whose helpers open editors the way a user does, by making a cell current and typing, so
// each test starts from one known open editor and an emptied parent log.
class GridEditors : public GridHostTest {
protected:
    // Opens the text editor on (row, col) by typing `key`.
    CGridInPlaceEdit* TypeOn(int row, int col, Qt::Key key, const QString& text = QString())
    {
        // The cell must be current before the key, since the key goes to the grid and the editor
        // opens on the focus cell.
        grid->SetCurrentCell(row, col);
        QTest::keyClick(grid, key);
        // Flushing and then clearing drops every message the move and the opening caused, sent or
        // posted, so a test's log begins with its own actions.
        parent.Flush();
        parent.Clear();
        // Cells that refuse editing leave no editor, so the extra text is typed only into an
        // editor that opened.
        if (!text.isEmpty() && grid->GetTextEditor())
            QTest::keyClicks(grid->GetTextEditor(), text);
        // Returns nullptr when nothing opened, as for a read-only cell or a grid with editing off.
        return grid->GetTextEditor();
    }
    // Opens the date or time picker on (4, 3) holding `time`.
    QDateTimeEdit* OpenPicker(uint32_t state, const SYSTEMTIME& time)
    {
        // The state goes in before the time and the key, so the typed character opens the picker
        // instead of the text editor; Key_D has no meaning of its own here.
        grid->SetCellState(4, 3, state);
        grid->SetCellTime(4, 3, time);
        TypeOn(4, 3, Qt::Key_D);
        // Any state other than GRIDSTATE_DATEEDIT is taken as the time picker.
        QDateTimeEdit* editor = state == GRIDSTATE_DATEEDIT ? grid->GetDateEditor() : grid->GetTimeEditor();
        // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that
        // returns a value; the caller still gets the editor.
        EXPECT_TRUE(editor->isVisible());
        return editor;
    }
};

}  // namespace

TEST_F(GridEditors, OpenedByKeyOrClick)
{
    // Each case holds the key that opens the editor, the text the editor must then hold, and
    // whether that text is wholly selected.
    struct Case {
        Qt::Key key;
        QString text;
        bool allSelected;
    };
    // A character replaces the text, Backspace opens with the last character gone ("3,2" becomes
    // "3,"), Return keeps the text with nothing selected, and Space keeps it all selected.
    for (const Case& c : {Case{Qt::Key_Q, "q", false}, Case{Qt::Key_Backspace, "3,", false},
                          Case{Qt::Key_Return, "3,2", false}, Case{Qt::Key_Space, "3,2", true}}) {
        // Closing commits what the editor holds, so the text is set again before every case.
        grid->SetCellText(3, 2, "3,2");
        CGridInPlaceEdit* ed = TypeOn(3, 2, c.key);
        // The key is streamed as its enum number, which names the failing case.
        ASSERT_NE(ed, nullptr) << c.key;
        EXPECT_EQ(ed->text(), c.text) << c.key;
        EXPECT_EQ(ed->hasSelectedText(), c.allSelected) << c.key;
        EXPECT_EQ(ed->selectedText(), c.allSelected ? c.text : QString()) << c.key;
        // Closed each round so the next key opens a fresh editor rather than typing into the last
        // one.
        grid->CloseCellEditors();
    }
    // A click on the focus cell opens it at once, caret at the end.
    grid->SetCurrentCell(4, 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CenterOf(4, 2));
    ASSERT_NE(grid->GetTextEditor(), nullptr);
    EXPECT_EQ(grid->GetTextEditor()->text(), "4,2");
    // Position 3 is the length of "4,2", the end of the text.
    EXPECT_EQ(grid->GetTextEditor()->cursorPosition(), 3);
    EXPECT_FALSE(grid->GetTextEditor()->hasSelectedText());
    EXPECT_EQ(grid->GetMouseMode(), GMM_IDLE);  // no edit-on-release with selection off
    // Read-only cells and a grid that is not editable open nothing.
    grid->CloseCellEditors();
    // SetCellState replaces the whole state, so (5,2) holds only the read-only flag.
    grid->SetCellState(5, 2, GRIDSTATE_READONLY);
    EXPECT_EQ(TypeOn(5, 2, Qt::Key_Q), nullptr);
    // Editing stays off for the rest of this test; (6,2) is an ordinary cell.
    grid->AllowEditing(false);
    EXPECT_EQ(TypeOn(6, 2, Qt::Key_Q), nullptr);
}

TEST_F(GridEditors, ClickIntoAnotherRowWhileEditing)
{
    // X opens the editor holding "x", then "yz" follows, giving "xyz".
    TypeOn(3, 2, Qt::Key_X, "yz");
    // A click on a cell in another row ends the edit before the selection moves.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CenterOf(5, 3));
    EXPECT_EQ(grid->GetCellText(3, 2), "xyz");
    // Committing a changed text sets the modified flag on the cell.
    EXPECT_TRUE(grid->GetCellState(3, 2) & GRIDSTATE_MODIFIED);
    EXPECT_EQ(grid->GetTextEditor(), nullptr);
    // Sent at once, in this order ...
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Notify(GRIDN_ENDEDIT, 3, 2), Notify(GRIDN_SELCHANGING, 3, 2),
                                                         Notify(GRIDN_SELCHANGED, 5, 3)}));
    // Cleared between the two checks so the flush below shows only the posted messages.
    parent.Clear();
    // ... and posted: the edit is read back before the selection moves on.
    parent.Flush();
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Msg(WM_GRID_CELLCHANGED, 3, 2),
                                                         Msg(WM_GRID_LBUTTONDOWN, 5, 3),
                                                         Msg(WM_GRID_SELECTING, 5, 3)}));
}

TEST_F(GridEditors, TabContinuesInTheNextCell)
{
    // Tab from (3,4) has to wrap to the next row.
    CGridInPlaceEdit* first = TypeOn(3, 4, Qt::Key_A, "b");
    ASSERT_NE(first, nullptr);
    // Tab commits "ab" and opens the next cell's editor in one step.
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(grid->GetCellText(3, 4), "ab");
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(4, 1));  // wrapped to the next row
    CGridInPlaceEdit* next = grid->GetTextEditor();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    EXPECT_EQ(next->Row(), 4);
    // The editor Tab opens holds the cell's text wholly selected, as Space opens it.
    EXPECT_EQ(next->selectedText(), "4,1");
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Notify(GRIDN_ENDEDIT, 3, 4), Notify(GRIDN_SELCHANGING, 3, 4),
                                                         Notify(GRIDN_SELCHANGED, 4, 1), Notify(GRIDN_BEGINEDIT, 4, 1)}));
    parent.Clear();
    // The flush hands the posted messages to the log in the order they were posted.
    parent.Flush();
    // Column 1 was scrolled out by the first editor: back to the left, and
    // one line down for the wrap.
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Msg(WM_GRID_CELLCHANGED, 3, 4), Msg(WM_GRID_SELECTING, 4, 1),
                                                         Msg(WM_GRID_SCROLLED, 0, 50), Msg(WM_GRID_SCROLLED, 1, 0)}));

    // The first editor has ended: closing the editors finds only the live one.
    parent.Clear();
    // Out parameter that receives the cell and text of the editor that was closed.
    GridClosedEdit closed;
    // True because an editor was open; the one Tab ended no longer counts.
    EXPECT_TRUE(grid->CloseCellEditors(&closed));
    EXPECT_TRUE(closed.text_editor);
    EXPECT_EQ(closed.row, 4);
    EXPECT_EQ(closed.col, 1);
    // The text is unchanged "4,1", yet a CELLCHANGED is still posted below.
    EXPECT_EQ(closed.text, "4,1");
    // Nothing is left open, so a second call reports false and posts nothing.
    EXPECT_FALSE(grid->CloseCellEditors());
    parent.Flush();
    EXPECT_EQ(parent.Messages(), (std::vector<RecordedMessage>{Msg(WM_GRID_CELLCHANGED, 4, 1)}));
    // Closing leaves the focus cell where it was.
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(4, 1));

    // Tab in the last cell of the grid opens the same cell again.
    CGridInPlaceEdit* last = TypeOn(31, 4, Qt::Key_Return);
    // Return opened (31,4) without replacing its text, so Tab here works on a filled cell.
    QTest::keyClick(last, Qt::Key_Tab);
    ASSERT_NE(grid->GetTextEditor(), nullptr);
    EXPECT_EQ(grid->GetTextEditor()->Row(), 31);
    EXPECT_EQ(grid->GetTextEditor()->Col(), 4);
}

TEST_F(GridEditors, ArrowsEndTypedEditsAndMoveTheCaretInClickedOnes)
{
    // An editor opened by typing treats the arrows as ending the edit.
    CGridInPlaceEdit* typed = TypeOn(5, 2, Qt::Key_K);
    // Right commits "k" and moves on to (5,3).
    QTest::keyClick(typed, Qt::Key_Right);
    EXPECT_EQ(grid->GetCellText(5, 2), "k");
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(5, 3));
    ASSERT_NE(grid->GetTextEditor(), nullptr);  // continued in the next cell
    EXPECT_EQ(grid->GetTextEditor()->Col(), 3);
    grid->CloseCellEditors();

    // The click on the focus cell opens the editor with the caret at the end, so the arrows below
    // move the caret instead.
    grid->SetCurrentCell(6, 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CenterOf(6, 2));
    CGridInPlaceEdit* clicked = grid->GetTextEditor();
    ASSERT_NE(clicked, nullptr);
    QTest::keyClick(clicked, Qt::Key_Left);
    EXPECT_EQ(grid->GetTextEditor(), clicked);
    // Left moves the caret from 3, the end of "6,2", to 2.
    EXPECT_EQ(clicked->cursorPosition(), 2);
    QTest::keyClick(clicked, Qt::Key_Down);  // Up and Down keep editing too
    EXPECT_EQ(grid->GetTextEditor(), clicked);
    QTest::keyClick(clicked, Qt::Key_Right, Qt::ControlModifier);  // with Ctrl: always ends
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(6, 3));
    // The clicked editor has ended; whether a new one opened is not checked here.
    EXPECT_NE(grid->GetTextEditor(), clicked);
}

TEST_F(GridEditors, EscRestoresAndStillReports)
{
    // Z opens the editor with "z" and "zz" follows, giving "zzz" before Esc.
    CGridInPlaceEdit* ed = TypeOn(3, 2, Qt::Key_Z, "zz");
    ASSERT_NE(ed, nullptr);
    QTest::keyClick(ed, Qt::Key_Escape);
    // Esc throws the typed text away and puts back what the cell held.
    EXPECT_EQ(grid->GetCellText(3, 2), "3,2");
    EXPECT_FALSE(grid->GetCellState(3, 2) & GRIDSTATE_MODIFIED);
    EXPECT_EQ(grid->GetTextEditor(), nullptr);
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(3, 2));
    parent.Flush();
    // No Clear after the edit, so the log holds the sent ENDEDIT and then the posted CELLCHANGED,
    // even though the text did not change.
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Notify(GRIDN_ENDEDIT, 3, 2), Msg(WM_GRID_CELLCHANGED, 3, 2)}));

    // Esc typed without an editor opens one and ends it at once.
    parent.Clear();
    // The key goes to the grid with (3,2) still current.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(grid->GetTextEditor(), nullptr);
    parent.Flush();
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Notify(GRIDN_BEGINEDIT, 3, 2), Notify(GRIDN_ENDEDIT, 3, 2),
                                                         Msg(WM_GRID_CELLCHANGED, 3, 2)}));
    // The editor opened by Esc is already ended, so nothing is left to close.
    EXPECT_FALSE(grid->CloseCellEditors());
}

TEST_F(GridEditors, AnEndedEditorIsNotFinishedAgain)
{
    CGridInPlaceEdit* ed = TypeOn(3, 2, Qt::Key_M);
    // QPointer turns null once the editor is deleted, so the test can watch the deferred deletion
    // happen.
    QPointer<CGridInPlaceEdit> guard(ed);
    // Return ends the edit and schedules the editor's deletion rather than deleting it at once.
    QTest::keyClick(ed, Qt::Key_Return);
    ASSERT_FALSE(guard.isNull());  // deletion still pending
    // The ended editor still exists but counts as closed, so closing finds nothing.
    EXPECT_FALSE(grid->CloseCellEditors());
    parent.Flush();
    // Only one CELLCHANGED: the edit was finished once.
    EXPECT_EQ(parent.Messages(), (std::vector<RecordedMessage>{Msg(WM_GRID_CELLCHANGED, 3, 2)}));
    // Runs the pending deferred deletions, which destroy the editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(GridEditors, TypingGrowsTheEditorUpToTheRightEdgeAndAltIsSwallowed)
{
    CGridInPlaceEdit* ed = TypeOn(3, 1, Qt::Key_A);
    ASSERT_NE(ed, nullptr);
    // The starting width is the floor the editor never shrinks below.
    const int start = ed->width();
    QTest::keyClicks(ed, "bcdefghijklmnop");
    const QFontMetrics fm(ed->font());
    // The wanted width is the text plus two spaces, measured in the editor's font.
    const int wanted = fm.horizontalAdvance(ed->text() + "  ");
    // 400 - x is the room left up to the grid's right edge; the width is the wanted width capped
    // by that room and never below the start.
    EXPECT_EQ(ed->width(), std::max(start, std::min(wanted, 400 - ed->x())));
    QTest::keyClicks(ed, QString(60, QChar('w')));
    // QRect::right() is inclusive, so right() + 1 is the first pixel past the editor.
    EXPECT_EQ(ed->geometry().right() + 1, 400);  // never beyond the grid's edge
    const int wide = ed->width();
    // Clearing shortens the text, yet the width keeps what it reached.
    ed->clear();
    QTest::keyClick(ed, Qt::Key_A);
    EXPECT_EQ(ed->width(), wide);  // never narrower
    // Alt with a letter inserts nothing into the text.
    QTest::keyClick(ed, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(ed->text(), "a");
}

TEST_F(GridEditors, InputMethodTextOpensTheEditor)
{
    // No editor is open when the input method commits.
    grid->SetCurrentCell(4, 2);
    QInputMethodEvent im;
    im.setCommitString(QString::fromUtf8("检测"));
    // Sent to the grid, not to an editor: the committed text both opens the editor and fills it.
    QCoreApplication::sendEvent(grid, &im);
    CGridInPlaceEdit* ed = grid->GetTextEditor();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->text(), QString::fromUtf8("检测"));
    // Text typed through the input method widens the editor as typing does.
    const int start = ed->width();
    QInputMethodEvent more;
    more.setCommitString(QString::fromUtf8("裂缝宽度裂缝宽度裂缝宽度"));
    // Sent straight to the open editor as further input method text.
    QCoreApplication::sendEvent(ed, &more);
    EXPECT_EQ(ed->width(), std::max(start, std::min(ed->fontMetrics().horizontalAdvance(ed->text() + "  "),
                                                    400 - ed->x())));
    // The longer commit string must have widened the editor.
    EXPECT_GT(ed->width(), start);
    // Closing commits the editor's text into the cell.
    grid->CloseCellEditors();
    EXPECT_EQ(grid->GetCellText(4, 2), ed->text());
    EXPECT_TRUE(grid->GetCellText(4, 2).startsWith(QString::fromUtf8("检测裂缝")));
}

TEST_F(GridEditors, ListEditorCommitsOnChoiceAndPosts)
{
    // The list flag is added to the cell's present state instead of replacing it.
    grid->SetCellState(3, 2, grid->GetCellState(3, 2) | GRIDSTATE_LISTEDIT);
    grid->SetCellOptions(3, 2, QStringList{QString::fromUtf8("检测"), QString::fromUtf8("监测")});
    // The cell data holds the chosen option's index; 1 selects the second of the two options.
    grid->SetCellData(3, 2, 1);
    grid->SetCellText(3, 2, QString::fromUtf8("监测"));
    TypeOn(3, 2, Qt::Key_Escape);  // any character only opens the picker
    QComboBox* list = grid->GetListEditor();
    ASSERT_TRUE(list->isVisible());
    // A list cell opens the picker instead of the text editor.
    EXPECT_EQ(grid->GetTextEditor(), nullptr);
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(grid->GetCellText(3, 2), "");  // nothing shows under the picker
    QTest::keyClick(list, Qt::Key_Up);       // choosing commits at once
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(grid->GetCellText(3, 2), QString::fromUtf8("检测"));
    // Up moved from index 1 to index 0, and that index is stored as the data.
    EXPECT_EQ(grid->GetCellData(3, 2), 0);
    EXPECT_TRUE(parent.log.empty());  // posted, not sent
    parent.Flush();
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Msg(WM_GRID_CELLCHANGED, 3, 2)}));

    // Nothing chosen (the data names no choice): no change.
    grid->SetCellData(3, 2, 7);
    grid->SetCellText(3, 2, "old");
    TypeOn(3, 2, Qt::Key_Space);
    // With data 7 and only two options, the picker shows no choice.
    EXPECT_EQ(list->currentIndex(), -1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CenterOf(6, 2));  // a press commits
    EXPECT_FALSE(list->isVisible());
    // Text and data come back as they were, since no choice was made.
    EXPECT_EQ(grid->GetCellText(3, 2), "old");
    EXPECT_EQ(grid->GetCellData(3, 2), 7);
    parent.Flush();
    // A CELLCHANGED is posted all the same, ahead of the click's own messages.
    EXPECT_EQ(parent.Messages().front(), Msg(WM_GRID_CELLCHANGED, 3, 2));
}

TEST_F(GridEditors, DateCommitsAtOnceAndSends)
{
    // The date picker on (4,3) opens on 2009-12-04 09:41:30.
    QDateTimeEdit* date = OpenPicker(GRIDSTATE_DATEEDIT, MakeTime(2009, 12, 4, 9, 41, 30));
    EXPECT_EQ(date->date(), QDate(2009, 12, 4));
    // Changing the date commits inside the setDate call.
    date->setDate(QDate(2009, 3, 5));
    // Sent: the parent has it when the change returns.
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Msg(WM_GRID_CELLCHANGED, 4, 3)}));
    EXPECT_FALSE(date->isVisible());
    // The text is year-month-day with no leading zeros.
    EXPECT_EQ(grid->GetCellText(4, 3), "2009-3-5");
    EXPECT_EQ(grid->GetCellTime(4, 3).wDay, 5);
    // Only the date part changes; the hour 9 stays.
    EXPECT_EQ(grid->GetCellTime(4, 3).wHour, 9);
}

TEST_F(GridEditors, TimeCommitsAtTheNextPressAndSends)
{
    QDateTimeEdit* time = OpenPicker(GRIDSTATE_TIMEEDIT, MakeTime(2009, 12, 4, 8, 0, 0));
    // Setting the time alone stores nothing.
    time->setTime(QTime(9, 5, 7));
    EXPECT_TRUE(parent.log.empty());  // nothing stored yet
    // The cell shows no text while the picker is open over it.
    EXPECT_EQ(grid->GetCellText(4, 3), "");
    // A press anywhere in the grid commits the time.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CenterOf(7, 1));
    // Hours have no leading zero; minutes and seconds have two digits.
    EXPECT_EQ(grid->GetCellText(4, 3), "9:05:07");
    EXPECT_EQ(grid->GetCellTime(4, 3).wMinute, 5);
    ASSERT_FALSE(parent.log.empty());
    EXPECT_EQ(parent.log.front(), Msg(WM_GRID_CELLCHANGED, 4, 3));  // sent before the click's own steps

    // Closed without commit: nothing stored, the cell stays empty.
    parent.Clear();
    // The cell is still a time cell, so T opens the picker again.
    TypeOn(4, 3, Qt::Key_T);
    time->setTime(QTime(10, 0, 0));
    GridClosedEdit closed;
    // Closing the editors does not commit the picker; text_editor false marks that a picker, not
    // the text editor, was closed.
    EXPECT_TRUE(grid->CloseCellEditors(&closed));
    EXPECT_FALSE(closed.text_editor);
    EXPECT_EQ(closed.row, 4);
    // The text emptied for the picker is not put back.
    EXPECT_EQ(grid->GetCellText(4, 3), "");
    // The time keeps the hour 9 committed by the click above.
    EXPECT_EQ(grid->GetCellTime(4, 3).wHour, 9);
    parent.Flush();
    // Nothing was committed, so nothing is posted either.
    EXPECT_TRUE(parent.Messages().empty());
}

TEST_F(GridEditors, APressOutsideTheGridCommitsTheTime)
{
    // A focusable widget owned by the parent, not by the grid.
    QLineEdit other(&parent);
    other.setGeometry(0, 250, 100, 20);
    other.show();
    QDateTimeEdit* time = OpenPicker(GRIDSTATE_TIMEEDIT, MakeTime(2009, 12, 4, 8, 0, 0));
    // The picker holds focus before the press, so the press on the line edit moves focus away from
    // it.
    ASSERT_TRUE(time->hasFocus());
    time->setTime(QTime(9, 41, 30));
    // The press lands on the other widget and never reaches the grid.
    QTest::mouseClick(&other, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(time->isVisible());
    EXPECT_EQ(grid->GetCellText(4, 3), "9:41:30");
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Msg(WM_GRID_CELLCHANGED, 4, 3)}));
}

TEST_F(GridEditors, APressOnAWidgetWithoutFocusCommitsThePicker)
{
    QWidget button(&parent);  // a toolbar button takes no focus
    button.setGeometry(0, 250, 100, 20);
    // This widget cannot take focus from the picker, so the commit must come from the press
    // itself.
    button.setFocusPolicy(Qt::NoFocus);
    button.show();
    QDateTimeEdit* time = OpenPicker(GRIDSTATE_TIMEEDIT, MakeTime(2009, 12, 4, 8, 0, 0));
    time->setTime(QTime(9, 41, 30));
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(time->isVisible());
    EXPECT_EQ(grid->GetCellText(4, 3), "9:41:30");
    EXPECT_EQ(parent.log, (std::vector<RecordedMessage>{Msg(WM_GRID_CELLCHANGED, 4, 3)}));
}

TEST_F(GridEditors, KeysThatEndATypedEdit)
{
    // Each case holds the key and modifiers, the cell expected afterward, and whether an editor is
    // open there.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int toRow, toCol;
        bool continues;
    };
    // PageDown moves eight rows, from 5 to 13; Tab goes right and Backtab left; Return ends
    // without opening a new editor.
    for (const Case& c : {Case{Qt::Key_Down, {}, 6, 2, true}, Case{Qt::Key_Up, {}, 4, 2, true},
                          Case{Qt::Key_Left, {}, 5, 1, true}, Case{Qt::Key_PageDown, {}, 13, 2, true},
                          Case{Qt::Key_Tab, {}, 5, 3, true}, Case{Qt::Key_Backtab, Qt::ShiftModifier, 5, 1, true},
                          Case{Qt::Key_Return, {}, 5, 2, false}, Case{Qt::Key_Home, {}, 5, 2, false}}) {
        // PageDown scrolls the view, so each case starts back at the top.
        grid->OnVScroll(SB_TOP);
        CGridInPlaceEdit* ed = TypeOn(5, 2, Qt::Key_N);
        ASSERT_NE(ed, nullptr);
        // Backtab is sent with Shift, as it arrives from a keyboard.
        QTest::keyClick(ed, c.key, c.mods);
        // Home leaves the edit open, so the cell still holds its old text; every other key has
        // committed "n".
        EXPECT_EQ(grid->GetCellText(5, 2), c.key == Qt::Key_Home ? "5,2" : "n") << c.key;
        if (c.key == Qt::Key_Home) {  // Home and End move the caret only
            EXPECT_EQ(grid->GetTextEditor(), ed);
            EXPECT_EQ(ed->cursorPosition(), 0);
        } else {
            EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(c.toRow, c.toCol)) << c.key;
            EXPECT_EQ(grid->GetTextEditor() != nullptr, c.continues) << c.key;
        }
        // Commits whatever is still open, including Home's "n", before the text is reset.
        grid->CloseCellEditors();
        grid->SetCellText(5, 2, "5,2");
    }
}

TEST_F(GridEditors, KeysAnOpenPickerLeavesAloneDoNotReachTheGrid)
{
    // The list flag is added to the cell's present state.
    grid->SetCellState(3, 2, grid->GetCellState(3, 2) | GRIDSTATE_LISTEDIT);
    grid->SetCellOptions(3, 2, QStringList{"a", "b"});
    // Index 1 preselects "b".
    grid->SetCellData(3, 2, 1);
    TypeOn(3, 2, Qt::Key_Space);
    QComboBox* list = grid->GetListEditor();
    ASSERT_TRUE(list->isVisible());
    // Keys the grid itself acts on when it gets them; the picker must keep each one.
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Return, Qt::Key_Escape})
        QTest::keyClick(list, key);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(3, 2));
    parent.Flush();
    EXPECT_TRUE(parent.log.empty());  // no Delete, no second opening
    grid->CloseCellEditors();

    QDateTimeEdit* date = OpenPicker(GRIDSTATE_DATEEDIT, MakeTime(2009, 12, 4, 9, 41, 30));
    // Delete in the date picker stays in the picker too.
    QTest::keyClick(date, Qt::Key_Delete);
    parent.Flush();
    EXPECT_TRUE(parent.log.empty());
    grid->CloseCellEditors();

    // Tab neither leaves an open picker nor moves between its fields.
    QDateTimeEdit* time = OpenPicker(GRIDSTATE_TIMEEDIT, MakeTime(2009, 12, 4, 9, 41, 30));
    // The field that has the focus before the Tabs.
    const auto section = time->currentSection();
    // Four Tabs, more than the picker's three fields.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(time, Qt::Key_Tab);
    EXPECT_TRUE(time->hasFocus());
    EXPECT_EQ(time->currentSection(), section);
    EXPECT_EQ(grid->GetCurrentCell(), CGridCellRef(4, 3));
    parent.Flush();
    EXPECT_TRUE(parent.log.empty());
}

TEST_F(GridEditors, LeftAndRightMoveBetweenThePickersFields)
{
    // From 7 o'clock, Up, Right, Up, Up: the hour once, the minutes twice.
    QDateTimeEdit* time = OpenPicker(GRIDSTATE_TIMEEDIT, MakeTime(2009, 12, 4, 7, 0, 0));
    // Up raises the hour to 8, Right moves to the minutes, and two Ups give 2 minutes.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Right, Qt::Key_Up, Qt::Key_Up})
        QTest::keyClick(time, key);
    EXPECT_EQ(time->time(), QTime(8, 2, 0));
    // Right stops at the seconds, Left at the hours.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up})
        QTest::keyClick(time, key);
    // Three Rights from the minutes end on the seconds, so the Up adds one second.
    EXPECT_EQ(time->time(), QTime(8, 2, 1));
    EXPECT_EQ(time->currentSection(), QDateTimeEdit::SecondSection);
    // Three Lefts from the seconds end on the hours, so Down takes 8 back to 7.
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Down})
        QTest::keyClick(time, key);
    EXPECT_EQ(time->time(), QTime(7, 2, 1));
    EXPECT_EQ(time->findChild<QLineEdit*>()->selectedText(), "7");  // the field shows selected
    // A press in the grid commits the time picker.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CenterOf(7, 1));
    EXPECT_EQ(grid->GetCellText(4, 3), "7:02:01");

    // The date's fields: year, month, day; a change commits at once.
    QDateTimeEdit* date = OpenPicker(GRIDSTATE_DATEEDIT, MakeTime(2009, 12, 4, 9, 41, 30));
    // Two Rights from the year reach the day, so Up turns 4 into 5.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Up})
        QTest::keyClick(date, key);
    EXPECT_EQ(grid->GetCellText(4, 3), "2009-12-5");
    // The date commit closed the picker, so it is opened again on the same value.
    date = OpenPicker(GRIDSTATE_DATEEDIT, MakeTime(2009, 12, 4, 9, 41, 30));
    // Right, Right, Left ends on the month, so Down turns 12 into 11.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Down})
        QTest::keyClick(date, key);
    EXPECT_EQ(grid->GetCellText(4, 3), "2009-11-4");
}
