/*
 * Checks the sample data generator. Its output depends only on the options, seed included. A
 * generated data set spans both kinds, has texts at their field limits and has widths equal to
 * CalcCrackWidth. A drawn crack is about as long as its mark, and pictures are greyscale JPEGs
 * that pooled points share.
 */
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "crevonappcore.h"
#include "samplegen.h"

namespace {

using samplegen::SampleOptions;

TEST(SampleGen, SameOptionsGiveTheSameBytesAndSeedsDiffer)
{
    SampleOptions o;
    o.members = 2;
    o.pointsPerMember = 2;
    const std::vector<uint8_t> a = samplegen::MakeFileBytes(o);
    EXPECT_EQ(a, samplegen::MakeFileBytes(o));
    o.seed = 2;
    EXPECT_NE(a, samplegen::MakeFileBytes(o));
}

TEST(SampleGen, DataSetCoversKindsLimitsAndWidths)
{
    SampleOptions o;
    o.members = 8;
    o.pointsPerMember = 12;
    o.images = false;
    const DataSet set = samplegen::MakeDataSet(o);
    ASSERT_EQ(set.memberCount, 8);
    bool kinds[2] = {}, nameAtLimit = false, remarkAtLimit = false, numberAtLimit = false, chinese = false;
    for (const MemberRecord& m : set.members) {
        // Kind 0 sets the first flag and any other kind sets the second.
        kinds[m.kind != 0] = true;
        nameAtLimit |= std::strlen(m.name) == 31;
        remarkAtLimit |= std::strlen(m.remark) == 63;
        // A first byte of 0x81 or more lies outside ASCII, in the lead-byte range of a double-byte
        // character.
        chinese |= static_cast<uint8_t>(m.name[0]) >= 0x81;
        ASSERT_EQ(m.pointCount, 12);
        for (const PointRecord& p : m.points) {
            numberAtLimit |= std::strlen(p.number) == 31;
            EXPECT_EQ(p.width, CCrevonAppCore::CalcCrackWidth(m, p));
            EXPECT_EQ(p.imageLength, 0);
        }
    }
    EXPECT_TRUE(kinds[0] && kinds[1]);
    EXPECT_TRUE(nameAtLimit && remarkAtLimit && numberAtLimit && chinese);
}

TEST(SampleGen, CrackWidthInPixelsMatchesTheMark)
{
    struct Mark { int x1, y1, x2, y2; };
    const Mark marks[] = {{300, 240, 340, 240}, {320, 200, 320, 212}, {250, 250, 271, 271}, {400, 100, 404, 103}};
    for (const Mark& mk : marks) {
        const std::vector<uint8_t> px = samplegen::MakeCrackPixels(mk.x1, mk.y1, mk.x2, mk.y2, 7);
        ASSERT_EQ(px.size(), 640u * 480u);
        // Walk along the mark's line through its midpoint, one pixel a step.
        const double len = std::hypot(mk.x2 - mk.x1, mk.y2 - mk.y1);
        const double ux = (mk.x2 - mk.x1) / len, uy = (mk.y2 - mk.y1) / len;
        const double mx = (mk.x1 + mk.x2) / 2.0, my = (mk.y1 + mk.y2) / 2.0;
        int dark = 0;
        for (int k = -100; k <= 100; ++k) {
            const long x = std::lround(mx + ux * k), y = std::lround(my + uy * k);
            dark += px[static_cast<size_t>(y) * 640 + x] < 85;
        }
        EXPECT_NEAR(dark, len, 2.5) << mk.x1 << "," << mk.y1;
    }
}

TEST(SampleGen, ImagesAreGreyJpegsAndPooledPointsKeepTheirPictureMark)
{
    SampleOptions o;
    o.members = 2;
    o.pointsPerMember = 3;
    o.distinctImages = 2;
    const DataSet set = samplegen::MakeDataSet(o);
    const PointRecord& first = set.members[0].points[0];
    ASSERT_GT(first.imageLength, 10000);
    // 0xFF 0xD8 is the JPEG start-of-image marker.
    EXPECT_EQ((*first.image)[0], 0xFF);
    EXPECT_EQ((*first.image)[1], 0xD8);
    std::vector<uint8_t> grey(640 * 480);
    EXPECT_TRUE(CCrevonAppCore::DecodeJpeg(first.ImageData(), grey.data(), first.imageLength));
    const PointRecord& shared = set.members[1].points[0];  // point 3: picture 1
    // The pooled points share one buffer and carry the same mark coordinates, so a picture keeps
    // its mark wherever it is reused.
    EXPECT_EQ(shared.image, set.members[0].points[1].image);
    EXPECT_EQ(shared.x1, set.members[0].points[1].x1);
    EXPECT_EQ(shared.y2, set.members[0].points[1].y2);
}

} // namespace
