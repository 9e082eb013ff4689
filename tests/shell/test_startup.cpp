// Start-up in process: new document or a command-line file, the frame's
// parts, menus, toolbar, status texts and routing.
#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include "commandactions.h"
#include "commandids.h"
#include "datacompview.h"
#include "datalistview.h"
#include "fileassociation.h"
#include "mytabctrlbar.h"
#include "shellfixture.h"

namespace {

// A menu entry reduced to what the tests compare: separators become id 0 with empty text, and
// commands keep their id with a null text, so only the ids are meant to be compared.
struct Item {
    unsigned id;
    const char* text;
};

// Walks the menu's actions in order. Separators map to {0, ""}, visible actions map to their
// command id through IdOf, and hidden actions are dropped, so the result lists only entries a user
// can see.
std::vector<Item> MenuItems(QMenu* menu, const CCommandActions& actions)
{
    std::vector<Item> items;
    for (QAction* a : menu->actions())
        if (a->isSeparator())
            items.push_back({0, ""});
        else if (a->isVisible())
            items.push_back({actions.IdOf(a), nullptr});
    return items;
}

}  // namespace

TEST_F(ShellTest, NoArgumentGivesNewDocumentInMaximisedFrame)
{
    // The first list element is the program name, so a one-element list means no file argument.
    ASSERT_TRUE(app->InitInstance({QStringLiteral("crevon")}));
    CMainFrame* frame = app->GetMainWnd();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Members(), 0);
    EXPECT_FALSE(Doc()->IsModified());
    // With no file, the title is the new document's default name followed by the program name.
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("缝宽数据 - KelvaneV1.0"));
    // windowState is a flag set, so only the maximised bit is tested and other bits may be set
    // alongside it.
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(messages.isEmpty());

    // Point view above the member table; the point view starts active.
    EXPECT_EQ(frame->m_wndSplitter->widget(0), frame->GetPointView());
    EXPECT_EQ(frame->m_wndSplitter->widget(1), frame->GetCompView());
    EXPECT_EQ(frame->GetActiveView(), frame->GetPointView());
    EXPECT_EQ(frame->GetPointView()->GetDocument(), Doc());

    // Control panel at the left, 180 wide.
    EXPECT_EQ(frame->m_wndWorkspace->windowTitle(), QStringLiteral("控制面板"));
    EXPECT_EQ(frame->dockWidgetArea(frame->m_wndWorkspace), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(frame->m_wndWorkspace->isVisible());
    // Widths are settled only after the window is exposed and a short wait lets the dock layout
    // run. The tolerance of 8 allows for the dock's frame and style margins around the requested
    // 180.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QTest::qWait(20);
    EXPECT_NEAR(frame->m_wndWorkspace->width(), 180, 8);
}

TEST_F(ShellTest, SplitterRowFollowsScreenHeight)
{
    // SplitterTopHeight is static, so two screen heights are checked before any window exists.
    EXPECT_EQ(CMainFrame::SplitterTopHeight(768), 502);
    EXPECT_EQ(CMainFrame::SplitterTopHeight(1080), 721);
    ASSERT_TRUE(app->InitInstance({QStringLiteral("crevon")}));
    CMainFrame* frame = app->GetMainWnd();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QTest::qWait(20);
    // The expected value comes from the screen the frame actually shows on, so the test holds on
    // any display.
    const int expected = CMainFrame::SplitterTopHeight(frame->screen()->geometry().height());
    // The splitter must be taller than the top row, or sizes() could not hold the full row and the
    // equality below would say nothing.
    ASSERT_GT(frame->m_wndSplitter->height(), expected);
    EXPECT_EQ(frame->m_wndSplitter->sizes().at(0), expected);

    // On larger screens the frame is larger too; the row follows.
    for (const auto& [screenHeight, row] : {std::pair{768, 502}, std::pair{1080, 721}}) {
        // Height is the screen height less 150, which leaves room for the row: 768 gives 618 > 502
        // and 1080 gives 930 > 721.
        frame->m_wndSplitter->resize(frame->m_wndSplitter->width(), screenHeight - 150);
        frame->ApplySplitterRows(screenHeight);
        EXPECT_EQ(frame->m_wndSplitter->sizes().at(0), row);
        // The handle takes its width from the splitter, and the lower pane gets the rest. For 768
        // that is 618 - handle - 502.
        const int total = frame->m_wndSplitter->height() - frame->m_wndSplitter->handleWidth();
        EXPECT_EQ(frame->m_wndSplitter->sizes().at(1), total - row);
    }
}

