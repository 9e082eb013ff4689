/*
 * Backs the grid test helpers. RecordingParent turns each window-message event the grid sends into
 * a RecordedMessage, copying the notification fields out of WM_NOTIFY, and Describe prints such
 * records in gtest failures. GridHostTest::SetUp shows and activates the parent, creates the grid
 * inside it and fills it through Fill. Fill sizes rows and columns and then empties the log, so
 * each test starts with no recorded messages.
 */
#include "gridtestsupport.h"

#include "gridfill.h"

#include <QTest>
#include <sstream>

std::string Describe(const RecordedMessage& m)
{
    std::ostringstream os;
    // A notification prints as its code, row and column; any other message prints as its offset
    // from WM_USER.
    if (m.message == WM_NOTIFY)
        os << "GRIDN(" << m.code << ", " << m.wParam << ", " << m.lParam << ")";
    else
        os << "MSG(WM_USER+" << (int(m.message) - int(WM_USER)) << ", " << m.wParam << ", " << m.lParam << ")";
    return os.str();
}

SYSTEMTIME MakeTime(int y, int mo, int d, int h, int mi, int s)
{
    SYSTEMTIME st;
    st.wYear = uint16_t(y);
    st.wMonth = uint16_t(mo);
    st.wDay = uint16_t(d);
    st.wHour = uint16_t(h);
    st.wMinute = uint16_t(mi);
    st.wSecond = uint16_t(s);
    return st;
}

std::vector<RecordedMessage> RecordingParent::Messages() const
{
    std::vector<RecordedMessage> out;
    for (const RecordedMessage& m : log)
        if (m.message != WM_NOTIFY)
            out.push_back(m);
    return out;
}

bool RecordingParent::event(QEvent* e)
{
    if (e->type() == WindowMessageEvent::Type()) {
        auto* msg = static_cast<WindowMessageEvent*>(e);
        if (msg->message == WM_NOTIFY) {
            // lParam points at the grid's notify block, so the fields are copied now instead of
            // keeping the pointer.
            const auto* nm = reinterpret_cast<const GridNotify*>(msg->lParam);
            log.push_back({WM_NOTIFY, nm->row, nm->col, nm->code});
        } else {
            log.push_back({msg->message, msg->wParam, msg->lParam, 0});
        }
        // Returning true marks the message handled, so it never reaches QWidget::event.
        return true;
    }
    return QWidget::event(e);
}

void FillLikeMemberTable(CGridCtrl& grid, int bodyRows, int cols)
{
    FillLikeTheViews(grid, bodyRows, cols);
}

void GridHostTest::SetUp()
{
    parent.show();
    parent.activateWindow();
    // An ASSERT in SetUp ends the test here if the window never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
    grid = MakeGrid();
    // With scroll bars off, the whole 400 x 200 area shows cells, so cell positions depend only on
    // row heights, column widths and scrolling.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ASSERT_TRUE(grid->Create(QRect(0, 0, 400, 200), &parent, IDC_GRID));
    grid->AllowSelection(false);
    Fill(30, 5);
}

void GridHostTest::Fill(int bodyRows, int cols)
{
    FillLikeMemberTable(*grid, bodyRows, cols);
    for (int r = 0; r < grid->GetNumRows(); ++r)
        grid->ResizeRow(r, 20);
    for (int c = 0; c < grid->GetNumCols(); ++c)
        grid->SetColWidth(c, c == 0 ? 50 : 100, 0);
    grid->EnableRedraw(true, true);
    // The messages posted by filling are delivered before Clear, which keeps them out of the
    // test's log.
    parent.Flush();
    parent.Clear();
}

QPoint GridHostTest::CenterOf(int row, int col) const
{
    QRect r;
    grid->GetCellBounds(row, col, &r);
    return r.center();
}
