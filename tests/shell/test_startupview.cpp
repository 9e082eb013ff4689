// What a user sees right after start-up: which view has the focus, the
// title after a refused file, and the marks and separators of the menus,
// on screen.

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include "activeframe.h"
#include "commandactions.h"
#include "commandids.h"
#include "crevonappcore.h"
#include "datalistview.h"
#include "shellfixture.h"

namespace {

class StartupViewTest : public ShellTest {
protected:
    // Starts the program and activates its window.
    CMainFrame* StartAndActivate(const QStringList& arguments)
    {
        EXPECT_TRUE(app->InitInstance(arguments));
        ActivateFrame(app->GetMainWnd());
        return app->GetMainWnd();
    }

    // The menu bar's pop-up `index`, shown and drawn.
    static QImage ShownMenu(CMainFrame* frame, int index, QMenu** shown)
    {
        QMenu* menu = frame->menuBar()->actions().at(index)->menu();
        menu->popup(QPoint(100, 100));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::qWait(20);
        *shown = menu;
        return menu->grab().toImage();
    }
};

bool IsFrameOf(const QWidget* view, const QWidget* focus)
{
    return focus && (focus == view || view->isAncestorOf(focus));
}

}  // namespace

TEST_F(StartupViewTest, ThePointViewHasTheFocusOnceTheWindowIsActive)
{
    const QString path = Sample(QStringLiteral("start.trb"), 3);
    CMainFrame* frame = StartAndActivate({QStringLiteral("crevon"), path});
    EXPECT_TRUE(IsFrameOf(frame->GetPointView(), QApplication::focusWidget()))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_EQ(frame->GetActiveView(), frame->GetPointView());

    // So copy works on the selected member, and Ctrl+C is the frame's copy.
    EXPECT_TRUE(frame->GetRouter().Update(ID_EDIT_COPY).m_bEnabled);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(frame->GetActiveView(), frame->GetPointView());
    EXPECT_TRUE(frame->GetRouter().Update(ID_EDIT_PASTE).m_bEnabled);  // a member item is on the clipboard
}

TEST_F(StartupViewTest, ASingleImageLargerThanTheViewStartsCentred)
{
    // The last run left the single image at zoom 6 (1920 x 1440).
    const DisplaySettings stored{VIEW_IMAGE, 2, 6};
    ASSERT_TRUE(CCrevonAppCore::WriteDisplaySettings(&stored));
    const QString path = Sample(QStringLiteral("start.trb"), 3);
    CMainFrame* frame = StartAndActivate({QStringLiteral("crevon"), path});
    CDataListView* view = frame->GetPointView();
    ASSERT_EQ(view->GetRenderState().cells.size(), 1u);
    QScrollBar* h = view->horizontalScrollBar();
    QScrollBar* v = view->verticalScrollBar();
    ASSERT_GT(h->maximum(), 0);
    ASSERT_GT(v->maximum(), 0);
    EXPECT_EQ(h->value(), h->maximum() / 2);
    EXPECT_EQ(v->value(), v->maximum() / 2);
    const ViewRect image = view->GetRenderState().cells[0].imageRect;
    EXPECT_EQ(image.left, -h->value());
    EXPECT_EQ(image.top, -v->value());
}

TEST_F(StartupViewTest, ARefusedFileLeavesTheNewDocumentsTitle)
{
    const QString path = QDir::homePath() + QStringLiteral("/bad.trb");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64, 'x'));
    file.close();
    ASSERT_TRUE(app->InitInstance({QStringLiteral("crevon"), path}));
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据信息错误！")});
    EXPECT_EQ(app->GetMainWnd()->windowTitle(), QStringLiteral("缝宽数据 - KelvaneV1.0"));
}

