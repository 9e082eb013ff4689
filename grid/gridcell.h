#pragma once
// One cell of the grid and its state bits.

#include "colorref.h"
#include "logfont.h"
#include "systemtime.h"

#include <QString>
#include <QStringList>
#include <cstdint>

constexpr uint32_t GRIDSTATE_FOCUSED = 0x01;
constexpr uint32_t GRIDSTATE_SELECTED = 0x02;
constexpr uint32_t GRIDSTATE_DROPHILITED = 0x04;
constexpr uint32_t GRIDSTATE_READONLY = 0x08;
constexpr uint32_t GRIDSTATE_FIXED = 0x10;  // reserved
constexpr uint32_t GRIDSTATE_MODIFIED = 0x20;
constexpr uint32_t GRIDSTATE_LISTEDIT = 0x40;
constexpr uint32_t GRIDSTATE_DATEEDIT = 0x80;
constexpr uint32_t GRIDSTATE_TIMEEDIT = 0x100;

struct CGridCellRecord {
    int32_t joinRight = 0;  // joined to the right-hand neighbour (body blocks)
    int32_t joinDown = 0;   // joined to the neighbour below
    int32_t covered = 0;    // inside another cell's merged block
    int32_t locked = 0;     // never edited, cut or pasted into
    int32_t extraRows = 0;  // on a block owner: rows below it in the block
    int32_t extraCols = 0;  // on a block owner: columns right of it
    int32_t ownerRow = 0;   // on a covered cell: its block's owner
    int32_t ownerCol = 0;
    QStringList options;    // choices of the list editor
    SYSTEMTIME time;        // value of the date and time editors
    uint32_t state = 0;
    uint32_t format = 0;    // DrawText format flags
    QString text;
    int32_t image = -1;
    COLORREF bkColor = CLR_DEFAULT;
    COLORREF fgColor = CLR_DEFAULT;
    LOGFONT font;
    int32_t data = 0;       // the caller's value; a list cell's chosen index

    bool OwnsBlock() const { return extraRows != 0 || extraCols != 0; }
};
