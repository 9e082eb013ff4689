// The control panel's bar: sizes per state, the title strip's buttons,
// icons and tooltips, hiding, floating and docking, no drag from the strip,
// no context menu, and where the frame and the page go.
#include <QContextMenuEvent>
#include <QFrame>
#include <QMainWindow>

#include "commandfixture.h"
#include "imagelist.h"
#include "mytabctrlbar.h"
#include "syscolor.h"
#include "workspaceview.h"

namespace {

// The bar's button pictures, read from the resource image in pieces of BAR_IMAGE_SIZE, with pure
// green given as the key colour. ButtonsByDockSide expects exactly three and picks them by
// BAR_IMAGE_HIDE and by index 1 or 2 for the float button.
QList<QPixmap> ButtonImages()
{
    return LoadImageList(QStringLiteral(":/images/bar/bar_buttons.png"), BAR_IMAGE_SIZE, QColor(0, 255, 0));
}

// Both sides are converted to ARGB32 before comparing, so two pixmaps with the same pixels but
// different internal formats still compare equal.
bool SameImage(const QPixmap& a, const QPixmap& b)
{
    return a.toImage().convertToFormat(QImage::Format_ARGB32) == b.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Debug output of the program while alive.
class TraceCatcher {
public:
    // Lines left from an earlier catcher are dropped before the handler goes in. The previous
    // handler is kept so the destructor can put it back. s_lines is static because a
    // QtMessageHandler is a plain function pointer with no object to write into.
    TraceCatcher() { s_lines.clear(); m_previous = qInstallMessageHandler(&Catch); }
    ~TraceCatcher() { qInstallMessageHandler(m_previous); }
    static QStringList s_lines;

private:
    // Every message type lands here and none is passed on to the previous handler, so nothing is
    // printed while a catcher lives.
    static void Catch(QtMsgType, const QMessageLogContext&, const QString& text) { s_lines << text; }
    QtMessageHandler m_previous;
};
QStringList TraceCatcher::s_lines;

}  // namespace

// The bar under test is the frame's workspace bar. It is read only after the base SetUp has
// started the application and made the main window.
class ControlBarTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        bar = frame->m_wndWorkspace;
        Settle();
    }

    // Three passes let posted layout and resize events run, and also those they post in turn,
    // before any size is read.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // addDockWidget also moves a bar that is already docked elsewhere, so one call changes its
    // side.
    void Dock(Qt::DockWidgetArea area)
    {
        frame->addDockWidget(area, bar);
        Settle();
    }

    CMyTabCtrlBar* bar = nullptr;
};

