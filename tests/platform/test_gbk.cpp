#include <gtest/gtest.h>

#include "gbk.h"

TEST(Gbk, RoundTripAndCutCharacters)
{
    char field[8];
    QStringToGbkField(QString::fromUtf8("新构件AB"), field);
    EXPECT_EQ(GbkToQString(field), QString::fromUtf8("新构件A"));  // 3x2 + 1 = 7 bytes

    const char cut[4] = {'A', static_cast<char>(0xB2), 0, 0};  // half of a character
    EXPECT_EQ(GbkToQString(cut), QStringLiteral("A"));

    const char full[3] = {'x', 'y', 'z'};  // no NUL: all bytes are text
    EXPECT_EQ(GbkToQString(full), QStringLiteral("xyz"));

    EXPECT_EQ(QStringToGbk(QString::fromUtf8("检测")).toHex(), QByteArray("bcecb2e2"));
}
