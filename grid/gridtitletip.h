#pragma once
// CGridTitleTip: the popup that shows a clipped cell's whole text laid over
// the cell while the pointer rests on it.
//
// It is a parentless tool-tip window, shown without activation and
// transparent for input, so presses reach the grid under it (where the
// window system delivers them to the tip anyway, the tip passes them on).
// Instead of holding the mouse, it watches the program's events while
// shown: a mouse move outside the hover rectangle, the pointer leaving the
// grid, a press, a key and the application going inactive hide it before
// the event is handled.

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

class QAbstractScrollArea;

class CGridTitleTip : public QWidget {
    Q_OBJECT

public:
    CGridTitleTip();
    ~CGridTitleTip() override;

    // Belongs to `grid` from now on (its viewport's client coordinates are
    // those of ShowTip's rectangles).
    bool Create(QAbstractScrollArea* grid);
    bool IsCreated() const { return m_pOwnerGrid != nullptr; }

    // Shows " " + text + " " over titleRect when the grid paints the text
    // cut (`cut`): nothing for an empty rectangle or while no window of the
    // application has the focus; a tip already shown only takes the new
    // hover rectangle (the cell's, or titleRect when none).
    void ShowTip(const QRect& titleRect, const QString& text, int xOffset, const QRect* hoverRect,
                 const QFont* font, bool cut);
    void HideTip();

    // The text shown, padded with its blanks.
    QString TipText() const { return m_text; }
    // The hover rectangle in screen coordinates.
    QRect HoverRect() const { return m_hoverRect; }

    // Tests replace the focus test and the pointer position.
    void SetFocusTest(std::function<bool()> test) { m_hasFocus = std::move(test); }
    void SetCursorPosSource(std::function<QPoint()> source) { m_cursorPos = std::move(source); }

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Where the window system still delivers the pointer to the tip, its
    // presses, releases and moves go on to the window under it.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void ForwardMouse(QMouseEvent* e);

    QPointer<QWidget> m_pressTarget;  // receives the rest of a forwarded press
    QPointer<QAbstractScrollArea> m_pOwnerGrid;
    QRect m_hoverRect;  // screen coordinates
    QString m_text;
    std::function<bool()> m_hasFocus;
    std::function<QPoint()> m_cursorPos;
};
