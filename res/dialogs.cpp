#include "dialogs.h"

#include "commandids.h"

namespace {

constexpr int kIdOk = 1;  // the dialog's OK button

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

// The control panel's page and its tree dialog; the tree's place is set by
// the dialog's layout, "全部" keeps its own.
const DialogTemplateDef kWorkspacePage = {IDD_WORKSPACE_PAGE, "", 54, 48, {}};

const DialogTemplateDef kWorkspaceTree = {
    IDD_WORKSPACE_TREE, "", 165, 229,
    {
        {IDC_MEMBER_TREE, DlgControl::TreeView, "Tree1", 7, 27, 151, 179},
        {IDC_CHECK_ALL, DlgControl::FlatCheckBox, "全部", 8, 0, 32, 10},
    }};

const DialogTemplateDef kNone = {0, "", 0, 0, {}};

}  // namespace

const DialogTemplateDef& GetDialogTemplate(unsigned id)
{
    switch (id) {
    case IDD_ABOUTBOX: return kAbout;
    case IDD_FILE_OPTION: return kFileOption;
    case IDD_WAIT: return kWait;
    case IDD_WORKSPACE_PAGE: return kWorkspacePage;
    case IDD_WORKSPACE_TREE: return kWorkspaceTree;
    default: return kNone;
    }
}
