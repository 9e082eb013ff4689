/*
 * Checks CCrevonAppCore::DecodeJpeg against libjpeg-turbo's djpeg, whose greyscale output is
 * cropped or padded to the decoder's fixed 640 x 480 destination. Inputs include several encoder
 * settings, generated point images, truncated files and inputs built to be refused. Decode fills
 * the destination with 0xA5 first, so any byte the decoder leaves unwritten differs from the pad
 * value 0. Failure cases also check that the destination stays untouched and that the next decode
 * still works. The tests run djpeg through the shell and use fixed temporary file names.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostilejpeg.h"
#include "jpegdecode.h"
#include "samplegen.h"

namespace {

using Bytes = std::vector<uint8_t>;

using EncodeOptions = samplegen::JpegKind;   // width, height, components, quality, progressive, restartRows

Bytes Encode(const EncodeOptions& o, unsigned seed = 1)
{
    return samplegen::EncodeTestJpeg(o, seed);
}

std::string TempPath(const std::string& name)
{
    // Uses TMPDIR when it is set and not empty, otherwise /tmp. With fixed names, each DjpegGrey
    // call overwrites the previous reference files.
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
}

// Pixels are row-major, width * height bytes. An empty vector means that the reference could not
// be produced.
struct Grey {
    int width = 0, height = 0;
    Bytes pixels;
};

// libjpeg-turbo's own command-line decoder, with default parameters and
// grey output, as the reference.
Grey DjpegGrey(const Bytes& jpeg)
{
    const std::string in = TempPath("ref.jpg"), out = TempPath("ref.pgm");
    FILE* f = std::fopen(in.c_str(), "wb");
    std::fwrite(jpeg.data(), 1, jpeg.size(), f);
    std::fclose(f);
    const std::string cmd = "djpeg -grayscale -pnm -outfile '" + out + "' '" + in + "' 2>/dev/null";
    Grey g;
    // The old output is removed first, so a djpeg run that writes nothing is not read as a stale
    // result.
    std::remove(out.c_str());
    // The exit status is ignored because djpeg still writes the picture when it exits with 2 after
    // a warning, for example on a truncated file.
    std::system(cmd.c_str());   // exits with 2 after a warning
    f = std::fopen(out.c_str(), "rb");
    if (f == nullptr)
        return g;
    int maxval = 0;
    // Only a binary PGM with maxval 255 is accepted. The fgetc consumes the single whitespace byte
    // that separates the header from the pixels, and a short read empties the pixels.
    if (std::fscanf(f, "P5 %d %d %d", &g.width, &g.height, &maxval) == 3 && maxval == 255) {
        std::fgetc(f);
        g.pixels.resize(size_t(g.width) * g.height);
        if (std::fread(g.pixels.data(), 1, g.pixels.size(), f) != g.pixels.size())
            g.pixels.clear();
    }
    std::fclose(f);
    return g;
}

// The reference picture cropped or padded to 640 x 480.
Bytes Fit(const Grey& g)
{
    // Both images are anchored at the top left. A 17 x 9 reference copies 9 rows of 17 bytes and
    // leaves the rest as pad, while a 1000 x 800 one copies the first 640 bytes of each of its
    // first 480 rows.
    Bytes out(JPEG_IMAGE_BYTES, JPEG_PAD_VALUE);
    for (int y = 0; y < std::min(g.height, JPEG_IMAGE_HEIGHT); ++y)
        std::memcpy(&out[size_t(y) * JPEG_IMAGE_WIDTH], &g.pixels[size_t(y) * g.width],
                    size_t(std::min(g.width, JPEG_IMAGE_WIDTH)));
    return out;
}

Bytes Decode(const Bytes& jpeg, bool* ok)
{
    Bytes dest(JPEG_IMAGE_BYTES, 0xA5);
    *ok = CCrevonAppCore::DecodeJpeg(jpeg.data(), dest.data(), int64_t(jpeg.size()));
    return dest;
}

// Offset of the frame header's height field (SOF0/SOF2 marker + 5).
size_t FrameHeightOffset(const Bytes& jpeg)
{
    // Search starts at 2, past the start marker, so 0 can only mean "not found". Marker plus 5
    // skips the marker (2), length (2) and precision (1), landing on the big-endian height, with
    // the width at +2. The bound keeps both fields inside the buffer.
    for (size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2))
            return i + 5;
    return 0;
}

struct RefCase {
    const char* name;
    EncodeOptions options;
};

// Gives each parameter its readable name in gtest output.
void PrintTo(const RefCase& c, std::ostream* os) { *os << c.name; }

class JpegMatchesReference : public ::testing::TestWithParam<RefCase> {};

TEST_P(JpegMatchesReference, ByteForByte)
{
    const Bytes jpeg = Encode(GetParam().options);
    const Grey ref = DjpegGrey(jpeg);
    // An empty reference means djpeg failed, so the comparison would say nothing.
    ASSERT_FALSE(ref.pixels.empty());
    bool ok = false;
    const Bytes got = Decode(jpeg, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(got == Fit(ref));
}

INSTANTIATE_TEST_SUITE_P(
    Images, JpegMatchesReference,
    ::testing::Values(
        RefCase{"Grey", {}},
        RefCase{"GreyHighQuality", {640, 480, 1, 98}},
        RefCase{"Progressive", {640, 480, 1, 75, true}},
        RefCase{"ProgressiveColourIsCropped", {1000, 800, 3, 85, true}},
        RefCase{"RestartMarkers", {640, 480, 1, 80, false, 2}},
        RefCase{"ColourToGrey", {640, 480, 3, 85}},
        RefCase{"TinyIsPadded", {17, 9, 1, 85}},
        RefCase{"NarrowTallIsCroppedAndPadded", {300, 700, 3, 85}},
        RefCase{"LargeIsCropped", {1000, 800, 1, 85}}),
    [](const auto& info) { return std::string(info.param.name); });

// Generated point images are 640 x 480 exactly, as the assertions require. The reference is
// therefore compared unfitted, for 3 x 3 = 9 images.
TEST(JpegDecode, EveryGeneratedPointImageMatchesTheReference)
{
    samplegen::SampleOptions o;
    o.members = 3;
    o.pointsPerMember = 3;
    o.seed = 5;
    const DataSet set = samplegen::MakeDataSet(o);
    int images = 0;
    for (const MemberRecord& m : set.members) {
        for (const PointRecord& p : m.points) {
            ASSERT_TRUE(p.image);
            const Bytes jpeg(p.image->begin(), p.image->end());
            bool ok = false;
            const Bytes got = Decode(jpeg, &ok);
            ASSERT_TRUE(ok);
            const Grey ref = DjpegGrey(jpeg);
            ASSERT_EQ(ref.width, JPEG_IMAGE_WIDTH);
            ASSERT_EQ(ref.height, JPEG_IMAGE_HEIGHT);
            EXPECT_TRUE(got == ref.pixels) << m.name << " / " << p.number;
            ++images;
        }
    }
    EXPECT_EQ(images, 9);
}

TEST(JpegDecode, PadValueFillsWhatASmallImageLeavesUncovered)
{
    bool ok = false;
    const Bytes got = Decode(Encode({17, 9, 1, 85}), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(JPEG_PAD_VALUE, 0);
    // Index 17 is the first byte right of the 17-pixel row 0, and 9 * 640 is the first byte of row
    // 9, just below the picture.
    EXPECT_EQ(got[17], 0);                                    // right of row 0
    EXPECT_EQ(got[size_t(9) * JPEG_IMAGE_WIDTH], 0);          // below the image
    EXPECT_EQ(got[JPEG_IMAGE_BYTES - 1], 0);
}

TEST(JpegDecode, TruncatedScanDecodesLikeTheReference)
{
    const Bytes whole = Encode({});
    // The cuts are half the file, and the whole file minus its last 3 bytes. Both end inside the
    // data, and the decoder must still succeed with libjpeg's warning, as djpeg does.
    for (size_t keep : {whole.size() / 2, whole.size() - 3}) {
        const Bytes cut(whole.begin(), whole.begin() + long(keep));
        bool ok = false;
        ::testing::internal::CaptureStderr();
        const Bytes got = Decode(cut, &ok);
        const std::string warnings = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(ok) << keep;
        EXPECT_NE(warnings.find("Premature end of JPEG file"), std::string::npos) << warnings;
        const Grey ref = DjpegGrey(cut);
        // The default image is 640 wide, as this assertion requires.
        ASSERT_EQ(ref.width, 640);
        EXPECT_TRUE(got == Fit(ref)) << keep;
    }
}

TEST(JpegDecode, FailuresLeaveTheDestinationUntouched)
{
    const Bytes good = Encode({});
    Bytes huge = good;
    const size_t h = FrameHeightOffset(huge);
    ASSERT_NE(h, 0u);
    // The height bytes become 0x2001 = 8193, one above the 8192 accepted in
    // HeightAtTheLimitIsAccepted.
    huge[h] = 0x20;        // height 8192 + ...
    huge[h + 1] = 0x01;    // 8193
    Bytes wide = good;
    // The width bytes become 0xFF00 = 65280.
    wide[h + 2] = 0xFF;    // width 65280
    wide[h + 3] = 0x00;
    const Bytes notJpeg(5000, 0x42);
    const Bytes cmyk = Encode({64, 48, 4, 85});   // no grey conversion exists
    const Bytes headerOnly(good.begin(), good.begin() + 60);
    // A few hundred bytes of progressive colour image declaring 8192 x 8192:
    // within the side limit, but buffering it whole would take ~200 MB.
    Bytes bigProgressive = Encode({16, 16, 3, 85, true});
    const size_t ph = FrameHeightOffset(bigProgressive);
    ASSERT_NE(ph, 0u);
    // Height and width both become 0x2000 = 8192.
    bigProgressive[ph] = 0x20;
    bigProgressive[ph + 1] = 0x00;
    bigProgressive[ph + 2] = 0x20;
    bigProgressive[ph + 3] = 0x00;
    // A few hundred KB of progressive image whose scans each revisit all
    // 4096 x 4096 pixels: unbounded, it takes minutes.
    samplegen::JpegKind flat;
    flat.width = flat.height = 4096;
    flat.flat = true;
    const Bytes manyScans = samplegen::MakeManyScanJpeg(flat, 10000);
    ASSERT_EQ(samplegen::CountJpegScans(manyScans), 10000);

    struct Case { const char* name; const uint8_t* bytes; int64_t length; };
    // The first three cases test pointer and length checks: null bytes with a positive length,
    // zero length and negative length.
    const Case cases[] = {
        {"no bytes", nullptr, 100},
        {"length 0", good.data(), 0},
        {"negative length", good.data(), -5},
        {"not a JPEG", notJpeg.data(), int64_t(notJpeg.size())},
        {"cut inside the header", headerOnly.data(), int64_t(headerOnly.size())},
        {"declared height above the limit", huge.data(), int64_t(huge.size())},
        {"declared width above the limit", wide.data(), int64_t(wide.size())},
        {"four-component image", cmyk.data(), int64_t(cmyk.size())},
        {"progressive image above the memory limit", bigProgressive.data(), int64_t(bigProgressive.size())},
        {"progressive image of 10000 scans", manyScans.data(), int64_t(manyScans.size())},
    };
    for (const Case& c : cases) {
        Bytes dest(JPEG_IMAGE_BYTES, 0xA5);
        // A refused input must not write a single byte, so every byte keeps its 0xA5 fill.
        EXPECT_FALSE(CCrevonAppCore::DecodeJpeg(c.bytes, dest.data(), c.length)) << c.name;
        EXPECT_TRUE(std::all_of(dest.begin(), dest.end(), [](uint8_t b) { return b == 0xA5; })) << c.name;
        // The next decode works.
        bool ok = false;
        // A good decode after each refusal shows that no state from the failure lingers.
        Decode(good, &ok);
        EXPECT_TRUE(ok) << "after " << c.name;
    }
}

TEST(JpegDecode, RealisticScanCountsStillDecode)
{
    // Point images with up to 100 scans, grey and colour, and a large
    // ordinary progressive image.
    samplegen::JpegKind grey, colour, large;
    colour.components = 3;
    large.width = 2048;
    large.height = 1536;
    large.components = 3;
    large.progressive = true;
    const Bytes images[] = {samplegen::MakeManyScanJpeg(grey, 100), samplegen::MakeManyScanJpeg(colour, 100),
                            samplegen::EncodeTestJpeg(large)};
    for (const Bytes& jpeg : images) {
        bool ok = false;
        ::testing::internal::CaptureStderr();   // repeated scans warn
        const Bytes got = Decode(jpeg, &ok);
        ::testing::internal::GetCapturedStderr();
        // Together with the 10000-scan case, this places the scan limit above 100.
        EXPECT_TRUE(ok) << samplegen::CountJpegScans(jpeg) << " scans";
        EXPECT_TRUE(got == Fit(DjpegGrey(jpeg)));
    }
}

TEST(JpegDecode, HeightAtTheLimitIsAccepted)
{
    // A tiny image whose frame header claims 8192 rows: the data run out,
    // the rest is filled and the top 480 rows are stored.
    Bytes jpeg = Encode({16, 16, 1, 85});
    const size_t h = FrameHeightOffset(jpeg);
    // 0x2000 = 8192 rows, exactly at the limit, is accepted, while 8193 is refused.
    jpeg[h] = 0x20;
    jpeg[h + 1] = 0x00;
    bool ok = false;
    Decode(jpeg, &ok);
    EXPECT_TRUE(ok);
}

TEST(JpegDecode, NoDestinationStillReportsTheResult)
{
    const Bytes good = Encode({});
    // With a null destination the result is still reported, both for success and for failure.
    EXPECT_TRUE(CCrevonAppCore::DecodeJpeg(good.data(), nullptr, int64_t(good.size())));
    const Bytes bad(100, 0);
    EXPECT_FALSE(CCrevonAppCore::DecodeJpeg(bad.data(), nullptr, int64_t(bad.size())));
}

TEST(JpegDecode, ImageAboveAMegabyteDecodes)
{
    // Highest quality on noise gives well over 1,000,000 bytes.
    EncodeOptions o{640, 480, 3, 100};
    Bytes jpeg = Encode(o, 7);
    // If noise at quality 100 still stays at or below 1,000,000 bytes, the file is padded to
    // 1,000,001 so the input always exceeds a million bytes.
    if (jpeg.size() <= 1000000) {
        // Bytes after the end marker are ignored by the library.
        jpeg.resize(1000001, 0);
    }
    bool ok = false;
    const Bytes got = Decode(jpeg, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(got == Fit(DjpegGrey(jpeg)));
}

TEST(JpegDecode, AThousandCorruptDecodesInARow)
{
    // Damaged headers and tables fail inside the library at many different
    // places; each failure must release everything (the sanitizer build
    // checks for leaks) and leave the decoder usable.
    const Bytes good = Encode({64, 48, 1, 85});
    // The fixed seed makes the thousand corrupt inputs the same on every run.
    std::mt19937 rng(12345);
    int failures = 0;
    for (int i = 0; i < 1000; ++i) {
        Bytes bad = good;
        const int flips = 1 + int(rng() % 4);
        for (int k = 0; k < flips; ++k)
            bad[2 + rng() % std::min<size_t>(bad.size() - 2, 400)] = uint8_t(rng());
        if (i % 3 == 0)
            bad.resize(2 + rng() % bad.size());
        Bytes dest(JPEG_IMAGE_BYTES);
        if (!CCrevonAppCore::DecodeJpeg(bad.data(), dest.data(), int64_t(bad.size())))
            ++failures;
    }
    // Well over 100 refusals show that the corruption reached the library's error paths. The clean
    // decode afterwards shows that the decoder recovered.
    EXPECT_GT(failures, 100);
    bool ok = false;
    Decode(Encode({}), &ok);
    EXPECT_TRUE(ok);
}

} // namespace
