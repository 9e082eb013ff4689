#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollBar>
#include <cstring>

#include "pointviewfixture.h"

namespace {

const QRgb WHITE = qRgb(255, 255, 255);
const QRgb BLUE = qRgb(0, 0, 255);

class PointViewTest : public PointViewFixture {
protected:
    std::vector<uint8_t> Decoded(int i)
    {
        std::vector<uint8_t> grey(IMAGE_BYTES);
        EXPECT_TRUE(CCrevonAppCore::DecodeJpeg(Point(i).ImageData(), grey.data(), Point(i).imageLength));
        return grey;
    }
};

}  // namespace

TEST_F(PointViewTest, SingleImagePixelsOverlaysAndButtons)
{
    Show(VIEW_IMAGE, 2, 4);
    const RenderState& rs = view->GetRenderState();
    ASSERT_EQ(rs.cells.size(), 1u);
    EXPECT_EQ(Cell().imageRect, (ViewRect{80, 60, 720, 540}));
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);

    const QImage& work = view->GetWorkImage();
    const std::vector<uint8_t> grey = Decoded(2);
    for (QPoint at : {QPoint(0, 0), QPoint(639, 0), QPoint(5, 479), QPoint(300, 100)}) {
        const uint8_t g = grey[at.y() * IMAGE_WIDTH + at.x()];
        EXPECT_EQ(work.pixel(80 + at.x(), 60 + at.y()), qRgb(g, g, g)) << at.x() << "," << at.y();
    }
    EXPECT_EQ(work.pixel(40, 30), WHITE);     // outside the image
    EXPECT_EQ(work.pixel(760, 580), WHITE);
    for (int x = 80; x < 720; x += 37)
        EXPECT_EQ(work.pixel(x, 300), BLUE) << x;  // the ruler's base line
    EXPECT_NE(work.pixel(79, 300), BLUE);
    EXPECT_EQ(work.pixel(80, 291), BLUE);     // the 10-pixel tick at the left edge
    // The marks' tips sit on their end points.
    const PointRecord& p = Point(2);
    EXPECT_EQ(work.pixel(80 + p.x1, 60 + p.y1), BLUE);
    EXPECT_EQ(work.pixel(80 + p.x2, 60 + p.y2), BLUE);
    EXPECT_EQ(Cell().firstMarkRect.Width(), 16);

    // Buttons at the top right with their texts and tips.
    ASSERT_TRUE(view->GetPrevButton()->isVisible());
    EXPECT_EQ(view->GetPrevButton()->geometry(), QRect(740, 10, 50, 50));
    EXPECT_EQ(view->GetNextButton()->geometry(), QRect(740, 60, 50, 50));
    EXPECT_EQ(view->GetPrevButton()->text(), QStringLiteral("↑"));
    EXPECT_EQ(view->GetNextButton()->toolTip(), QStringLiteral("下一测点"));

    // The window shows the working image.
    const QImage shown = view->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixel(80 + 300, 60 + 100), work.pixel(80 + 300, 60 + 100));
}

TEST_F(PointViewTest, FastRenderAfterAMoveDrawsTheSamePictureAsAFullRender)
{
    // At 32 bits the overlays are drawn straight onto the scaled pixels;
    // a fast render (mark drag, hover) must not keep the marks of before.
    const std::vector<uint8_t> grey = Decoded(2);
    for (int mode : {VIEW_IMAGE, VIEW_THUMBNAILS}) {
        Show(mode, 2, mode == VIEW_IMAGE ? 4 : 2);
        const int oldX = Point(2).x1, oldY = Point(2).y1;   // image at (80, 60) in the single image
        ASSERT_EQ(view->GetWorkImage().pixel(80 + oldX, 60 + oldY) == BLUE, mode == VIEW_IMAGE);
        Point(2).x1 = oldX > 300 ? oldX - 200 : oldX + 200;
        Point(2).y1 = oldY > 240 ? oldY - 150 : oldY + 150;
        view->RenderPoints(false);
        const QImage fast = view->GetWorkImage().copy();
        view->RenderPoints(true);
        EXPECT_TRUE(fast == view->GetWorkImage()) << mode;
        if (mode == VIEW_IMAGE) {
            const uint8_t g = grey[size_t(oldY) * IMAGE_WIDTH + size_t(oldX)];
            EXPECT_EQ(fast.pixel(80 + oldX, 60 + oldY), qRgb(g, g, g));
            EXPECT_EQ(fast.pixel(80 + Point(2).x1, 60 + Point(2).y1), BLUE);
        }
    }
}

