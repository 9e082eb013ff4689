/*
 * Holds each dialog's template as a static constant and hands it out by resource id. An unknown id
 * gets an empty template with id 0 rather than an error. Positions and sizes are in dialog units,
 * and an id of -1 marks a label that no code reads or changes.
 */
#include "dialogs.h"

#include "commandids.h"
#include "printdlgids.h"

namespace {

// Ids 1 and 2 are the dialog's fixed accept and reject buttons rather than entries of
// commandids.h. A PushButton with id 2 cancels the dialog.
constexpr int kIdOk = 1;  // the dialog's OK button
constexpr int kIdCancel = 2;  // its Cancel button

// The about box has only one addressed control, the close button with the OK id, so closing it
// counts as accepting.
const DialogTemplateDef kAbout = {
    IDD_ABOUTBOX, "关于本软件", 235, 103,
    {
        {-1, DlgControl::Icon, "", 11, 17, 20, 20},
        {-1, DlgControl::Static, "KelvaneV1.0", 50, 16, 109, 8},
        {-1, DlgControl::Static, "(Q-4471)", 50, 29, 33, 8},
        {-1, DlgControl::Static, "版本 1.0", 50, 42, 89, 8},
        {kIdOk, DlgControl::DefPushButton, "关闭", 91, 82, 50, 14},
    }};

// This untitled template has only a separator at y 132 and a check box at y 137 of its 151 units,
// which keeps everything else clear. IDC_FILE_OPTION is unsigned, so it is cast to fit the int id
// field.
const DialogTemplateDef kFileOption = {
    IDD_FILE_OPTION, "", 284, 151,
    {
        {IDC_FILE_SEPARATOR, DlgControl::EtchedLine, "", 0, 132, 283, 1},
        {int(IDC_FILE_OPTION), DlgControl::CheckBox, "只保存勾选部分", 25, 137, 72, 10},
    }};

// The wait box has no title and no buttons. Its message sits inside the etched frame, which spans
// x 7 to 180 and y 7 to 60.
const DialogTemplateDef kWait = {
    IDD_WAIT, "", 187, 67,
    {
        {-1, DlgControl::EtchedFrame, "", 7, 7, 173, 53},
        {int(IDC_WAIT_TEXT), DlgControl::Static, "正在创建Word报告，请稍候...", 42, 29, 103, 8},
    }};

// The page-settings page of the print-setup dialog: a child without caption.
const DialogTemplateDef kPrintPage = {
    IDD_PRINT_PAGE, "", 276, 151,
    {
        {IDC_PAGE_TOP, DlgControl::ReadOnlyEdit, "", 35, 127, 40, 14},
        {IDC_PAGE_TOP_SPIN, DlgControl::Spin, "", 74, 120, 11, 14, 0, 100},
        {IDC_PAGE_BOTTOM, DlgControl::ReadOnlyEdit, "", 96, 127, 40, 14},
        {IDC_PAGE_BOTTOM_SPIN, DlgControl::Spin, "", 134, 122, 11, 14, 0, 100},
        {IDC_PAGE_LEFT, DlgControl::ReadOnlyEdit, "", 157, 127, 40, 14},
        {IDC_PAGE_LEFT_SPIN, DlgControl::Spin, "", 195, 122, 11, 14, 0, 100},
        {IDC_PAGE_RIGHT, DlgControl::ReadOnlyEdit, "", 218, 127, 40, 14},
        {IDC_PAGE_RIGHT_SPIN, DlgControl::Spin, "", 259, 121, 11, 14, 0, 100},
        {IDC_PAGE_STARTPAGE, DlgControl::ReadOnlyEdit, "", 175, 95, 36, 13},
        {IDC_PAGE_STARTPAGE_SPIN, DlgControl::Spin, "", 201, 88, 10, 14, 1, 50},
        {IDC_PAGE_COLUMNS, DlgControl::ReadOnlyEdit, "", 224, 48, 40, 14},
        {IDC_PAGE_COLUMNS_SPIN, DlgControl::Spin, "", 251, 45, 11, 14, 1, 8},
        {IDC_PAGE_FOOTER, DlgControl::Edit, "", 44, 70, 167, 12},
        {-1, DlgControl::Static, "页    眉", 9, 56, 33, 8},
        {-1, DlgControl::Static, "格式", 12, 98, 17, 8},
        {IDC_PAGE_HEADER, DlgControl::Edit, "", 44, 54, 167, 12},
        {-1, DlgControl::Static, "页    脚", 9, 72, 33, 8},
        {IDC_PAGE_FORMAT, DlgControl::DropDownList, "1\n.1.\n--1--\n第1页\n共1页 第1页", 29, 95, 51, 119},
        {-1, DlgControl::Static, "位置", 82, 98, 17, 8},
        {IDC_PAGE_POSITION, DlgControl::DropDownList,
         "顶部居左\n顶部居中\n顶部居右\n底部居左\n底部居中\n底部居右", 100, 95, 48, 109},
        {-1, DlgControl::Static, "上:", 21, 130, 13, 8},
        {-1, DlgControl::Static, "下:", 82, 130, 13, 8},
        {-1, DlgControl::Static, "左:", 142, 130, 13, 8},
        {-1, DlgControl::Static, "右:", 203, 130, 13, 8},
        {-1, DlgControl::GroupBox, "图像列数", 219, 37, 49, 68},
        {IDC_PAGE_TABLEFONT, DlgControl::PushButton, "表格字体", 220, 20, 45, 14},
        {-1, DlgControl::Static, "起始页", 150, 98, 25, 8},
        {-1, DlgControl::GroupBox, "页边距（厘米） ", 7, 116, 261, 29},
        {-1, DlgControl::Static, "打印信息", 9, 6, 33, 8},
        {IDC_PAGE_PRINTITEMS, DlgControl::CheckComboBox, "", 44, 3, 167, 240},
        {IDC_PAGE_TITLEFONT, DlgControl::PushButton, "标题字体", 220, 4, 45, 14},
        {-1, DlgControl::GroupBox, "页 码", 7, 84, 208, 29},
        {-1, DlgControl::Static, "图像信息", 9, 23, 33, 8},
        {IDC_PAGE_IMAGEITEMS, DlgControl::CheckComboBox, "", 44, 20, 167, 240},
        {IDC_PAGE_PREVIEW, DlgControl::HiddenFrame, "", 222, 65, 43, 35},
        {-1, DlgControl::Static, "标    题", 9, 40, 33, 8},
        {IDC_PAGE_TITLE, DlgControl::Edit, "", 44, 37, 167, 12},
    }};

// The control panel's page and its tree dialog; the tree's place is set by
// the dialog's layout, "全部" keeps its own.
const DialogTemplateDef kWorkspacePage = {IDD_WORKSPACE_PAGE, "", 54, 48, {}};

// The tree starts at y 27 while the "全部" check box sits at y 0 above it. "Tree1" is the text the
// tree control is given.
const DialogTemplateDef kWorkspaceTree = {
    IDD_WORKSPACE_TREE, "", 165, 229,
    {
        {IDC_MEMBER_TREE, DlgControl::TreeView, "Tree1", 7, 27, 151, 179},
        {IDC_CHECK_ALL, DlgControl::FlatCheckBox, "全部", 8, 0, 32, 10},
    }};

// The four check boxes choose independently what the saved picture shows. The two radio buttons
// exclude each other to choose the target, and OK and Cancel use the fixed ids 1 and 2.
const DialogTemplateDef kSaveImages = {
    IDD_SAVE_IMAGES, "保存图形", 187, 126,
    {
        {-1, DlgControl::Static, "保存路径:", 12, 15, 36, 8},
        {IDC_BMP_FOLDER, DlgControl::Edit, "", 48, 13, 101, 14},
        {IDC_BMP_BROWSE, DlgControl::PushButton, "浏览", 149, 13, 28, 14},
        {-1, DlgControl::GroupBox, "图形信息", 8, 30, 84, 69},
        {IDC_BMP_RULER, DlgControl::AutoCheckBox, "标尺", 24, 43, 60, 10},
        {IDC_BMP_WIDTH_MARK, DlgControl::AutoCheckBox, "缝宽标示", 24, 56, 60, 10},
        {IDC_BMP_WIDTH_VALUE, DlgControl::AutoCheckBox, "缝宽值", 24, 69, 60, 10},
        {IDC_BMP_POINT_INFO, DlgControl::AutoCheckBox, "测点信息", 24, 82, 60, 10},
        {-1, DlgControl::GroupBox, "目标位置", 95, 30, 84, 69},
        {IDC_BMP_TARGET_FILES, DlgControl::RadioButton, "图形文件", 112, 52, 60, 10},
        {IDC_BMP_TARGET_WORD, DlgControl::RadioButton, "Word文件", 112, 70, 60, 10},
        {kIdOk, DlgControl::DefPushButton, "确定", 38, 105, 50, 14},
        {kIdCancel, DlgControl::PushButton, "取消", 98, 105, 50, 14},
    }};

// This is the fallback for unknown ids: id 0, no title, zero size and no controls. A caller can
// recognise it by its id or by its empty control list.
const DialogTemplateDef kNone = {0, "", 0, 0, {}};

}  // namespace

// The result refers to a static object, so it stays valid for the whole run of the program.
const DialogTemplateDef& GetDialogTemplate(unsigned id)
{
    // IDD_SAVE_IMAGES shares the number 132 with the bitmap IDB_BAR_BUTTONS. Ids are unique only
    // within one resource kind, as the several controls numbered 1000 show, so this switch looks
    // up dialog ids alone.
    switch (id) {
    case IDD_ABOUTBOX: return kAbout;
    case IDD_FILE_OPTION: return kFileOption;
    case IDD_WAIT: return kWait;
    case IDD_PRINT_PAGE: return kPrintPage;
    case IDD_WORKSPACE_PAGE: return kWorkspacePage;
    case IDD_WORKSPACE_TREE: return kWorkspaceTree;
    case IDD_SAVE_IMAGES: return kSaveImages;
    default: return kNone;
    }
}
