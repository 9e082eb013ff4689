// The point view's life cycle: construction, document link, updates,
// sizing, painting, the two buttons, scroll sizes and the image cache.

#include "datalistview.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "document.h"
#include "fonts.h"
#include "gridcommands.h"
#include "gridctrl.h"
#include "pointviewtexts.h"

// Both buttons start hidden, and only PlaceButtons shows them. Each scroll bar records its last
// action in m_scrollAction, and releasing a slider in either image mode defers a render.
CDataListView::CDataListView(QWidget* parent)
    : QAbstractScrollArea(parent), m_fontButton(MakeWindowsFont(QStringLiteral("黑体"), 30, 300))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);

    auto makeButton = [&](const char* text, const char* tip) {
        auto* button = new QPushButton(QString::fromUtf8(text), viewport());
        button->setGeometry(10, 10, 90, 20);
        button->setFont(m_fontButton);
        button->setToolTip(QString::fromUtf8(tip));
        // Clicking a button does not take keyboard focus from the view.
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        return button;
    };
    m_btnPrev = makeButton(PREV_POINT_TEXT, PREV_POINT_TIP);
    m_btnNext = makeButton(NEXT_POINT_TEXT, NEXT_POINT_TIP);
    connect(m_btnPrev, &QPushButton::clicked, this, [this] { OnPrevPoint(); });
    connect(m_btnNext, &QPushButton::clicked, this, [this] { OnNextPoint(); });

    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        connect(bar, &QScrollBar::actionTriggered, this, [this](int action) { m_scrollAction = action; });
        connect(bar, &QScrollBar::sliderReleased, this, [this] {
            if (m_renderState.viewMode == VIEW_THUMBNAILS || m_renderState.viewMode == VIEW_IMAGE)
                DeferRender(1);
        });
    }
    // Keys meant for child windows (the point table and its editors) pass
    // through the view's key handling first.
    qApp->installEventFilter(this);
    RegisterPrintCommands();
}

