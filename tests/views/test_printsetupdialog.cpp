// The print-setup dialog, its page-settings page and the check-box lists.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "checkcombobox.h"
#include "crevonappcore.h"
#include "dialogunits.h"
#include "dlgprintpage.h"
#include "dlgprintset.h"
#include "freshfolders.h"
#include "gbk.h"
#include "logfont.h"
#include "printdlgids.h"
#include "printerdefaults.h"
#include "printsettings.h"
#include "settingsfile.h"
#include "spinbutton.h"

namespace {

// Returns the text of the page's control with this id. The static_cast assumes the control is a
// QLineEdit, so callers pass only edit ids, never spin or combo ids.
QString Text(const CDlgPrintPage& page, int id)
{
    return static_cast<QLineEdit*>(page.Item(id))->text();
}

// One left click on a spin arrow. The tests below expect each click to move the buddy field by
// exactly one step, for example 0.7 to 0.8 on a margin.
void Click(QToolButton* arrow)
{
    QTest::mouseClick(arrow, Qt::LeftButton);
}

// Reads the whole print-settings file as raw bytes. When the file does not exist the stream fails
// and the vector is empty, which is how the first-show test tells that nothing has been written
// yet.
std::vector<char> FileBytes()
{
    std::ifstream in(GetSettingsFilePath(PRINT_SETTINGS_NAME), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Turns the first count entries of a UTF-8 C array into QStrings, keeping their order. The count
// must not exceed the array's length.
QStringList Names(const char* const* names, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::fromUtf8(names[i]);
    return list;
}

// The seven print-item names, in the order the check-box list shows them. Tests compare whole
// lists against this array, so a change in order or spelling breaks them.
const char* const kPrintItems[] = {"构件数据", "测点数据", "裂缝图像", "标题", "页眉", "页脚", "页码"};

}  // namespace

// Clicking a row and pressing Space on the current row should each flip that row's check state
// while the popup stays open. An index outside the seven items should give -1 from both the query
// and the setter.
TEST(CheckComboBox, ClickAndSpaceToggleAndTheListStaysOpen)
{
    CCheckComboBox box;
    box.addItems(Names(kPrintItems, 7));
    box.resize(200, box.sizeHint().height());
    box.show();
    box.showPopup();
    QAbstractItemView* list = box.view();
    ASSERT_TRUE(list->isVisible());
    // The click point is the centre of row 1's visual rect. Checking that rect's height against
    // ItemHeight makes sure the click lands inside the intended row, not on a neighbour.
    const QRect second = list->visualRect(box.model()->index(1, 0));
    EXPECT_EQ(second.height(), box.ItemHeight());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(box.IsItemChecked(1), 1);
    EXPECT_TRUE(list->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(box.IsItemChecked(1), 0);

    // Moving the view's current index to row 4 makes that row the target of the Space key, without
    // any mouse click.
    list->setCurrentIndex(box.model()->index(4, 0));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(box.IsItemChecked(4), 1);
    EXPECT_TRUE(list->isVisible());
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(box.IsItemChecked(4), 0);
    box.hidePopup();
    // Index 9 lies past the last item (6). Both calls report -1 and change nothing.
    EXPECT_EQ(box.IsItemChecked(9), -1);
    EXPECT_EQ(box.SetItemChecked(9, 1), -1);
}

// CheckedText joins the checked names in list order with the separator, and gives an empty string
// when nothing is checked.
TEST(CheckComboBox, ClosedFaceJoinsTheTickedNames)
{
    CCheckComboBox box;
    box.addItems(Names(kPrintItems, 7));
    EXPECT_EQ(box.CheckedText(), QString());
    for (int i = 0; i < 3; ++i)
        box.SetItemChecked(i, 1);
    EXPECT_EQ(box.CheckedText(), QStringLiteral("构件数据, 测点数据, 裂缝图像"));
    // As the next expectation shows, an empty separator falls back to "; ". With "|   " the
    // expected text has a single space after the bar, so the trailing blanks are reduced to one.
    box.SetListSeparator(QString());
    EXPECT_EQ(box.CheckedText(), QStringLiteral("构件数据; 测点数据; 裂缝图像"));
    box.SetListSeparator(QStringLiteral("|   "));
    box.SetItemChecked(1, 0);
    EXPECT_EQ(box.CheckedText(), QStringLiteral("构件数据| 裂缝图像"));
    // The face shows the text, whatever item the list last pointed at.
    box.setCurrentIndex(5);
    EXPECT_EQ(box.CheckedText(), QStringLiteral("构件数据| 裂缝图像"));
}

// The page builds its controls from a template. Each of the six spins should be bound to a
// read-only buddy edit, sit flush to the edit's right with the same top, and carry its own range:
// margins 0 to 100, start page 1 to 50, columns 1 to 8.
TEST(PrintPage, BuiltFromItsTemplate)
{
    CDlgPrintPage page;
    struct Spin {
        int id, buddy, min, max;
    };
    for (const Spin& s : {Spin{IDC_PAGE_TOP_SPIN, IDC_PAGE_TOP, 0, 100}, {IDC_PAGE_BOTTOM_SPIN, IDC_PAGE_BOTTOM, 0, 100},
                          {IDC_PAGE_LEFT_SPIN, IDC_PAGE_LEFT, 0, 100}, {IDC_PAGE_RIGHT_SPIN, IDC_PAGE_RIGHT, 0, 100},
                          {IDC_PAGE_STARTPAGE_SPIN, IDC_PAGE_STARTPAGE, 1, 50}, {IDC_PAGE_COLUMNS_SPIN, IDC_PAGE_COLUMNS, 1, 8}}) {
        // The loop body is shared, so the spin id is attached to any failure to show which spin
        // failed.
        SCOPED_TRACE(s.id);
        CSpinButton* spin = page.Spin(s.id);
        auto* buddy = qobject_cast<QLineEdit*>(page.Item(s.buddy));
        ASSERT_TRUE(spin && buddy);
        EXPECT_TRUE(buddy->isReadOnly());
        EXPECT_EQ(spin->GetBuddy(), buddy);
        // QRect::right() is left + width - 1, so the +1 means the spin touches the edit with
        // neither a gap nor an overlap.
        EXPECT_EQ(spin->geometry().left(), buddy->geometry().right() + 1);
        EXPECT_EQ(spin->geometry().top(), buddy->geometry().top());
        EXPECT_EQ(spin->GetRangeMin(), s.min);
        EXPECT_EQ(spin->GetRangeMax(), s.max);
    }
    // Unlike the numeric buddies, the title, header and footer fields take free text, so they must
    // be editable.
    for (int id : {IDC_PAGE_TITLE, IDC_PAGE_HEADER, IDC_PAGE_FOOTER}) {
        auto* edit = qobject_cast<QLineEdit*>(page.Item(id));
        ASSERT_NE(edit, nullptr);
        EXPECT_FALSE(edit->isReadOnly());
    }
    // Collects a combo box's item texts. A widget that is null or not a combo yields an empty
    // list, so a wrong id fails the comparison instead of crashing.
    auto items = [](QWidget* w) {
        QStringList list;
        auto* box = qobject_cast<QComboBox*>(w);
        for (int i = 0; box && i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    };
    EXPECT_EQ(items(page.Item(IDC_PAGE_FORMAT)), (QStringList{"1", ".1.", "--1--", "第1页", "共1页 第1页"}));
    EXPECT_EQ(items(page.Item(IDC_PAGE_POSITION)),
              (QStringList{"顶部居左", "顶部居中", "顶部居右", "底部居左", "底部居中", "底部居右"}));
    EXPECT_EQ(items(page.m_comboPrintItems), Names(kPrintItems, 7));
    EXPECT_EQ(items(page.m_comboImageItems), (QStringList{"标尺", "缝宽标示", "缝宽值", "测点信息"}));
    EXPECT_EQ(static_cast<QPushButton*>(page.Item(IDC_PAGE_TITLEFONT))->text(), QStringLiteral("标题字体"));
    EXPECT_EQ(static_cast<QPushButton*>(page.Item(IDC_PAGE_TABLEFONT))->text(), QStringLiteral("表格字体"));
    // The preview control itself stays hidden. GrabPreview below uses only its geometry as the
    // area where the page draws the preview.
    EXPECT_TRUE(page.Item(IDC_PAGE_PREVIEW)->isHidden());
    EXPECT_EQ(page.font().family(), CDialogUnits::DialogFont().family());
}

// Numbers are written into the fields while the default locale is German, yet they must come out
// with a '.' decimal point. The test also covers spin positions in tenths, the clamping of a start
// page beyond the spin's range, unchecked list items, and reading everything back with
// ControlsToSettings.
TEST(PrintPage, ShowsTheSettingsWithPointDecimalsWhateverTheLocale)
{
    // German formatting would use a comma as the decimal separator, so setting it before the page
    // is built catches any locale-dependent formatting.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CDlgPrintPage page;
    page.m_settings.margins[0] = 0.7f;
    page.m_settings.startPage = 60;
    page.m_settings.printItems[1] = 0;
    page.m_settings.imageItems[3] = 0;
    page.SettingsToControls();
    // The locale is restored right after SettingsToControls so later tests format normally. The
    // fields already hold their text by then.
    QLocale::setDefault(QLocale::c());

    EXPECT_EQ(Text(page, IDC_PAGE_TOP), QStringLiteral("0.7"));
    // Bottom, left, columns and position were not set above, so they show the PrintSettings
    // defaults: 2.0, 1.5, 2 and the last position entry.
    EXPECT_EQ(Text(page, IDC_PAGE_BOTTOM), QStringLiteral("2.0"));
    EXPECT_EQ(Text(page, IDC_PAGE_LEFT), QStringLiteral("1.5"));
    EXPECT_EQ(Text(page, IDC_PAGE_STARTPAGE), QStringLiteral("60"));
    EXPECT_EQ(Text(page, IDC_PAGE_COLUMNS), QStringLiteral("2"));
    EXPECT_EQ(static_cast<QComboBox*>(page.Item(IDC_PAGE_POSITION))->currentText(), QStringLiteral("底部居右"));
    EXPECT_EQ(page.m_comboPrintItems->CheckedText(),
              QStringLiteral("构件数据, 裂缝图像, 标题, 页眉, 页脚, 页码"));
    EXPECT_EQ(page.m_comboImageItems->CheckedText(), QStringLiteral("标尺, 缝宽标示, 缝宽值"));

    CSpinButton* top = page.Spin(IDC_PAGE_TOP_SPIN);
    // Margin spins count in tenths: 0.7 maps to position 7, and each arrow step adds or subtracts
    // 0.1.
    EXPECT_EQ(top->GetPos(), 7);
    EXPECT_EQ(page.Spin(IDC_PAGE_STARTPAGE_SPIN)->GetPos(), 50);  // the spin's range ends there
    Click(top->UpButton());
    EXPECT_EQ(Text(page, IDC_PAGE_TOP), QStringLiteral("0.8"));
    Click(top->DownButton());
    Click(top->DownButton());
    EXPECT_EQ(Text(page, IDC_PAGE_TOP), QStringLiteral("0.6"));
    // The Up arrow key pressed in the edit itself steps like the spin's up button, taking 0.6 back
    // to 0.7.
    QTest::keyClick(page.Item(IDC_PAGE_TOP), Qt::Key_Up);  // arrow keys in the field
    EXPECT_EQ(Text(page, IDC_PAGE_TOP), QStringLiteral("0.7"));

    // ControlsToSettings reads the fields back. The start page keeps 60 from its text even though
    // the spin stopped at 50, and the unchecked entries stay 0.
    page.ControlsToSettings();
    EXPECT_EQ(page.m_settings.margins[0], 0.7f);
    EXPECT_EQ(page.m_settings.startPage, 60);
    EXPECT_EQ(page.m_settings.printItems[1], 0);
    EXPECT_EQ(page.m_settings.imageItems[3], 0);
}

// ControlsToSettings stores each text in GBK, in at most 99 bytes plus the terminating NUL, and
// cuts only between whole characters. Items beyond the lengths of the visible lists must be left
// as they were.
TEST(PrintPage, TextsAreStoredAsAtMost99BytesOfWholeCharacters)
{
    CDlgPrintPage page;
    // printItems has more slots than the seven list rows, and imageItems more than the four image
    // rows. These marker values show whether storing the lists overwrites slots they do not show.
    page.m_settings.printItems[8] = 5;  // entries beyond the lists are kept
    page.m_settings.imageItems[6] = 7;
    page.SettingsToControls();
    static_cast<QLineEdit*>(page.Item(IDC_PAGE_TITLE))->setText(QString(120, QLatin1Char('x')));
    // In GBK each of these characters takes two bytes, so 120 of them need 240 bytes. 49
    // characters use 98 bytes; a 50th would need 100, more than the 99 allowed, so it is dropped
    // whole rather than half stored.
    static_cast<QLineEdit*>(page.Item(IDC_PAGE_HEADER))->setText(QString(120, QChar(0x88C2)));  // 裂
    // The %1 is stored literally; no number is substituted at this point.
    static_cast<QLineEdit*>(page.Item(IDC_PAGE_FOOTER))->setText(QStringLiteral("第%1页"));
    page.ControlsToSettings();
    // Each ASCII 'x' is one byte, so 120 characters are cut to exactly 99.
    EXPECT_EQ(std::string(page.m_settings.titleText), std::string(99, 'x'));
    EXPECT_EQ(std::strlen(page.m_settings.headerText), 98u);
    EXPECT_EQ(GbkToQString(page.m_settings.headerText), QString(49, QChar(0x88C2)));
    EXPECT_EQ(GbkToQString(page.m_settings.footerText), QStringLiteral("第%1页"));
    EXPECT_EQ(page.m_settings.printItems[8], 5);
    EXPECT_EQ(page.m_settings.imageItems[6], 7);
}

// OnTitleFont opens a modal QFontDialog that shows the stored title font (20 points here). It
// stores the accepted choice as a LOGFONT whose lfHeight is minus the point size, with the italic
// and underline flags set. The other LOGFONT fields and the table font must stay as they were.
TEST(PrintPage, FontDialogWorksInPointsAndStoresNegativePoints)
{
    CDlgPrintPage page;
    const LOGFONT before = page.m_settings.titleFont;
    int shownPoints = 0;
    // OnTitleFont blocks until its dialog closes. A zero-delay single shot queues this lambda so
    // it runs inside the dialog's modal event loop, where it can change the font and accept.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QFont font = dialog->currentFont();
        shownPoints = font.pointSize();
        font.setPointSize(15);
        font.setItalic(true);
        font.setUnderline(true);
        dialog->setCurrentFont(font);
        dialog->accept();
    });
    page.OnTitleFont();
    EXPECT_EQ(shownPoints, 20);
    const LOGFONT& after = page.m_settings.titleFont;
    // A choice of 15 points is stored as -15.
    EXPECT_EQ(after.lfHeight, -15);
    EXPECT_EQ(after.lfItalic, 1);
    EXPECT_EQ(after.lfUnderline, 1);
    EXPECT_EQ(after.lfStrikeOut, 0);
    EXPECT_EQ(after.lfWidth, before.lfWidth);
    EXPECT_EQ(after.lfPitchAndFamily, before.lfPitchAndFamily);
    EXPECT_EQ(after.lfCharSet, before.lfCharSet);
    // The comparison covers all 32 bytes of the face field, so even bytes after the NUL must be
    // unchanged.
    EXPECT_EQ(std::memcmp(after.lfFaceName, before.lfFaceName, 32), 0);  // face not changed
    EXPECT_TRUE(page.m_settings.tableFont == PrintSettings().tableFont);

    // Another face is stored in GBK.
    QString picked;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Takes the first installed family that differs from the current one. The dialog may
        // substitute a family, so picked is read back from the dialog after setCurrentFont.
        for (const QString& family : QFontDatabase::families())
            if (family != dialog->currentFont().family() && picked.isEmpty())
                picked = family;
        QFont font(picked);
        font.setPointSize(11);
        dialog->setCurrentFont(font);
        picked = dialog->currentFont().family();
        dialog->accept();
    });
    page.OnTitleFont();
    EXPECT_EQ(page.m_settings.titleFont.lfHeight, -11);
    // The face is stored as GBK in the 32-byte field. The expectation keeps only the first 31
    // characters of the family, one short of the field's size.
    EXPECT_EQ(GbkToQString(page.m_settings.titleFont.lfFaceName), picked.left(31));

