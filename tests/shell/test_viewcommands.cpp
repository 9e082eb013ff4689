// View mode, zoom and control-panel commands: the document's display
// settings, the bytes of the display-settings file, enable and radio states.
#include <QDockWidget>
#include <QFile>

#include "commandfixture.h"
#include "datacompview.h"
#include "mytabctrlbar.h"
#include "settingsfile.h"

namespace {
// Reads the display-settings file; a file that cannot be opened gives an empty array, which never
// equals an expected file.
QByteArray SettingsFileBytes()
{
    QFile f(QString::fromStdString(GetSettingsFilePath(DISPLAY_SETTINGS_NAME)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray ExpectedFile(int32_t mode, int32_t thumb, int32_t image)
{
    // Thirty zero bytes with the settings name written over the start, followed by the three
    // values.
    QByteArray bytes(30, '\0');
    bytes.replace(0, 17, DISPLAY_SETTINGS_NAME);
    // Each value goes out as four bytes, lowest first: a mode of 2 gives 02 00 00 00.
    for (int32_t v : {mode, thumb, image})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((uint32_t(v) >> shift) & 0xFF));
    return bytes;
}
}  // namespace

using ViewCommandTest = CommandTest;

TEST_F(ViewCommandTest, ModeCommandsSetTheModeMarkItAndWriteTheFile)
{
    Load(1, 2);
    // Thumbnails appears twice, so a command that leaves the mode unchanged is shown to write the
    // file and update the comparison view again.
    const struct { unsigned id; int32_t mode; } cases[] = {
        {ID_VIEW_IMAGE, VIEW_IMAGE}, {ID_VIEW_TABLE, VIEW_TABLE}, {ID_VIEW_THUMBNAILS, VIEW_THUMBNAILS},
        {ID_VIEW_THUMBNAILS, VIEW_THUMBNAILS}};
    for (const auto& c : cases) {
        const int updates = frame->GetCompView()->GetUpdateCount();
        ASSERT_TRUE(Send(c.id));
        const DisplaySettings& d = Doc()->m_display;
        EXPECT_EQ(d.viewMode, c.mode);
        EXPECT_EQ(SettingsFileBytes(), ExpectedFile(c.mode, d.thumbZoom, d.imageZoom));
        // Each command updates the comparison view exactly once.
        EXPECT_EQ(frame->GetCompView()->GetUpdateCount(), updates + 1);
        EXPECT_EQ(Checked(ID_VIEW_IMAGE), c.mode == VIEW_IMAGE);
        EXPECT_EQ(Checked(ID_VIEW_THUMBNAILS), c.mode == VIEW_THUMBNAILS);
        EXPECT_EQ(Checked(ID_VIEW_TABLE), c.mode == VIEW_TABLE);
        // The three mode commands are shown as radio items, with only the current one checked.
        EXPECT_TRUE(frame->GetRouter().Update(c.id).m_bRadio);
    }
    // Changing the mode is no change of the data.
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Undos(), 0u);
}

TEST_F(ViewCommandTest, AModeThatCannotBeStoredIsToldOnceAndStillApplies)
{
    Load(1, 2);
    // A configuration folder below a device cannot be made.
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME under /dev/null cannot hold a folder, so writing the file fails on both
    // commands.
    qputenv("XDG_CONFIG_HOME", "/dev/null/config");
    messages.clear();
    ASSERT_TRUE(Send(ID_VIEW_IMAGE));
    ASSERT_TRUE(Send(ID_VIEW_TABLE));
    // The variable is restored before the checks so that later tests write to the folder they had.
    qputenv("XDG_CONFIG_HOME", configHome);
    EXPECT_EQ(Doc()->m_display.viewMode, VIEW_TABLE);
    // Two failed writes give one message, and the mode is still set by the second command.
    EXPECT_EQ(messages, QStringList{"无法保存设置文件：/dev/null/config/crevon/QEL_TRB1_DISP_001.ini"});
}

TEST_F(ViewCommandTest, ZoomStepsStopAtTheirLimitsAndEveryZoomWritesTheFile)
{
    Load(1, 2);
    Select(SEL_POINT, 0, 1);
    DisplaySettings& d = Doc()->m_display;
    // Zoom in and zoom out move one step; the default sets 2 for thumbnails and 4 for images,
    // whatever the start; 3 to 4 and 64 to 65 reach the values at which the enable rules below
    // stop zooming in.
    const struct { int32_t mode, thumb, image; unsigned id; int32_t thumbAfter, imageAfter; } cases[] = {
        {VIEW_THUMBNAILS, 3, 10, ID_VIEW_ZOOMIN, 4, 10},
        {VIEW_THUMBNAILS, 1, 10, ID_VIEW_ZOOMOUT, 0, 10},
        {VIEW_THUMBNAILS, 0, 10, ID_VIEW_ZOOMDEFAULT, 2, 10},
        {VIEW_IMAGE, 1, 64, ID_VIEW_ZOOMIN, 1, 65},
        {VIEW_IMAGE, 1, 1, ID_VIEW_ZOOMOUT, 1, 0},
        {VIEW_IMAGE, 1, 65, ID_VIEW_ZOOMDEFAULT, 1, 4},
    };
    for (const auto& c : cases) {
        // The three values go in the order the file writes them: mode, thumbnail zoom, image zoom.
        d = {c.mode, c.thumb, c.image};
        ASSERT_TRUE(Send(c.id)) << c.id;
        EXPECT_EQ(d.thumbZoom, c.thumbAfter);
        EXPECT_EQ(d.imageZoom, c.imageAfter);
        EXPECT_EQ(SettingsFileBytes(), ExpectedFile(c.mode, c.thumbAfter, c.imageAfter));
    }
}

TEST_F(ViewCommandTest, ZoomRulesNeedAnImageModeAStepToChangeAndAPoint)
{
    Load(2, 2);
    DisplaySettings& d = Doc()->m_display;
    struct Case { int32_t mode, thumb, image; int kind, member, point; bool in, out, def; };
    // Reading the table: thumbnail zoom 4 and image zoom 65 allow no zoom in, a zoom of 0 allows
    // no zoom out, the default is off when the current mode's zoom already is 2 or 4, and table
    // mode disables all three.
    const Case cases[] = {
        {VIEW_THUMBNAILS, 4, 4, SEL_POINT, 0, 0, false, true, true},
        {VIEW_THUMBNAILS, 0, 4, SEL_POINT, 0, 0, true, false, true},
        {VIEW_THUMBNAILS, 2, 0, SEL_MEMBER, 1, 1, true, true, false},
        {VIEW_IMAGE, 0, 65, SEL_POINT, 1, 0, false, true, true},
        {VIEW_IMAGE, 0, 4, SEL_POINT, 1, 0, true, true, false},
        {VIEW_IMAGE, 2, 0, SEL_POINT, 1, 0, true, false, true},
        {VIEW_TABLE, 2, 10, SEL_POINT, 0, 0, false, false, false},
        // No valid point: the member index or the point index is outside the data.
        {VIEW_IMAGE, 2, 10, SEL_POINT, 2, 0, false, false, false},
        {VIEW_IMAGE, 2, 10, SEL_POINT, 0, 2, false, false, false},
        {VIEW_THUMBNAILS, 2, 10, SEL_NONE, 0, -1, false, false, false},
    };
    for (const Case& c : cases) {
        d = {c.mode, c.thumb, c.image};
        Select(c.kind, c.member, c.point);
        EXPECT_EQ(Enabled(ID_VIEW_ZOOMIN), c.in) << c.mode << ' ' << c.thumb << ' ' << c.image;
        EXPECT_EQ(Enabled(ID_VIEW_ZOOMOUT), c.out) << c.mode << ' ' << c.thumb << ' ' << c.image;
        EXPECT_EQ(Enabled(ID_VIEW_ZOOMDEFAULT), c.def) << c.mode << ' ' << c.thumb << ' ' << c.image;
    }
}

TEST_F(ViewCommandTest, ControlPanelTogglesAndCarriesItsCheckMark)
{
    QDockWidget* panel = frame->m_wndWorkspace;
    // The panel starts shown with its command checked, and each send flips both.
    EXPECT_EQ(Checked(ID_VIEW_CONTROLPANEL), 1);
    ASSERT_TRUE(Send(ID_VIEW_CONTROLPANEL));
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(Checked(ID_VIEW_CONTROLPANEL), 0);
    ASSERT_TRUE(Send(ID_VIEW_CONTROLPANEL));
    EXPECT_TRUE(panel->isVisibleTo(frame));
    EXPECT_EQ(Checked(ID_VIEW_CONTROLPANEL), 1);
}
