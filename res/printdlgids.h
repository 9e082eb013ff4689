/*
 * Fixed numeric ids for the print-setup dialog, its page-settings page and the application icon,
 * and for each control on them, so the code that builds the dialogs and finds their controls uses
 * the same numbers.
 */
#pragma once
// Ids of the print-setup dialog and of its page-settings page (template 176).

constexpr unsigned IDD_PRINT_PAGE = 176;
constexpr unsigned IDI_APP_ICON = 145;

// The setup dialog's own controls.
constexpr int IDC_PRINT_DEFAULT = 108;  // "默认"
constexpr int IDC_PRINT_TAB = 109;
constexpr int IDC_PRINT_GROUP_PRINTER = 1072;
constexpr int IDC_PRINT_GROUP_PAPER = 1073;
constexpr int IDC_PRINT_GROUP_ORIENTATION = 1075;
constexpr int IDC_PRINT_PORTRAIT = 1056;
constexpr int IDC_PRINT_LANDSCAPE = 1057;
constexpr int IDC_PRINT_PRINTER_LIST = 1136;
constexpr int IDC_PRINT_PAPER_LIST = 1137;
constexpr int IDC_PRINT_SOURCE_LIST = 1138;

// The page-settings page.
constexpr int IDC_PAGE_TOP = 1133;
// Each margin edit has its own spin id, and the pairs are not adjacent numbers, so code must name
// both ids rather than derive one from the other.
constexpr int IDC_PAGE_TOP_SPIN = 1127;
constexpr int IDC_PAGE_BOTTOM = 1118;
constexpr int IDC_PAGE_BOTTOM_SPIN = 1128;
constexpr int IDC_PAGE_LEFT = 1117;
constexpr int IDC_PAGE_LEFT_SPIN = 1129;
constexpr int IDC_PAGE_RIGHT = 1119;
constexpr int IDC_PAGE_RIGHT_SPIN = 1130;
constexpr int IDC_PAGE_STARTPAGE = 1051;
constexpr int IDC_PAGE_STARTPAGE_SPIN = 1139;
constexpr int IDC_PAGE_COLUMNS = 1008;
constexpr int IDC_PAGE_COLUMNS_SPIN = 1131;
constexpr int IDC_PAGE_FOOTER = 1112;
constexpr int IDC_PAGE_HEADER = 1135;
// This id shares the value 1136 with the printer list, which sits in the setup dialog's set, so an
// id here is unique only within its own set.
constexpr int IDC_PAGE_TITLE = 1136;
constexpr int IDC_PAGE_FORMAT = 1097;
constexpr int IDC_PAGE_POSITION = 1098;
constexpr int IDC_PAGE_TABLEFONT = 1125;
constexpr int IDC_PAGE_TITLEFONT = 1126;
constexpr int IDC_PAGE_PRINTITEMS = 1121;
constexpr int IDC_PAGE_IMAGEITEMS = 1122;
constexpr int IDC_PAGE_PREVIEW = 1140;
