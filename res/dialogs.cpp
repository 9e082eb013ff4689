#include "dialogs.h"

#include "commandids.h"

namespace {

constexpr int kIdOk = 1;  // the dialog's OK button
constexpr int kIdCancel = 2;  // its Cancel button

const DialogTemplateDef kAbout = {
    IDD_ABOUTBOX, "关于本软件", 235, 103,
    {
        {-1, DlgControl::Icon, "", 11, 17, 20, 20},
        {-1, DlgControl::Static, "KelvaneV1.0", 50, 16, 109, 8},
        {-1, DlgControl::Static, "(Q-4471)", 50, 29, 33, 8},
        {-1, DlgControl::Static, "版本 1.0", 50, 42, 89, 8},
        {kIdOk, DlgControl::DefPushButton, "关闭", 91, 82, 50, 14},
    }};

const DialogTemplateDef kFileOption = {
    IDD_FILE_OPTION, "", 284, 151,
    {
        {IDC_FILE_SEPARATOR, DlgControl::EtchedLine, "", 0, 132, 283, 1},
        {int(IDC_FILE_OPTION), DlgControl::CheckBox, "只保存勾选部分", 25, 137, 72, 10},
    }};

const DialogTemplateDef kWait = {
    IDD_WAIT, "", 187, 67,
    {
        {-1, DlgControl::EtchedFrame, "", 7, 7, 173, 53},
        {int(IDC_WAIT_TEXT), DlgControl::Static, "正在创建Word报告，请稍候...", 42, 29, 103, 8},
    }};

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

const DialogTemplateDef kNone = {0, "", 0, 0, {}};

}  // namespace

const DialogTemplateDef& GetDialogTemplate(unsigned id)
{
    switch (id) {
    case IDD_ABOUTBOX: return kAbout;
    case IDD_FILE_OPTION: return kFileOption;
    case IDD_WAIT: return kWait;
    case IDD_SAVE_IMAGES: return kSaveImages;
    default: return kNone;
    }
}
