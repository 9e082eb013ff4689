// Painting: background, header faces, body cells, merged title blocks,
// inverted grid lines and single-cell repaints, checked by pixel; texts by
// position and string.

#include <gtest/gtest.h>

#include "gridtestsupport.h"
#include "drawtext.h"
#include "syscolor.h"

#include <QApplication>
#include <QPainter>

namespace {

struct DrawnText {
    QString text;
    QRect rect;
    int weight;
};

// Records every text the painters draw.
class RecordingGrid : public CGridCtrl {
public:
    std::vector<DrawnText> texts;
    const DrawnText* Find(const QString& s) const
    {
        for (const DrawnText& t : texts)
            if (t.text == s)
                return &t;
        return nullptr;
    }

protected:
    void DrawCellText(QPainter& p, const CGridCellRecord& cell, const LOGFONT& font, QRect rect,
                      COLORREF color) override
    {
        texts.push_back({cell.text, rect, font.lfWeight});
        CGridCtrl::DrawCellText(p, cell, font, rect, color);
    }
};

const QColor kWhite(255, 255, 255), kBlack(0, 0, 0);

// Grid 400 x 200 like the member table: rows of 20, index column 50,
// body columns 100; a palette whose colours all differ.
class GridPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        QPalette pal;
        pal.setColor(QPalette::Base, kWhite);
        pal.setColor(QPalette::Text, kBlack);
        pal.setColor(QPalette::Button, QColor(192, 192, 192));
        pal.setColor(QPalette::Dark, QColor(128, 128, 128));
        pal.setColor(QPalette::Light, QColor(250, 250, 250));
        pal.setColor(QPalette::Midlight, QColor(220, 220, 220));
        pal.setColor(QPalette::Shadow, QColor(64, 64, 64));
        pal.setColor(QPalette::Highlight, QColor(0, 0, 200));
        pal.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
        QApplication::setPalette(pal);
        parent.show();
        grid = new RecordingGrid();
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->Create(QRect(0, 0, 400, 200), &parent, IDC_GRID);
        grid->SetGridBkColor(RGB(0, 0, 128));
        FillLikeMemberTable(*grid, 4, 4);
        for (int r = 0; r < grid->GetNumRows(); ++r)
            grid->ResizeRow(r, 20);
        for (int c = 0; c < grid->GetNumCols(); ++c)
            grid->SetColWidth(c, c == 0 ? 50 : 100, 0);
        grid->EnableRedraw(true, true);
        grid->Invalidate();
    }
    QImage Paint()
    {
        grid->texts.clear();
        return grid->viewport()->grab().toImage();
    }
    static QColor At(const QImage& img, int x, int y) { return QColor(img.pixel(x, y)); }

    RecordingParent parent;
    RecordingGrid* grid = nullptr;
};

}  // namespace

TEST_F(GridPaint, BackgroundBodyAndInvertedLines)
{
    const QImage img = Paint();
    // Body of 6 rows x 4 columns ends at (350, 120); the rest is grid background.
    EXPECT_EQ(At(img, 360, 50), QColor(0, 0, 128));
    EXPECT_EQ(At(img, 100, 150), QColor(0, 0, 128));
    EXPECT_EQ(At(img, 100, 50), kWhite);  // inside a body cell
    // Vertical line at x = 149, horizontal at y = 59: inverted white.
    EXPECT_EQ(At(img, 149, 50), kBlack);
    EXPECT_EQ(At(img, 100, 59), kBlack);
    EXPECT_EQ(At(img, 149, 59), kWhite);  // crossing: inverted twice
    EXPECT_EQ(At(img, 349, 119), kWhite);
    EXPECT_EQ(At(img, 349, 100), kBlack);
    // No lines over the headers: raised faces there.
    EXPECT_EQ(At(img, 149, 30), QColor(64, 64, 64));
    EXPECT_EQ(At(img, 100, 39), QColor(64, 64, 64));
    EXPECT_EQ(At(img, 100, 20), QColor(250, 250, 250));
    EXPECT_EQ(At(img, 50, 30), QColor(250, 250, 250));

    const DrawnText* t = grid->Find("3,2");
    ASSERT_NE(t, nullptr);
    // Cell (3, 2) spans (150, 60) .. (249, 79); the text area is inside the margins.
    EXPECT_EQ(t->rect, QRect(150 + grid->GetMargin(), 60, 99 - 2 * grid->GetMargin(), 19));
    EXPECT_EQ(t->weight, grid->GetGridLogFont().lfWeight);
}

