#include "gridtestsupport.h"

#include "gridfill.h"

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
    FillLikeTheViews(grid, bodyRows, cols);
}