    // Cancel keeps the font.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    page.OnTableFont();
    EXPECT_TRUE(page.m_settings.tableFont == PrintSettings().tableFont);
}

// When lfFaceName holds no NUL, QFontFromLogFont should read only the 32 bytes of that field,
// giving 16 two-byte characters, and not run on into the following field.
TEST(PrintPage, FaceNameWithoutNulIsReadWithinItsField)
{
    // A damaged file: 16 characters "宋" fill the 32-byte face, no NUL; the
    // table font's height follows in the record.
    PrintSettings settings;
    // The loop steps two bytes at a time, so 16 copies fill exactly 32 bytes and leave no room for
    // a NUL.
    for (int i = 0; i < 32; i += 2)
        std::memcpy(settings.titleFont.lfFaceName + i, "\xCB\xCE", 2);
    EXPECT_EQ(QFontFromLogFont(settings.titleFont).families().value(0), QString(16, QChar(0x5B8B)));
}

namespace {

// The preview of the page as drawn, and where its page outline lies.
struct Preview {
    // The whole page rendered into an RGB32 image.
    QImage image;
    // The geometry of the preview control, inside which the page outline is centred.
    QRect area;
    // The expected page rectangle in image pixels: 38 x 55 when the page is taller than wide,
    // otherwise 55 x 38, centred in area with integer halving.
    int left, top, w, h;
};

// Sets the column count and calls SettingsToControls so the preview is drawn with it, then renders
// the page. Worked example for a portrait page: if the area is 100 pixels wide starting at x = 10,
// then left = 10 + 50 - 19 = 41.
Preview GrabPreview(CDlgPrintPage& page, int columns)
{
    page.m_settings.imageColumns = columns;
    page.SettingsToControls();
    Preview p;
    p.image = QImage(page.size(), QImage::Format_RGB32);
    page.render(&p.image);
    p.area = page.Item(IDC_PAGE_PREVIEW)->geometry();
    // tall is true only when the height is strictly greater than the width, so a square page
    // counts as landscape.
    const bool tall = page.m_pageHeight > page.m_pageWidth;
    p.w = tall ? 38 : 55;
    p.h = tall ? 55 : 38;
    p.left = p.area.left() + p.area.width() / 2 - p.w / 2;
    p.top = p.area.top() + p.area.height() / 2 - p.h / 2;
    return p;
}

// Colours must match pure black exactly; a grey pixel from anti-aliasing would make this check
// fail.
bool Black(const Preview& p, int x, int y)
{
    return p.image.pixel(x, y) == qRgb(0, 0, 0);
}

bool White(const Preview& p, int x, int y)
{
    return p.image.pixel(x, y) == qRgb(255, 255, 255);
}

}  // namespace