// Each state keeps its own size. Docked left the bar starts 180 wide, and its first float is
// 180x200. The floating size set by hand (260x320) comes back at the next float. A docked width of
// 230 survives a float and dock round trip. Docked at the top it takes its height of 200, and
// docked right it reuses the vertical width 230.
TEST_F(ControlBarTest, EachStateKeepsItsOwnSize)
{
    EXPECT_EQ(bar->m_nDockSideId, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(bar->width(), 180);
    bar->setFloating(true);
    Settle();
    EXPECT_TRUE(bar->IsFloating());
    EXPECT_EQ(bar->size(), QSize(180, 200));  // the first time
    bar->resize(260, 320);
    Settle();
    bar->setFloating(false);
    Settle();
    EXPECT_EQ(bar->m_nDockSideId, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(bar->width(), 180);
    frame->resizeDocks({bar}, {230}, Qt::Horizontal);
    Settle();
    EXPECT_EQ(bar->width(), 230);
    bar->setFloating(true);
    Settle();
    EXPECT_EQ(bar->size(), QSize(260, 320));
    bar->setFloating(false);
    Settle();
    EXPECT_EQ(bar->width(), 230);
    Dock(Qt::TopDockWidgetArea);
    EXPECT_EQ(bar->m_nDockSideId, AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(bar->height(), 200);
    Dock(Qt::RightDockWidgetArea);
    EXPECT_EQ(bar->width(), 230);
}

// Asking for 10 or 5 pixels while docked clamps to exactly 32. A floating resize to 8x8 is only
// checked as at least 32, because the window's frame may add to it.
TEST_F(ControlBarTest, NeverBelowThirtyTwoPixels)
{
    frame->resizeDocks({bar}, {10}, Qt::Horizontal);
    Settle();
    EXPECT_EQ(bar->width(), 32);
    Dock(Qt::BottomDockWidgetArea);
    frame->resizeDocks({bar}, {5}, Qt::Vertical);
    Settle();
    EXPECT_EQ(bar->height(), 32);
    bar->setFloating(true);
    Settle();
    bar->resize(8, 8);
    EXPECT_GE(bar->width(), 32);
    EXPECT_GE(bar->height(), 32);
}

// Docked top or bottom, the strip runs vertically and the two 12x12 buttons stack in its left
// column at y 3 and 17. Docked left or right, they sit in a row at the strip's right end, the
// float button 14 pixels left of the hide button (w-31 against w-17). The float icon is picture 2
// when docked horizontally and picture 1 when docked vertically.
TEST_F(ControlBarTest, ButtonsByDockSide)
{
    const QList<QPixmap> images = ButtonImages();
    ASSERT_EQ(images.size(), 3);
    const struct { Qt::DockWidgetArea area; bool horz; } sides[] = {
        {Qt::LeftDockWidgetArea, false}, {Qt::TopDockWidgetArea, true},
        {Qt::RightDockWidgetArea, false}, {Qt::BottomDockWidgetArea, true},
    };
    for (const auto& side : sides) {
        Dock(side.area);
        SCOPED_TRACE(side.area);
        const int w = bar->GetTitleStrip()->width();
        EXPECT_EQ(bar->IsDockedHorz(), side.horz);
        EXPECT_EQ(bar->IsDockedVert(), !side.horz);
        EXPECT_EQ(bar->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar), side.horz);
        EXPECT_TRUE(SameImage(bar->m_btnHide->GetIcon(), images[BAR_IMAGE_HIDE]));
        EXPECT_TRUE(SameImage(bar->m_btnFloat->GetIcon(), images[side.horz ? 2 : 1]));
        if (side.horz) {
            EXPECT_EQ(bar->m_btnHide->geometry(), QRect(2, 3, 12, 12));
            EXPECT_EQ(bar->m_btnFloat->geometry(), QRect(2, 17, 12, 12));
        } else {
            EXPECT_EQ(bar->m_btnFloat->geometry(), QRect(w - 31, 3, 12, 12));
            EXPECT_EQ(bar->m_btnHide->geometry(), QRect(w - 17, 3, 12, 12));
        }
        EXPECT_TRUE(bar->m_btnHide->isVisible());
        EXPECT_TRUE(bar->m_btnFloat->isVisible());
    }
    // Floating drops the custom title strip in favour of the dock widget's own title, so both
    // buttons hide. Their tooltips stay the same.
    bar->setFloating(true);
    Settle();
    EXPECT_EQ(bar->titleBarWidget(), nullptr);  // the dock widget's own title
    EXPECT_TRUE(bar->m_btnHide->isHidden());
    EXPECT_TRUE(bar->m_btnFloat->isHidden());
    EXPECT_EQ(bar->m_btnHide->toolTip(), QStringLiteral("隐藏控制面板"));
    EXPECT_EQ(bar->m_btnFloat->toolTip(), QStringLiteral("浮动控制面板"));
}

// The hide takes effect at the click with no event loop pass. The View menu's check mark reads the
// bar's visibility, and the same command shows the bar again.
TEST_F(ControlBarTest, HideButtonHidesAtOnceAndTheMenuMarkFollows)
{
    EXPECT_EQ(Checked(ID_VIEW_CONTROLPANEL), 1);
    QTest::mouseClick(bar->m_btnHide, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(Checked(ID_VIEW_CONTROLPANEL), 0);
    ASSERT_TRUE(Send(ID_VIEW_CONTROLPANEL));
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(ControlBarTest, FloatButtonAndDoubleClicksToggleFloating)
{
    // The float button floats the bar. A double click on the margin returns it to the left, where
    // it was docked. A double click on the title strip floats it once more.
    QTest::mouseClick(bar->m_btnFloat, Qt::LeftButton, {}, QPoint(6, 6));
    Settle();
    EXPECT_TRUE(bar->isFloating());
    // A double click on the bar's own margin docks it again.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(1, bar->height() - 2), bar->mapToGlobal(QPointF(1, bar->height() - 2)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &dbl);
    Settle();
    EXPECT_FALSE(bar->isFloating());
    EXPECT_EQ(bar->m_nDockSideId, AFX_IDW_DOCKBAR_LEFT);
    QTest::mouseDClick(bar->GetTitleStrip(), Qt::LeftButton, {}, QPoint(20, 10));
    Settle();
    EXPECT_TRUE(bar->isFloating());
}

TEST_F(ControlBarTest, TheStripNeverDragsTheBarAndShowsNoMenu)
{
    QWidget* strip = bar->GetTitleStrip();
    // The press starts on the strip and the moves go 40 pixels at a time far across the frame. A
    // strip that started a dock drag would leave the bar floating or on another side.
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(20, 10));
    for (int x = 40; x <= 600; x += 40)
        QTest::mouseMove(strip, QPoint(x, 200));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(600, 200));
    Settle();
    EXPECT_FALSE(bar->isFloating());
    EXPECT_EQ(frame->dockWidgetArea(bar), Qt::LeftDockWidgetArea);

    // The context menu event is accepted, so it does not travel on to the main window. No popup
    // opens, and the only sign of the event is the trace line.
    TraceCatcher trace;
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(20, 10), strip->mapToGlobal(QPoint(20, 10)));
    QApplication::sendEvent(strip, &menu);
    EXPECT_TRUE(menu.isAccepted());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(TraceCatcher::s_lines.contains(QStringLiteral("No control bar menu defined.")));
}

TEST_F(ControlBarTest, FrameAndPageFollowTheState)
{
    // In the floating case the frame is inset 5 on each side (180-10=170 wide), and the page sits
    // 3 inside it (8,8). Docked horizontally, the frame starts at x 17, clear of the strip's
    // column. Docked vertically, it starts at y 20, below the strip. A 10x10 client gives zero
    // sizes rather than negative ones.
    const struct { bool floating, horz; QSize client; QRect tab, page; } cases[] = {
        {true, false, {180, 200}, {5, 5, 170, 193}, {8, 8, 164, 185}},
        {false, true, {600, 200}, {17, 5, 575, 183}, {20, 8, 569, 175}},
        {false, false, {180, 700}, {5, 20, 163, 669}, {8, 23, 157, 661}},
        {false, false, {10, 10}, {5, 20, 0, 0}, {8, 23, 0, 0}},
    };
    for (const auto& c : cases) {
        const TabBarPlacement place = PlaceTabBar(c.floating, c.horz, c.client);
        EXPECT_EQ(place.tab, c.tab);
        EXPECT_EQ(place.page, c.page);
    }
    // Docked left, in the bar: the page 3 pixels inside the frame's left.
    QFrame* tab = bar->m_tabCtrl;
    const QRect page = bar->m_dlgPage->geometry();
    EXPECT_EQ(page.left() - tab->geometry().left(), 3);
    EXPECT_EQ(page.top() - tab->geometry().top(), 3);
    EXPECT_EQ(tab->geometry().top(), 0);  // just below the strip
}

// Raised, the top-left pixel has the highlight colour and pixel (11,11), the far corner of the
// 12x12 button, has the dark shadow. Pressed, the two swap and the icon rectangle moves down and
// right by one pixel.
TEST_F(ControlBarTest, ButtonsLookRaisedAndSunkenWhilePressed)
{
    CMyButton* button = bar->m_btnHide;
    const QColor light = QColorFromRef(GetSysColor(COLOR_BTNHIGHLIGHT));
    const QColor dark = QColorFromRef(GetSysColor(COLOR_3DDKSHADOW));
    const QImage up = button->grab().toImage();
    EXPECT_EQ(QColor(up.pixel(0, 0)), light);
    EXPECT_EQ(QColor(up.pixel(11, 11)), dark);
    EXPECT_EQ(button->m_rcIcon, button->rect());
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(6, 6));
    const QImage down = button->grab().toImage();
    EXPECT_EQ(QColor(down.pixel(0, 0)), dark);
    EXPECT_EQ(QColor(down.pixel(11, 11)), light);
    EXPECT_EQ(button->m_rcIcon, button->rect().translated(1, 1));
    // Released away from the button: no hide.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_FALSE(button->m_bPressed);
    EXPECT_TRUE(bar->isVisible());
}
