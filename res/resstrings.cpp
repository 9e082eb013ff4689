/*
 * A fixed table maps command and framework ids to UTF-8 strings, and LoadResString finds an entry
 * by scanning it in order. The prompt, tooltip and document-string accessors split the found text
 * at newlines and return one piece by position.
 */
#include "resstrings.h"

#include <cstring>

#include "commandids.h"

namespace {

struct StringDef {
    unsigned id;
    const char* text;
};

// Seven newline-separated fields, read by position through GetDocString, so their order must match
// the DocStringIndex enum.
const char kDocString[] =
    "KelvaneV1.0\n缝宽数据\n缝宽数据\n缝宽数据(*.trb)\n.trb\nCrevon.Document\nCrevo Document";

// LoadResString returns the first match, so a repeated id would hide its later entry.
const StringDef kStrings[] = {
    {IDR_MAINFRAME, kDocString},
    {AFX_IDS_APP_TITLE, "KelvaneV1.0"},
    {AFX_IDS_IDLEMESSAGE, "服务于中国建设"},
    {ID_INDICATOR_SPARE, "  "},
    {ID_VIEW_THUMBNAILS, "显示当前构件内所有测点的缩小图像\n缩略图"},
    {ID_VIEW_IMAGE, "显示测点信息的单幅图像\n单幅图"},
    {ID_VIEW_TABLE, "以表格显示当前构件内所有测点的数据信息\n表格"},
    {ID_VIEW_ZOOMIN, "增大图像的显示尺寸\n放大"},
    {ID_VIEW_ZOOMOUT, "减小图像的显示尺寸\n缩小"},
    {ID_EDIT_RESTORE, "将数据恢复到原始状态\n还原"},
    {ID_EDIT_DELETE, "删除当前选中构件或测点\n删除"},
    {ID_EDIT_INSERT, "将剪贴板内容插入到当前选中构件或测点之前\n插入"},
    {ID_EDIT_ADD, "将剪贴板内容插入到当前选中构件或测点之后\n添加"},
    {ID_EDIT_ADDMEMBER, "在最后面建立新的构件\n增加构件"},
    {ID_EDIT_CHECKALL, "勾选全部构件和测点\n全部勾选"},
    {ID_EDIT_CHECKNONE, "取消全部构件和测点的勾选状态\n全部不选"},
    {ID_EDIT_CHECKDETECTION, "勾选检测的构件和测点\n勾选检测构件"},
    {ID_EDIT_CHECKMONITORING, "勾选监测构件和测点\n勾选监测构件"},
    {ID_VIEW_CONTROLPANEL, "显示或隐藏构件控制面板\n显隐控制面板"},
    {ID_FILE_REPORT, "生成Microsoft Excel文件格式的报表文件\n生成报表"},
    {ID_FILE_SAVEIMAGES, "将缝宽图像保存成图形文件\n保存图形"},
    {ID_FILE_PRINTDATA, "打印活动文档\n打印"},
    {ID_FILE_PRINTPREVIEWDATA, "显示整页\n打印预览"},
    {ID_TOOLS_AUTOREAD, "自动计算测点图像的裂缝位置和缝宽值\n自动判读"},
    {ID_VIEW_ZOOMDEFAULT, "图像的显示尺寸调整到合适状态\n缺省缩放"},
    {ID_FILE_NEW, "建立新文档\n新建"},
    {ID_FILE_OPEN, "打开一个现有文档\n打开"},
    {ID_FILE_SAVE, "保存活动文档\n保存"},
    {ID_FILE_SAVE_AS, "将活动文档以一个新文件名保存\n另存为"},
    {ID_FILE_PRINT_SETUP, "改变打印机及打印选项\n打印设置"},
    {ID_FILE_PRINT, "打印活动文档\n打印"},
    {ID_FILE_PRINT_PREVIEW, "显示整页\n打印预览"},
    {ID_EDIT_COPY, "复制被选对象并将其置于剪贴板上\n复制"},
    {ID_EDIT_CUT, "剪切被选对象并将其置于剪贴板上\n剪切"},
    {ID_EDIT_PASTE, "插入剪贴板内容\n粘贴"},
    {ID_EDIT_UNDO, "撤消最后一步操作\n撤消"},
    {ID_EDIT_REDO, "重新执行先前已撤消的操作\n重新执行"},
    {ID_APP_ABOUT, "显示程序信息，版本号和版权\n关于"},
    {ID_APP_EXIT, "退出应用程序；提示保存文档\n退出"},
    {ID_VIEW_TOOLBAR, "显示或隐藏工具栏\n显隐工具栏"},
    {ID_VIEW_STATUS_BAR, "显示或隐藏状态栏\n显隐状态栏"},
};

// Piece `index` of a text split at `sep`; "" when there are fewer pieces.
std::string Piece(const char* text, char sep, int index)
{
    // An id with no string (nullptr from LoadResString) yields an empty piece instead of being
    // dereferenced.
    if (!text)
        return {};
    std::string s(text);
    size_t start = 0;
    // Skips `index` separators; for "A\nB" and index 1, start moves to 2 and the piece is "B",
    // while index 2 finds no second separator and returns empty.
    for (int i = 0; i < index; ++i) {
        size_t next = s.find(sep, start);
        if (next == std::string::npos)
            return {};
        start = next + 1;
    }
    size_t end = s.find(sep, start);
    // The last piece has no separator after it, so npos takes the rest of the string.
    return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

const char* LoadResString(unsigned id)
{
    for (const StringDef& def : kStrings)
        if (def.id == id)
            return def.text;
    return nullptr;
}

// A string with no newline gives its whole text as the prompt and an empty tooltip.
std::string GetCommandPrompt(unsigned id) { return Piece(LoadResString(id), '\n', 0); }

std::string GetCommandTooltip(unsigned id) { return Piece(LoadResString(id), '\n', 1); }

std::string GetDocString(DocStringIndex index) { return Piece(kDocString, '\n', index); }

const char* GetAppTitle() { return LoadResString(AFX_IDS_APP_TITLE); }