TEST_F(PointViewTest, ScreenDepthsGiveTheSamePicture)
{
    Show(VIEW_IMAGE, 0, 4);
    const std::vector<uint8_t> grey = Decoded(0);
    for (int bits : {8, 16, 24}) {
        ForceScreenBitsPerPixel(bits);
        view->RenderPoints(true);
        const RenderState& rs = view->GetRenderState();
        EXPECT_EQ(rs.pixels.depth(), bits);
        const uint8_t g = grey[10 * IMAGE_WIDTH + 10];
        const uint8_t* row = rs.pixels.constScanLine(70);
        if (bits == 16) {
            EXPECT_EQ(row[2 * 90] | (row[2 * 90 + 1] << 8), GreyToRgb565(g));
            const uint8_t* top = rs.pixels.constScanLine(0);
            EXPECT_EQ(top[0] | (top[1] << 8), 0xFFFF);  // white fill
        } else {
            EXPECT_EQ(row[90 * bits / 8], g);
        }
        EXPECT_EQ(view->GetWorkImage().pixel(5, 5), WHITE);
    }
}

TEST_F(PointViewTest, ZoomChangeKeepsTheRelativeScrollPosition)
{
    Show(VIEW_IMAGE, 0, 6);
    QScrollBar* h = view->horizontalScrollBar();
    QScrollBar* v = view->verticalScrollBar();
    ASSERT_GT(h->maximum(), 0);
    // Opening at zoom 6 from a fitting image starts in the middle.
    EXPECT_EQ(h->value(), h->maximum() / 2);
    EXPECT_EQ(v->value(), v->maximum() / 2);
    doc->m_display.imageZoom = 5;
    doc->UpdateViews(nullptr, 0);
    EXPECT_NEAR(h->value(), h->maximum() / 2, 1);
    EXPECT_NEAR(v->value(), v->maximum() / 2, 1);
    EXPECT_EQ(Cell().imageRect.left, -h->value());
    EXPECT_EQ(Cell().imageRect.Width(), 1280);
}

// A single image shown anew (the mode chosen, a file opened or appended)
// starts centred once its scroll bars have settled, whatever the user had
// scrolled to before; stepping to another point keeps the user's position.
TEST_F(PointViewTest, SingleImageShownAnewStartsCentred)
{
    struct AppendFlags : AppFlagsPort {
        bool append = false;
        bool GetAppendOnOpen() const override { return append; }
        bool GetSaveCheckedOnly() const override { return false; }
    } flags;
    doc->SetPorts({nullptr, nullptr, &flags, nullptr});
    const std::string path = QDir::temp().filePath(QStringLiteral("points.trb")).toStdString();
    QScrollBar* h = view->horizontalScrollBar();
    QScrollBar* v = view->verticalScrollBar();
    auto expectCentred = [&](const char* what) {
        QCoreApplication::processEvents();   // the bars come up
        ASSERT_GT(h->maximum(), 0) << what;
        ASSERT_GT(v->maximum(), 0) << what;
        EXPECT_EQ(h->value(), h->maximum() / 2) << what;
        EXPECT_EQ(v->value(), v->maximum() / 2) << what;
        EXPECT_EQ(Cell().imageRect.left, -h->value()) << what;
        EXPECT_EQ(Cell().imageRect.top, -v->value()) << what;
    };
    auto scrollToCorner = [&] {
        h->setValue(0);   // as the user drags the bars
        v->setValue(v->maximum());
    };

    doc->m_display.imageZoom = 6;
    doc->m_display.viewMode = VIEW_THUMBNAILS;
    doc->UpdateViews(nullptr, 0);
    doc->m_display.viewMode = VIEW_IMAGE;
    doc->UpdateViews(nullptr, 0);
    expectCentred("mode chosen");

    scrollToCorner();
    view->OnNextPoint();
    QCoreApplication::processEvents();
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(v->value(), v->maximum());

    ASSERT_TRUE(doc->OnOpenDocument(path));
    expectCentred("open");

    scrollToCorner();
    flags.append = true;
    ASSERT_TRUE(doc->OnOpenDocument(path));
    ASSERT_EQ(doc->m_selection.memberIndex, 2);
    expectCentred("append");

    scrollToCorner();
    doc->m_display.viewMode = VIEW_TABLE;
    doc->UpdateViews(nullptr, 0);
    doc->m_display.viewMode = VIEW_IMAGE;
    doc->UpdateViews(nullptr, 0);
    expectCentred("back from the table");
}

