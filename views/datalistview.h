#pragma once
// The point view: the points of the document's current member as a table
// (a grid over the whole client), as thumbnails,
// or as one enlarged image with its crack-edge marks, ruler, width value and
// point information. The grey images are scaled nearest-neighbour into a
// client-size buffer in the screen's pixel format, which at 32 bits is the
// working image itself (other depths are converted into one), the overlays
// drawn there, and the working image painted.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPointer>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

#include "cmdtarget.h"
#include "docbase.h"
#include "documentstate.h"
#include "gridref.h"
#include "gridtable.h"
#include "imagecache.h"
#include "pngencode.h"
#include "pointgeometry.h"
#include "pointoverlays.h"
#include "pointviewstate.h"
#include "printlayout.h"
#include "printsettings.h"

class CCrevonDoc;
class CGridCmdTarget;
class CGridCtrl;
struct GridClosedEdit;
class QMenu;
class QPushButton;
class QPainter;
class QPrinter;
struct CPrintInfo;
struct PreviewSource;

class CDataListView : public QAbstractScrollArea, public CViewBase, public CCmdTarget {
    Q_OBJECT

public:
    explicit CDataListView(QWidget* parent = nullptr);
    ~CDataListView() override;

    // Attaches the view to a document (and detaches it from the previous one).
    void SetDocument(CCrevonDoc* document);
    CCrevonDoc* GetDocument() const { return m_pDocument; }

    // Sends a command id to the main window and waits for it (the Delete
    // key sends ID_EDIT_DELETE).
    using CommandSender = std::function<void(unsigned commandId)>;
    void SetCommandSender(CommandSender sender) { m_sendCommand = std::move(sender); }
    // Supplies the point pop-up menu (menu 133), owned by the main frame;
    // none means no menu is shown.
    using PopupMenuProvider = std::function<QMenu*()>;
    void SetPopupMenuProvider(PopupMenuProvider provider) { m_popupMenu = std::move(provider); }

    // Every update is a full refresh; hint and object are not read.
    void OnUpdate(CViewBase* sender, intptr_t hint, void* hintObject) override;
    bool StoreOpenEdit() override;

    // The point table (table mode): one row per point of the current member
    // under two title rows.
    void FillPointGrid();
    void ResizeGrid();
    CGridCtrl* GetGridCtrl() const { return m_pGridCtrl; }
    // In the table mode the grid is offered every command first.
    bool OnCmdMsg(unsigned id, CmdCode code, CCmdUI* pCmdUI) override;

    // Rendering.
    void RenderPoints(bool full);
    void BlitToWindow();
    // The working image of the client's size, white unless `fill` is false.
    void CreateMemoryDC(bool fill = true);
    void ReleaseMemoryDC();
    const uint8_t* GetPointImage(int member, int point);
    // Whitens the buffer and scales the shown images of the last layout
    // into it from the cache.
    void PaintImages(QImage& buffer);
    // A buffer to reuse for the next pixel buffer, or none.
    QImage TakeSpareBuffer();
    ViewSize GetImageSize(int zoom) const;
    void PlaceButtons();

    // Overlays on any painter target.
    void DrawEdgeMarks(QPainter& dc, int x1, int y1, int x2, int y2, const ViewRect& imageRect, int zoom,
                       DisplayCell* cell);
    void DrawRuler(QPainter& dc, const ViewRect& imageRect, const ViewRect& clientRect);
    void DrawPointInfo(QPainter& dc, const ViewRect& imageRect, const ViewRect& clientRect, const PointRecord& point);
    void DrawWidthValue(QPainter& dc, const ViewRect& imageRect, const ViewRect& clientRect, const PointRecord& point);
    // Draws point `point` of member `member` of the current data at 640 x 480
    // with the overlays whose flag is nonzero: [0] ruler, [1] marks,
    // [2] width value, [3] point information. False, nothing drawn, when
    // the point has no decodable image. The image is decoded for the call
    // alone, past the view's image cache.
    bool RenderPointToDC(QPainter* dc, int member, int point, const int flags[4]);
    // The same from a decoded grey image of `p`, whichever cache holds it.
    void DrawPointImage(QPainter& dc, const uint8_t* grey, const PointRecord& p, const int flags[4]);
    // Decodes `p`'s image into `grey` (640 x 480 bytes); false when it has
    // no image or the decoder refuses it.
    static bool DecodePointImage(const PointRecord& p, uint8_t* grey);
    // Point `point` of member `member` of the current data, or null.
    const PointRecord* DocumentPoint(int member, int point) const;