// For each orientation, the page outline is drawn in black one pixel up and to the left of the
// computed rectangle, with a white inside. A black shadow runs one pixel beyond the unmoved
// rectangle on the right and bottom, and the dialog background shows elsewhere.
TEST(PrintPage, PreviewPageInBothOrientations)
{
    CDlgPrintPage page;
    for (bool portrait : {true, false}) {
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        page.m_pageWidth = portrait ? 2100 : 2970;
        page.m_pageHeight = portrait ? 2970 : 2100;
        const Preview p = GrabPreview(page, 1);
        ASSERT_FALSE(p.area.isEmpty());
        // The top-left pixel of the area is dialog background. It serves as the reference colour
        // and must not be black, or the later checks would prove nothing.
        const QRgb face = p.image.pixel(p.area.topLeft());
        EXPECT_NE(face, qRgb(0, 0, 0));
        // Outline of the white page, moved one up and left.
        const int l = p.left - 1, t = p.top - 1, r = l + p.w - 1, b = t + p.h - 1;
        EXPECT_TRUE(Black(p, l, t));
        EXPECT_TRUE(Black(p, r, t));
        EXPECT_TRUE(Black(p, l, b));
        EXPECT_TRUE(White(p, l + 1, t + 1));
        // The shadow, one down and right of the unmoved page.
        EXPECT_TRUE(Black(p, p.left + p.w, p.top + p.h));
        EXPECT_TRUE(Black(p, p.left + p.w, p.top + 1));
        // The shadow starts one pixel below the page's top, so the pixel at the page's top-right
        // stays background.
        EXPECT_EQ(p.image.pixel(p.left + p.w, p.top), face);
        EXPECT_EQ(p.image.pixel(p.left + p.w + 1, p.top + p.h), face);
        EXPECT_EQ(p.image.pixel(l - 1, t), face);
    }
}

