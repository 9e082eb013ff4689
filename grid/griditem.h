#pragma once
// Several fields of one cell set or read in one call, chosen by mask bits.

#include "colorref.h"
#include "logfont.h"

#include <QString>
#include <cstdint>

constexpr uint32_t GRIDITEM_TEXT = 0x01;
constexpr uint32_t GRIDITEM_IMAGE = 0x02;
constexpr uint32_t GRIDITEM_DATA = 0x04;
constexpr uint32_t GRIDITEM_STATE = 0x08;
constexpr uint32_t GRIDITEM_BKCOLOR = 0x10;
constexpr uint32_t GRIDITEM_FGCOLOR = 0x20;
constexpr uint32_t GRIDITEM_FORMAT = 0x40;
constexpr uint32_t GRIDITEM_FONT = 0x80;

struct GridItem {
    int32_t row = 0;
    int32_t col = 0;
    uint32_t mask = 0;
    uint32_t state = 0;
    uint32_t format = 0;
    QString text;
    int32_t image = -1;
    COLORREF bkColor = CLR_DEFAULT;
    COLORREF fgColor = CLR_DEFAULT;
    int32_t data = 0;
    LOGFONT font;
};