    // Save images (saveimages.cpp): the ticked points as bitmap files or
    // a Word document, the choices made in the save-images dialog.
    void SaveImages();
    // The point at 640 x 480 on white, 32 bits, with the options' overlays
    // (drawn into `reuse` when it has that size and format). The image is
    // decoded for this render alone: the view's cache is neither used nor
    // filled, so an export holds one decoded image at a time.
    QImage RenderExportImage(int member, int point, const OverlayOptions& options, QImage reuse = QImage());
    void SaveBitmapFiles(const DataSet& checked, const OverlayOptions& options);
    void SaveWordDocument(const DataSet& checked, const OverlayOptions& options);
    // Encodes the Word document's pictures on worker threads (tests put
    // others in its place).
    std::function<QByteArray(const QImage&)> m_encodeWordPicture = EncodePicturePng;

    // Interaction.
    void TrackMouse();
    void MoveEdgePoint(int downX, int downY, int nowX, int nowY, int which, int point, int member);
    bool EnsureCurrentThumbVisible();
    void DeferRender(int defer);
    void OnPrevPoint();
    void OnNextPoint();

    // For tests and the printing code.
    const RenderState& GetRenderState() const { return m_renderState; }
    const DragState& GetDragState() const { return m_dragState; }
    const QImage& GetWorkImage() const { return m_memImage; }
    ImageCache& GetImageCache() { return m_imageCache; }
    QPushButton* GetPrevButton() const { return m_btnPrev; }
    QPushButton* GetNextButton() const { return m_btnNext; }
    ViewRect ClientRect() const;