// The grid geometry is worked out again here. The grid starts 2 pixels in from the outline's left
// and 4 down from its top, ends 4 above its bottom, and is w - 5 wide. Cells keep a 640:480 shape,
// and as many whole rows are drawn as fit.
TEST(PrintPage, PreviewGridFollowsTheColumns)
{
    CDlgPrintPage page;
    for (bool portrait : {true, false}) {
        page.m_pageWidth = portrait ? 2100 : 2970;
        page.m_pageHeight = portrait ? 2970 : 2100;
        for (int c = 1; c <= 8; ++c) {
            SCOPED_TRACE(testing::Message() << (portrait ? "portrait" : "landscape") << " columns " << c);
            const Preview p = GrabPreview(page, c);
            int gl = p.left - 1 + 2;
            const int gt = p.top - 1 + 4;
            const int gw = p.w - 5, gb = p.top - 1 + p.h - 4, gh = gb - gt;
            // The cell width comes from the grid width. If one cell would be taller than the grid,
            // the cells are scaled down to the grid height and the grid is centred across.
            // Landscape, 1 column: gw = 50 gives ch = 37.5, more than gh = 30, so ch = 30, cw = 40
            // and gl moves right by 5. Portrait, 1 column: gw = 33 gives ch = 24.75 and rows = 1,
            // since the bottom of a second row at gt + 49 passes gb = gt + 47.
            float cw = float(gw) / float(c), ch = cw / 640.0f * 480.0f;
            if (int(ch) > gh) {
                ch = float(gh);
                cw = ch / 480.0f * 640.0f;
                gl += int((float(gw) - float(c) * cw) / 2.0f);
            }
            int rows = 0;
            while (gt + int(float(rows + 1) * ch) <= gb)
                ++rows;
            EXPECT_GE(rows, 1);
            for (int r = 0; r < rows; ++r) {
                for (int i = 0; i < c; ++i) {
                    const int x0 = int(float(gl) + float(i) * cw), y0 = int(float(gt) + float(r) * ch);
                    const int x1 = int(float(gl) + float(i + 1) * cw), y1 = int(float(gt) + float(r + 1) * ch);
                    EXPECT_TRUE(Black(p, x0, y0) && Black(p, x1, y0) && Black(p, x1, y1) && Black(p, x0, y1))
                        << "row " << r << " cell " << i;
                    // Cells smaller than 2 pixels across or down have no inside pixel to check.
                    if (x1 - x0 > 1 && y1 - y0 > 1) {
                        EXPECT_TRUE(White(p, x0 + 1, y0 + 1)) << "row " << r << " cell " << i;
                    }
                }
            }
            // No part of a row below the last full one.
            const int below = int(float(gt) + float(rows) * ch) + 1;
            if (below < gb) {
                EXPECT_TRUE(White(p, int(float(gl)), below)) << rows << " rows";
            }
            // Nothing at the left of the grid.
            EXPECT_TRUE(White(p, gl - 1, gt));
        }
    }
}

