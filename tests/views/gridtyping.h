#pragma once
// Typing into a table's cells the way a user does: the text editor opened
// with Space, its text replaced, and (for Edit) ended with Return.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QTest>
#include <functional>

#include "gridctrl.h"

// Leaves the editor open with `text` in it.
inline void TypeIntoCell(CGridCtrl* grid, int row, int col, const QString& text)
{
    grid->SetCurrentCell(row, col);
    QTest::keyClick(grid, Qt::Key_Space);
    ASSERT_NE(grid->GetTextEditor(), nullptr);
    grid->GetTextEditor()->selectAll();
    grid->GetTextEditor()->insert(text);
}

// Types and ends the editor; its posted report is handled.
inline void EditCell(CGridCtrl* grid, int row, int col, const QString& text)
{
    TypeIntoCell(grid, row, col, text);
    ASSERT_NE(grid->GetTextEditor(), nullptr);
    QTest::keyClick(grid->GetTextEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Changes the cell's time and reports it as the date and time pickers do
// (sent).
inline void CommitCellTime(CGridCtrl* grid, QObject* view, int row, int col,
                           const std::function<void(SYSTEMTIME&)>& change)
{
    SYSTEMTIME st = grid->GetCellTime(row, col);
    change(st);
    grid->SetCellTime(row, col, st);
    SendWindowMessage(view, WM_GRID_CELLCHANGED, row, col);
}

// A left click in the middle of a cell; the posted reports are handled.
inline void ClickCell(CGridCtrl* grid, int row, int col)
{
    QRect cell;
    ASSERT_TRUE(grid->GetCellBounds(row, col, &cell));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCoreApplication::processEvents();
}

// Types `text` where the grid's current cell is (its first character opens
// the editor) and ends the editor with Return.
inline void TypeAtCurrentCell(CGridCtrl* grid, const QString& text)
{
    QTest::keyClick(grid, text.at(0).toLatin1());
    ASSERT_NE(grid->GetTextEditor(), nullptr);
    QTest::keyClicks(grid->GetTextEditor(), text.mid(1));
    QTest::keyClick(grid->GetTextEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Opens the cell's editor with Return and ends it with Return, changing
// nothing.
inline void EnterAndLeaveCell(CGridCtrl* grid, int row, int col)
{
    grid->SetCurrentCell(row, col);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_NE(grid->GetTextEditor(), nullptr);
    QTest::keyClick(grid->GetTextEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

// In the date or time column `col`: opens the picker of `row` (a click
// makes the cell current, the next opens it) and changes its value with
// `change`; then opens the picker of `nextRow` and leaves it unchanged with
// a click on `awayRow`. Answers the value the second picker opened with.
inline QDateTime ChangePickerThenLeaveNext(CGridCtrl* grid, int col, int row, int nextRow, int awayRow,
                                           const std::function<void(QDateTimeEdit*)>& change)
{
    QDateTimeEdit* picker = (grid->GetCellState(row, col) & GRIDSTATE_DATEEDIT) ? grid->GetDateEditor()
                                                                                : grid->GetTimeEditor();
    ClickCell(grid, row, col);
    ClickCell(grid, row, col);
    EXPECT_TRUE(picker->isVisible());
    change(picker);
    ClickCell(grid, nextRow, col);
    ClickCell(grid, nextRow, col);
    EXPECT_TRUE(picker->isVisible());
    const QDateTime opened = picker->dateTime();
    ClickCell(grid, awayRow, 1);
    EXPECT_FALSE(picker->isVisible());
    return opened;
}
