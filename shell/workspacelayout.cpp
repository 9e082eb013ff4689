/*
 * Lays out the dialog's slots: a fill slot takes the space left over, right slots stack their
 * controls in a column at the right edge below LAYOUT_TOP_STRIP, and bottom slots stack upward
 * from the bottom edge. CalcLayoutSize finds the size the content needs, and CalcSlotRects then
 * places each control within a given size, writing rcCtrl and, for the fill slot, its sizeMin.
 */
#include "workspacelayout.h"

#include <algorithm>

namespace {
constexpr int kFillExtraHeight = 50;
constexpr int kMaxColumns = 2;

// A rectangle from its edges (right and bottom exclusive).
QRect Edges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}
}  // namespace

QSize CalcLayoutSize(const LayoutSlot* layoutSlots, int count, QSize client, int windowHeight)
{
    int minWidth = 0;
    int minHeight = 0;
    int columns = 0;
    bool fill = false;
    for (int i = 0; i < count; ++i) {
        const LayoutSlot& slot = layoutSlots[i];
        if (!slot.bEnabled)
            continue;
        // Widths of at most two column slots add up; a right slot counts only beside a fill slot
        // or as the only column. E.g. a 200-wide fill then a 120-wide right slot need width 320.
        if (slot.nKind == SLOT_FILL && columns < kMaxColumns) {
            fill = true;
            minWidth += slot.sizeNormal[0].width();
            ++columns;
        } else if (slot.nKind == SLOT_RIGHT && ((columns < kMaxColumns && fill) || (columns == 0 && !fill))) {
            minWidth += slot.sizeNormal[0].width();
            ++columns;
        }
        // Heights of right and bottom controls add up whether or not they are visible.
        if (slot.nKind == SLOT_RIGHT || slot.nKind == SLOT_BOTTOM)
            for (int c = 0; c < std::min(slot.nCount, LAYOUT_MAX_CONTROLS); ++c)
                minHeight += slot.sizeMin[c].height();
    }
    // The fill gets 50 extra pixels only while the stacked controls fit within the window plus
    // that extra; e.g. a window of 300 and controls of 280 give 330.
    if (fill && minHeight <= windowHeight + kFillExtraHeight)
        minHeight += kFillExtraHeight;
    // Never smaller than the current client size, so the layout never shrinks the dialog.
    return QSize(std::max(minWidth, client.width()), std::max(minHeight, client.height()));
}

void CalcSlotRects(LayoutSlot* layoutSlots, int count, QSize size)
{
    const int w = size.width();
    const int h = size.height();
    int rightWidth = 0;
    int bottomHeight = 0;
    bool fill = false;
    for (int i = 0; i < count; ++i) {
        const LayoutSlot& slot = layoutSlots[i];
        if (!slot.bEnabled)
            continue;
        fill |= slot.nKind == SLOT_FILL;
        // Only the first enabled right slot's width sets the right column.
        if (slot.nKind == SLOT_RIGHT && rightWidth == 0)
            rightWidth = slot.sizeNormal[0].width();
        if (slot.nKind == SLOT_BOTTOM)
            for (int c = 0; c < std::min(slot.nCount, LAYOUT_MAX_CONTROLS); ++c)
                if (slot.bVisible[c])
                    bottomHeight += slot.sizeMin[c].height();
    }
    int rightTop = LAYOUT_TOP_STRIP;
    int bottom = h;
    for (int i = 0; i < count; ++i) {
        LayoutSlot& slot = layoutSlots[i];
        if (!slot.bEnabled)
            continue;
        const int n = std::min(slot.nCount, LAYOUT_MAX_CONTROLS);
        switch (slot.nKind) {
        case SLOT_FILL:
            // The fill slot takes the area from the top strip down, left of the right column and
            // above the bottom stack; that size is stored back as its minimum.
            slot.rcCtrl[0] = Edges(0, LAYOUT_TOP_STRIP, w - rightWidth, h - bottomHeight);
            slot.sizeMin[0] = slot.rcCtrl[0].size();
            break;
        case SLOT_RIGHT:
            for (int c = 0; c < n; ++c) {
                if (!slot.bVisible[c])
                    continue;
                const int next = rightTop + slot.sizeMin[c].height();
                // Without a fill slot a right control spans the full width.
                slot.rcCtrl[c] = Edges(fill ? w - rightWidth : 0, rightTop, w, next);
                rightTop = next;
            }
            break;
        case SLOT_BOTTOM:
            // Controls go from last to first, so the last one sits at the very bottom.
            for (int c = n - 1; c >= 0; --c) {
                if (!slot.bVisible[c])
                    continue;
                const int top = bottom - slot.sizeMin[c].height();
                slot.rcCtrl[c] = Edges(0, top, w - 1, bottom);
                bottom = top;
            }
            break;
        default: break;
        }
    }
}
