// The tree dialog's slot layout as pure functions, and the real dialog:
// the view 5 pixels inside the page, the tree below the "全部" strip.
#include <QCheckBox>
#include <QScrollBar>

#include "commandids.h"
#include "dialogbuilder.h"
#include "dialogs.h"
#include "treefixture.h"
#include "workspacelayout.h"

namespace {

LayoutSlot MakeSlot(int kind, std::initializer_list<int> heights, int width = 50)
{
    // Each height adds one visible control with its own id and with equal minimum and normal sizes
    // of the given width; the slot itself is enabled.
    LayoutSlot slot;
    slot.nKind = kind;
    slot.bEnabled = 1;
    int c = 0;
    for (int h : heights) {
        slot.nCtrlId[c] = 1000 + c;
        slot.sizeMin[c] = QSize(width, h);
        slot.sizeNormal[c] = QSize(width, h);
        slot.bVisible[c] = 1;
        ++c;
    }
    slot.nCount = c;
    return slot;
}

}  // namespace

TEST(WorkspaceLayout, SizeAndRectsByTable)
{
    struct Row {
        const char* name;
        std::vector<LayoutSlot> layout;
        QSize client;
        int windowHeight;
        QSize size;
        std::vector<QRect> rects;  // rcCtrl of every visible control, slot by slot
    };
    // The hidden slot keeps only its 30-pixel control; the disabled slot is skipped entirely.
    LayoutSlot hidden = MakeSlot(SLOT_BOTTOM, {20, 30});
    hidden.bVisible[0] = 0;
    LayoutSlot disabled = MakeSlot(SLOT_RIGHT, {40}, 60);
    disabled.bEnabled = 0;
    // Traced for the third row: the right column takes 60 of 200, leaving the fill slot 140 wide;
    // the bottom stack needs 10 + 15 = 25, so it starts at 275 and the fill slot runs from 18 down
    // to it, 257 high. In the fourth row, right 100 plus bottom 80 is 180, not above 200 + 50, so
    // 50 is added for the fill slot: 230; with a window height of 10, 180 is above 60 and stays.
    const std::vector<Row> rows = {
        {"one fill slot", {MakeSlot(SLOT_FILL, {50})}, {180, 600}, 600, {180, 600}, {QRect(0, 18, 180, 582)}},
        {"smaller than the minimum", {MakeSlot(SLOT_FILL, {50})}, {30, 40}, 40, {50, 50}, {QRect(0, 18, 50, 32)}},
        {"fill, right column, bottom stack",
         {MakeSlot(SLOT_FILL, {50}), MakeSlot(SLOT_RIGHT, {20, 30}, 60), MakeSlot(SLOT_BOTTOM, {10, 15})},
         {200, 300},
         300,
         {200, 300},
         {QRect(0, 18, 140, 257), QRect(140, 18, 60, 20), QRect(140, 38, 60, 30), QRect(0, 275, 199, 10),
          QRect(0, 285, 199, 15)}},
        {"the minimum height counts right and bottom controls, and 50 for a fill slot",
         {MakeSlot(SLOT_FILL, {50}), MakeSlot(SLOT_RIGHT, {100}, 60), MakeSlot(SLOT_BOTTOM, {80})},
         {10, 10},
         200,
         {110, 230},
         {QRect(0, 18, 50, 132), QRect(50, 18, 60, 100), QRect(0, 150, 109, 80)}},
        {"no extra 50 when the minimum height is above the window's height + 50",
         {MakeSlot(SLOT_FILL, {50}), MakeSlot(SLOT_RIGHT, {100}, 60), MakeSlot(SLOT_BOTTOM, {80})},
         {10, 10},
         10,
         {110, 180},
         {QRect(0, 18, 50, 82), QRect(50, 18, 60, 100), QRect(0, 100, 109, 80)}},
        {"right column alone spans the width",
         {MakeSlot(SLOT_RIGHT, {25}, 70)}, {100, 100}, 100, {100, 100}, {QRect(0, 18, 100, 25)}},
        {"a hidden control takes no room, a disabled slot none at all",
         {MakeSlot(SLOT_FILL, {50}), hidden, disabled},
         {100, 100},
         100,
         {100, 100},
         {QRect(0, 18, 100, 52), QRect(0, 70, 99, 30)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<LayoutSlot> layout = row.layout;
        // The rows expect the client size back unless the minimum is larger, as with 30 by 40
        // growing to 50 by 50.
        const QSize size = CalcLayoutSize(layout.data(), int(layout.size()), row.client, row.windowHeight);
        EXPECT_EQ(size, row.size);
        CalcSlotRects(layout.data(), int(layout.size()), size);
        // Only the visible controls of enabled slots are collected, in slot and control order, to
        // match the table.
        std::vector<QRect> rects;
        for (const LayoutSlot& slot : layout)
            for (int c = 0; c < slot.nCount; ++c)
                if (slot.bEnabled && slot.bVisible[c])
                    rects.push_back(slot.rcCtrl[c]);
        EXPECT_EQ(rects, row.rects);
        // The fill slot's minimum size is rewritten to the size of its rect.
        if (layout[0].nKind == SLOT_FILL) {
            EXPECT_EQ(layout[0].sizeMin[0], rects[0].size());
        }
    }
}

TEST(WorkspaceTemplates, PageWithoutControlsTreeDialogWithTreeAndAllBox)
{
    // The page template is 54 by 48 and carries no controls.
    const DialogTemplateDef& page = GetDialogTemplate(IDD_WORKSPACE_PAGE);
    EXPECT_EQ(page.id, IDD_WORKSPACE_PAGE);
    EXPECT_EQ(QSize(page.width, page.height), QSize(54, 48));
    EXPECT_TRUE(page.controls.empty());
    const DialogTemplateDef& tree = GetDialogTemplate(IDD_WORKSPACE_TREE);
    EXPECT_EQ(QSize(tree.width, tree.height), QSize(165, 229));
    const DialogControlDef* box = FindDlgControl(tree, IDC_CHECK_ALL);
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->text, "全部");
    // The 全部 box sits at the top of the tree dialog and is 10 high.
    EXPECT_EQ(QRect(box->x, box->y, box->width, box->height), QRect(8, 0, 32, 10));
    const DialogControlDef* list = FindDlgControl(tree, IDC_MEMBER_TREE);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->type, DlgControl::TreeView);
}

