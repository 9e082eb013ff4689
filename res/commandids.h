#pragma once
// Resource and command ids. The numbers are the program's own command
// vocabulary: menus, toolbar, accelerators and the command routing use them.

// Resources
constexpr unsigned IDR_MAINFRAME = 128;       // main menu, toolbar, accelerators, icon, document strings
constexpr unsigned IDR_POINT_MENU = 133;      // point pop-up menu
constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDD_FILE_OPTION = 142;
constexpr unsigned IDD_WAIT = 172;
constexpr unsigned IDB_BAR_BUTTONS = 132;
constexpr unsigned ID_INDICATOR_SPARE = 103;
constexpr unsigned IDC_FILE_OPTION = 1100;    // the file dialog's option check box
constexpr int IDC_FILE_SEPARATOR = 1101;      // the line above it
constexpr unsigned IDC_WAIT_TEXT = 1055;
constexpr unsigned ID_WORKSPACE_BAR = 104;    // the control panel
// Save-images dialog
constexpr unsigned IDD_SAVE_IMAGES = 132;
constexpr int IDC_BMP_FOLDER = 1000;
constexpr int IDC_BMP_BROWSE = 1001;
constexpr int IDC_BMP_RULER = 1002;
constexpr int IDC_BMP_WIDTH_MARK = 1003;
constexpr int IDC_BMP_WIDTH_VALUE = 1004;
constexpr int IDC_BMP_POINT_INFO = 1005;
constexpr int IDC_BMP_TARGET_FILES = 1008;
constexpr int IDC_BMP_TARGET_WORD = 1009;

// The control panel's bar and its member and point tree
constexpr unsigned IDD_WORKSPACE_PAGE = 130;  // the bar's page
constexpr unsigned IDD_WORKSPACE_TREE = 131;  // the tree dialog
constexpr unsigned IDB_TREE_IMAGES = 133;     // the tree's image strip
constexpr int IDC_MEMBER_TREE = 1000;
constexpr int IDC_CHECK_ALL = 1100;           // "全部"
constexpr unsigned ID_BAR_HIDE = 1000;        // the bar's hide button and command
constexpr unsigned ID_BAR_FLOAT = 1001;       // the bar's float button and command
constexpr int IDC_BAR_TAB = 1000;             // the frame around the page

// Framework commands
constexpr unsigned ID_FILE_NEW = 57600;
constexpr unsigned ID_FILE_OPEN = 57601;
constexpr unsigned ID_FILE_SAVE = 57603;
constexpr unsigned ID_FILE_SAVE_AS = 57604;
constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
constexpr unsigned ID_FILE_PRINT = 57607;
constexpr unsigned ID_FILE_PRINT_DIRECT = 57608;
constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
constexpr unsigned ID_FILE_MRU_FILE1 = 57616;
constexpr unsigned ID_FILE_MRU_FILE4 = 57619;
constexpr unsigned ID_EDIT_COPY = 57634;
constexpr unsigned ID_EDIT_CUT = 57635;
constexpr unsigned ID_EDIT_PASTE = 57637;
constexpr unsigned ID_EDIT_SELECT_ALL = 57642;
constexpr unsigned ID_EDIT_UNDO = 57643;
constexpr unsigned ID_EDIT_REDO = 57644;
constexpr unsigned ID_APP_ABOUT = 57664;
constexpr unsigned ID_APP_EXIT = 57665;
constexpr unsigned ID_HELP_FINDER = 57667;
constexpr unsigned ID_CONTEXT_HELP = 57669;
constexpr unsigned ID_HELP = 57670;
constexpr unsigned ID_DEFAULT_HELP = 57671;
constexpr unsigned ID_NEXT_PANE = 57680;
constexpr unsigned ID_PREV_PANE = 57681;
constexpr unsigned ID_VIEW_TOOLBAR = 59392;
constexpr unsigned ID_VIEW_STATUS_BAR = 59393;

// The program's own commands
constexpr unsigned ID_VIEW_THUMBNAILS = 32771;
constexpr unsigned ID_VIEW_IMAGE = 32772;
constexpr unsigned ID_VIEW_TABLE = 32773;
constexpr unsigned ID_VIEW_ZOOMIN = 32774;
constexpr unsigned ID_VIEW_ZOOMOUT = 32775;
constexpr unsigned ID_EDIT_RESTORE = 32777;
constexpr unsigned ID_EDIT_DELETE = 32778;
constexpr unsigned ID_EDIT_INSERT = 32779;
constexpr unsigned ID_EDIT_ADD = 32780;
constexpr unsigned ID_EDIT_ADDMEMBER = 32781;
constexpr unsigned ID_EDIT_CHECKALL = 32782;
constexpr unsigned ID_EDIT_CHECKNONE = 32783;
constexpr unsigned ID_EDIT_CHECKDETECTION = 32784;
constexpr unsigned ID_EDIT_CHECKMONITORING = 32785;
constexpr unsigned ID_VIEW_CONTROLPANEL = 32786;
constexpr unsigned ID_FILE_REPORT = 32788;
constexpr unsigned ID_FILE_SAVEIMAGES = 32789;
constexpr unsigned ID_FILE_PRINTDATA = 32790;
constexpr unsigned ID_FILE_PRINTPREVIEWDATA = 32791;
constexpr unsigned ID_TOOLS_AUTOREAD = 32792;
constexpr unsigned ID_VIEW_ZOOMDEFAULT = 32793;

// String ids of the framework texts the program supplies
constexpr unsigned AFX_IDS_APP_TITLE = 57344;
constexpr unsigned AFX_IDS_IDLEMESSAGE = 57345;
