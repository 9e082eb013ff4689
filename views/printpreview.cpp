/*
 * Implements a print preview widget and its dialog. CPrintPreview places pages in a scene measured
 * in points: each page sits in a slot with a border, in one, two or a near-square number of
 * columns. The scene maps to the viewport through m_scale and the scroll bars. Page pictures are
 * drawn on demand through the source's drawPage, kept most recent first, and trimmed after each
 * paint; pages not drawn within a paint's time budget show white until a queued repaint. m_fitting
 * stops the scrolls made by fitting or page moves from reselecting the current page.
 * CPrintPreviewDlg builds the toolbar, forwards its actions and refreshes its tools on
 * previewChanged.
 */
#include "printpreview.h"

#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <utility>

#include "printdialog.h"

namespace {

// Pictures of pages not in view are dropped beyond this many bytes.
constexpr qsizetype kHeldBytes = 96 << 20;
// A page whose whole picture would be larger is drawn as far as it shows.
constexpr qsizetype kWholePageBytes = 48 << 20;
// Drawing time per paint before the remaining pages wait for the next one.
constexpr int kPaintMilliseconds = 100;
// Gap between the viewport's edge and a page scrolled to.
constexpr int kPageGap = 10;
// QGraphicsView::fitInView's margin.
constexpr int kFitMargin = 2;

QString Tr(const char* text)
{
    // The texts are looked up in the translation context of Qt's print preview dialog.
    return QCoreApplication::translate("QPrintPreviewDialog", text);
}

qsizetype Bytes(QSize size)
{
    // Four bytes per pixel, as in Format_RGB32, widened before multiplying: 2000 x 3000 gives
    // 24,000,000.
    return qsizetype(size.width()) * size.height() * 4;
}

// The page box takes digits only. Ended (Enter or leaving the box) on no
// page of the report, or on none, it shows the current page again.
class PageNumberValidator : public QIntValidator {
public:
    PageNumberValidator(const CPrintPreview* preview, QObject* parent)
        : QIntValidator(1, 0, parent), m_preview(preview)
    {
    }
    void fixup(QString& input) const override { input = QString::number(m_preview->currentPage()); }

private:
    const CPrintPreview* m_preview;
};

// The drop shadow right of and below a sheet of paper.
void DrawShadow(QPainter& painter, const QRectF& paper)
{
    // The shadow is 1% of the paper's width. The right strip starts w below the top, the lower
    // strip starts w right of the left edge, and a radial fade fills the corner square.
    const qreal w = paper.width() / 100;
    const QRectF right(paper.topRight() + QPointF(0, w), paper.bottomRight() + QPointF(w, 0));
    QLinearGradient rightFade(right.topLeft(), right.topRight());
    rightFade.setColorAt(0.0, QColor(0, 0, 0, 255));
    rightFade.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.fillRect(right, rightFade);
    const QRectF below(paper.bottomLeft() + QPointF(w, 0), paper.bottomRight() + QPointF(0, w));
    QLinearGradient belowFade(below.topLeft(), below.bottomLeft());
    belowFade.setColorAt(0.0, QColor(0, 0, 0, 255));
    belowFade.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.fillRect(below, belowFade);
    const QRectF corner(paper.bottomRight(), paper.bottomRight() + QPointF(w, w));
    QRadialGradient cornerFade(corner.topLeft(), w, corner.topLeft());
    cornerFade.setColorAt(0.0, QColor(0, 0, 0, 255));
    cornerFade.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.fillRect(corner, cornerFade);
}

}  // namespace

CPrintPreview::CPrintPreview(QPrinter* printer, PreviewSource source, QWidget* parent)
    : QAbstractScrollArea(parent), m_printer(printer), m_source(std::move(source))
{
    viewport()->setCursor(Qt::OpenHandCursor);
    // paintEvent fills the whole dirty rectangle itself, gray and then pages, so no background is
    // painted first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    updatePreview();
}

void CPrintPreview::ReadPaper()
{
    const QPageLayout layout = m_printer->pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Point);
    m_paper = full.size();
    // With fullPage the printable area is the whole sheet; otherwise it is the paint rectangle in
    // points. PagePicture shifts drawing to its top-left corner.
    m_printable = m_printer->fullPage() ? QRectF(QPointF(), m_paper) : layout.paintRect(QPageLayout::Point);
}

