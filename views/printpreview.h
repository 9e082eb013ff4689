#pragma once
// The print preview: the report's pages on sheets of the printer's paper,
// each page drawn only when it comes into view and only the pictures of
// the pages lately shown kept, so a report of any length previews in the
// memory of a few pages. The dialog carries the tools of a print preview:
// fit width or page, zoom, portrait and landscape, paging, single, facing
// or all pages, page setup and printing.

#include <QAbstractScrollArea>
#include <QDialog>
#include <QImage>
#include <QPageLayout>
#include <functional>
#include <list>

class QAction;
class QComboBox;
class QIntValidator;
class QLabel;
class QLineEdit;
class QPainter;
class QPrinter;

// What the preview asks of the report.
struct PreviewSource {
    // Lays the report out for the printer; the page count.
    std::function<int(QPrinter*)> layout;
    // Draws page `page` (from 1) of `pageCount` with the painter's origin
    // at the printable area's top-left, on a device of 254 dpi.
    std::function<void(QPainter*, int page, int pageCount)> drawPage;
    // Prints the report on the printer the print dialog has set up.
    std::function<void(QPrinter*)> print;
};

class CPrintPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum ViewMode { SinglePageView, FacingPagesView, AllPagesView };
    enum ZoomMode { CustomZoom, FitToWidth, FitInView };

    CPrintPreview(QPrinter* printer, PreviewSource source, QWidget* parent = nullptr);

    QPrinter* printer() const { return m_printer; }
    int pageCount() const { return m_pageCount; }
    // The page that fills most of the view (the first of a tie) after
    // every zoom, scroll, resize, orientation or mode change; after paging,
    // the page paged to (in view, though pages before it may be too).
    int currentPage() const { return m_currentPage; }
    // Scrolls page `page` (from 1) into view.
    void setCurrentPage(int page);
    // 1 shows the paper at its size on this screen. Every way of zooming,
    // fitting included, stays within these bounds.
    static constexpr double MinimumZoom = 0.01;
    static constexpr double MaximumZoom = 10;
    double zoomFactor() const;
    void setZoomFactor(double factor);
    void zoomIn(double factor = 1.1);
    void zoomOut(double factor = 1.1);
    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoomMode(ZoomMode mode);
    ViewMode viewMode() const { return m_viewMode; }
    void setViewMode(ViewMode mode);
    QPageLayout::Orientation orientation() const;
    // Turns the printer's paper and lays the report out again.
    void setOrientation(QPageLayout::Orientation orientation);
    // Lays the report out again for the printer as it now is.
    void updatePreview();
    // Prints the report on the preview's printer.
    void print();

    // The sheet of page `page` (from 1) in the viewport's pixels.
    QRect pageRect(int page) const { return ToViewport(PaperRect(page)); }
    // Whether the last paint left pages in view blank for want of time
    // (the next paint, queued at once, draws them).
    bool pagesPending() const { return m_pending; }
    // Pictures of pages held for repainting, and their bytes.
    int heldPages() const { return static_cast<int>(m_held.size()); }
    qsizetype heldBytes() const;

signals:
    void previewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A page's picture at one size: the whole page or the part of it
    // (in its own pixels) that was in view.
    struct HeldPage {
        int page = 0;
        QSize pageSize;
        QRect area;
        QImage picture;
    };

    // Paper and printable area in points, from the printer.
    void ReadPaper();
    int Columns() const;
    // Where page `page` (from 1) lies: its paper in points, with the
    // sheet's border around it in Slot().
    QRectF PaperRect(int page) const;
    QRectF Slot(int page) const;
    QSizeF SceneSize() const;
    // Scene (points) to viewport pixels at the current scale and scroll.
    QPointF Origin() const;
    QRect ToViewport(const QRectF& scene) const;
    // The same in the content's pixels (as the scroll bars count them).
    QRect InContent(const QRectF& scene) const;
    void CentreOn(const QRectF& scene);
    void UpdateScrollBars();
    // Viewport pixels per point at a zoom factor, within the bounds.
    double ScaleOf(double factor) const;
    // Applies the zoom mode to the current page and the viewport.
    void Fit();
    // The page that fills most of the viewport.
    int PageInView() const;
    // Makes that page current (but in the overview); whether it changed.
    bool FollowView();
    const QImage* PagePicture(int page, QSize size, bool draw);
    void ForgetPictures();

    QPrinter* m_printer;
    PreviewSource m_source;
    int m_pageCount = 0;
    int m_currentPage = 1;
    ViewMode m_viewMode = SinglePageView;
    ZoomMode m_zoomMode = FitToWidth;
    double m_scale = 1;  // viewport pixels per point
    QSizeF m_paper;      // points
    QRectF m_printable;  // points, within the paper
    std::list<HeldPage> m_held;  // most recently shown first
    bool m_pending = false;     // the last paint left pages blank
    bool m_moreQueued = false;  // a paint for them is on its way
    bool m_fitting = false;
    QPoint m_dragFrom;
    bool m_dragging = false;
};

class CPrintPreviewDlg : public QDialog {
    Q_OBJECT
public:
    CPrintPreviewDlg(QPrinter* printer, PreviewSource source, QWidget* parent = nullptr);
    ~CPrintPreviewDlg() override;

    CPrintPreview* Preview() const { return m_preview; }

private:
    void UpdateTools();
    // The zoom in effect as the zoom box shows it, and showing it there.
    QString ZoomText() const;
    void ShowZoom();
    void ZoomFactorEdited();
    void ZoomChosen(int index);
    void ApplyZoom(QString text);
    void PageNumberEdited();
    void PageSetup();
    void Print();

    QPrinter* m_printer;
    CPrintPreview* m_preview;
    QComboBox* m_zoom = nullptr;
    QLineEdit* m_pageNumber = nullptr;
    QLabel* m_pageTotal = nullptr;
    QIntValidator* m_pageValidator = nullptr;
    QAction* m_fitWidth = nullptr;
    QAction* m_fitPage = nullptr;
    QAction* m_portrait = nullptr;
    QAction* m_landscape = nullptr;
    QAction* m_first = nullptr;
    QAction* m_previous = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
    QAction* m_single = nullptr;
    QAction* m_facing = nullptr;
    QAction* m_overview = nullptr;
};