TEST_F(GridPaint, FocusFrameAndHeaderFacesOfTheFocusRowAndColumn)
{
    grid->SetCurrentCell(3, 2);
    grid->Invalidate();
    const QImage img = Paint();
    // Black frame inside the cell (150, 60) .. (249, 79), then the grid lines.
    EXPECT_EQ(At(img, 150, 70), kBlack);
    EXPECT_EQ(At(img, 200, 60), kBlack);
    EXPECT_EQ(At(img, 248, 70), kBlack);
    EXPECT_EQ(At(img, 200, 78), kBlack);
    EXPECT_EQ(At(img, 151, 70), kWhite);
    EXPECT_EQ(At(img, 51, 50), kWhite);  // another cell has no frame

    // Header (1, 2) and index cell (3, 0) sunken, others raised.
    EXPECT_EQ(At(img, 200, 20), QColor(64, 64, 64));     // sunken: dark top
    EXPECT_EQ(At(img, 200, 39), QColor(220, 220, 220));  // light bottom
    EXPECT_EQ(At(img, 300, 20), QColor(250, 250, 250));  // raised: light top
    EXPECT_EQ(At(img, 300, 39), QColor(64, 64, 64));     // dark bottom
    EXPECT_EQ(At(img, 10, 60), QColor(64, 64, 64));
    EXPECT_EQ(At(img, 10, 80), QColor(250, 250, 250));

    for (const char* s : {"1,2", "3,0"}) {
        const DrawnText* t = grid->Find(s);
        ASSERT_NE(t, nullptr) << s;
        EXPECT_EQ(t->weight, 600) << s;
    }
    EXPECT_NE(grid->Find("1,3")->weight, 600);
    EXPECT_NE(grid->Find("4,0")->weight, 600);
}

TEST_F(GridPaint, MergedTitleBlockStartsAtTheFirstVisibleBodyColumn)
{
    for (int c = 1; c < 4; ++c)
        grid->SetColWidth(c, 150, 0);
    grid->SetCellText(0, 0, "title");
    grid->EnableRedraw(true, true);
    QImage img = Paint();
    const DrawnText* t = grid->Find("title");
    ASSERT_NE(t, nullptr);
    // From column 1's left edge to the last column's right edge (off screen).
    EXPECT_EQ(t->rect.left(), 50 + 1 + grid->GetMargin());
    EXPECT_EQ(t->rect.left() + t->rect.width(), 499 - 1 - grid->GetMargin());
    EXPECT_EQ(At(img, 10, 5), QColor(192, 192, 192));     // column 0's part: background only
    EXPECT_EQ(At(img, 51, 0), QColor(250, 250, 250));     // the block's raised face
    EXPECT_EQ(At(img, 200, 19), QColor(64, 64, 64));
    EXPECT_EQ(grid->Find("0,3"), nullptr);                 // covered cells show the owner

    grid->OnHScroll(SB_LINERIGHT);
    img = Paint();
    t = grid->Find("title");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rect.left(), 50 + 1 + grid->GetMargin());
    EXPECT_EQ(t->rect.left() + t->rect.width(), 349 - 1 - grid->GetMargin());
    EXPECT_EQ(At(img, 51, 0), QColor(250, 250, 250));
    EXPECT_EQ(At(img, 10, 5), QColor(192, 192, 192));
}