void CPrintPreview::updatePreview()
{
    // Paper and layout may have changed, so old pictures are dropped first.
    ForgetPictures();
    ReadPaper();
    // A negative count from the layout callback, or a missing callback, gives no pages.
    m_pageCount = m_source.layout ? std::max(0, m_source.layout(m_printer)) : 0;
    // Kept in 1..count, or 1 when there are no pages.
    m_currentPage = std::clamp(m_currentPage, 1, std::max(1, m_pageCount));
    if (m_zoomMode != CustomZoom) {
        Fit();
    } else {
        UpdateScrollBars();
        FollowView();
    }
    viewport()->update();
    emit previewChanged();
}

void CPrintPreview::ForgetPictures()
{
    m_held.clear();
}

int CPrintPreview::Columns() const
{
    switch (m_viewMode) {
    case FacingPagesView: return 2;
    case AllPagesView: {
        const double root = std::sqrt(double(std::max(1, m_pageCount)));
        const bool portrait = m_paper.height() >= m_paper.width();
        // Square root of the page count, rounded up for portrait and down for landscape, then made
        // even. For 10 pages that is 4 columns either way; 5 landscape pages give 2; a single page
        // gives 2.
        int columns = portrait ? int(std::ceil(root)) : int(std::floor(root));
        columns += columns % 2;  // an even number of columns looks tidier
        return std::max(1, columns);
    }
    default: return 1;
    }
}

QRectF CPrintPreview::Slot(int page) const
{
    // The border on each side is 1/25 of the paper's longer side: 33.68 points for 595 x 842.
    const qreal border = std::max(m_paper.width(), m_paper.height()) / 25;
    const QSizeF slot = m_paper + QSizeF(2 * border, 2 * border);
    // Facing pages leave the first place empty: page 1 stands on the right.
    const int place = page - 1 + (m_viewMode == FacingPagesView ? 1 : 0);
    const int columns = Columns();
    return QRectF(QPointF((place % columns) * slot.width(), (place / columns) * slot.height()), slot);
}

QRectF CPrintPreview::PaperRect(int page) const
{
    const qreal border = std::max(m_paper.width(), m_paper.height()) / 25;
    return Slot(page).adjusted(border, border, -border, -border);
}

QSizeF CPrintPreview::SceneSize() const
{
    if (m_pageCount <= 0)
        return {};
    const QSizeF slot = Slot(1).size();
    const int places = m_pageCount + (m_viewMode == FacingPagesView ? 1 : 0);
    const int columns = Columns();
    const int rows = (places + columns - 1) / columns;
    // Rows round up. Only as many columns as there are places count, and a lone facing page drops
    // its empty left place: 3 facing pages make 4 places, 2 rows and 2 columns.
    const int used = std::min(columns, places) - (m_viewMode == FacingPagesView && m_pageCount == 1 ? 1 : 0);
    return QSizeF(used * slot.width(), rows * slot.height());
}

QPointF CPrintPreview::Origin() const
{
    // The scene's left edge: facing pages of one page start in column 2.
    const qreal sceneLeft = m_viewMode == FacingPagesView && m_pageCount == 1 ? Slot(1).left() : 0;
    const QSizeF content = SceneSize() * m_scale;
    const QSize view = viewport()->size();
    // On each axis, content smaller than the viewport is centred; otherwise the scroll value
    // shifts it.
    const qreal x = content.width() < view.width() ? (view.width() - content.width()) / 2
                                                   : -qreal(horizontalScrollBar()->value());
    const qreal y = content.height() < view.height() ? (view.height() - content.height()) / 2
                                                     : -qreal(verticalScrollBar()->value());
    return QPointF(x - sceneLeft * m_scale, y);
}

QRect CPrintPreview::ToViewport(const QRectF& scene) const
{
    const QPointF origin = Origin();
    // Rounded after scaling; each size is at least one pixel, so a tiny page still takes part in
    // intersection tests.
    const QPoint topLeft(qRound(origin.x() + scene.left() * m_scale), qRound(origin.y() + scene.top() * m_scale));
    return QRect(topLeft, QSize(std::max(1, qRound(scene.width() * m_scale)),
                                std::max(1, qRound(scene.height() * m_scale))));
}

