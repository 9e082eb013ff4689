/*
 * These tests cover saving each ticked point's image as a bitmap through the view's SaveImages, on
 * top of the ExportTest fixture, which supplies the document, the settings store, the dialog
 * driver and the lists of opened folders and shown messages. Little-endian readers check the
 * bitmap headers, PixelBytes gives the bytes one pixel should have at each depth, and ExpectPixels
 * walks the bottom-up rows against a reference picture. Reference greys come from the external
 * djpeg tool. The cases cover header layout, name cleaning and numbering, links, write failures,
 * path length, cancelling and WriteNewFile itself.
 */
#include "exportfixture.h"

#include <QPainter>
#include <QTemporaryFile>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bmpfile.h"
#include "commandids.h"
#include "dialogbuilder.h"
#include <QLineEdit>

namespace {

// Reads a little-endian 32-bit value. Each byte is cast to uint8_t first so that a char above 127
// is not sign-extended into the higher bits.
uint32_t U32(const QByteArray& b, int at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
// Reads a little-endian 16-bit value, with the same byte casts.
uint16_t U16(const QByteArray& b, int at)
{
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// The bytes one pixel of a colour takes in a file of that depth.
QByteArray PixelBytes(QRgb c, int bits)
{
    // The byte layout depends on the depth: one grey index, a 5-5-5 word, BGR, or BGR plus a zero
    // byte.
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    switch (bits) {
    // The nearest grey by squared distance; the strict < keeps the lower value on ties. Pure red
    // (255, 0, 0) gives 85, where 170² + 85² + 85² is smallest.
    case 8: {
        int best = 0;
        long bestDistance = -1;
        for (int v = 0; v < 256; ++v) {
            const long d = long(r - v) * (r - v) + long(g - v) * (g - v) + long(b - v) * (b - v);
            if (bestDistance < 0 || d < bestDistance) {
                best = v;
                bestDistance = d;
            }
        }
        return QByteArray(1, char(best));
    }
    case 16: {
        // Five bits per channel, with red in bits 10 to 14, green in 5 to 9 and blue in 0 to 4,
        // scaled down by truncation. White gives 0x7FFF, stored as FF 7F.
        const int w = (r * 31 / 255) << 10 | (g * 31 / 255) << 5 | (b * 31 / 255);
        { const char px[] = {char(w & 0xFF), char(w >> 8)}; return QByteArray(px, 2); }
    }
    case 24: { const char px[] = {char(b), char(g), char(r)}; return QByteArray(px, 3); }
    default: { const char px[] = {char(b), char(g), char(r), 0}; return QByteArray(px, 4); }
    }
}

// Compares a file's pixel rows (bottom-up) with a 640 x 480 picture given
// as a colour per pixel.
template <typename Colour>
void ExpectPixels(const QByteArray& file, int bits, Colour colour)
{
    const int offset = int(U32(file, 10));
    // The pixel data starts at the offset in header byte 10. Each row's bits are rounded up to a
    // multiple of 32: 640 bytes at 8 bits, 1280 at 16 and 1920 at 24.
    const int stride = (640 * bits + 31) / 32 * 4;
    int wrong = 0;
    // Rows are stored bottom-up, so picture row y is file row 479 - y. The loops stop after 5
    // mismatches to keep the output short.
    for (int y = 0; y < 480 && wrong < 5; ++y) {
        const char* row = file.constData() + offset + (479 - y) * stride;
        for (int x = 0; x < 640 && wrong < 5; ++x) {
            const QByteArray want = PixelBytes(colour(x, y), bits);
            if (std::memcmp(row + x * want.size(), want.constData(), size_t(want.size())) != 0) {
                ADD_FAILURE() << bits << " bits: pixel " << x << "," << y << " colour " << std::hex << colour(x, y) << " got " << int(uint8_t(row[x * want.size()]));
                ++wrong;
            }
        }
    }
}

// The grey pixels djpeg makes of JPEG bytes (a PGM body).
QByteArray DjpegGrey(const ImageBytes& jpeg)
{
    // djpeg reads from a path, so the JPEG bytes go to a temporary file and are flushed before the
    // tool runs.
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    file.write(reinterpret_cast<const char*>(jpeg->data()), qint64(jpeg->size()));
    file.flush();
    const QByteArray pgm = ExportTest::Run(QStringLiteral("djpeg"), {"-grayscale", "-pnm", file.fileName()});
    // An 8-bit 640 x 480 PGM must start with exactly this header. What follows it is the row-major
    // grey body.
    const QByteArray head = "P5\n640 480\n255\n";
    EXPECT_TRUE(pgm.startsWith(head));
    return pgm.mid(head.size());
}

}  // namespace

class SaveImagesTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        // These names make the first point's file 构件[M]测点[001].bmp, the name FileOf builds.
        std::strcpy(Member().name, "M");
        std::strcpy(Point(0, 0).number, "001");
        std::strcpy(Point(0, 1).number, "002");
    }
    QString FileOf(const QString& dir, const char* number) const
    {
        // Builds the expected file name for a point with member M.
        return QDir(dir).filePath(QStringLiteral("构件[M]测点[%1].bmp").arg(QLatin1String(number)));
    }
};