// Each test has fresh HOME, TMPDIR and XDG folders: no print settings file.
class PrintSetDialog : public ::testing::Test {
protected:
    // Each test gets new home, temp and XDG folders. The test stops at once if they could not be
    // set up.
    void SetUp() override
    {
        folders = std::make_unique<FreshFolders>();
        ASSERT_TRUE(folders->Ready()) << "no fresh folders in " << QDir::tempPath().toStdString();
    }
    void TearDown() override
    {
        // s_nLastPrintTab is static and outlives each dialog. It is reset here so the tab one test
        // leaves does not carry into the next.
        CDlgPrintSet::s_nLastPrintTab = 0;
        folders.reset();
    }

    std::unique_ptr<FreshFolders> folders;
};

// The tab index at accept time is remembered. The second dialog opens on tab 1 and is rejected,
// and the third still opens on tab 1 with the page visible.
TEST_F(PrintSetDialog, OpensOnTheTabUsedLast)
{
    {
        CDlgPrintSet dialog;
        dialog.show();
        EXPECT_EQ(dialog.m_tab->currentIndex(), 0);
        EXPECT_EQ(dialog.m_tab->tabText(0), QStringLiteral(" 打印"));
        EXPECT_EQ(dialog.m_tab->tabText(1), QStringLiteral(" 页面"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("打印设置"));
        EXPECT_FALSE(dialog.windowIcon().isNull());
        dialog.m_tab->setCurrentIndex(1);
        dialog.accept();
    }
    {
        CDlgPrintSet dialog;
        dialog.show();
        EXPECT_EQ(dialog.m_tab->currentIndex(), 1);
        dialog.reject();
    }
    CDlgPrintSet dialog;
    dialog.show();
    EXPECT_EQ(dialog.m_tab->currentIndex(), 1);
    EXPECT_TRUE(dialog.m_page->isVisible());
}

// Constructing the dialog writes nothing. The first show writes the default record of 566 bytes,
// and reading it back must give the defaults. If a file already exists, it is shown and left
// unchanged after a reject.
TEST_F(PrintSetDialog, FirstShowWithoutFileWritesTheDefaults)
{
    CDlgPrintSet dialog;
    EXPECT_TRUE(FileBytes().empty());
    dialog.show();
    const std::vector<char> bytes = FileBytes();
    ASSERT_EQ(bytes.size(), 566u);
    PrintSettings read;
    // startPage is preset to a non-default value, so a read that failed to fill this field could
    // not pass the equality with the defaults.
    read.startPage = 5;
    ASSERT_TRUE(CCrevonAppCore::ReadPrintSettings(&read));
    EXPECT_TRUE(read == PrintSettings());

    // A stored file is shown and left as it is.
    PrintSettings stored;
    stored.margins[1] = 0.7f;
    CCrevonAppCore::WritePrintSettings(&stored);
    CDlgPrintSet second;
    second.show();
    EXPECT_EQ(Text(*second.m_page, IDC_PAGE_BOTTOM), QStringLiteral("0.7"));
    second.reject();
    PrintSettings after;
    ASSERT_TRUE(CCrevonAppCore::ReadPrintSettings(&after));
    EXPECT_TRUE(after == stored);
}

TEST_F(PrintSetDialog, DefaultRestoresThePageAndTheSpinsContinueFromIt)
{
    PrintSettings stored;
    stored.margins[0] = 4.4f;
    stored.imageColumns = 6;
    stored.startPage = 9;
    stored.printItems[2] = 0;
    CCrevonAppCore::WritePrintSettings(&stored);
    CDlgPrintSet dialog;
    dialog.show();
    CDlgPrintPage& page = *dialog.m_page;
    // These clicks and the landscape choice make the current state differ from both the stored
    // file and the defaults before Default is pressed.
    Click(page.Spin(IDC_PAGE_RIGHT_SPIN)->UpButton());
    Click(page.Spin(IDC_PAGE_COLUMNS_SPIN)->UpButton());
    EXPECT_EQ(Text(page, IDC_PAGE_COLUMNS), QStringLiteral("7"));
    dialog.m_landscape->setChecked(true);

    // Default restores every page field to the PrintSettings defaults and selects A4, but keeps
    // the chosen orientation.
    QTest::mouseClick(dialog.m_btnDefault, Qt::LeftButton);
    EXPECT_EQ(Text(page, IDC_PAGE_TOP), QStringLiteral("2.0"));
    EXPECT_EQ(Text(page, IDC_PAGE_BOTTOM), QStringLiteral("2.0"));
    EXPECT_EQ(Text(page, IDC_PAGE_LEFT), QStringLiteral("1.5"));
    EXPECT_EQ(Text(page, IDC_PAGE_RIGHT), QStringLiteral("1.5"));
    EXPECT_EQ(Text(page, IDC_PAGE_COLUMNS), QStringLiteral("2"));
    EXPECT_EQ(Text(page, IDC_PAGE_STARTPAGE), QStringLiteral("1"));
    EXPECT_EQ(page.m_comboPrintItems->CheckedText(), Names(kPrintItems, 7).join(QStringLiteral(", ")));
    EXPECT_EQ(page.m_comboImageItems->CheckedText(), QStringLiteral("标尺, 缝宽标示, 缝宽值, 测点信息"));
    EXPECT_EQ(dialog.m_paperList->currentText(), QStringLiteral("A4"));
    EXPECT_TRUE(dialog.m_landscape->isChecked());  // the orientation stays
    EXPECT_EQ(page.m_pageWidth, 2970);

    // The spins continue from the restored values (2.0 to 2.1, 2 to 1, 1 to 2), which shows that
    // their positions were reset along with the text.
    Click(page.Spin(IDC_PAGE_TOP_SPIN)->UpButton());
    EXPECT_EQ(Text(page, IDC_PAGE_TOP), QStringLiteral("2.1"));
    Click(page.Spin(IDC_PAGE_COLUMNS_SPIN)->DownButton());
    EXPECT_EQ(Text(page, IDC_PAGE_COLUMNS), QStringLiteral("1"));
    Click(page.Spin(IDC_PAGE_STARTPAGE_SPIN)->UpButton());
    EXPECT_EQ(Text(page, IDC_PAGE_STARTPAGE), QStringLiteral("2"));
}

// How OnDefault picks the paper: an entry beginning with A4 wins over an earlier one that only
// contains a4 in lower case. Without either, index 6 is chosen if the list has that many entries,
// and otherwise the selection stays.
TEST_F(PrintSetDialog, DefaultPicksTheA4Entry)
{
    struct Case {
        QStringList entries;
        int before;
        int expected;
    };
    const Case cases[] = {
        {{"Letter", "Legal", "ISO a4 paper", "B5", "A4 (210 x 297)", "A5"}, 0, 4},
        {{"Letter", "Legal", "ISO a4 paper", "B5"}, 0, 2},
        {{"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7"}, 1, 6},
        {{"P0", "P1", "P2"}, 1, 1},  // no seventh entry: the selection stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries.join(QLatin1Char(',')).toStdString());
        CDlgPrintSet dialog;
        dialog.show();
        dialog.m_paperList->clear();
        dialog.m_paperList->addItems(c.entries);
        dialog.m_paperList->setCurrentIndex(c.before);
        dialog.OnDefault();
        EXPECT_EQ(dialog.m_paperList->currentIndex(), c.expected);
    }
}

// The last printer entry is chosen. For every paper entry it offers, the selected page size and
// paper code must convert into each other. Each named size must be offered, and removeDuplicates
// returning 0 shows no name appears twice.
TEST_F(PrintSetDialog, ThePdfOutputOffersEverySizeWithACode)
{
    CDlgPrintSet dialog;
    dialog.m_printerList->setCurrentIndex(dialog.m_printerList->count() - 1);
    QStringList names;
    for (int i = 0; i < dialog.m_paperList->count(); ++i) {
        dialog.m_paperList->setCurrentIndex(i);
        names << dialog.m_paperList->currentText();
        // Every entry stores as the code of the size it prints on.
        EXPECT_EQ(PaperCodeFromPageSize(dialog.SelectedPageSize()), dialog.SelectedPaperCode()) << i;
        EXPECT_EQ(PageSizeFromPaperCode(dialog.SelectedPaperCode()).id(), dialog.SelectedPageSize().id()) << i;
    }
    for (const char* name : {"A2", "A3", "A4", "A5", "A6", "B4", "JIS B4", "JIS B5", "Envelope B5", "PRC 16K",
                             "PRC 32K", "PRC 32K Big", "Letter / ANSI A", "Legal", "Executive (7.25 x 10.5 in)",
                             "Tabloid / ANSI B"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    EXPECT_EQ(names.removeDuplicates(), 0);
}

// Choosing landscape swaps m_pageWidth and m_pageHeight in the page, as seen once the page tab is
// shown.
TEST_F(PrintSetDialog, PreviewTurnsWithTheOrientation)
{
    CDlgPrintSet dialog;
    dialog.show();
    EXPECT_TRUE(dialog.m_portrait->isChecked());
    EXPECT_EQ(dialog.m_page->m_pageHeight, 2970);
    dialog.m_landscape->setChecked(true);
    dialog.m_tab->setCurrentIndex(1);
    EXPECT_EQ(dialog.m_page->m_pageWidth, 2970);
    EXPECT_EQ(dialog.m_page->m_pageHeight, 2100);
}

// Return, Enter and Escape pressed in the page's fields, or on the page itself, must not finish
// the dialog. Escape on the Default button does.
TEST_F(PrintSetDialog, EnterAndEscInsideThePageKeepTheDialogOpen)
{
    CDlgPrintSet dialog;
    dialog.show();
    dialog.m_tab->setCurrentIndex(1);
    bool closed = false;
    QObject::connect(&dialog, &QDialog::finished, [&] { closed = true; });
    for (int id : {IDC_PAGE_TITLE, IDC_PAGE_TOP}) {
        QWidget* field = dialog.m_page->Item(id);
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
            QTest::keyClick(field, Qt::Key(key));
    }
    QTest::keyClick(dialog.m_page, Qt::Key_Return);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(dialog.isVisible());
    // Outside the page Esc closes it.
    QTest::keyClick(dialog.m_btnDefault, Qt::Key_Escape);
    EXPECT_TRUE(closed);
}

// After the title-font dialog closes, by Escape or by Return, keyboard focus must be back on the
// title-font button. The print-setup dialog's keys must work again there: Escape rejects, Return
// or Enter accepts.
TEST_F(PrintSetDialog, EscAndEnterCloseTheDialogAfterItsFontDialog)
{
    struct Case {
        Qt::Key closeFont;  // how the font dialog is closed
        Qt::Key key;        // then pressed in the print-setup dialog
        int result;
    };
    const Case cases[] = {
        {Qt::Key_Escape, Qt::Key_Escape, QDialog::Rejected},
        {Qt::Key_Return, Qt::Key_Escape, QDialog::Rejected},
        {Qt::Key_Escape, Qt::Key_Return, QDialog::Accepted},
        {Qt::Key_Return, Qt::Key_Enter, QDialog::Accepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.closeFont << " " << c.key);
        CDlgPrintSet dialog;
        bool fontShown = false;
        QWidget* focus = nullptr;
        // The nested single shots run at different times. The outer one runs in exec's loop. The
        // first inner one runs in the font dialog's modal loop, which the click starts. The last
        // runs after the click returns, back in exec's loop.
        QTimer::singleShot(0, [&] {
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            dialog.m_tab->setCurrentIndex(1);
            auto* button = static_cast<QPushButton*>(dialog.m_page->Item(IDC_PAGE_TITLEFONT));
            QTimer::singleShot(0, [&] {
                auto* font = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
                fontShown = font != nullptr;
                if (font && QTest::qWaitForWindowActive(font))
                    QTest::keyClick(font, c.closeFont);
            });
            QTest::mouseClick(button, Qt::LeftButton);
            // The key goes where the keyboard focus is once the dialog is
            // active again (the offscreen platform needs telling).
            QTimer::singleShot(0, [&] {
                dialog.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
                focus = QApplication::focusWidget();
                if (focus)
                    QTest::keyClick(focus, c.key);
                // If neither key closed the dialog, this queued done(-1) ends exec with -1. That
                // fails the comparison instead of leaving the test waiting forever.
                QTimer::singleShot(0, &dialog, [&] { dialog.done(-1); });  // keeps the test from hanging
            });
        });
        EXPECT_EQ(dialog.exec(), c.result);
        EXPECT_TRUE(fontShown);
        EXPECT_EQ(focus, dialog.m_page->Item(IDC_PAGE_TITLEFONT));
    }
}
