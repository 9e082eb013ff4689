#pragma once
// What the grid tells the window it was created in.
//
// WM_GRID_* messages go to the parent given to CGridCtrl::Create as window
// messages (platform/windowmessage.h): posted, except where a caller says
// "sent". GRIDN_* notifications are sent synchronously to the same window as
// a WM_NOTIFY window message whose wParam is the grid's control id and whose
// lParam points to a GridNotify (valid only during the call); the receiver's
// result is the notification's answer.

#include "windowmessage.h"

#include <cstdint>

class CGridCtrl;

constexpr unsigned WM_NOTIFY = 0x004E;
constexpr unsigned WM_COMMAND = 0x0111;
constexpr unsigned WM_HSCROLL = 0x0114;
constexpr unsigned WM_VSCROLL = 0x0115;

constexpr unsigned WM_GRID_DBLCLK = WM_USER + 100;
constexpr unsigned WM_GRID_SCROLLED = WM_USER + 101;
constexpr unsigned WM_GRID_LBUTTONDOWN = WM_USER + 102;
constexpr unsigned WM_GRID_ROWCHANGED = WM_USER + 103;
constexpr unsigned WM_GRID_CELLCHANGED = WM_USER + 104;
constexpr unsigned WM_GRID_RBUTTONDOWN = WM_USER + 105;
constexpr unsigned WM_GRID_DELETEKEY = WM_USER + 106;
constexpr unsigned WM_GRID_SELECTING = WM_USER + 108;

constexpr int GRIDN_SELCHANGING = -100;
constexpr int GRIDN_SELCHANGED = -101;
constexpr int GRIDN_BEGINEDIT = -105;
constexpr int GRIDN_ENDEDIT = -106;
constexpr int GRIDN_BEGINDRAG = -109;

// Child ids of the grid's editors.
constexpr unsigned IDC_GRID_TEXTEDIT = 8;
constexpr unsigned IDC_GRID_LIST = 1134;
constexpr unsigned IDC_GRID_DATE = 1135;
constexpr unsigned IDC_GRID_TIME = 1136;

struct GridNotify {
    const CGridCtrl* hwndFrom = nullptr;
    unsigned idFrom = 0;
    int code = 0;
    int32_t row = -1;
    int32_t col = -1;
};