// For each forced screen depth, points are saved once without and once with all overlays. File
// size is 54 header bytes, plus a 1024-byte palette at 8 bits, plus the pixel rows. At 8 bits that
// is 54 + 1024 + 640 × 480 = 308278. Without overlays the pixels must equal djpeg's greys; with
// overlays they must equal RenderPointToDC drawn on white.
TEST_F(SaveImagesTest, BitmapAtEachDepthHasItsHeaderAndThePointsPixels)
{
    const QByteArray grey = DjpegGrey(Point(0, 0).image);
    ASSERT_EQ(grey.size(), 640 * 480);
    const struct {
        int bits;
        uint32_t size, offset;
    } depths[] = {{8, 308278, 1078}, {16, 614454, 54}, {24, 921654, 54}, {32, 1228854, 54}};
    for (const auto& d : depths) {
        ForceScreenBitsPerPixel(d.bits);
        for (const bool overlays : {false, true}) {
            const QString dir = folder + QStringLiteral("/%1_%2").arg(d.bits).arg(overlays);
            QDir().mkpath(dir);
            StoreSettings(TARGET_IMAGE_FILES, dir, overlays, overlays, overlays, overlays);
            opened.clear();
            RunSaveImages();
            // A successful run opens the output folder once, with a trailing slash.
            EXPECT_EQ(opened, QStringList{dir + "/"});
            EXPECT_TRUE(messages.isEmpty()) << messages.join(',').toStdString();
            const QByteArray file = ReadAll(FileOf(dir, "001"));
            ASSERT_EQ(uint32_t(file.size()), d.size) << d.bits;
            EXPECT_EQ(file.left(2), "BM");
            EXPECT_EQ(U32(file, 2), d.size);
            EXPECT_EQ(U32(file, 6), 0u);
            EXPECT_EQ(U32(file, 10), d.offset);
            EXPECT_EQ(U32(file, 14), 40u);
            EXPECT_EQ(U32(file, 18), 640u);
            EXPECT_EQ(U32(file, 22), 480u);
            EXPECT_EQ(U16(file, 26), 1);
            EXPECT_EQ(U16(file, 28), d.bits);
            EXPECT_EQ(U32(file, 30), 0u);
            EXPECT_EQ(U32(file, 34), d.size - d.offset);
            // Bytes 38 to 53 hold the resolution and colour-count fields, all expected to be zero.
            for (int at = 38; at < 54; at += 4)
                EXPECT_EQ(U32(file, at), 0u) << at;
            if (d.bits == 8) {
                // The 8-bit palette holds 256 greys, each with equal blue, green and red bytes and
                // a zero fourth byte.
                for (uint32_t g = 0; g < 256; ++g)
                    EXPECT_EQ(U32(file, int(54 + 4 * g)), g * 0x010101u) << g;
            }
            if (!overlays) {
                ExpectPixels(file, d.bits, [&](int x, int y) {
                    const int v = uint8_t(grey[y * 640 + x]);
                    return qRgb(v, v, v);
                });
            } else {
                QImage render(640, 480, QImage::Format_RGB32);
                render.fill(Qt::white);
                QPainter dc(&render);
                const int flags[4] = {1, 1, 1, 1};
                ASSERT_TRUE(view->RenderPointToDC(&dc, 0, 0, flags));
                dc.end();
                ExpectPixels(file, d.bits, [&](int x, int y) { return render.pixel(x, y); });
            }
        }
    }
}