TEST_F(ShellTest, ArgumentsWithBlanksOpenTheWholePath)
{
    // The sample sits under the home folder, with blanks in both the folder and the file name.
    const QString path = Sample(QStringLiteral("my data/a b.trb"), 3);
    // The path arrives split at its blanks, as from an unquoted shell line. InitInstance must join
    // the three pieces with blanks back into home/my data/a b.trb.
    ASSERT_TRUE(app->InitInstance({QStringLiteral("crevon"), QDir::homePath() + QStringLiteral("/my"),
                                   QStringLiteral("data/a"), QStringLiteral("b.trb")}));
    EXPECT_EQ(DocPath(), path);
    EXPECT_EQ(Members(), 3);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(app->GetMainWnd()->windowTitle(), QStringLiteral("a b.trb - KelvaneV1.0"));
    // All pieces were used for the one path, so no remainder is kept for later opens.
    EXPECT_TRUE(app->m_strCmdLineRest.isEmpty());
    // The opened file becomes the single recent-file entry.
    EXPECT_EQ(app->GetRecentFileList().GetEntries(), QStringList{path});
}

TEST_F(ShellTest, QuotedPathWithBlanksOpens)
{
    const QString path = Sample(QStringLiteral("x.y/my data.trb"), 2);
    // A single argument holding blanks, with a dot in the folder name, opens as given.
    ASSERT_TRUE(app->InitInstance({QStringLiteral("crevon"), path}));
    EXPECT_EQ(DocPath(), path);
    EXPECT_EQ(Members(), 2);
}

TEST_F(ShellTest, CommandLineFileThatCannotBeOpenedEndsStartup)
{
    const QString missing = QDir::homePath() + QStringLiteral("/none.trb");
    // An unopenable command-line file makes InitInstance fail, creates no main window and leaves
    // exactly one message naming the path.
    EXPECT_FALSE(app->InitInstance({QStringLiteral("crevon"), missing}));
    EXPECT_EQ(app->GetMainWnd(), nullptr);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("无法打开文件 %1。").arg(missing));
}

