#pragma once
// Scroll-bar arithmetic of the grid, free of any window: the clamp of a
// scroll bar, the position each scroll code asks for, the wheel's steps and
// the line steps that bring a cell into view.

#include "gridaxis.h"

#include <vector>

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;

constexpr int SB_LINEUP = 0;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_LEFT = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_RIGHT = 7;
constexpr int SB_ENDSCROLL = 8;

// The scroll bar's range is 0 .. max with a page of `page`: a position is
// kept within 0 .. max - page + 1 (0 .. max without a page).
int ClampScrollPos(int pos, int max, int page);

// Range end of a scroll bar: extent of the body - 1 when the visible body
// is smaller than it, else 0 (no bar).
int ScrollMaxFor(int64_t bodyExtent, int visibleExtent);

struct ScrollRequest {
    int code = SB_ENDSCROLL;
    int pos = 0;          // position before the request
    int max = 0;          // m_hScrollMax or m_vScrollMax
    int trackPos = 0;     // thumb position while tracking
    int topLeftSize = 0;  // size of the top-left body column (row)
    int prevSize = -1;    // size of the one before it; -1 when it is the first body one
    int pageExtent = 0;   // client extent less the fixed extent
};

// The position a request sets, or -1 when it sets none.
int ScrollRequestTarget(const ScrollRequest& req);

// One wheel turn: `count` scroll messages of `code` (SB_LINEUP/DOWN, or
// SB_PAGEUP/DOWN with -1 lines per notch).
struct WheelScroll {
    int code;
    int count;
};
WheelScroll WheelScrollSteps(int zDelta, int wheelLines);

// Repeated line steps of one scroll bar, as the handler would do them one
// by one: the position before each step (what WM_GRID_SCROLLED carries) and
// the position after the last.
struct LineScrollPlan {
    std::vector<int> before;
    int finalPos = 0;
};
LineScrollPlan PlanLineScroll(const GridAxis& axis, int pos, int max, int page, bool forward, int count);