// '/' and ':' become '_'. The first file gets the 构件[...]测点[...] name. A name already taken in the
// same run, or left from an earlier run, moves to A_B_00_1(n).bmp, with n counting up past the
// names already used. Each run opens the folder once.
TEST_F(SaveImagesTest, NamesAreMadeValidAndTakenNamesNumbered)
{
    std::strcpy(Member().name, "A/B");
    std::strcpy(Point(0, 0).number, "00:1");
    std::strcpy(Point(0, 1).number, "00:1");  // the same name twice in one run
    StoreSettings(TARGET_IMAGE_FILES, folder);
    RunSaveImages();
    EXPECT_EQ(FolderEntries(folder), (QStringList{"A_B_00_1(1).bmp", "构件[A_B]测点[00_1].bmp"}));
    RunSaveImages();  // a second run
    EXPECT_EQ(FolderEntries(folder), (QStringList{"A_B_00_1(1).bmp", "A_B_00_1(2).bmp", "A_B_00_1(3).bmp",
                                                  "构件[A_B]测点[00_1].bmp"}));
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(messages.isEmpty());
}

// Saving bitmaps and a Word document decodes the images without adding to, or decoding through,
// the view's image cache, as its counters show.
TEST_F(SaveImagesTest, ExportsDecodeWithoutFillingTheViewsImageCache)
{
    const ImageCache& cache = view->GetImageCache();
    const int decodes = cache.DecodeCount();
    const int entries = cache.EntryCount();
    DataSet checked;
    CCrevonAppCore::GetCheckedDataSet(doc->m_current, checked);
    OverlayOptions options;
    options.folder = folder.toStdString();
    view->SaveBitmapFiles(checked, options);
    view->SaveWordDocument(checked, options);
    EXPECT_EQ(FolderEntries(folder).size(), 2);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(cache.DecodeCount(), decodes);
    EXPECT_EQ(cache.EntryCount(), entries);
}

TEST_F(SaveImagesTest, NumberedNameThatWouldStartWithADotStartsWithAnUnderscore)
{
    // Both points now share the name 001, so the second one must take the numbered form, which
    // begins with the member name.
    std::strcpy(Point(0, 1).number, "001");  // the second point takes the numbered name
    const char* const cases[][2] = {{".", "__001(1).bmp"}, {"..", "_._001(1).bmp"}, {".A.", "_A._001(1).bmp"}};
    for (const auto& [name, numbered] : cases) {
        SCOPED_TRACE(name);
        std::strcpy(Member().name, name);
        // Each case gets its own folder, with dots replaced by 'd', so no folder is named "." or
        // "..". QDir::Hidden below lists files that begin with a dot as well.
        const QString out = QDir(folder).filePath(QString::fromLatin1(name).replace('.', 'd'));
        QDir().mkpath(out);
        StoreSettings(TARGET_IMAGE_FILES, out);
        RunSaveImages();
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{QString::fromLatin1(numbered), QStringLiteral("构件[%1]测点[001].bmp").arg(name)}));
    }
}

// A trail byte that equals '\' or '|' must not be cleaned as if it were that character. Only the
// first 30 'n' bytes of the number reach the name: the character that crosses the cut is dropped
// whole, not left as a lone lead byte.
TEST_F(SaveImagesTest, DoubleByteCharactersSurviveAndACutLeadByteIsDropped)
{
    // 乗 81 5C and 亅 81 7C: second bytes that are '\' and '|' in ASCII.
    std::strcpy(Member().name, "\x81\x5C\x81\x7C");
    // 30 ASCII bytes, then a character whose lead byte is the 31st.
    std::memset(Point(0, 0).number, 0, 32);
    std::memset(Point(0, 0).number, 'n', 30);
    Point(0, 0).number[30] = char(0xB2);
    Point(0, 0).number[31] = char(0xE2);
    Point(0, 1).ticked = 0;
    StoreSettings(TARGET_IMAGE_FILES, folder);
    RunSaveImages();
    EXPECT_EQ(FolderEntries(folder), QStringList{QStringLiteral("构件[乗亅]测点[%1].bmp").arg(QString(30, 'n'))});
}