TEST_F(ShellTest, MenusAndToolbarInResourceOrder)
{
    ASSERT_TRUE(app->InitInstance({QStringLiteral("crevon")}));
    CMainFrame* frame = app->GetMainWnd();
    CCommandActions& actions = frame->GetCommandActions();
    const QList<QAction*> popups = frame->menuBar()->actions();
    QStringList titles;
    for (QAction* p : popups)
        titles << p->text();
    EXPECT_EQ(titles, (QStringList{"文件(&F)", "编辑(&E)", "查看(&V)", "工具(&T)", "帮助(&H)"}));

    QMenu* file = popups[0]->menu();
    // aboutToShow is emitted by hand, so whatever the file menu does on showing runs before its
    // entries are read.
    emit file->aboutToShow();
    // The file menu is compared on both id and text; key names follow a tab in the text.
    const std::vector<std::pair<unsigned, QString>> expectedFile = {
        {57600, "新建(&N)\tCtrl+N"}, {57601, "打开(&O)...\tCtrl+O"}, {57603, "保存(&S)\tCtrl+S"},
        {57604, "另存为(&A)..."}, {0, ""}, {32788, "生成报表(&E)..."}, {32789, "保存图形(&B)..."}, {0, ""},
        {32790, "打印(&P)...\tCtrl+P"}, {32791, "打印预览(&V)"}, {57606, "打印设置(&R)..."}, {0, ""},
        {57616, "最近文件"}, {0, ""}, {57665, "退出(&X)"}};
    std::vector<std::pair<unsigned, QString>> shownFile;
    for (QAction* a : file->actions())
        if (a->isSeparator())
            shownFile.push_back({0, ""});
        else if (a->isVisible())
            shownFile.push_back({actions.IdOf(a), a->text()});
    EXPECT_EQ(shownFile, expectedFile);
    // Nothing has been opened in this run, so the first recent-file action is disabled.
    EXPECT_FALSE(actions.Action(ID_FILE_MRU_FILE1)->isEnabled());

    // 0 marks a separator, and hidden actions do not appear, as in MenuItems.
    const std::vector<unsigned> expectedEdit = {32777, 0, 57643, 57644, 0, 57635, 57634, 57637, 32778, 32779,
                                                32780, 0, 32781, 0, 32782, 32783, 32784, 32785};
    const std::vector<unsigned> expectedView = {59392, 59393, 0, 32786, 0, 32772, 32771, 32773, 0, 32774, 32775, 32793};
    // The help menu starts with a separator before its single entry.
    const std::vector<unsigned> expectedHelp = {0, 57664};
    auto ids = [&](QMenu* menu) {
        std::vector<unsigned> out;
        for (const Item& item : MenuItems(menu, actions))
            out.push_back(item.id);
        return out;
    };
    EXPECT_EQ(ids(popups[1]->menu()), expectedEdit);
    EXPECT_EQ(ids(popups[2]->menu()), expectedView);
    EXPECT_EQ(ids(popups[3]->menu()), std::vector<unsigned>{32792});
    EXPECT_EQ(ids(popups[4]->menu()), expectedHelp);
    QMenu* help = popups[4]->menu();
    // A non-empty geometry for the first action shows the leading separator takes space rather
    // than being collapsed by the style.
    EXPECT_FALSE(help->actionGeometry(help->actions().first()).isEmpty());  // the leading separator shows
    EXPECT_EQ(actions.Action(ID_EDIT_REDO)->text(), QStringLiteral("重复(&R)"));  // redo has no key

    // The point menu reuses six edit-menu commands, the same run of ids found in expectedEdit.
    QMenu* point = frame->GetPointMenu();
    EXPECT_EQ(point->title(), QStringLiteral("测点操作(&W)"));
    EXPECT_EQ(ids(point), (std::vector<unsigned>{57635, 57634, 57637, 32778, 32779, 32780}));

    // Toolbar entries are listed without dropping hidden actions; separators count as 0.
    std::vector<unsigned> bar;
    for (QAction* a : frame->m_wndToolBar->actions())
        bar.push_back(a->isSeparator() ? 0 : actions.IdOf(a));
    const std::vector<unsigned> expectedBar = {57601, 57603, 0, 32788, 0, 32789, 0, 57607, 32791, 57606, 0,
                                               57643, 57644, 0, 57635, 57634, 57637, 32778, 32779, 32780, 0,
                                               32786, 0, 32772, 32771, 32773, 0, 32774, 32775, 32793, 0, 57664};
    EXPECT_EQ(bar, expectedBar);
    // Every button needs an icon. The failure message prints the offending id.
    for (QAction* a : frame->m_wndToolBar->actions()) {
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->icon().isNull()) << actions.IdOf(a);
        }
    }
    // Tooltips are short texts kept apart from the menu texts.
    EXPECT_EQ(actions.Action(ID_FILE_OPEN)->toolTip(), QStringLiteral("打开"));
    EXPECT_EQ(actions.Action(ID_VIEW_CONTROLPANEL)->toolTip(), QStringLiteral("显隐控制面板"));
}

