/*
 * Converts dialog units to pixels from the measures of one font, with integer division on each
 * call, so fractions of a pixel are dropped and never add up.
 */
#include "dialogunits.h"

#include <QFontMetrics>
#include <QWidget>

#include "fonts.h"

QFont CDialogUnits::DialogFont()
{
    InstallFontSubstitutions();
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    return font;
}

CDialogUnits::CDialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The average width of the Latin letters, as the classic dialog
    // manager measures it.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // If the 52 letters advance 364 pixels, then 364/26 = 14 (twice the average width), and
    // (14+1)/2 = 7 rounds it. The floor of 1 keeps units from becoming zero.
    m_baseX = qMax(1, (metrics.horizontalAdvance(letters) / 26 + 1) / 2);
    m_baseY = qMax(1, metrics.height());
}

// Truncates: with m_baseX 7, 10 units give 70/4 = 17 pixels.
int CDialogUnits::X(int units) const { return units * m_baseX / 4; }

int CDialogUnits::Y(int units) const { return units * m_baseY / 8; }

QRect CDialogUnits::Rect(int x, int y, int width, int height) const
{
    return QRect(X(x), Y(y), X(width), Y(height));
}

QSize CDialogUnits::Size(int width, int height) const { return QSize(X(width), Y(height)); }

void CDialogUnits::Place(QWidget* child, int x, int y, int width, int height) const
{
    child->setGeometry(Rect(x, y, width, height));
}