using WorkspaceDialogTest = TreeTest;

TEST_F(WorkspaceDialogTest, TheTreeFillsTheViewBelowTheAllBoxAndScrollsOnlyBelowFifty)
{
    CWorkSpaceDlgM* page = frame->m_wndWorkspace->m_dlgPage;
    CWorkSpaceView* view = page->m_pView;
    QCoreApplication::processEvents();
    // The view sits 5 pixels inside the page on every side, and the tree starts 18 pixels down,
    // below the 全部 box.
    EXPECT_EQ(view->geometry(), page->rect().adjusted(5, 5, -5, -5));
    const QSize client = view->viewport()->size();
    EXPECT_EQ(tree->geometry(), QRect(0, 18, client.width(), client.height() - 18));
    // The dialog is sized to the view's viewport and has a single slot.
    EXPECT_EQ(dlg->size(), client);
    EXPECT_LT(dlg->m_btnAll->geometry().bottom(), 18);
    EXPECT_EQ(dlg->m_btnAll->text(), QStringLiteral("全部"));
    EXPECT_EQ(dlg->m_nSlotCount, 1);

    // At 40 by 30 the dialog stays at its 50 by 50 minimum, so the view shows both scroll bars and
    // the tree keeps 50 by 32.
    view->resize(40, 30);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->width(), 50);
    EXPECT_EQ(dlg->height(), 50);
    EXPECT_TRUE(view->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_EQ(tree->geometry(), QRect(0, 18, 50, 32));

    // An eleventh slot is ignored; a reset leaves the one given.
    LayoutSlot slot;
    // Twelve adds on top of the one slot stop at ten.
    for (int i = 0; i < 12; ++i)
        dlg->AddSlot(slot, false);
    EXPECT_EQ(dlg->m_nSlotCount, 10);
    slot.bEnabled = 1;
    // With true the list is reset to just this slot.
    dlg->AddSlot(slot, true);
    EXPECT_EQ(dlg->m_nSlotCount, 1);
}