// A link already at the target name counts as a taken name and is not written through, so the
// victim keeps its bytes. The dangling A_001(1).bmp is also skipped, so the bitmap lands in
// A_001(2).bmp at the full 32-bit size, and the link's target is never created.
TEST_F(SaveImagesTest, PlantedLinkIsNeitherFollowedNorReplaced)
{
    std::strcpy(Member().name, "A");
    Point(0, 1).ticked = 0;
    const QString victim = QDir::temp().filePath("victim");
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("keep");
    v.close();
    ASSERT_TRUE(QFile::link(victim, folder + "/构件[A]测点[001].bmp"));
    ASSERT_TRUE(QFile::link(QDir::temp().filePath("nowhere"), folder + "/A_001(1).bmp"));  // dangling
    StoreSettings(TARGET_IMAGE_FILES, folder);
    RunSaveImages();
    EXPECT_EQ(ReadAll(victim), "keep");
    EXPECT_FALSE(QFile::exists(QDir::temp().filePath("nowhere")));
    EXPECT_EQ(ReadAll(folder + "/A_001(2).bmp").size(), 1228854);
}

// The folder is removed after the dialog accepts, so the write fails. The expected result is one
// failure message and no folder opened.
TEST_F(SaveImagesTest, FolderThatTakesNoFilesReportsFailureAndOpensNothing)
{
    StoreSettings(TARGET_IMAGE_FILES, folder);
    // The folder passes the dialog's test, then goes before the writes.
    WithDialog([this] { view->SaveImages(); },
               [this](CDlgBmpSet& d) {
                   d.accept();
                   QDir(folder).removeRecursively();
               });
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(messages, QStringList{"创建文件失败！"});
}

// With no point ticked, or no member ticked, a message is shown and the settings dialog never
// appears.
TEST_F(SaveImagesTest, NothingTickedIsToldAndNoDialogShows)
{
    Point(0, 0).ticked = Point(0, 1).ticked = 0;
    RunSaveImages();
    EXPECT_FALSE(dialogSeen);
    Member().ticked = 0;
    RunSaveImages();
    EXPECT_FALSE(dialogSeen);
    EXPECT_EQ(messages, (QStringList{"请勾选要生成图形的测点！", "请勾选要生成图形的构件！"}));
}

// Rejecting the dialog writes no files and leaves the document's overlay choices as they were.
// Accepting it copies the dialog's values into the document.
TEST_F(SaveImagesTest, CancelledDialogSavesNothingAndKeepsTheChoices)
{
    StoreSettings(TARGET_IMAGE_FILES, folder, 0, 0, 0, 0);
    const OverlayOptions before = doc->m_overlay;
    WithDialog([this] { view->SaveImages(); }, [](CDlgBmpSet& d) { d.reject(); });
    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(FolderEntries(folder).isEmpty());
    EXPECT_EQ(doc->m_overlay.ruler, before.ruler);
    EXPECT_EQ(doc->m_overlay.target, before.target);

    RunSaveImages();  // OK: the dialog's values reach the document
    EXPECT_EQ(doc->m_overlay.ruler, 0);
    EXPECT_EQ(doc->m_overlay.target, TARGET_IMAGE_FILES);
    EXPECT_EQ(doc->m_overlay.folder, folder.toStdString());
}

// Writes that fail midway: the export runs in a child process whose file
// size limit stops each bitmap partway; every part written is removed.
TEST_F(SaveImagesTest, WriteFailingMidwayRemovesThatFileAndReports)
{
    // This branch runs only in the re-executed child, where the environment variable holds the
    // folder. std::_Exit ends the process at once with an exit code that encodes the result: 10,
    // plus 1 if a folder was opened, plus 2 if the single failure message was shown.
    if (const char* child = std::getenv("CREVON_FSIZE_CHILD")) {
        StoreSettings(TARGET_IMAGE_FILES, QString::fromUtf8(child));
        RunSaveImages();
        // Exit code: 10 + folder opened + 2 * "创建文件失败！" shown.
        std::_Exit(10 + int(opened.size() == 1) + 2 * int(messages == QStringList{"创建文件失败！"}));
    }
    StoreSettings(TARGET_IMAGE_FILES, folder);  // the child's dialog writes its own
    // The child limits file size to 1,000,000 bytes, below the 1,228,854 bytes of a 32-bit bitmap.
    // It ignores SIGXFSZ so that a write past the limit returns an error instead of killing the
    // process, then runs this binary again filtered to this one test.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A 32-bit bitmap does not fit under the limit.
        struct rlimit limit = {1000000, 1000000};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);
        setenv("CREVON_FSIZE_CHILD", folder.toUtf8().constData(), 1);
        const std::string self = QCoreApplication::applicationFilePath().toStdString();
        execl(self.c_str(), self.c_str(), "--gtest_filter=SaveImagesTest.WriteFailingMidwayRemovesThatFileAndReports",
              static_cast<char*>(nullptr));
        // Reached only if execl fails. Status 2 fails the parent's check for 12.
        std::_Exit(2);
    }
    int status = 0;
    // 12 means no folder was opened and the failure was reported. The empty folder shows the
    // partly written file was removed.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 12);  // nothing opened, failure told
    EXPECT_TRUE(FolderEntries(folder).isEmpty());
}