TEST_F(ShellTest, StatusBarIdleTextPromptsAndSparePane)
{
    ASSERT_TRUE(app->InitInstance({QStringLiteral("crevon")}));
    CMainFrame* frame = app->GetMainWnd();
    // The idle text is what the bar shows when no tip is active.
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("服务于中国建设"));
    // The spare pane is 230 wide and starts empty.
    EXPECT_EQ(frame->m_paneSpare->width(), 230);
    EXPECT_TRUE(frame->m_paneSpare->text().isEmpty());

    QAction* open = frame->GetCommandActions().Action(ID_FILE_OPEN);
    open->showStatusText(frame);
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("打开一个现有文档"));
    // An empty status tip, as sent when the pointer leaves an entry, must bring back the idle text
    // rather than blank the bar.
    QStatusTipEvent leave{QString()};
    QCoreApplication::sendEvent(frame, &leave);
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("服务于中国建设"));
}

TEST_F(ShellTest, RoutingGatesCommandsOfTheFrame)
{
    ASSERT_TRUE(app->InitInstance({QStringLiteral("crevon")}));
    CMainFrame* frame = app->GetMainWnd();
    const CCommandRouter& router = frame->GetRouter();
    // Update reports the state computed for a command without running it.
    EXPECT_TRUE(router.Update(ID_FILE_NEW).m_bEnabled);
    EXPECT_TRUE(router.Update(ID_APP_ABOUT).m_bEnabled);
    EXPECT_FALSE(router.Update(ID_FILE_SAVE).m_bEnabled);  // no members yet
    // A disabled command is not run, so SendCommand returns false.
    EXPECT_FALSE(frame->SendCommand(ID_FILE_SAVE));
    // A command nobody handles reports as disabled.
    EXPECT_FALSE(router.Update(ID_FILE_REPORT).m_bEnabled); // nobody handles it yet

    // The control panel toggle with its check mark.
    EXPECT_EQ(router.Update(ID_VIEW_CONTROLPANEL).m_nCheck, 1);
    // Toggling hides the panel, and the check mark follows the visibility.
    EXPECT_TRUE(frame->SendCommand(ID_VIEW_CONTROLPANEL));
    EXPECT_FALSE(frame->m_wndWorkspace->isVisible());
    EXPECT_EQ(router.Update(ID_VIEW_CONTROLPANEL).m_nCheck, 0);

    // New makes one member, so saving becomes possible; the toolbar's
    // button follows at the next idle pass.
    answers = {IDNO};
    EXPECT_TRUE(frame->SendCommand(ID_FILE_NEW));
    EXPECT_TRUE(router.Update(ID_FILE_SAVE).m_bEnabled);
    // Toolbar actions take the router's state only when UpdateToolBar runs, which here stands in
    // for the idle pass.
    frame->GetCommandActions().UpdateToolBar();
    EXPECT_TRUE(frame->GetCommandActions().Action(ID_FILE_SAVE)->isEnabled());
}

TEST_F(ShellTest, ActiveViewFollowsClicksAndKeysAreFrameShortcuts)
{
    ASSERT_TRUE(app->InitInstance({QStringLiteral("crevon")}));
    CMainFrame* frame = app->GetMainWnd();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QTest::mouseClick(frame->GetCompView(), Qt::LeftButton);
    EXPECT_EQ(frame->GetActiveView(), frame->GetCompView());
    // With two panes, the next pane from the member table is the point view.
    EXPECT_TRUE(frame->SendCommand(ID_NEXT_PANE));
    EXPECT_EQ(frame->GetActiveView(), frame->GetPointView());

    // Ctrl+N reaches New through the accelerator table, with the save
    // question for the modified document.
    app->OnFileNew();
    ASSERT_TRUE(Doc()->IsModified());
    // The window must be active before the Ctrl+N shortcut can reach the frame.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    // Cancel answers the save question, so exactly one message is expected.
    answers = {IDCANCEL};
    QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(messages, QStringList{QStringLiteral("是否保存对 缝宽数据 的更改？")});
}