TEST_F(GridPaint, SelectionAndOwnColours)
{
    grid->SetCellState(4, 2, GRIDSTATE_SELECTED);
    GridItem item;
    item.row = 4;
    item.col = 2;
    item.mask = GRIDITEM_BKCOLOR;
    item.bkColor = RGB(0, 255, 0);
    grid->SetCellFields(&item);
    item.col = 3;
    grid->SetCellFields(&item);
    item.row = 1;  // a header cell's own colour shows only when repainted alone
    grid->SetCellFields(&item);
    grid->Invalidate();
    QImage img = Paint();
    EXPECT_EQ(At(img, 200, 90), QColor(0, 0, 200));
    EXPECT_EQ(At(img, 300, 90), QColor(0, 255, 0));
    EXPECT_EQ(At(img, 300, 30), QColor(192, 192, 192));
    EXPECT_TRUE(grid->RepaintCell(1, 3));
    img = Paint();
    EXPECT_EQ(At(img, 300, 30), QColor(0, 255, 0));
}

TEST_F(GridPaint, RepaintCellDrawsGreyLinesUntilTheNextFullPaint)
{
    Paint();
    ASSERT_TRUE(grid->RepaintCell(4, 2));  // (150, 80) .. (249, 99)
    QImage img = Paint();
    EXPECT_EQ(At(img, 249, 90), QColor(192, 192, 192));
    EXPECT_EQ(At(img, 200, 99), QColor(192, 192, 192));
    EXPECT_EQ(At(img, 149, 90), kBlack);  // the neighbour's line is untouched
    grid->Invalidate();
    img = Paint();
    EXPECT_EQ(At(img, 249, 90), kBlack);
    EXPECT_EQ(At(img, 200, 99), kBlack);

    EXPECT_FALSE(grid->RepaintCell(40, 2));  // no such cell
    grid->EnableRedraw(false, false);
    EXPECT_FALSE(grid->RepaintCell(4, 2));
}

TEST_F(GridPaint, DrawingOffShowsBackgroundAndLinesOnly)
{
    grid->EnableRedraw(false, false);
    grid->Invalidate();
    const QImage img = Paint();
    EXPECT_TRUE(grid->texts.empty());
    EXPECT_EQ(At(img, 100, 50), kWhite);
    EXPECT_EQ(At(img, 149, 50), kBlack);
    EXPECT_EQ(At(img, 100, 20), QColor(192, 192, 192));  // no face
    grid->EnableRedraw(true, false);
    Paint();
    EXPECT_NE(grid->Find("2,1"), nullptr);
}

TEST_F(GridPaint, AnEmptyGridIsGridBackground)
{
    grid->DeleteAllCells();
    grid->Invalidate();
    const QImage img = Paint();
    for (QPoint p : {QPoint(0, 0), QPoint(200, 100), QPoint(399, 199)})
        EXPECT_EQ(At(img, p.x(), p.y()), QColor(0, 0, 128));
}

TEST_F(GridPaint, LongTextEndsWithDots)
{
    grid->SetCellText(2, 1, QString(60, QChar('W')));
    grid->Invalidate();
    Paint();
    const DrawnText* t = grid->Find(QString(60, QChar('W')));
    ASSERT_NE(t, nullptr);
    const QFontMetrics fm(QFontFromLogFont(grid->GetGridLogFont()));
    const QString shown = ElideForFormat(t->text, 0x8025, t->rect.width(), fm);
    EXPECT_TRUE(shown.endsWith("...")) << shown.toStdString();
    EXPECT_LE(fm.horizontalAdvance(shown), t->rect.width());
    EXPECT_GT(fm.horizontalAdvance(shown.chopped(3) + "W..."), t->rect.width());
}

TEST_F(GridPaint, LinesInvertAlsoOnOtherPaintDevices)
{
    // A premultiplied image takes the painter's raster operation path.
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        QImage img(400, 200, format);
        img.fill(Qt::red);
        {
            QPainter p(&img);
            grid->DrawGrid(p, img.rect());
        }
        EXPECT_EQ(At(img, 100, 50), kWhite) << format;
        EXPECT_EQ(At(img, 149, 50), kBlack) << format;
        EXPECT_EQ(At(img, 149, 59), kWhite) << format;
        EXPECT_EQ(At(img, 360, 50), QColor(0, 0, 128)) << format;
    }
}
