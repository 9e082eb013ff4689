#pragma once
// The tree dialog's slot layout: up to 10 slots of up to 5 controls each,
// a slot filling the remaining area, a column at the right edge or a stack
// at the bottom edge, all below an 18-pixel strip kept free at the top.
// The computations are pure functions of the slots and the sizes.

#include <QRect>
#include <QSize>

class QWidget;

enum LayoutSlotKind {
    SLOT_FILL = 0,    // takes the remaining area
    SLOT_RIGHT = 1,   // a column at the right edge, controls from the top
    SLOT_BOTTOM = 2,  // controls stacked upward from the bottom edge
};

constexpr int LAYOUT_MAX_SLOTS = 10;
constexpr int LAYOUT_MAX_CONTROLS = 5;
constexpr int LAYOUT_TOP_STRIP = 18;  // kept free for the "全部" box

struct LayoutSlot {
    int nKind = SLOT_FILL;
    int nCount = 0;
    int bEnabled = 0;
    QRect rcCtrl[LAYOUT_MAX_CONTROLS];      // computed, dialog coordinates
    QSize sizeMin[LAYOUT_MAX_CONTROLS];     // heights used by right and bottom slots
    int nCtrlId[LAYOUT_MAX_CONTROLS] = {};
    QSize sizeNormal[LAYOUT_MAX_CONTROLS];  // width of entry 0: the slot's column width
    int bVisible[LAYOUT_MAX_CONTROLS] = {};
    QWidget* pOverlay[LAYOUT_MAX_CONTROLS] = {};
};

// The dialog's size for a client size: at least the slots' minimum, which
// for a fill slot is its normal width by 50 pixels. windowHeight is the
// height of the view's window (frame and scroll bars included).
QSize CalcLayoutSize(const LayoutSlot* layoutSlots, int count, QSize client, int windowHeight);

// Sets rcCtrl of every enabled slot's visible controls for a dialog of
// `size`, and a fill slot's sizeMin entry 0 to its rectangle's size.
void CalcSlotRects(LayoutSlot* layoutSlots, int count, QSize size);