// The application-wide event filter is removed first, then the timer is stopped. The command
// target goes before the grid it was made from, and the working image is kept as the spare before
// the document link is dropped.
CDataListView::~CDataListView()
{
    if (qApp)
        qApp->removeEventFilter(this);
    m_renderTimer.stop();
    m_gridCommands.reset();
    delete m_pGridCtrl;
    m_pGridCtrl = nullptr;
    ReleaseMemoryDC();
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CDataListView::SetDocument(CCrevonDoc* document)
{
    // Setting the same document again is a no-op, so the image cache survives. A different
    // document clears the cache, re-centres the image and records its load count, so OnUpdate does
    // not treat the current load as new.
    if (m_pDocument == document)
        return;
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    m_pDocument = document;
    m_imageCache.Clear();
    m_centreImage = true;
    if (m_pDocument) {
        m_seenLoads = m_pDocument->GetLoadCount();
        m_pDocument->AddView(this);
    }
}

ViewRect CDataListView::ClientRect() const
{
    // The client is the viewport in its own coordinates, with its origin at 0, 0.
    return ViewRect{0, 0, viewport()->width(), viewport()->height()};
}

void CDataListView::OnUpdate(CViewBase*, intptr_t, void*)
{
    // A refresh from elsewhere during a mark drag ends the drag first. The
    // statistics of this update, and the views updated before this one, saw
    // the moved values: refresh again with the restored ones.
    if (CancelDrag()) {
        Refresh();
        return;
    }
    if (m_pDocument) {
        const int oldMode = m_renderState.viewMode;
        // The view mode and both zoom levels are copied from the document's display settings on
        // every update.
        m_renderState.viewMode = m_pDocument->m_display.viewMode;
        m_renderState.thumbZoom = m_pDocument->m_display.thumbZoom;
        m_renderState.imageZoom = m_pDocument->m_display.imageZoom;
        // A single image shown anew starts centred.
        if (oldMode != VIEW_IMAGE || m_seenLoads != m_pDocument->GetLoadCount())
            m_centreImage = true;
        m_seenLoads = m_pDocument->GetLoadCount();
    }
    // In either image mode the grid is hidden and the points are rendered and shown. When
    // EnsureCurrentThumbVisible returns true, the render and blit are done again.
    if (m_renderState.viewMode == VIEW_THUMBNAILS || m_renderState.viewMode == VIEW_IMAGE) {
        if (m_pGridCtrl)
            m_pGridCtrl->hide();
        RenderPoints(true);
        RenderPoints(true);
        BlitToWindow();
        if (EnsureCurrentThumbVisible()) {
            RenderPoints(true);
            RenderPoints(true);
            BlitToWindow();
        }
        TrackMouse();
    } else {
        // The table mode: the point table covers the client.
        m_renderState.Clear();
        PlaceButtons();
        if (m_pGridCtrl && m_pGridCtrl->isHidden()) {
            m_pGridCtrl->SetCurrentCell(-1, -1);
            m_pGridCtrl->show();
        }
        ReleaseMemoryDC();
        FillPointGrid();
        viewport()->update();
    }
}

void CDataListView::OnSize()
{
    // A resize during a render is only noted in m_resizedWhileRendering, and nothing else is
    // redone here.
    if (m_rendering) {
        m_resizedWhileRendering = true;
        return;
    }
    // Reapplying the same total size recomputes the scroll ranges against the new client.
    SetScrollSizes(m_totalSize);  // the ranges follow the new client size
    if (m_renderState.viewMode == VIEW_THUMBNAILS || m_renderState.viewMode == VIEW_IMAGE) {
        // A drag in progress is abandoned and the hit kind cleared, since the earlier layout's hit
        // areas no longer apply.
        AbandonDrag();
        m_dragState.hitKind = HIT_NONE;
        RenderPoints(true);
        RenderPoints(true);
        BlitToWindow();
    } else {
        ResizeGrid();
    }
}

void CDataListView::RenderAndBlit()
{
    RenderPoints(true);
    BlitToWindow();
}

void CDataListView::resizeEvent(QResizeEvent*)
{
    OnSize();
}

void CDataListView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const bool imageMode = m_renderState.viewMode == VIEW_THUMBNAILS || m_renderState.viewMode == VIEW_IMAGE;
    // Only the damaged rectangle is copied from the working image. Strips past its right or bottom
    // edge are painted white: a 790-pixel image in an 800-pixel viewport leaves a white strip from
    // x 790.
    if (imageMode && !m_memImage.isNull()) {
        painter.drawImage(event->rect().topLeft(), m_memImage, event->rect());
        // Parts of the client the working image does not cover stay white.
        if (m_memImage.width() < viewport()->width())
            painter.fillRect(QRect(m_memImage.width(), 0, viewport()->width(), viewport()->height()), Qt::white);
        if (m_memImage.height() < viewport()->height())
            painter.fillRect(QRect(0, m_memImage.height(), viewport()->width(), viewport()->height()), Qt::white);
    } else {
        painter.fillRect(event->rect(), Qt::white);
    }
}

void CDataListView::CreateMemoryDC(bool fill)
{
    const ViewRect client = ClientRect();
    // Each side is at least 1, so an empty viewport still yields a valid image. A spare of exactly
    // this size is reused, and with fill false it keeps its old pixels.
    const QSize size(std::max(1, client.Width()), std::max(1, client.Height()));
    if (m_spareMem.size() == size)
        m_memImage = std::exchange(m_spareMem, QImage());
    else
        m_memImage = QImage(size, QImage::Format_RGB32);
    if (fill)
        m_memImage.fill(Qt::white);
}

void CDataListView::ReleaseMemoryDC()
{
    // The image is kept as the spare for the next CreateMemoryDC of the same size rather than
    // freed.
    if (!m_memImage.isNull())
        m_spareMem = std::exchange(m_memImage, QImage());
}

void CDataListView::BlitToWindow()
{
    if (!m_memImage.isNull()) {
        viewport()->update();
        PlaceButtons();
        return;
    }
    // With no working image, one is created and the scroll sizes drop to zero.
    CreateMemoryDC();
    SetScrollSizes({0, 0});
    viewport()->update();
    PlaceButtons();  // the next paint hides them
}

