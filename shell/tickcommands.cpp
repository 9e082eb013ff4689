// The main frame's tick commands (all, none, detection members, monitoring
// members) and the automatic reading of the selected point.

#include <cmath>

#include "commandids.h"
#include "crevonappshell.h"
#include "document.h"
#include "mainfrm.h"
#include "mytabctrlbar.h"
#include "ticks.h"
#include "workspacedlg.h"

namespace {

// Indexed by KindColumn: detection, monitoring, other kinds. Only the all table ticks members of
// other kinds; the detection table, for example, also unticks monitoring members.
constexpr uint8_t kTicksAll[3] = {1, 1, 1};
constexpr uint8_t kTicksNone[3] = {0, 0, 0};
constexpr uint8_t kTicksDetection[3] = {1, 0, 0};
constexpr uint8_t kTicksMonitoring[3] = {0, 1, 0};

bool IsUnticked(uint8_t tick)
{
    return tick == 0;
}

bool IsTicked(uint8_t tick)
{
    return tick != 0;
}

// A reading counts only inside a 640×480 image with a width from 0 to 100.
constexpr int kImageWidth = 640;
constexpr int kImageHeight = 480;
constexpr float kMaxWidth = 100.0f;
constexpr float kWidthTolerance = 0.0001f;

// The stored automatic reading of the point as its marks and width; an
// implausible reading becomes a zero mark in the image centre.
void TakeAutoReading(PointRecord& point)
{
    const AutoReadingBlock& reading = point.autoReading;
    point.x1 = reading.x1;
    point.y1 = reading.y1;
    point.x2 = reading.x2;
    point.y2 = reading.y2;
    point.width = reading.width;
    // The bounds are inclusive: x1 = 640 passes, 641 fails.
    const bool valid = point.x1 >= 0 && point.x1 <= kImageWidth && point.x2 >= 0 && point.x2 <= kImageWidth
                       && point.y1 >= 0 && point.y1 <= kImageHeight && point.y2 >= 0
                       && point.y2 <= kImageHeight && point.width >= 0.0f && point.width <= kMaxWidth;
    if (!valid) {
        // Every field is reset together, even those that were in range.
        point.x1 = point.x2 = kImageWidth / 2;
        point.y1 = point.y2 = kImageHeight / 2;
        point.width = 0.0f;
    }
}

}  // namespace

void CMainFrame::RegisterTickCommands()
{
    OnCommand(ID_EDIT_CHECKALL, [this] { OnCheckAll(); });
    OnCommand(ID_EDIT_CHECKNONE, [this] { OnCheckNone(); });
    OnCommand(ID_EDIT_CHECKDETECTION, [this] { OnCheckDetection(); });
    OnCommand(ID_EDIT_CHECKMONITORING, [this] { OnCheckMonitoring(); });
    OnCommand(ID_TOOLS_AUTOREAD, [this] { OnAutoRead(); });

    // Enabled when some member of the kinds looked at, or one of its points,
    // has the tick byte the test names.
    using MemberTest = bool (*)(const MemberRecord& member);
    // Builds one update handler per member test; the loop stops at the first member that passes.
    auto tickRule = [this](MemberTest test) {
        return [this, test](CCmdUI& ui) {
            const CCrevonDoc* doc = m_app.GetDocument();
            bool on = false;
            if (doc)
                for (const MemberRecord& member : doc->m_current.members)
                    if ((on = test(member)))
                        break;
            ui.Enable(on);
        };
    };
    // Check all is enabled while any byte is unticked, check none while any byte is ticked.
    OnUpdateCommandUI(ID_EDIT_CHECKALL, tickRule([](const MemberRecord& m) { return AnyTick(m, IsUnticked); }));
    OnUpdateCommandUI(ID_EDIT_CHECKNONE, tickRule([](const MemberRecord& m) { return AnyTick(m, IsTicked); }));
    OnUpdateCommandUI(ID_EDIT_CHECKDETECTION, tickRule([](const MemberRecord& m) {
        return m.kind == KIND_DETECTION && AnyTick(m, IsUnticked);
    }));
    OnUpdateCommandUI(ID_EDIT_CHECKMONITORING, tickRule([](const MemberRecord& m) {
        return m.kind == KIND_MONITORING && AnyTick(m, IsUnticked);
    }));

    OnUpdateCommandUI(ID_TOOLS_AUTOREAD, [this](CCmdUI& ui) {
        const CCrevonDoc* doc = m_app.GetDocument();
        // The same conditions that OnAutoRead checks before acting.
        ui.Enable(doc && doc->m_display.viewMode == VIEW_IMAGE && IsPointSelected(*doc));
    });
}

void CMainFrame::ApplyTicks(const uint8_t ticks[3])
{
    CCrevonDoc* doc = m_app.GetDocument();
    // With no members there is nothing to tick.
    if (!doc || doc->m_current.memberCount < 1)
        return;
    DataSet set;
    // Works on a copy; the document is replaced only when a byte changed, so a command that
    // changes nothing leaves the modified flag alone.
    CCrevonAppCore::CopyDataSet(doc->m_current, set);
    if (!SetTicksByKind(set, ticks))
        return;
    doc->ReplaceDataSet(set);
    // The tree's checks are refreshed before the views are notified.
    RefreshTreeCheckStates();
    doc->UpdateViews(nullptr, HINT_CHECKS_ONLY);
    doc->SetModifiedFlag(true);
}

void CMainFrame::RefreshTreeCheckStates()
{
    if (CWorkSpaceDlg* tree = m_wndWorkspace ? m_wndWorkspace->GetTreeDlg() : nullptr) {
        tree->RefreshTreeChecks();
        tree->UpdateAllCheckBox();
    }
}

void CMainFrame::OnCheckAll()
{
    ApplyTicks(kTicksAll);
}

void CMainFrame::OnCheckNone()
{
    ApplyTicks(kTicksNone);
}

void CMainFrame::OnCheckDetection()
{
    ApplyTicks(kTicksDetection);
}

void CMainFrame::OnCheckMonitoring()
{
    ApplyTicks(kTicksMonitoring);
}

void CMainFrame::OnAutoRead()
{
    CCrevonDoc* doc = m_app.GetDocument();
    // Repeats the update rule's checks in case the command arrives while it is disabled.
    if (!doc || doc->m_display.viewMode != VIEW_IMAGE || !IsPointSelected(*doc))
        return;
    const int memberIndex = doc->m_selection.memberIndex;
    const int pointIndex = doc->m_selection.pointIndex;
    // Read through a const view, which keeps the point array shared.
    const DataSet& data = doc->m_current;
    const PointRecord& current = data.members[size_t(memberIndex)].points[size_t(pointIndex)];
    PointRecord point;
    // Changes go to a copy, so the stored point stays intact until ReplacePoint.
    CCrevonAppCore::CopyPoint(current, point);
    TakeAutoReading(point);
    // An identical reading stops here. Widths count as equal within 0.0001, so 12.34 against
    // 12.34005 changes nothing and sets no modified flag.
    if (point.x1 == current.x1 && point.y1 == current.y1 && point.x2 == current.x2 && point.y2 == current.y2
        && std::fabs(point.width - current.width) <= kWidthTolerance)
        return;
    doc->ReplacePoint(memberIndex, pointIndex, point);
    doc->UpdateViews(nullptr, 0);
    doc->SetModifiedFlag(true);
}
