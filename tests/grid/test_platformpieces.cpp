// The platform pieces the grid draws and reads with: the stored font
// description, colour values, DrawText flags and key codes.

#include <gtest/gtest.h>

#include "colorref.h"
#include "drawtext.h"
#include "gbk.h"
#include "logfont.h"
#include "virtualkeys.h"

#include <cstring>

TEST(LogFont, ConvertsToAndFromQFontAndStoresTheFaceInGbk)
{
    LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfWeight = FW_SEMIBOLD;
    lf.lfItalic = 1;
    lf.lfCharSet = GB2312_CHARSET;
    // The face name is stored as GBK bytes in the fixed-size field and checked against their hex
    // dump.
    QStringToGbkField(QString::fromUtf8("宋体"), lf.lfFaceName);
    EXPECT_EQ(QByteArray(lf.lfFaceName).toHex(), QByteArray("cbcecce5"));

    const QFont f = QFontFromLogFont(lf);
    // A negative lfHeight is a character height in pixels, so -12 gives pixel size 12; FW_SEMIBOLD
    // maps to DemiBold and back to 600.
    EXPECT_EQ(f.pixelSize(), 12);
    EXPECT_EQ(f.weight(), QFont::DemiBold);
    EXPECT_TRUE(f.italic());
    EXPECT_EQ(f.families().value(0), QString::fromUtf8("宋体"));

    const LOGFONT back = LogFontFromQFont(f);
    EXPECT_EQ(back.lfHeight, -12);
    EXPECT_EQ(back.lfWeight, 600);
    EXPECT_EQ(back.lfItalic, 1);
    // The face field is 32 bytes; comparing all of them checks that the round trip kept the GBK
    // bytes and the zeros after them.
    EXPECT_EQ(std::memcmp(back.lfFaceName, lf.lfFaceName, 32), 0);

    LOGFONT zero;  // default weight and the application's size
    EXPECT_EQ(QFontFromLogFont(zero).weight(), QFont::Normal);
    // 60 bytes are five 4-byte integers, eight single bytes and the 32-byte face.
    EXPECT_EQ(sizeof(LOGFONT), 60u);
    // A default-constructed LOGFONT must equal LOGFONT(), and the hash must tell it apart from lf.
    EXPECT_TRUE(zero == LOGFONT());
    EXPECT_FALSE(zero == lf);
    EXPECT_NE(HashLogFont(zero), HashLogFont(lf));
}

TEST(ColorRef, ChannelsAndDefault)
{
    // Red sits in the low byte, so RGB(1, 2, 3) is 0x00030201, and GetBValue reads the third byte.
    EXPECT_EQ(RGB(192, 192, 192), 0x00C0C0C0u);
    EXPECT_EQ(RGB(1, 2, 3), 0x00030201u);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
    EXPECT_EQ(QColorFromRef(RGB(10, 20, 30)), QColor(10, 20, 30));
    EXPECT_EQ(RefFromQColor(QColor(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_NE(CLR_DEFAULT, RGB(255, 255, 255));
}

TEST(DrawTextFlags, AlignmentAndEndEllipsis)
{
    struct Case {
        uint32_t format;
        int flags;
    };
    for (Case c : {Case{0x8025, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine},
                   Case{DT_RIGHT | DT_SINGLELINE | DT_BOTTOM, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine},
                   Case{DT_LEFT | DT_SINGLELINE, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine},
                   Case{DT_WORDBREAK | DT_VCENTER, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap}}) {
        EXPECT_EQ(QtTextFlagsFromFormat(c.format), c.flags) << std::hex << c.format;
    }
    const QFont font;
    const QFontMetrics fm(font);
    const QString text = "0123456789abcdef";
    const int width = fm.horizontalAdvance("0123...");
    // Eliding keeps as much text as fits in front of "..."; without the ellipsis flag the text
    // comes back whole, and at width 1 only the dots remain.
    EXPECT_EQ(ElideForFormat(text, 0x8025, width, fm), "0123...");
    EXPECT_EQ(ElideForFormat(text, 0x0025, width, fm), text);  // no ellipsis flag
    EXPECT_EQ(ElideForFormat(text, 0x8025, 1000, fm), text);
    EXPECT_EQ(ElideForFormat(text, 0x8025, 1, fm), "...");
    const QPoint at = SingleLineTopLeft(QRect(10, 20, 100, 30), DT_CENTER | DT_VCENTER, 40, fm);
    // Centring puts the 40-pixel text at 10 + (100 - 40) / 2 = 40 and splits the spare height;
    // right-bottom gives x = 10 + 100 - 40 = 70 and y = 20 + 30 - height.
    EXPECT_EQ(at, QPoint(10 + 30, 20 + (30 - fm.height()) / 2));
    EXPECT_EQ(SingleLineTopLeft(QRect(10, 20, 100, 30), DT_RIGHT | DT_BOTTOM, 40, fm),
              QPoint(70, 50 - fm.height()));
}

TEST(VirtualKeys, FromQtKeys)
{
    struct Case {
        int qt;
        unsigned vk;
    };
    // Backtab maps to VK_TAB just like Tab, and letters and digits map to their upper-case
    // character codes.
    for (Case c : {Case{Qt::Key_Tab, VK_TAB}, Case{Qt::Key_Backtab, VK_TAB}, Case{Qt::Key_Enter, VK_RETURN},
                   Case{Qt::Key_PageUp, VK_PRIOR}, Case{Qt::Key_Down, VK_DOWN}, Case{Qt::Key_Delete, 46},
                   Case{Qt::Key_A, 'A'}, Case{Qt::Key_7, '7'}, Case{Qt::Key_F1, 0}}) {
        EXPECT_EQ(VirtualKeyFromQtKey(c.qt), c.vk) << c.qt;
    }
}