QRect CPrintPreview::InContent(const QRectF& scene) const
{
    // Adding the scroll values gives content coordinates, the scale the scroll bars use.
    return ToViewport(scene).translated(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CPrintPreview::CentreOn(const QRectF& scene)
{
    // The target's centre in content coordinates, minus half the viewport, is the scroll value
    // that centres it; setValue keeps it within the bars' range.
    const QPoint centre = InContent(scene).center();
    horizontalScrollBar()->setValue(centre.x() - viewport()->width() / 2);
    verticalScrollBar()->setValue(centre.y() - viewport()->height() / 2);
}

void CPrintPreview::UpdateScrollBars()
{
    const QSizeF content = SceneSize() * m_scale;
    const QSize view = viewport()->size();
    // The range is how far the content, rounded up, extends past the viewport.
    horizontalScrollBar()->setRange(0, std::max(0, qCeil(content.width()) - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, qCeil(content.height()) - view.height()));
    // Fitting whole pages steps a page at a time.
    const int pageStep = m_zoomMode == FitInView && m_viewMode != AllPagesView && m_pageCount > 0
                             ? std::max(1, qRound(Slot(1).height() * m_scale))
                             : 0;
    verticalScrollBar()->setPageStep(pageStep ? pageStep : view.height());
    verticalScrollBar()->setSingleStep(pageStep ? pageStep : 20);
}

void CPrintPreview::Fit()
{
    if (m_pageCount <= 0 || m_paper.isEmpty()) {
        UpdateScrollBars();
        return;
    }
    // Scrolls and resizes caused by fitting must not reselect the page or start another fit.
    m_fitting = true;
    QRectF target = Slot(m_currentPage);
    if (m_viewMode == FacingPagesView) {
        // The target widens by one slot to take in the partner page: odd pages stand on the right,
        // so they extend left, and even pages extend right.
        if (m_currentPage % 2)
            target.setLeft(target.left() - target.width());
        else
            target.setRight(target.right() + target.width());
    } else if (m_viewMode == AllPagesView) {
        target = QRectF(QPointF(), SceneSize());
    }
    // Twice: the scroll bars that come or go change the viewport.
    for (int pass = 0; pass < 2; ++pass) {
        const QSize view = viewport()->size();
        if (m_zoomMode == FitToWidth) {
            // Fit width ignores the height and the margin.
            m_scale = view.width() / target.width();
        } else {
            m_scale = std::min((view.width() - 2 * kFitMargin) / target.width(),
                               (view.height() - 2 * kFitMargin) / target.height());
        }
        m_scale = std::clamp(m_scale, ScaleOf(MinimumZoom), ScaleOf(MaximumZoom));
        UpdateScrollBars();
    }
    if (m_zoomMode == FitToWidth)
        verticalScrollBar()->setValue(InContent(target).top());
    else
        CentreOn(target);
    m_fitting = false;
    // Only after the view has settled does the current page follow what shows most.
    FollowView();
    viewport()->update();
    emit previewChanged();
}

double CPrintPreview::ScaleOf(double factor) const
{
    // Factor 1 shows the paper at its real size: at 96 dpi one point is 1.333 pixels. zoomFactor
    // inverts this.
    return std::clamp(factor, MinimumZoom, MaximumZoom) * logicalDpiY() / 72.0;
}

double CPrintPreview::zoomFactor() const
{
    return m_scale * 72.0 / logicalDpiY();
}

void CPrintPreview::setZoomFactor(double factor)
{
    // NaN is refused here, because clamp cannot order it; infinities are clamped to the bounds.
    if (std::isnan(factor))
        return;
    // The point at the viewport's centre stays there.
    const QPointF centre = (QPointF(viewport()->width(), viewport()->height()) / 2 - Origin()) / m_scale;
    m_zoomMode = CustomZoom;
    m_scale = ScaleOf(factor);
    m_fitting = true;
    UpdateScrollBars();
    // Where that scene point now lies relative to the viewport centre; scrolling by the difference
    // brings it back.
    const QPointF now = Origin() + centre * m_scale - QPointF(viewport()->width(), viewport()->height()) / 2;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(now.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(now.y()));
    m_fitting = false;
    FollowView();
    viewport()->update();
    emit previewChanged();
}

void CPrintPreview::zoomIn(double factor)
{
    setZoomFactor(zoomFactor() * factor);
}

void CPrintPreview::zoomOut(double factor)
{
    setZoomFactor(zoomFactor() / factor);
}

void CPrintPreview::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    if (mode != CustomZoom)
        Fit();
}

void CPrintPreview::setViewMode(ViewMode mode)
{
    m_viewMode = mode;
    // Page positions change with the mode, so held pictures are dropped.
    ForgetPictures();
    if (mode == AllPagesView) {
        // All pages fitted once, then zoomed freely.
        m_zoomMode = FitInView;
        Fit();
        m_zoomMode = CustomZoom;
        // The vertical page step depends on the zoom mode, so the bars are set again for free
        // zoom.
        UpdateScrollBars();
    } else {
        // Leaving the overview with a free zoom returns to fit width.
        if (m_zoomMode == CustomZoom)
            m_zoomMode = FitToWidth;
        Fit();
    }
    emit previewChanged();
}

QPageLayout::Orientation CPrintPreview::orientation() const
{
    return m_printer->pageLayout().orientation();
}

void CPrintPreview::setOrientation(QPageLayout::Orientation orientation)
{
    // A new orientation changes the paper and the layout, so the whole preview is rebuilt.
    m_printer->setPageOrientation(orientation);
    updatePreview();
}

void CPrintPreview::print()
{
    if (m_source.print)
        m_source.print(m_printer);
}

void CPrintPreview::setCurrentPage(int page)
{
    if (page < 1 || page > m_pageCount)
        return;
    const bool moved = page != m_currentPage;
    m_currentPage = page;
    if (moved) {
        m_fitting = true;
        // Without page fitting, the page's top-left corner goes kPageGap pixels inside the
        // viewport's corner; page fitting centres the page's slot.
        if (m_zoomMode != FitInView) {
            const QRect paper = InContent(PaperRect(page));
            verticalScrollBar()->setValue(paper.top() - kPageGap);
            horizontalScrollBar()->setValue(paper.left() - kPageGap);
        } else {
            CentreOn(Slot(page));
        }
        m_fitting = false;
        viewport()->update();
    }
    // Emitted even when the page stays, so the dialog shows the page number again, for example
    // after an out-of-range entry.
    emit previewChanged();
}

int CPrintPreview::PageInView() const
{
    const QRect view = viewport()->rect();
    int best = m_currentPage;
    qint64 bestArea = 0;
    // The page with the largest visible area wins, and ties keep the lower page; if nothing shows,
    // the current page stays.
    for (int page = 1; page <= m_pageCount; ++page) {
        const QRect overlap = ToViewport(PaperRect(page)) & view;
        const qint64 area = qint64(overlap.width()) * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            best = page;
        }
    }
    return best;
}