TEST_F(PointViewTest, ThumbnailsLayoutFramesAndHover)
{
    view->resize(700, 600);
    Show(VIEW_THUMBNAILS, 1, 2);
    const RenderState& rs = view->GetRenderState();
    ASSERT_EQ(rs.cells.size(), 10u);
    EXPECT_EQ(rs.thumbColumns, 3);
    const int clientWidth = view->viewport()->width();  // a vertical bar may take room
    EXPECT_EQ(rs.thumbColumns, ComputeThumbLayout(clientWidth, 2, 10).columns);
    EXPECT_EQ(Cell(0).imageRect, (ViewRect{20, 10, 180, 130}));
    EXPECT_EQ(Cell(4).imageRect, (ViewRect{220, 170, 380, 290}));
    EXPECT_TRUE(Cell(0).visible);
    EXPECT_TRUE(Cell(9).visible);  // row 3 starts at 490
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);  // 4 rows of 160
    EXPECT_FALSE(view->GetPrevButton()->isVisible());

    const QImage& work = view->GetWorkImage();
    const std::vector<uint8_t> grey = Decoded(0);
    EXPECT_EQ(work.pixel(20 + 10, 10 + 5), qRgb(grey[20 * 640 + 40], grey[20 * 640 + 40], grey[20 * 640 + 40]));
    // The selected point's frame, 2 pixels outside its image.
    const ViewRect r1 = Cell(1).imageRect;
    EXPECT_EQ(work.pixel(r1.left - 2, r1.top + 50), qRgb(0, 64, 128));
    EXPECT_EQ(work.pixel(r1.right + 1, r1.top + 50), qRgb(0, 64, 128));
    EXPECT_EQ(work.pixel(r1.left + 50, r1.bottom + 1), qRgb(0, 64, 128));
    EXPECT_EQ(work.pixel(Cell(0).imageRect.left - 2, 50), WHITE);

    // Hovering: cyan frame on the hovered cell, the mixed colour on the selected one.
    Move(Centre(Cell(0).imageRect));
    EXPECT_EQ(rs.hoveredCell, 0);
    EXPECT_EQ(view->GetWorkImage().pixel(18, 50), qRgb(0, 255, 255));
    Move(Centre(r1));
    EXPECT_EQ(rs.hoveredCell, 1);
    EXPECT_EQ(view->GetWorkImage().pixel(r1.left - 2, r1.top + 50), qRgb(0, 128, 255));
    EXPECT_EQ(view->GetWorkImage().pixel(18, 50), WHITE);

    // A click chooses the hovered point; a double click opens it.
    Move(Centre(Cell(3).imageRect));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, Centre(Cell(3).imageRect));
    EXPECT_EQ(doc->m_selection.pointIndex, 3);
    EXPECT_EQ(doc->m_selection.kind, SEL_POINT);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, Centre(Cell(3).imageRect));
    EXPECT_EQ(doc->m_display.viewMode, VIEW_IMAGE);
    EXPECT_EQ(rs.cells.size(), 1u);
}

TEST_F(PointViewTest, CurrentThumbnailIsScrolledIntoView)
{
    view->resize(700, 300);  // 3 columns, rows of 160, 4 rows
    Show(VIEW_THUMBNAILS, 9, 2);
    QScrollBar* v = view->verticalScrollBar();
    const int client = view->viewport()->height();
    EXPECT_EQ(v->value(), 4 * 160 - client);  // the last row's bottom at the client's bottom
    EXPECT_EQ(view->GetRenderState().scrollY, v->value());
    EXPECT_TRUE(view->GetRenderState().cells.at(9).visible);
    doc->m_selection.pointIndex = 0;
    doc->UpdateViews(nullptr, 0);
    EXPECT_EQ(v->value(), 0);
    EXPECT_FALSE(view->EnsureCurrentThumbVisible());  // already in view
}