    // Printing and print preview of the ticked data (pointprint.cpp).
    // 57607 and 57608 print through the print dialog, 57609 previews.
    void OnFilePrint();
    void OnFilePrintPreview();
    // Lays the report out for `printer` (the run's default printer when
    // none) into the print layout; the page count, 0 when there is nothing
    // to print.
    int Paginate(QPrinter* printer = nullptr);
    // The printable size in whole millimetres of `printer` (the run's
    // default printer when none).
    bool GetPrinterPageSize(QSize* size, QPrinter* printer = nullptr);
    // Paginates; false when there is nothing to print, otherwise the print
    // dialog's answer (always true for a preview).
    bool OnPreparePrinting(CPrintInfo* pInfo);
    void OnBeginPrinting(QPainter*, CPrintInfo*) {}
    void OnEndPrinting(QPainter*, CPrintInfo*) {}
    // Draws page pInfo->m_nCurPage on a painter of pInfo->m_pPrinter.
    void OnPrint(QPainter* dc, CPrintInfo* pInfo);
    void PrintHeader(QPainter* dc, CPrintInfo* pInfo);
    void PrintFooter(QPainter* dc, CPrintInfo* pInfo);
    void DrawPrintBlock(QPainter* dc, const PrintBlock* block);
    // Lays the report out again for the printer actually used and draws
    // its page range on it (the print command and the preview's print
    // button);
    // a printer or PDF file that does not take the whole report shows
    // "无法打印到 %1。". A run stopped in its status window stores nothing
    // and says nothing.
    void PrintPages(QPrinter& printer, CPrintInfo& info);
    // What the print preview of `printer` asks of the report: the layout,
    // a page's drawing and printing.
    PreviewSource PreviewPages(QPrinter& printer);
    const PrintLayout& GetPrintLayout() const { return m_printLayout; }
    const PrintSettings& GetPrintSettings() const { return m_printSettings; }
    QSize GetPageSizeMM() const { return m_pageSizeMM; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Rendering steps.
    bool CanRender() const;
    void RenderSingleImage();
    void RenderThumbnails();
    void DrawThumbnailPass(QPainter& dc);
    void OnSize();
    void RenderAndBlit();
    // Scroll helpers (positions without re-rendering).
    void SetScrollSizes(ViewSize total);
    void SetScrollPosition(Qt::Orientation bar, int position);
    int ScrollLimit(Qt::Orientation bar) const;

    // The point table's grid messages (row, column).
    void OnGridDblClk(int row, int col);
    void OnGridSelecting(int row, int col);
    void OnGridCellChanged(int row, int col);
    // Stores a cell's text (or, for the date and time columns, its time)
    // into point `point` of member `member` as an undoable replace; true
    // when the point changed.
    bool StorePointCell(int member, int point, int col, const QString& text);
    // Reads the text (or time) of the cell in table row `row` into `point`
    // as StorePointCell does; true when the point changed.
    bool ReadPointCell(PointRecord& point, int row, int col, const QString& text);
    // Stores the cells a paste wrote into the points their rows show, as
    // one undo step, and refreshes.
    void OnGridPasted(const std::vector<CGridCellRef>& cells);
    // An edit that closing the editors for a refill ended, stored while its
    // point is still the one the table showed in that row.
    bool StoreClosedEdit(const GridClosedEdit& closed);

    // Interaction steps.
    void OnLButtonDown(QPoint at);
    void OnLButtonUp();
    void OnRButtonDown(QPoint at, QPoint globalAt);
    void OnLButtonDblClk();
    bool PreTranslateKey(QKeyEvent* event);
    void CommitDrag();
    // Ends a drag, putting the dragged point's values back; true when it
    // restored them.
    bool CancelDrag();
    // CancelDrag, then a refresh when values were restored.
    void AbandonDrag();
    // The current member and point of the document, or -1.
    int CurrentMember() const;
    int CurrentPoint() const;
    void Refresh();
    void SelectPoint(int point, bool setKind);

    CCrevonDoc* m_pDocument = nullptr;
    RenderState m_renderState;
    OverlayFonts m_fonts;
    QFont m_fontButton;
    ImageCache m_imageCache;
    QPushButton* m_btnPrev = nullptr;
    QPushButton* m_btnNext = nullptr;
    DragState m_dragState;
    QImage m_memImage;  // the working image the overlays are drawn on
    QImage m_spareMem;  // the last working image, kept for reuse
    ViewSize m_totalSize;
    QBasicTimer m_renderTimer;
    QPoint m_mousePos{-1, -1};
    int m_scrollAction = 0;       // the scroll bars' last user action
    // The single image is laid out centred (relative scroll position 0.5,
    // 0.5) until the user scrolls it: from entering the mode and from each
    // load of new data, across the resizes of the window coming up.
    bool m_centreImage = true;
    unsigned m_seenLoads = 0;     // the document's load count at the last update
    int m_programmaticScroll = 0;  // >0 while the view moves the bars itself
    int m_rendering = 0;
    bool m_resizedWhileRendering = false;
    int m_relayoutDepth = 0;
    const QEvent* m_childKey = nullptr;  // a key press pre-translated for a child window
    CommandSender m_sendCommand;
    PopupMenuProvider m_popupMenu;
    // The point table.
    CGridCtrl* m_pGridCtrl = nullptr;
    std::unique_ptr<CGridCmdTarget> m_gridCommands;
    QRect m_gridRect;            // the client rectangle the grid was last moved to
    int m_tableMember = -1;      // the member the table shows
    int m_tablePoint = -1;       // its current point when filled (-1: none)
    std::unique_ptr<PointRecord> m_tablePointCopy;  // that point's values then
    TableEditReports m_editReports;  // its text editor's reports not read back yet
    // Printing.
    void RegisterPrintCommands();
    bool DoPreparePrinting(CPrintInfo* pInfo);
    // PrintPages without the failure message, showing the run's status
    // window; false when the printer or its output file could not be used.
    // info.m_bContinuePrinting is false after a run stopped there.
    bool DrawPages(QPrinter& printer, CPrintInfo& info);
    PrintSettings m_printSettings;  // font heights in 0.1 mm after pagination
    QSize m_pageSizeMM;             // printable size of the last pagination
    PrintLayout m_printLayout;
};