bool CPrintPreview::FollowView()
{
    // In the overview the current page is not tied to what is visible.
    if (m_viewMode == AllPagesView)
        return false;
    const int page = PageInView();
    const bool changed = page != m_currentPage;
    m_currentPage = page;
    return changed;
}

void CPrintPreview::scrollContentsBy(int, int)
{
    viewport()->update();
    // During a fit or page move the caller chooses the current page, so scrolling does not.
    if (!m_fitting && FollowView())
        emit previewChanged();
}

void CPrintPreview::resizeEvent(QResizeEvent*)
{
    // The scroll bars appearing or going during a fit resize the viewport; only the bars are
    // updated, so Fit is not entered again.
    if (m_fitting) {
        UpdateScrollBars();
    } else if (m_zoomMode != CustomZoom) {
        Fit();
    } else {
        UpdateScrollBars();
        if (FollowView())
            emit previewChanged();
    }
}

const QImage* CPrintPreview::PagePicture(int page, QSize size, bool draw)
{
    // The part of the page (in its own pixels) the viewport shows.
    const QRect paper = ToViewport(PaperRect(page));
    // The viewport in the page's own pixels, cut to the page. A page at (-100, 50) of 800 x 1100
    // in a 600 x 400 viewport wants the area from (100, 0) to (700, 350).
    const QRect wanted = viewport()->rect().translated(-paper.topLeft()) & QRect(QPoint(), size);
    for (auto it = m_held.begin(); it != m_held.end(); ++it) {
        // A held picture of the same page at the same pixel size that covers the wanted part is
        // reused and moved to the front, which keeps the list most recent first.
        if (it->page != page || it->pageSize != size || !it->area.contains(wanted))
            continue;
        m_held.splice(m_held.begin(), m_held, it);
        return &m_held.front().picture;
    }
    // Without leave to draw, because the paint's time is used up, the caller paints the page
    // white.
    if (!draw)
        return nullptr;
    // A large page is drawn as far as it shows and a viewport around it.
    QRect area(QPoint(), size);
    // 2000 x 3000 pixels (24 MB) are drawn whole; 4000 x 4000 (64 MB) gets only the wanted part
    // plus half a viewport on each side, cut to the page.
    if (Bytes(size) > kWholePageBytes) {
        const QSize view = viewport()->size();
        area = wanted.adjusted(-view.width() / 2, -view.height() / 2, view.width() / 2, view.height() / 2) & area;
    }
    HeldPage held;
    held.page = page;
    held.pageSize = size;
    held.area = area;
    held.picture = QImage(area.size(), QImage::Format_RGB32);
    held.picture.fill(Qt::white);
    // 254 dpi: the page's drawing is then in pixels of 0.1 mm, scaled here.
    held.picture.setDotsPerMeterX(10000);
    held.picture.setDotsPerMeterY(10000);
    {
        QPainter dc(&held.picture);
        // The painter is shifted to the drawn part and the printable area's corner, then scaled
        // from 0.1 mm units to pixels at 72/254 points per unit: 10 units, 1 mm, become 2.83
        // points.
        const qreal sx = qreal(size.width()) / m_paper.width(), sy = qreal(size.height()) / m_paper.height();
        dc.translate(-area.left() + m_printable.left() * sx, -area.top() + m_printable.top() * sy);
        dc.scale(sx * 72 / 254, sy * 72 / 254);
        if (m_source.drawPage)
            m_source.drawPage(&dc, page, m_pageCount);
    }
    // Put at the front, where paintEvent expects the picture just returned.
    m_held.push_front(std::move(held));
    return &m_held.front().picture;
}

