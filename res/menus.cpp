/*
 * Defines the main menu and the point pop-up as static lists of popups and returns one by its menu
 * resource id. Any other id gets an empty list. An entry with id 0 and empty text is a separator,
 * and the text after a tab is the shortcut shown beside the item.
 */
#include "menus.h"

#include "commandids.h"

namespace {

// ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE4 leave four command numbers for recent files, which
// matches the recent list's default size of 4. The Help popup starts with a separator before its
// only command.
const std::vector<MenuPopupDef> kMainMenu = {
    {"文件(&F)",
     {{ID_FILE_NEW, "新建(&N)\tCtrl+N"},
      {ID_FILE_OPEN, "打开(&O)...\tCtrl+O"},
      {ID_FILE_SAVE, "保存(&S)\tCtrl+S"},
      {ID_FILE_SAVE_AS, "另存为(&A)..."},
      {0, ""},
      {ID_FILE_REPORT, "生成报表(&E)..."},
      {ID_FILE_SAVEIMAGES, "保存图形(&B)..."},
      {0, ""},
      {ID_FILE_PRINTDATA, "打印(&P)...\tCtrl+P"},
      {ID_FILE_PRINTPREVIEWDATA, "打印预览(&V)"},
      {ID_FILE_PRINT_SETUP, "打印设置(&R)..."},
      {0, ""},
      {ID_FILE_MRU_FILE1, "最近文件", true},
      {0, ""},
      {ID_APP_EXIT, "退出(&X)"}}},
    {"编辑(&E)",
     {{ID_EDIT_RESTORE, "还原(&V)"},
      {0, ""},
      {ID_EDIT_UNDO, "撤消(&U)\tCtrl+Z"},
      {ID_EDIT_REDO, "重复(&R)"},  // redo has no key
      {0, ""},
      {ID_EDIT_CUT, "剪切(&T)\tCtrl+X"},
      {ID_EDIT_COPY, "复制(&C)\tCtrl+C"},
      {ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"},
      {ID_EDIT_DELETE, "删除(&D)\tDelete"},
      {ID_EDIT_INSERT, "插入(&I)"},
      {ID_EDIT_ADD, "添加(&A)"},
      {0, ""},
      {ID_EDIT_ADDMEMBER, "增加构件(&N)"},
      {0, ""},
      {ID_EDIT_CHECKALL, "全部勾选(&A)"},
      {ID_EDIT_CHECKNONE, "全部不选(&O)"},
      {ID_EDIT_CHECKDETECTION, "勾选检测构件(&E)"},
      {ID_EDIT_CHECKMONITORING, "勾选监测构件(&S)"}}},
    {"查看(&V)",
     {{ID_VIEW_TOOLBAR, "工具栏(&T)"},
      {ID_VIEW_STATUS_BAR, "状态栏(&S)"},
      {0, ""},
      {ID_VIEW_CONTROLPANEL, "控制面板(&C)"},
      {0, ""},
      {ID_VIEW_IMAGE, "单幅图(&I)"},
      {ID_VIEW_THUMBNAILS, "缩略图(&L)"},
      {ID_VIEW_TABLE, "列表(&B)"},
      {0, ""},
      {ID_VIEW_ZOOMIN, "放大(&M)"},
      {ID_VIEW_ZOOMOUT, "缩小(&R)"},
      {ID_VIEW_ZOOMDEFAULT, "缺省缩放(&A)"}}},
    {"工具(&T)", {{ID_TOOLS_AUTOREAD, "自动判读(&A)"}}},
    {"帮助(&H)", {{0, ""}, {ID_APP_ABOUT, "关于(&A)..."}}},
};

// Every item here reuses an Edit-menu command id, so choosing it sends the same command as its
// Edit-menu twin.
const std::vector<MenuPopupDef> kPointMenu = {
    {"测点操作(&W)",
     {{ID_EDIT_CUT, "剪切(&T)\tCtrl+X"},
      {ID_EDIT_COPY, "复制(&C)\tCtrl+C"},
      {ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"},
      {ID_EDIT_DELETE, "删除(&D)\tDelete"},
      {ID_EDIT_INSERT, "插入(&I)"},
      {ID_EDIT_ADD, "添加(&A)"}}},
};

// An empty list is returned for ids that are not menus, so callers get no popups instead of an
// error.
const std::vector<MenuPopupDef> kNone;

}  // namespace

// IDR_POINT_MENU shares the number 133 with the bitmap IDB_TREE_IMAGES, but only menu ids are
// tested here. The returned list is static and stays valid for the whole run.
const std::vector<MenuPopupDef>& GetMenuResource(unsigned menuId)
{
    switch (menuId) {
    case IDR_MAINFRAME: return kMainMenu;
    case IDR_POINT_MENU: return kPointMenu;
    default: return kNone;
    }
}