void CDataListView::PlaceButtons()
{
    const ViewRect c = ClientRect();
    // The buttons need cells in single-image mode and a client at least 120 high and 60 wide. They
    // are two 50×50 squares at right - 60, spanning top + 10 to top + 110.
    if (m_renderState.viewMode == VIEW_IMAGE && !m_renderState.cells.empty() && c.Height() >= 120 &&
        c.Width() >= 60) {
        m_renderState.prevButtonRect = {c.right - 60, c.top + 10, c.right - 10, c.top + 60};
        m_renderState.nextButtonRect = {c.right - 60, c.top + 60, c.right - 10, c.top + 110};
        m_btnPrev->setGeometry(ToQRect(m_renderState.prevButtonRect));
        m_btnNext->setGeometry(ToQRect(m_renderState.nextButtonRect));
        m_btnPrev->show();
        m_btnNext->show();
        m_btnPrev->update();
        m_btnNext->update();
    } else {
        m_btnPrev->hide();
        m_btnNext->hide();
    }
}

ViewSize CDataListView::GetImageSize(int zoom) const
{
    switch (m_renderState.viewMode) {
    case VIEW_IMAGE: return SingleImageSize(zoom);
    case VIEW_THUMBNAILS: return ThumbImageSize(zoom);
    // Outside both image modes the fixed image size is returned whatever the zoom.
    default: return {IMAGE_WIDTH, IMAGE_HEIGHT};
    }
}

const uint8_t* CDataListView::GetPointImage(int member, int point)
{
    if (!m_pDocument)
        return nullptr;
    // Images come from the cache for the current data set, member and point, and there is none
    // without a document.
    return m_imageCache.GetPointImage(m_pDocument->m_current, member, point);
}

void CDataListView::SetScrollSizes(ViewSize total)
{
    m_totalSize = total;
    const ViewRect c = ClientRect();
    // The counter brackets changes made by code rather than by the user, and as a count it allows
    // nesting.
    ++m_programmaticScroll;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // Each range runs from 0 to the total minus the client, floored at 0: a total width of 1200 in
    // an 800-pixel client gives 0 to 400. The page is the client size and a single step a tenth of
    // it.
    h->setRange(0, std::max(0, total.cx - c.Width()));
    h->setPageStep(std::max(1, c.Width()));
    h->setSingleStep(std::max(1, c.Width() / 10));
    v->setRange(0, std::max(0, total.cy - c.Height()));
    v->setPageStep(std::max(1, c.Height()));
    v->setSingleStep(std::max(1, c.Height() / 10));
    --m_programmaticScroll;
}

void CDataListView::SetScrollPosition(Qt::Orientation bar, int position)
{
    ++m_programmaticScroll;
    (bar == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar())->setValue(position);
    --m_programmaticScroll;
}

int CDataListView::ScrollLimit(Qt::Orientation bar) const
{
    // The maximum is the total size minus the client, as set in SetScrollSizes.
    return (bar == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar())->maximum();
}

int CDataListView::CurrentMember() const
{
    if (!m_pDocument)
        return -1;
    const int m = m_pDocument->m_selection.memberIndex;
    // Returns -1 without a document or when the selected index lies outside the member list.
    return m >= 0 && m < static_cast<int>(m_pDocument->m_current.members.size()) ? m : -1;
}

int CDataListView::CurrentPoint() const
{
    const int m = CurrentMember();
    if (m < 0)
        return -1;
    const int p = m_pDocument->m_selection.pointIndex;
    // The point must lie within the current member's own point list, or -1 is returned.
    return p >= 0 && p < static_cast<int>(m_pDocument->m_current.members[m].points.size()) ? p : -1;
}

void CDataListView::Refresh()
{
    // No sender is given, so every view of the document refreshes, this one included.
    if (m_pDocument)
        m_pDocument->UpdateViews(nullptr, 0);
}
