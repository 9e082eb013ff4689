// Image lists cut from the strips: the tree's images on white, the bar's
// buttons on green, the transparent colour made transparent.
#include <gtest/gtest.h>

#include "imagelist.h"

TEST(ImageList, StripsCutIntoTransparentImages)
{
    const QList<QPixmap> tree =
        LoadImageList(QStringLiteral(":/images/tree/tree_images.png"), 16, QColor(255, 255, 255));
    ASSERT_EQ(tree.size(), 6);  // 100 pixels: six whole images
    for (const QPixmap& image : tree)
        EXPECT_EQ(image.size(), QSize(16, 17));
    const QImage empty = tree[0].toImage();
    EXPECT_EQ(qAlpha(empty.pixel(8, 8)), 0);
    for (int i = 1; i <= 3; ++i) {  // point, detection member, monitoring member: drawn
        const QImage image = tree[i].toImage();
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) != 0;
        EXPECT_GT(opaque, 30) << i;
    }
    const QList<QPixmap> bar = LoadImageList(QStringLiteral(":/images/bar/bar_buttons.png"), 13, QColor(0, 255, 0));
    ASSERT_EQ(bar.size(), 3);
    EXPECT_EQ(qAlpha(bar[0].toImage().pixel(0, 0)), 0);
    EXPECT_TRUE(LoadImageList(QStringLiteral(":/images/none.png"), 16, Qt::white).isEmpty());
}
