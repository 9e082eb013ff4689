#pragma once
// Dialog layouts given in dialog units: x units are a quarter of the dialog
// font's average character width, y units an eighth of its height.

#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

class CDialogUnits {
public:
    // The dialog font: 宋体 at 9 points (the installed CJK font stands in).
    static QFont DialogFont();

    explicit CDialogUnits(const QFont& font);

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;
    QSize Size(int width, int height) const;

    // Places a child at a rectangle given in dialog units.
    void Place(QWidget* child, int x, int y, int width, int height) const;

private:
    int m_baseX;
    int m_baseY;
};
