// The main frame's view-mode, zoom and control-panel commands with their
// update rules. Only these commands write the display-settings file.

#include <QDockWidget>

#include "commandids.h"
#include "crevonappshell.h"
#include "document.h"
#include "mainfrm.h"
#include "mytabctrlbar.h"

bool CMainFrame::IsPointSelected(const CCrevonDoc& doc)
{
    // Both indices are range-checked against the current data; e.g. memberIndex 2 with three
    // members but pointIndex 0 on a member with no points answers false.
    const SelectionState& sel = doc.m_selection;
    if (sel.memberIndex < 0 || sel.memberIndex >= int(doc.m_current.members.size()))
        return false;
    const MemberRecord& member = doc.m_current.members[size_t(sel.memberIndex)];
    return sel.pointIndex >= 0 && sel.pointIndex < int(member.points.size());
}

void CMainFrame::RegisterViewCommands()
{
    OnCommand(ID_VIEW_IMAGE, [this] { OnViewImage(); });
    OnCommand(ID_VIEW_THUMBNAILS, [this] { OnViewThumbnails(); });
    OnCommand(ID_VIEW_TABLE, [this] { OnViewTable(); });
    OnCommand(ID_VIEW_ZOOMIN, [this] { OnZoomIn(); });
    OnCommand(ID_VIEW_ZOOMOUT, [this] { OnZoomOut(); });
    OnCommand(ID_VIEW_ZOOMDEFAULT, [this] { OnZoomDefault(); });
    OnCommand(ID_VIEW_CONTROLPANEL, [this] { OnViewControlPanel(); });

    // Builds an update handler bound to one mode: enabled whenever a document exists, and marked
    // as the radio choice only when that mode is the current one.
    auto modeMark = [this](int mode) {
        return [this, mode](CCmdUI& ui) {
            const CCrevonDoc* doc = m_app.GetDocument();
            ui.Enable(doc != nullptr);
            ui.SetRadio(doc && doc->m_display.viewMode == mode);
        };
    };
    OnUpdateCommandUI(ID_VIEW_IMAGE, modeMark(VIEW_IMAGE));
    OnUpdateCommandUI(ID_VIEW_THUMBNAILS, modeMark(VIEW_THUMBNAILS));
    OnUpdateCommandUI(ID_VIEW_TABLE, modeMark(VIEW_TABLE));

    // A zoom command is enabled in the image modes when it would change the
    // step of the current mode, and only with a point to show.
    using StepTest = bool (*)(int step, int max, int defaultStep);
    // Each zoom command passes a plain function telling whether the step would change; e.g.
    // zoom-out with thumbZoom 0 answers false, so it is disabled in the thumbnail mode.
    auto zoomRule = [this](StepTest changes) {
        return [this, changes](CCmdUI& ui) {
            const CCrevonDoc* doc = m_app.GetDocument();
            bool on = false;
            if (doc && IsPointSelected(*doc)) {
                const DisplaySettings& d = doc->m_display;
                on = (d.viewMode == VIEW_THUMBNAILS && changes(d.thumbZoom, THUMBZOOM_MAX, THUMBZOOM_DEFAULT))
                     || (d.viewMode == VIEW_IMAGE && changes(d.imageZoom, IMAGEZOOM_MAX, IMAGEZOOM_DEFAULT));
            }
            ui.Enable(on);
        };
    };
    OnUpdateCommandUI(ID_VIEW_ZOOMIN, zoomRule([](int step, int max, int) { return step < max; }));
    OnUpdateCommandUI(ID_VIEW_ZOOMOUT, zoomRule([](int step, int, int) { return step > 0; }));
    OnUpdateCommandUI(ID_VIEW_ZOOMDEFAULT, zoomRule([](int step, int, int def) { return step != def; }));

    // Checked by visibility relative to the frame, so the mark follows the panel even while the
    // frame is hidden.
    OnUpdateCommandUI(ID_VIEW_CONTROLPANEL, [this](CCmdUI& ui) { ui.SetCheck(m_wndWorkspace->isVisibleTo(this)); });
}

void CMainFrame::StoreDisplaySettings(CCrevonDoc& doc)
{
    // Written to the file first, then every view refreshed with no view left out, so each redraws
    // with the new settings.
    CCrevonAppCore::WriteDisplaySettings(&doc.m_display);
    doc.UpdateViews(nullptr, 0);
}

void CMainFrame::SetViewMode(int mode)
{
    CCrevonDoc* doc = m_app.GetDocument();
    if (!doc)
        return;
    doc->m_display.viewMode = mode;
    StoreDisplaySettings(*doc);
}

void CMainFrame::OnViewImage()
{
    SetViewMode(VIEW_IMAGE);
}

void CMainFrame::OnViewThumbnails()
{
    SetViewMode(VIEW_THUMBNAILS);
}

void CMainFrame::OnViewTable()
{
    SetViewMode(VIEW_TABLE);
}

namespace {
// The zoom step the current image mode uses, or none in the table mode.
int32_t* ModeStep(DisplaySettings& d)
{
    if (d.viewMode == VIEW_THUMBNAILS)
        return &d.thumbZoom;
    if (d.viewMode == VIEW_IMAGE)
        return &d.imageZoom;
    return nullptr;
}

int32_t ModeMax(const DisplaySettings& d)
{
    // Called only after ModeStep found an image mode, so the image maximum here stands for the
    // image mode.
    return d.viewMode == VIEW_THUMBNAILS ? THUMBZOOM_MAX : IMAGEZOOM_MAX;
}
}  // namespace

void CMainFrame::OnZoomIn()
{
    CCrevonDoc* doc = m_app.GetDocument();
    if (!doc)
        return;
    // The step is clamped: at max or above it is set to max rather than increased, e.g. with max 5
    // a step of 5 stays 5.
    if (int32_t* step = ModeStep(doc->m_display)) {
        const int32_t max = ModeMax(doc->m_display);
        *step = *step >= max ? max : *step + 1;
    }
    // The settings are stored and the views refreshed even in the table mode, where no step
    // changes.
    StoreDisplaySettings(*doc);
}

void CMainFrame::OnZoomOut()
{
    CCrevonDoc* doc = m_app.GetDocument();
    if (!doc)
        return;
    // A step of 0 or less becomes 0, any other goes one down.
    if (int32_t* step = ModeStep(doc->m_display))
        *step = *step > 0 ? *step - 1 : 0;
    StoreDisplaySettings(*doc);
}

void CMainFrame::OnZoomDefault()
{
    CCrevonDoc* doc = m_app.GetDocument();
    if (!doc)
        return;
    // Only the current mode's step is reset; the other image mode keeps its zoom.
    if (int32_t* step = ModeStep(doc->m_display))
        *step = doc->m_display.viewMode == VIEW_THUMBNAILS ? THUMBZOOM_DEFAULT : IMAGEZOOM_DEFAULT;
    StoreDisplaySettings(*doc);
}

void CMainFrame::OnViewControlPanel()
{
    // Shown or hidden at once, whether or not the frame itself is shown.
    m_wndWorkspace->setVisible(!m_wndWorkspace->isVisibleTo(this));
}
