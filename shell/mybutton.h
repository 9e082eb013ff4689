#pragma once
// A small push button that shows only an icon, with a three-dimensional
// border: raised, sunken while pressed, the icon moved by one pixel while
// the press is held over the button. The control panel's hide and float
// buttons.

#include <QAbstractButton>
#include <QPixmap>
#include <QRect>

class CMyButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CMyButton(QWidget* parent = nullptr);

    // The icon, always drawn stretched to the icon rectangle.
    virtual void SetIcon(const QPixmap& icon, QSize size);
    const QPixmap& GetIcon() const { return m_icon; }

    // m_rcIcon: the client rectangle, moved by (1, 1) while pressed with
    // the cursor over the button.
    void CalcIconRect();

    QRect m_rcItem;
    QRect m_rcIcon;
    bool m_bPressed = false;  // between a left press and its release

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap m_icon;
};
