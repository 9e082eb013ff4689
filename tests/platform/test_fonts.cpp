/*
 * Checks that MakeWindowsFont maps both Chinese face names to the family CjkFontFamily reports,
 * with a glyph for a CJK character, and that a height given the Windows way gives a font whose
 * ascent plus descent equals that height or is one less.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "fonts.h"

TEST(Fonts, FaceNamesMapToTheInstalledCjkFont)
{
    ASSERT_FALSE(CjkFontFamily().isEmpty());
    for (const QString& face : {QStringLiteral("宋体"), QStringLiteral("黑体")}) {
        const QFont font = MakeWindowsFont(face, 30, 400);
        EXPECT_EQ(QFontInfo(font).family(), CjkFontFamily()) << face.toStdString();
        EXPECT_TRUE(QFontMetrics(font).inFont(QChar(0x6D4B)));  // 测
    }
}

TEST(Fonts, CellHeightEqualsTheWindowsHeight)
{
    for (int height : {15, 20, 30, 40, 60}) {
        const QFontMetrics m(MakeWindowsFont(QStringLiteral("宋体"), height, 400));
        EXPECT_LE(m.ascent() + m.descent(), height) << height;
        EXPECT_GE(m.ascent() + m.descent(), height - 1) << height;
    }
    // Weight 300 maps to QFont::Light.
    EXPECT_EQ(MakeWindowsFont(QStringLiteral("黑体"), 30, 300).weight(), QFont::Light);
    // A negative height is taken as its absolute value in pixels, so -12 gives 12.
    EXPECT_EQ(MakeWindowsFont(QStringLiteral("宋体"), -12, 400).pixelSize(), 12);
}
