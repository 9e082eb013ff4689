#include "gridtestsupport.h"

#include "drawtext.h"

#include <sstream>

std::string Describe(const RecordedMessage& m)
{
    std::ostringstream os;
    if (m.message == WM_NOTIFY)
        os << "GRIDN(" << m.code << ", " << m.wParam << ", " << m.lParam << ")";
    else
        os << "MSG(WM_USER+" << (int(m.message) - int(WM_USER)) << ", " << m.wParam << ", " << m.lParam << ")";
    return os.str();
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
            const auto* nm = reinterpret_cast<const GridNotify*>(msg->lParam);
            log.push_back({WM_NOTIFY, nm->row, nm->col, nm->code});
        } else {
            log.push_back({msg->message, msg->wParam, msg->lParam, 0});
        }
        return true;
    }
    return QWidget::event(e);
}

void FillLikeMemberTable(CGridCtrl& grid, int bodyRows, int cols)
{
    grid.SetNumRows(bodyRows + 2);
    grid.SetNumCols(cols);
    grid.SetNumFixedRows(2);
    grid.SetNumFixedCols(1);
    GridItem item;
    item.mask = GRIDITEM_TEXT | GRIDITEM_FORMAT;
    item.format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    for (int r = 0; r < bodyRows + 2; ++r)
        for (int c = 0; c < cols; ++c) {
            item.row = r;
            item.col = c;
            item.text = QStringLiteral("%1,%2").arg(r).arg(c);
            grid.SetCellFields(&item);
        }
    grid.MergeHeaderBlock(0, 0, 0, cols - 1);
    grid.EnableRedraw(true, true);
}
