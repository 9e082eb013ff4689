// The resource tables hang together: every button has its image, tooltip
// and prompt, every menu command its prompt, every key a valid sequence.
#include <gtest/gtest.h>

#include <QImage>
#include <QKeySequence>
#include <set>

#include "accelerators.h"
#include "commandids.h"
#include "menus.h"
#include "resstrings.h"
#include "toolbar.h"

// Zero entries are skipped and not counted; each of the 23 others needs a 16x16 image with alpha,
// a tooltip and a prompt.
TEST(Resources, ToolbarButtonsHaveImageTooltipAndPrompt)
{
    int buttons = 0;
    for (unsigned id : GetToolbarButtons()) {
        if (id == 0)
            continue;
        ++buttons;
        const char* path = GetToolbarImagePath(id);
        // A missing path ends the test before a QImage is built from it.
        ASSERT_NE(path, nullptr) << id;
        const QImage image(QString::fromLatin1(path));
        EXPECT_EQ(image.size(), QSize(16, 16)) << path;
        EXPECT_TRUE(image.hasAlphaChannel()) << path;
        EXPECT_FALSE(GetCommandTooltip(id).empty()) << id;
        EXPECT_FALSE(GetCommandPrompt(id).empty()) << id;
    }
    EXPECT_EQ(buttons, 23);
    EXPECT_EQ(GetCommandTooltip(ID_EDIT_REDO), "重新执行");
    EXPECT_EQ(GetCommandPrompt(ID_EDIT_REDO), "重新执行先前已撤消的操作");
}

// In each popup of the two menus every non-zero ID appears once and has a prompt, except
// ID_FILE_MRU_FILE1; an unknown menu ID gives an empty resource.
TEST(Resources, MenuCommandsHavePromptsAndIdsAreUniquePerPopup)
{
    for (unsigned menu : {IDR_MAINFRAME, IDR_POINT_MENU}) {
        ASSERT_FALSE(GetMenuResource(menu).empty());
        for (const MenuPopupDef& popup : GetMenuResource(menu)) {
            // The set is per popup, so one command may appear in several popups.
            std::set<unsigned> seen;
            for (const MenuItemDef& item : popup.items) {
                if (item.id == 0)
                    continue;
                EXPECT_TRUE(seen.insert(item.id).second) << item.id;
                if (item.id != ID_FILE_MRU_FILE1) {
                    EXPECT_FALSE(GetCommandPrompt(item.id).empty()) << item.id;
                }
            }
        }
    }
    EXPECT_TRUE(GetMenuResource(999).empty());
}

TEST(Resources, AcceleratorsParse)
{
    std::set<QString> keys;
    for (const AcceleratorDef& accel : GetAccelerators()) {
        // Keys are parsed as portable text; a count of 1 means a single chord, and inserting the
        // normalised string catches two entries that spell the same key differently.
        const QKeySequence seq(QString::fromLatin1(accel.keys), QKeySequence::PortableText);
        EXPECT_EQ(seq.count(), 1) << accel.keys;
        EXPECT_TRUE(keys.insert(seq.toString()).second) << accel.keys;
    }
    EXPECT_EQ(GetAccelerators().size(), 16u);
}

TEST(Resources, DocumentStringsAndImages)
{
    EXPECT_EQ(GetDocString(DOCSTR_WINDOW_TITLE), "KelvaneV1.0");
    EXPECT_EQ(GetDocString(DOCSTR_DOC_NAME), "缝宽数据");
    EXPECT_EQ(GetDocString(DOCSTR_FILTER_NAME), "缝宽数据(*.trb)");
    EXPECT_EQ(GetDocString(DOCSTR_FILTER_EXT), ".trb");
    EXPECT_EQ(GetDocString(DOCSTR_REG_FILE_TYPE_NAME), "Crevo Document");
    EXPECT_STREQ(GetAppTitle(), "KelvaneV1.0");
    EXPECT_STREQ(LoadResString(AFX_IDS_IDLEMESSAGE), "服务于中国建设");

    // The bar strip is 39 by 13, three 13-pixel buttons, and its corner pixel is the green that
    // LoadImageList is given as the transparent colour.
    const QImage strip(QStringLiteral(":/images/bar/bar_buttons.png"));
    EXPECT_EQ(strip.size(), QSize(39, 13));
    EXPECT_EQ(strip.pixelColor(0, 0), QColor(0, 255, 0));
    // Application icons come in 16, 32 and 48 pixels, each square.
    for (int size : {16, 32, 48})
        EXPECT_EQ(QImage(QStringLiteral(":/images/app/crevon%1.png").arg(size)).size(), QSize(size, size));
}
