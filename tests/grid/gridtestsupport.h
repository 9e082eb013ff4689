#pragma once
// Helpers of the grid tests: a parent window that records what the grid
// tells it, and a grid filled like the member table.

#include "gridctrl.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <string>
#include <vector>

struct RecordedMessage {
    unsigned message;
    intptr_t wParam;
    intptr_t lParam;
    int code = 0;  // WM_NOTIFY: the notification code, row and column
    bool operator==(const RecordedMessage& o) const
    {
        return message == o.message && wParam == o.wParam && lParam == o.lParam && code == o.code;
    }
};

std::string Describe(const RecordedMessage& m);
inline void PrintTo(const RecordedMessage& m, std::ostream* os) { *os << Describe(m); }

// A calendar time with the given fields (milliseconds 0).
SYSTEMTIME MakeTime(int y, int mo, int d, int h, int mi, int s);

// Notification record in the log: (WM_NOTIFY, row, col, code).
inline RecordedMessage Notify(int code, int row, int col) { return {WM_NOTIFY, row, col, code}; }
inline RecordedMessage Msg(unsigned message, intptr_t w, intptr_t l) { return {message, w, l, 0}; }

class RecordingParent : public QWidget {
public:
    RecordingParent() { resize(800, 600); }
    std::vector<RecordedMessage> log;
    // Delivers the posted messages now.
    void Flush() { QCoreApplication::sendPostedEvents(this, 0); }
    // The log without WM_NOTIFY records (only the WM_GRID_* messages).
    std::vector<RecordedMessage> Messages() const;
    void Clear() { log.clear(); }

protected:
    bool event(QEvent* e) override;
};

// A grid created in `parent` at (0, 0, w, h), filled like the member table:
// two fixed title rows merged in row 0, one index column, `bodyRows` rows,
// `cols` columns of texts "r,c", format 0x8025.
void FillLikeMemberTable(CGridCtrl& grid, int bodyRows, int cols);

// A member-table-like grid 400 x 200 in an active recording parent: rows of
// 20, the index column 50 wide, body columns 100 wide, no scroll bars
// taking room; selection off as both views have it.
class GridHostTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Re-fills with `bodyRows` rows and `cols` columns and the sizes above.
    void Fill(int bodyRows, int cols);
    // Centre of a cell at the current scroll positions.
    QPoint CenterOf(int row, int col) const;
    RecordingParent parent;
    CGridCtrl* grid = nullptr;
    virtual CGridCtrl* MakeGrid() { return new CGridCtrl(); }
};