TEST_F(ShellTest, StartupRegistersTheAssociationAndHelpMissingIsSaid)
{
    ASSERT_TRUE(app->InitInstance({QStringLiteral("crevon")}));
    // Start-up ties the .trb extension to this executable.
    EXPECT_TRUE(IsFileTypeRegistered(QStringLiteral(".trb"), QStringLiteral("QelTrb"),
                                     QCoreApplication::applicationFilePath()));

    // The help command counts as handled even though its file is missing; the one message names
    // the expected file beside the executable.
    EXPECT_TRUE(app->GetMainWnd()->SendCommand(ID_HELP_FINDER));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QCoreApplication::applicationDirPath() + QStringLiteral("/QEL_Rimsa.chm")));
}

TEST_F(ShellTest, CommandLineRemainderServesTheFirstOpenOnly)
{
    const QString whole = Sample(QStringLiteral("two words.trb"), 2);
    const QString other = Sample(QStringLiteral("plain"), 1);
    // Started without a file: nothing remains for later opens.
    ASSERT_TRUE(app->InitInstance({QStringLiteral("crevon")}));
    EXPECT_TRUE(app->m_strCmdLineRest.isEmpty());
    // Set by hand to mimic a start whose path was split at its blank.
    app->m_strCmdLineRest = whole;
    // Opening "home/two" takes the rest of the name from the remainder, opens the whole path and
    // then clears the remainder.
    ASSERT_NE(app->OpenDocumentFile(QDir::homePath() + QStringLiteral("/two")), nullptr);
    EXPECT_EQ(DocPath(), whole);
    EXPECT_TRUE(app->m_strCmdLineRest.isEmpty());
    // A later name without a dot is taken as it is.
    ASSERT_NE(app->OpenDocumentFile(other), nullptr);
    EXPECT_EQ(DocPath(), other);
}

TEST_F(ShellTest, AcceleratorTableIsTheFramesShortcuts)
{
    ASSERT_TRUE(app->InitInstance({QStringLiteral("crevon")}));
    std::vector<std::pair<QKeySequence, unsigned>> shown;
    // Shortcuts are read from the frame's own actions, and each action carries its command id in
    // data().
    for (QAction* a : app->GetMainWnd()->actions())
        if (!a->shortcut().isEmpty())
            shown.push_back({a->shortcut(), a->data().toUInt()});
    // Several keys lead to one id; undo, cut, copy and paste each have two. Each key is its own
    // action, listed in table order.
    const std::vector<std::pair<QKeySequence, unsigned>> expected = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), 57600},     {QKeySequence(Qt::CTRL | Qt::Key_O), 57601},
        {QKeySequence(Qt::CTRL | Qt::Key_S), 57603},     {QKeySequence(Qt::CTRL | Qt::Key_P), 57607},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), 57643},     {QKeySequence(Qt::ALT | Qt::Key_Backspace), 57643},
        {QKeySequence(Qt::CTRL | Qt::Key_X), 57635},     {QKeySequence(Qt::SHIFT | Qt::Key_Delete), 57635},
        {QKeySequence(Qt::CTRL | Qt::Key_C), 57634},     {QKeySequence(Qt::CTRL | Qt::Key_Insert), 57634},
        {QKeySequence(Qt::CTRL | Qt::Key_V), 57637},     {QKeySequence(Qt::SHIFT | Qt::Key_Insert), 57637},
        {QKeySequence(Qt::Key_F6), 57680},               {QKeySequence(Qt::SHIFT | Qt::Key_F6), 57681},
        {QKeySequence(Qt::Key_F1), 57670},               {QKeySequence(Qt::SHIFT | Qt::Key_F1), 57669},
    };
    EXPECT_EQ(shown, expected);
}
