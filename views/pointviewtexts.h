#pragma once
// Ids and texts of the point view's two buttons.

constexpr unsigned IDC_PREV_POINT = 106;
constexpr unsigned IDC_NEXT_POINT = 107;
constexpr unsigned ID_TIMER_RENDER = 1;

inline constexpr const char* PREV_POINT_TEXT = "↑";
inline constexpr const char* NEXT_POINT_TEXT = "↓";
inline constexpr const char* PREV_POINT_TIP = "上一测点";
inline constexpr const char* NEXT_POINT_TIP = "下一测点";