TEST_F(SaveImagesTest, PathTooLongFailsOnlyItsPoint)
{
    // A folder so deep that point 002's longer name passes the system's
    // path limit while point 001's fits.
    std::strcpy(Point(0, 0).number, "1");
    std::strcpy(Point(0, 1).number, "1234567890123456789012345678901");
    QString deep = folder;
    const int fileLength = QStringLiteral("/构件[M]测点[1].bmp").toUtf8().size();
    // Adds 200-byte parts ("/" plus 199 characters) while another one still fits. The last part is
    // sized so that the deep path plus point 1's file name comes to exactly 4095 bytes. Point
    // 002's longer number then goes past that length.
    while (deep.toUtf8().size() + 200 + fileLength < 4095)
        deep += "/" + QString(199, 'd');
    deep += "/" + QString(4095 - fileLength - deep.toUtf8().size() - 1, 'e');
    ASSERT_TRUE(QDir().mkpath(deep));
    StoreSettings(TARGET_IMAGE_FILES, folder);
    // Typed into the dialog: the settings file holds only 259 bytes of it.
    WithDialog([this] { view->SaveImages(); },
               [&](CDlgBmpSet& d) {
                   // The path is typed into the dialog's folder field because the stored setting
                   // could not hold it whole.
                   qobject_cast<QLineEdit*>(GetDlgItem(&d, IDC_BMP_FOLDER))->setText(deep);
                   d.accept();
               });
    EXPECT_EQ(FolderEntries(deep), QStringList{"构件[M]测点[1].bmp"});
    EXPECT_EQ(opened, QStringList{deep + "/"});
    EXPECT_EQ(messages, QStringList{"创建文件失败！"});
}

// Image bytes that cannot be decoded still give a full-size 32-bit bitmap that is entirely white,
// even with every overlay switched on.
TEST_F(SaveImagesTest, UndecodableImageIsSavedWhite)
{
    Point(0, 0).image = MakeImageBytes(std::vector<uint8_t>(100, 0x42));
    Point(0, 0).imageLength = 100;
    Point(0, 1).ticked = 0;
    StoreSettings(TARGET_IMAGE_FILES, folder, 1, 1, 1, 1);
    RunSaveImages();
    const QByteArray file = ReadAll(FileOf(folder, "001"));
    ASSERT_EQ(file.size(), 1228854);
    ExpectPixels(file, 32, [](int, int) { return qRgb(255, 255, 255); });
}

TEST(BmpFile, WriteNewFileNeverReplacesAndReportsTheError)
{
    const std::string path = QDir::temp().filePath("new.bin").toStdString();
    // WriteNewFile returns 0 when it creates the file and EEXIST when the file exists, leaving the
    // old bytes in place. A 300-character name gives ENAMETOOLONG.
    EXPECT_EQ(WriteNewFile(path, "abc", 3), 0);
    EXPECT_EQ(WriteNewFile(path, "xyz", 3), EEXIST);
    EXPECT_EQ(ExportTest::ReadAll(QString::fromStdString(path)), "abc");
    // A path longer than the system allows fails only itself.
    const std::string tooLong = QDir::temp().filePath(QString(300, 'x')).toStdString();
    EXPECT_EQ(WriteNewFile(tooLong, "abc", 3), ENAMETOOLONG);
}