TEST_F(PointViewTest, EmptyStatesAreWhiteWithoutScrollBars)
{
    Show(VIEW_IMAGE, 0, 6);
    doc->m_selection.pointIndex = 99;  // no valid point
    doc->UpdateViews(nullptr, 0);
    EXPECT_TRUE(view->GetRenderState().cells.empty());
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->GetWorkImage().pixel(400, 300), WHITE);
    EXPECT_FALSE(view->GetNextButton()->isVisible());

    doc->m_current.members[0].ClearPoints();
    doc->m_selection = {SEL_MEMBER, 0, -1};
    doc->m_display.viewMode = VIEW_THUMBNAILS;
    doc->UpdateViews(nullptr, 0);
    EXPECT_TRUE(view->GetRenderState().cells.empty());
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
    const QImage shown = view->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixel(100, 100), WHITE);

    doc->m_display.viewMode = VIEW_TABLE;
    doc->UpdateViews(nullptr, 0);
    EXPECT_EQ(view->viewport()->grab().toImage().pixel(300, 300), WHITE);
}

TEST_F(PointViewTest, ImageCacheFollowsTheBytes)
{
    Show(VIEW_IMAGE, 0, 4);
    ImageCache& cache = view->GetImageCache();
    const int decodes = cache.DecodeCount();
    view->RenderPoints(true);
    EXPECT_EQ(cache.DecodeCount(), decodes);  // cached

    // Same length, other bytes: decoded again.
    PointRecord& p = Point(0);
    std::vector<uint8_t> other = samplegen::MakeCrackJpeg(10, 10, 20, 20, 99);
    ASSERT_NE(other.size(), static_cast<size_t>(p.imageLength));
    std::vector<uint8_t> bytes(*p.image);
    std::memcpy(bytes.data() + bytes.size() / 2, other.data() + other.size() / 2, 64);  // scan data
    p.image = MakeImageBytes(bytes);
    view->RenderPoints(true);
    EXPECT_EQ(cache.DecodeCount(), decodes + 1);

    // Another member's point: the cache changes hands.
    doc->m_selection = {SEL_POINT, 1, 0};
    doc->UpdateViews(nullptr, 0);
    EXPECT_EQ(cache.MemberIndex(), 1);
    EXPECT_EQ(cache.DecodeCount(), decodes + 2);

    // Broken bytes: white image, overlays still drawn.
    Point(0).image = MakeImageBytes(std::vector<uint8_t>(Point(0).imageLength, 7));
    doc->m_selection = {SEL_POINT, 0, 0};
    doc->UpdateViews(nullptr, 0);
    EXPECT_EQ(view->GetWorkImage().pixel(80 + 300, 60 + 400), WHITE);
    EXPECT_EQ(view->GetWorkImage().pixel(100, 300), BLUE);
}

TEST_F(PointViewTest, FailedDecodeIsRememberedWhileTheBytesStay)
{
    // Thumbnails of all 10 points of member 0, two of them undecodable.
    const auto broken = [](int length, uint8_t fill) { return MakeImageBytes(std::vector<uint8_t>(length, fill)); };
    Point(1).image = broken(Point(1).imageLength, 7);
    Point(4).image = broken(Point(4).imageLength, 7);
    Show(VIEW_THUMBNAILS, 0, 2);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Cell(i).visible) << i;
    ImageCache& cache = view->GetImageCache();
    const auto whiteAt = [&](int i) {
        const QPoint c = Centre(Cell(i).imageRect);
        return view->GetWorkImage().pixel(c.x(), c.y() - 20) == WHITE;
    };
    EXPECT_TRUE(whiteAt(1));
    EXPECT_TRUE(whiteAt(4));
    EXPECT_FALSE(whiteAt(0));

    // Repaints, re-layouts and a zoom change decode nothing.
    const int first = cache.DecodeCount();
    view->RenderPoints(true);
    view->RenderPoints(false);
    doc->UpdateViews(nullptr, 0);
    Show(VIEW_THUMBNAILS, 0, 1);
    Show(VIEW_THUMBNAILS, 0, 2);
    EXPECT_EQ(cache.DecodeCount(), first);
    EXPECT_TRUE(whiteAt(1));

    // The same bytes in another buffer (as a copy of the point gives) are
    // still known; other broken bytes are tried once; good bytes show.
    Point(1).image = MakeImageBytes(*Point(1).image);
    view->RenderPoints(true);
    EXPECT_EQ(cache.DecodeCount(), first);
    Point(1).image = broken(Point(1).imageLength, 9);
    view->RenderPoints(true);
    view->RenderPoints(true);
    EXPECT_EQ(cache.DecodeCount(), first + 1);
    Point(1).image = Point(0).image;
    Point(1).imageLength = Point(0).imageLength;
    view->RenderPoints(true);
    EXPECT_EQ(cache.DecodeCount(), first + 2);
    EXPECT_FALSE(whiteAt(1));

    // Another member and back: the good images are decoded anew, the broken
    // one of point 4 is still known.
    doc->m_selection = {SEL_POINT, 1, 0};
    doc->UpdateViews(nullptr, 0);
    const int other = cache.DecodeCount();
    Show(VIEW_THUMBNAILS, 0, 2);
    EXPECT_EQ(cache.DecodeCount(), other + 9);
    EXPECT_TRUE(whiteAt(4));
}