qsizetype CPrintPreview::heldBytes() const
{
    qsizetype bytes = 0;
    for (const HeldPage& held : m_held)
        bytes += Bytes(held.picture.size());
    return bytes;
}

void CPrintPreview::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::gray);
    QElapsedTimer clock;
    clock.start();
    bool pending = false;
    int shown = 0;
    for (int page = 1; page <= m_pageCount; ++page) {
        const QRect paper = ToViewport(PaperRect(page));
        // Each page whose shadow, 1% plus 2 pixels, touches the dirty rectangle is handled.
        const QRect withShadow = paper.adjusted(0, 0, paper.width() / 100 + 2, paper.height() / 100 + 2);
        if (!withShadow.intersects(event->rect()))
            continue;
        DrawShadow(painter, paper);
        // A page outside the viewport may still have its shadow in view; that is drawn, but no
        // picture is made.
        if (!paper.intersects(viewport()->rect()))
            continue;
        // Drawing is allowed only in the first 100 ms of the paint; held pictures are still reused
        // after that.
        const QImage* picture = PagePicture(page, paper.size(), clock.elapsed() < kPaintMilliseconds);
        if (!picture) {
            painter.fillRect(paper, Qt::white);
            pending = true;
            continue;
        }
        ++shown;
        const HeldPage& held = m_held.front();
        // Drawn at the held part's offset within the page.
        painter.drawImage(paper.topLeft() + held.area.topLeft(), *picture);
    }
    // Keep what this paint showed, and others while they fit the budget.
    qsizetype bytes = 0;
    int index = 0;
    for (auto it = m_held.begin(); it != m_held.end(); ++index) {
        bytes += Bytes(it->picture.size());
        // Each page shown was moved to the front, so the first `shown` entries are this paint's
        // pages and are always kept. Any later picture that would push the total past the budget
        // is dropped, while smaller ones after it may still stay.
        if (index >= shown && bytes > kHeldBytes) {
            bytes -= Bytes(it->picture.size());
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
    m_pending = pending;
    // One zero-delay timer at a time asks for another paint to draw the pages left white; tying it
    // to the viewport ends it with the viewport.
    if (pending && !m_moreQueued) {
        m_moreQueued = true;
        QTimer::singleShot(0, viewport(), [this] {
            m_moreQueued = false;
            viewport()->update();
        });
    }
}

void CPrintPreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    m_dragging = true;
    // Dragging scrolls by the pixel distance moved since the last event.
    m_dragFrom = event->position().toPoint();
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void CPrintPreview::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return QAbstractScrollArea::mouseMoveEvent(event);
    const QPoint now = event->position().toPoint();
    const QPoint delta = now - m_dragFrom;
    m_dragFrom = now;
    // Scrolled against the mouse, so the paper moves with the hand.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
}

void CPrintPreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    m_dragging = false;
    viewport()->setCursor(Qt::OpenHandCursor);
}

// ---------------------------------------------------------------------------

namespace {

QAction* AddAction(QActionGroup* group, const char* text, const char* icon, bool checkable = false)
{
    auto* action = group->addAction(Tr(text));
    QIcon image = QIcon::fromTheme(QLatin1String(icon));
    const QString prefix = QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/") +
                           QLatin1String(icon);
    // The theme icon gets the 24 and 32 pixel images under the resource prefix added as further
    // sizes.
    image.addFile(prefix + QStringLiteral("-24.png"), QSize(24, 24));
    image.addFile(prefix + QStringLiteral("-32.png"), QSize(32, 32));
    action->setIcon(image);
    action->setCheckable(checkable);
    return action;
}

}  // namespace

CPrintPreviewDlg::CPrintPreviewDlg(QPrinter* printer, PreviewSource source, QWidget* parent)
    : QDialog(parent), m_printer(printer), m_preview(new CPrintPreview(printer, std::move(source)))
{
    auto* fitGroup = new QActionGroup(this);
    m_fitWidth = AddAction(fitGroup, "Fit width", "zoom-fit-width", true);
    m_fitPage = AddAction(fitGroup, "Fit page", "zoom-fit-page", true);
    m_fitWidth->setChecked(true);
    auto* zoomGroup = new QActionGroup(this);
    QAction* zoomIn = AddAction(zoomGroup, "Zoom in", "zoom-in");
    QAction* zoomOut = AddAction(zoomGroup, "Zoom out", "zoom-out");
    auto* orientationGroup = new QActionGroup(this);
    m_portrait = AddAction(orientationGroup, "Portrait", "layout-portrait", true);
    m_landscape = AddAction(orientationGroup, "Landscape", "layout-landscape", true);
    auto* navGroup = new QActionGroup(this);
    m_first = AddAction(navGroup, "First page", "go-first");
    m_previous = AddAction(navGroup, "Previous page", "go-previous");
    m_next = AddAction(navGroup, "Next page", "go-next");
    m_last = AddAction(navGroup, "Last page", "go-last");
    auto* modeGroup = new QActionGroup(this);
    m_single = AddAction(modeGroup, "Show single page", "view-pages-single", true);
    m_facing = AddAction(modeGroup, "Show facing pages", "view-pages-facing", true);
    m_overview = AddAction(modeGroup, "Show overview of all pages", "view-pages-overview", true);
    m_single->setChecked(true);
    auto* printGroup = new QActionGroup(this);
    QAction* pageSetup = AddAction(printGroup, "Page setup", "page-setup");
    QAction* print = AddAction(printGroup, "Print", "printer");
    (m_preview->orientation() == QPageLayout::Portrait ? m_portrait : m_landscape)->setChecked(true);

    m_zoom = new QComboBox;
    m_zoom->setEditable(true);
    m_zoom->setMinimumContentsLength(7);
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    for (const char* factor : {"12.5%", "25%", "50%", "75%", "100%", "125%", "150%", "200%", "400%", "800%"})
        m_zoom->addItem(QLatin1String(factor));
    m_pageNumber = new QLineEdit;
    m_pageNumber->setAlignment(Qt::AlignRight);
    m_pageNumber->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // The validator belongs to the page box and reads the current page from the preview when it
    // corrects an entry.
    m_pageValidator = new PageNumberValidator(m_preview, m_pageNumber);
    m_pageNumber->setValidator(m_pageValidator);
    m_pageTotal = new QLabel;

    auto* toolbar = new QToolBar;
    toolbar->addAction(m_fitWidth);
    toolbar->addAction(m_fitPage);
    toolbar->addSeparator();
    toolbar->addWidget(m_zoom);
    toolbar->addAction(zoomOut);
    toolbar->addAction(zoomIn);
    toolbar->addSeparator();
    toolbar->addAction(m_portrait);
    toolbar->addAction(m_landscape);
    toolbar->addSeparator();
    toolbar->addAction(m_first);
    toolbar->addAction(m_previous);
    auto* pageBox = new QWidget;
    auto* pageForm = new QFormLayout;
    pageForm->setWidget(0, QFormLayout::LabelRole, m_pageNumber);
    pageForm->setWidget(0, QFormLayout::FieldRole, m_pageTotal);
    auto* pageColumn = new QVBoxLayout(pageBox);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->addLayout(pageForm);
    pageColumn->setAlignment(Qt::AlignVCenter);
    toolbar->addWidget(pageBox);
    toolbar->addAction(m_next);
    toolbar->addAction(m_last);
    toolbar->addSeparator();
    toolbar->addAction(m_single);
    toolbar->addAction(m_facing);
    toolbar->addAction(m_overview);
    toolbar->addSeparator();
    toolbar->addAction(pageSetup);
    toolbar->addAction(print);

    // The zoom buttons repeat while held.
    for (QAction* zoom : {zoomIn, zoomOut}) {
        // Connected to the buttons' clicked signal, so each repeat of a held button zooms once
        // more; any zoom unchecks both fits.
        auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(zoom));
        button->setAutoRepeat(true);
        button->setAutoRepeatInterval(200);
        button->setAutoRepeatDelay(200);
        connect(button, &QToolButton::clicked, this, [this, zoom, zoomIn] {
            m_fitWidth->setChecked(false);
            m_fitPage->setChecked(false);
            if (zoom == zoomIn)
                m_preview->zoomIn();
            else
                m_preview->zoomOut();
        });
    }
    // Both fit actions may be unchecked while the zoom is free.
    fitGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    connect(m_fitWidth, &QAction::triggered, this, [this] {
        // Triggering a checked action unchecks it in this group, so it is checked again before the
        // mode is set.
        m_fitWidth->setChecked(true);
        m_preview->setZoomMode(CPrintPreview::FitToWidth);
    });
    connect(m_fitPage, &QAction::triggered, this, [this] {
        m_fitPage->setChecked(true);
        m_preview->setZoomMode(CPrintPreview::FitInView);
    });
    connect(m_portrait, &QAction::triggered, this, [this] { m_preview->setOrientation(QPageLayout::Portrait); });
    connect(m_landscape, &QAction::triggered, this, [this] { m_preview->setOrientation(QPageLayout::Landscape); });
    connect(m_first, &QAction::triggered, this, [this] { m_preview->setCurrentPage(1); });
    connect(m_previous, &QAction::triggered, this, [this] { m_preview->setCurrentPage(m_preview->currentPage() - 1); });
    connect(m_next, &QAction::triggered, this, [this] { m_preview->setCurrentPage(m_preview->currentPage() + 1); });
    connect(m_last, &QAction::triggered, this, [this] { m_preview->setCurrentPage(m_preview->pageCount()); });
    connect(modeGroup, &QActionGroup::triggered, this, [=, this](QAction* mode) {
        const bool overview = mode == m_overview;
        m_preview->setViewMode(overview            ? CPrintPreview::AllPagesView
                               : mode == m_facing ? CPrintPreview::FacingPagesView
                                                  : CPrintPreview::SinglePageView);
        if (overview) {
            m_fitWidth->setChecked(false);
            m_fitPage->setChecked(false);
        } else {
            if (!m_fitPage->isChecked())
                m_fitWidth->setChecked(true);
            // setViewMode has already fitted; this applies whichever fit the actions show, fit
            // width when neither is checked.
            m_preview->setZoomMode(m_fitPage->isChecked() ? CPrintPreview::FitInView : CPrintPreview::FitToWidth);
        }
        fitGroup->setEnabled(!overview);
        navGroup->setEnabled(!overview);
        m_pageNumber->setEnabled(!overview);
        m_pageTotal->setEnabled(!overview);
    });
    connect(pageSetup, &QAction::triggered, this, &CPrintPreviewDlg::PageSetup);
    connect(print, &QAction::triggered, this, &CPrintPreviewDlg::Print);
    connect(m_pageNumber, &QLineEdit::editingFinished, this, &CPrintPreviewDlg::PageNumberEdited);
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, this, &CPrintPreviewDlg::ZoomFactorEdited);
    // Every choice from the list, its current item too.
    connect(m_zoom, &QComboBox::activated, this, &CPrintPreviewDlg::ZoomChosen);
    connect(m_preview, &CPrintPreview::previewChanged, this, &CPrintPreviewDlg::UpdateTools);

    // A main window only for its tool bar area, as a plain child.
    auto* frame = new QMainWindow(this);
    frame->addToolBar(toolbar);
    frame->setCentralWidget(m_preview);
    frame->setParent(this, Qt::Widget);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    QString caption = Tr("Print Preview");
    if (!printer->docName().isEmpty())
        caption += QStringLiteral(": ") + printer->docName();
    setWindowTitle(caption);
    // Page setup is offered only for a valid printer.
    pageSetup->setEnabled(printer->isValid());
    UpdateTools();
    m_preview->setFocus();
}