TEST_F(StartupViewTest, TheHelpMenuShowsItsLeadingSeparator)
{
    CMainFrame* frame = StartAndActivate({QStringLiteral("crevon")});
    QMenu* help = nullptr;
    const QImage image = ShownMenu(frame, 4, &help);
    const QRect about = help->actionGeometry(frame->GetCommandActions().Action(ID_APP_ABOUT));
    ASSERT_GT(about.top(), 2);
    // Between the menu's frame (row 0) and the item a row of pixels differs
    // from the menu's background across most of its width: the separator.
    const QRgb background = image.pixel(image.width() - 4, about.center().y());
    bool line = false;
    for (int y = 1; y < about.top() && !line; ++y) {
        int differing = 0;
        for (int x = 0; x < image.width(); ++x)
            differing += image.pixel(x, y) != background;
        line = differing > image.width() / 2;
    }
    EXPECT_TRUE(line);
    help->hide();
}

TEST_F(StartupViewTest, RedoShowsNoKeyInTheEditMenu)
{
    CMainFrame* frame = StartAndActivate({QStringLiteral("crevon")});
    CCommandActions& actions = frame->GetCommandActions();
    QMenu* edit = nullptr;
    const QImage image = ShownMenu(frame, 1, &edit);
    const QRect undo = edit->actionGeometry(actions.Action(ID_EDIT_UNDO));
    const QRect redo = edit->actionGeometry(actions.Action(ID_EDIT_REDO));
    ASSERT_FALSE(redo.isEmpty());
    // Pixels unlike the row's background in the right third of a row, where
    // the menu draws the key text.
    auto keyInk = [&](const QRect& row) {
        const QRgb background = image.pixel(row.right() - 2, row.center().y());
        int ink = 0;
        for (int y = row.top() + 2; y < row.bottom() - 1; ++y)
            for (int x = row.left() + row.width() * 2 / 3; x < row.right() - 2; ++x)
                ink += image.pixel(x, y) != background;
        return ink;
    };
    EXPECT_GT(keyInk(undo), 10);   // "Ctrl+Z"
    EXPECT_EQ(keyInk(redo), 0);
    EXPECT_TRUE(actions.Action(ID_EDIT_REDO)->shortcut().isEmpty());
    edit->hide();
}

TEST_F(StartupViewTest, ViewModesAreRadioItemsAndTheControlPanelACheckItem)
{
    const QString path = Sample(QStringLiteral("start.trb"), 3);
    CMainFrame* frame = StartAndActivate({QStringLiteral("crevon"), path});
    CCommandActions& actions = frame->GetCommandActions();
    QActionGroup* group = actions.Action(ID_VIEW_IMAGE)->actionGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    EXPECT_EQ(group->actions(), (QList<QAction*>{actions.Action(ID_VIEW_IMAGE), actions.Action(ID_VIEW_THUMBNAILS),
                                                 actions.Action(ID_VIEW_TABLE)}));
    EXPECT_EQ(actions.Action(ID_VIEW_CONTROLPANEL)->actionGroup(), nullptr);

    QMenu* view = nullptr;
    ShownMenu(frame, 2, &view);
    EXPECT_TRUE(actions.Action(ID_VIEW_CONTROLPANEL)->isChecked());
    // The marks show where the menu would draw the toolbar image.
    for (unsigned id : {ID_VIEW_IMAGE, ID_VIEW_THUMBNAILS, ID_VIEW_TABLE, ID_VIEW_CONTROLPANEL})
        EXPECT_FALSE(actions.Action(id)->isIconVisibleInMenu()) << id;
    EXPECT_TRUE(actions.Action(ID_VIEW_ZOOMIN)->isIconVisibleInMenu());
    const int mode = Doc()->m_display.viewMode;
    EXPECT_EQ(actions.Action(ID_VIEW_IMAGE)->isChecked(), mode == VIEW_IMAGE);
    EXPECT_EQ(actions.Action(ID_VIEW_THUMBNAILS)->isChecked(), mode == VIEW_THUMBNAILS);
    EXPECT_EQ(actions.Action(ID_VIEW_TABLE)->isChecked(), mode == VIEW_TABLE);
    view->hide();

    // Choosing another mode moves the one mark.
    EXPECT_TRUE(frame->SendCommand(ID_VIEW_TABLE));
    actions.UpdateActions(view->actions());
    EXPECT_TRUE(actions.Action(ID_VIEW_TABLE)->isChecked());
    EXPECT_EQ(group->checkedAction(), actions.Action(ID_VIEW_TABLE));
}
