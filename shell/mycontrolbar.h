#pragma once
// A docking bar of the main window that docks on any side and floats, and
// keeps its own size for each state (docked at the left or right: its
// width; at the top or bottom: its height; floating: both), never below
// 32 pixels. Docked, a title strip carries gripper lines and two small
// buttons, hide and float; it never drags the bar, and a double click on
// it, or on the bar's own margins, floats the bar or docks it again.
// Floating, the dock widget's own title takes over and the buttons are
// hidden. The sizing edge is the main window's separator.

#include <QDockWidget>
#include <QList>
#include <QPixmap>
#include <QSize>

#include "mybutton.h"

class CBarTitleStrip;
class QMainWindow;

// The dock bars' ids; a floating bar has none of them.
constexpr unsigned AFX_IDW_DOCKBAR_TOP = 59419;
constexpr unsigned AFX_IDW_DOCKBAR_LEFT = 59420;
constexpr unsigned AFX_IDW_DOCKBAR_RIGHT = 59421;
constexpr unsigned AFX_IDW_DOCKBAR_BOTTOM = 59422;
constexpr unsigned AFX_IDW_DOCKBAR_FLOAT = 59423;

// The buttons' images: 0 hide, 1 float while docked left or right, 2 float
// while docked at the top or bottom.
constexpr int BAR_IMAGE_HIDE = 0;
constexpr int BAR_IMAGE_FLOAT_VERT = 1;
constexpr int BAR_IMAGE_FLOAT_HORZ = 2;
constexpr int BAR_IMAGE_SIZE = 13;

// The docked bar's title strip: 20 pixels high along the top while docked
// left or right, 17 pixels wide along the left while docked at the top or
// bottom.
constexpr int BAR_STRIP_HEIGHT = 20;
constexpr int BAR_STRIP_WIDTH = 17;

class CMyControlBar : public QDockWidget {
    Q_OBJECT
public:
    explicit CMyControlBar(QWidget* parent = nullptr);
    ~CMyControlBar() override;

    // The buttons' images (see BAR_IMAGE_*); answers the previous ones.
    QList<QPixmap> SetImageList(const QList<QPixmap>& images);

    // Titles the bar, gives it its id (the object name "workspace<id>")
    // and the default size of every state, and builds the title strip.
    // False (with a trace) when the button images are missing.
    virtual bool Create(QMainWindow* parent, unsigned id, const QString& title, QSize defaultSize);

    bool IsDockedHorz() const;
    bool IsDockedVert() const;
    virtual bool IsFloating() const;

    // The buttons' commands: hide the bar at once; float it or dock it.
    void OnHideBar();
    void OnFloatBar();

    // The strip's button rectangles for a strip of width w: docked at the
    // top or bottom the hide button at (2, 3) and float 14 pixels below;
    // otherwise float at x = w - 31 and hide 14 pixels to its right.
    static QRect HideButtonRect(bool dockedHorz, int w);
    static QRect FloatButtonRect(bool dockedHorz, int w);

    CBarTitleStrip* GetTitleStrip() const { return m_titleStrip; }
    // Moves the buttons to their places on the strip, with the float
    // button's image for the side.
    void PlaceButtons();

    unsigned m_nDockSideId = AFX_IDW_DOCKBAR_LEFT;
    QSize m_sizeMinimum{32, 32};
    QSize m_sizeDockedHorz{200, 200};  // only the height is used
    QSize m_sizeDockedVert{200, 200};  // only the width is used
    QSize m_sizeFloating{200, 200};
    CMyButton* m_btnHide = nullptr;
    CMyButton* m_btnFloat = nullptr;

protected:
    // Placement of the bar's contents after a size or state change.
    virtual void OnWindowPosChanged() {}
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The dock bar id the bar sits in now.
    unsigned CurrentDockSideId() const;
    // After docking, floating or moving: title strip, buttons and the
    // stored size of the new state.
    void OnDockStateChanged();

    QMainWindow* m_pDockFrame = nullptr;
    CBarTitleStrip* m_titleStrip = nullptr;
    QList<QPixmap> m_imageList;
    bool m_bInFrameChange = false;  // set while the bar applies a new state
};

// The docked bar's title strip: gripper line pairs beside the buttons.
class CBarTitleStrip : public QWidget {
    Q_OBJECT
public:
    explicit CBarTitleStrip(CMyControlBar* bar);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The gripper's first line pair (the second lies 4 pixels across).
    static QRect GripperRect(bool dockedHorz, QSize strip);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CMyControlBar* m_pBar;
};
