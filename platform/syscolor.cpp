/*
 * Maps the classic system-colour indexes to roles of the application palette. The palette is read
 * on every call, so a later palette change shows in the next answer.
 */
#include "syscolor.h"

#include <QGuiApplication>
#include <QPalette>

COLORREF GetSysColor(int index)
{
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case COLOR_WINDOW: return RefFromQColor(pal.color(QPalette::Base));
    case COLOR_WINDOWTEXT: return RefFromQColor(pal.color(QPalette::Text));
    case COLOR_HIGHLIGHT: return RefFromQColor(pal.color(QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT: return RefFromQColor(pal.color(QPalette::HighlightedText));
    case COLOR_BTNFACE: return RefFromQColor(pal.color(QPalette::Button));
    case COLOR_BTNSHADOW: return RefFromQColor(pal.color(QPalette::Dark));
    // Grey text is the Text colour of the Disabled group, while every other case reads the current
    // group.
    case COLOR_GRAYTEXT: return RefFromQColor(pal.color(QPalette::Disabled, QPalette::Text));
    case COLOR_BTNTEXT: return RefFromQColor(pal.color(QPalette::ButtonText));
    case COLOR_BTNHIGHLIGHT: return RefFromQColor(pal.color(QPalette::Light));
    case COLOR_3DDKSHADOW: return RefFromQColor(pal.color(QPalette::Shadow));
    case COLOR_3DLIGHT: return RefFromQColor(pal.color(QPalette::Midlight));
    default: return RGB(0, 0, 0);
    }
}