TEST_F(PointViewTest, RenderPointToDCDrawsTheChosenOverlays)
{
    Show(VIEW_THUMBNAILS, 0, 2);
    QImage target(640, 480, QImage::Format_RGB32);
    target.fill(Qt::red);
    const int none[4] = {0, 0, 0, 0};
    {
        QPainter painter(&target);
        ASSERT_TRUE(view->RenderPointToDC(&painter, 1, 3, none));
    }
    const std::vector<uint8_t> grey = [&] {
        std::vector<uint8_t> g(IMAGE_BYTES);
        const PointRecord& p = doc->m_current.members[1].points[3];
        CCrevonAppCore::DecodeJpeg(p.ImageData(), g.data(), p.imageLength);
        return g;
    }();
    EXPECT_EQ(target.pixel(0, 0), qRgb(grey[0], grey[0], grey[0]));
    EXPECT_EQ(target.pixel(639, 240), qRgb(grey[240 * 640 + 639], grey[240 * 640 + 639], grey[240 * 640 + 639]));

    const int all[4] = {1, 1, 1, 1};
    {
        QPainter painter(&target);
        ASSERT_TRUE(view->RenderPointToDC(&painter, 1, 3, all));
    }
    const PointRecord& p = doc->m_current.members[1].points[3];
    EXPECT_EQ(target.pixel(p.x1, p.y1), BLUE);
    EXPECT_EQ(target.pixel(5, 240), BLUE);  // ruler across the middle

    doc->m_current.members[1].points[3].ClearImage();
    QImage untouched(640, 480, QImage::Format_RGB32);
    untouched.fill(Qt::red);
    QPainter painter(&untouched);
    EXPECT_FALSE(view->RenderPointToDC(&painter, 1, 3, all));
    EXPECT_FALSE(view->RenderPointToDC(&painter, 5, 0, all));
    painter.end();
    EXPECT_EQ(untouched.pixel(320, 240), qRgb(255, 0, 0));
}

TEST_F(PointViewTest, ValuesFromDamagedFilesStayInRange)
{
    PointRecord& p = Point(0);
    p.x1 = INT32_MAX, p.y1 = INT32_MIN, p.x2 = INT32_MIN, p.y2 = INT32_MAX;
    doc->m_current.members[0].calibration.span = -5;
    Show(VIEW_IMAGE, 0, 1000);  // a zoom step no command makes
    EXPECT_EQ(Cell().imageRect.Width(), 39680);
    EXPECT_EQ(Cell().imageRect.Height(), 29760);
    // The marks lie far outside; the ruler keeps the default span's steps.
    EXPECT_FALSE(Cell().firstMarkRect.Intersects(view->ClientRect()));
    // A minor tick (0.005 mm) about every 19 columns.
    const int y = view->ClientRect().Height() / 2;
    int ticks = 0;
    for (int x = 0; x < view->ClientRect().Width(); ++x)
        ticks += view->GetWorkImage().pixel(x, y - 3) == BLUE;
    EXPECT_NEAR(ticks, view->ClientRect().Width() / 19, 3);

    doc->m_display.thumbZoom = -7;
    Show(VIEW_THUMBNAILS, 0);
    EXPECT_EQ(view->GetRenderState().thumbZoom, 0);
    EXPECT_EQ(Cell(0).imageRect.Width(), 40);
}