CPrintPreviewDlg::~CPrintPreviewDlg()
{
    // The tools go after this: a box losing the focus as it goes, or any
    // other signal of theirs, must not reach the dialog or its other tools.
    for (QObject* part : findChildren<QObject*>())
        part->disconnect(this);
}

void CPrintPreviewDlg::UpdateTools()
{
    const int page = m_preview->currentPage(), pages = m_preview->pageCount();
    // Next and last are on only before the last page; previous and first only after the first.
    m_next->setEnabled(page < pages);
    m_last->setEnabled(page < pages);
    m_previous->setEnabled(page > 1);
    m_first->setEnabled(page > 1);
    m_pageNumber->setText(QString::number(page));
    // Only when the page count changes: the total is rewritten, and the box widens by as many "8"s
    // as the count has digits (three for 120 pages).
    if (m_pageValidator->top() != std::max(1, pages)) {
        // Room for the digits of the last page.
        m_pageTotal->setText(QStringLiteral("/ %1").arg(pages));
        const int digits = fontMetrics().horizontalAdvance(QString(QString::number(pages).size(), QLatin1Char('8')));
        m_pageNumber->setFixedWidth(m_pageNumber->minimumSizeHint().width() + digits);
        m_pageValidator->setTop(std::max(1, pages));
    }
    ShowZoom();
}

QString CPrintPreviewDlg::ZoomText() const
{
    // One decimal: a factor of 1.3333 shows as "133.3%".
    return QString::asprintf("%.1f%%", m_preview->zoomFactor() * 100);
}

void CPrintPreviewDlg::ShowZoom()
{
    // Signals are blocked so that setting the text starts no zoom handler.
    const QSignalBlocker quiet(m_zoom);
    m_zoom->lineEdit()->setText(ZoomText());
}

void CPrintPreviewDlg::ZoomFactorEdited()
{
    // The box ends its editing twice on Enter, the second time on the text
    // the first one left; the zoom in effect, fitted or not, stays.
    const QString text = m_zoom->lineEdit()->text();
    if (text != ZoomText())
        ApplyZoom(text);
}

void CPrintPreviewDlg::ZoomChosen(int index)
{
    ApplyZoom(m_zoom->itemText(index));
}

void CPrintPreviewDlg::ApplyZoom(QString text)
{
    // The preview keeps a number within its bounds; what is no number
    // leaves the zoom, fitted or not, as it was.
    bool ok = false;
    // Each '%' is removed before reading: "150%" gives 150, applied as 1.5.
    const double factor = text.remove(QLatin1Char('%')).toDouble(&ok);
    if (!ok || !std::isfinite(factor)) {
        ShowZoom();
        return;
    }
    m_fitWidth->setChecked(false);
    m_fitPage->setChecked(false);
    m_preview->setZoomFactor(factor / 100);
}

void CPrintPreviewDlg::PageNumberEdited()
{
    bool ok = false;
    // The validator allows digits only; an empty box fails toInt and changes nothing.
    const int page = m_pageNumber->text().toInt(&ok);
    if (ok)
        m_preview->setCurrentPage(page);
}

void CPrintPreviewDlg::PageSetup()
{
    QPageSetupDialog setup(m_printer, this);
    if (setup.exec() != QDialog::Accepted)
        return;
    // The paper or its orientation may have changed.
    const QPageLayout::Orientation orientation = m_preview->orientation();
    (orientation == QPageLayout::Portrait ? m_portrait : m_landscape)->setChecked(true);
    // Rebuilds the preview from the printer's settings, which also reads any new paper size.
    m_preview->setOrientation(orientation);
}

void CPrintPreviewDlg::Print()
{
    CPrintDialog dialog(m_printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Printed only after the print dialog was accepted; the preview then closes as accepted.
    m_preview->print();
    accept();
}
