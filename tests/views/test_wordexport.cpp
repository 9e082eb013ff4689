/*
 * Tests the Word export from start to finish. ReadBody and ReadRels parse the unzipped document
 * part and its relationship parts. The fixture builds two members with two points each, ticks
 * three of them and gives names that need escaping. The main test checks several things in turn:
 * the wait dialog, the single file left in the temp folder, archive and XML validity, paragraph
 * order, picture sizes and ids, the embedded pictures against rendered ones, and finally the PDF
 * an office suite makes. Other tests cover a file that cannot be created, an encoder that throws,
 * opening through the desktop, and a writer given a picture with no bytes.
 */
#include "exportfixture.h"

#include <QImage>
#include <QMap>
#include <QSet>
#include <QXmlStreamReader>
#include <atomic>
#include <new>

#include "docxwriter.h"
#include "pngencode.h"
#include "privatedesktop.h"
#include "waitdlg.h"

namespace {

// The paragraphs of the document part: "picture", "" (empty) or the text.
struct Body {
    // One entry per closed w:p, in document order.
    QStringList paragraphs;
    // Width and height of each wp:extent, in order of appearance.
    QList<QPair<qint64, qint64>> extents;
    QStringList docPrIds;
    QStringList embeds;
};

// Text is reset at each w:p start and collects every w:t inside it. Any wp:extent marks the
// paragraph as a picture, and at the w:p end it is recorded as "picture" or as its collected text,
// so an empty paragraph gives "".
Body ReadBody(const QByteArray& xml)
{
    Body body;
    QXmlStreamReader r(xml);
    QString text;
    bool picture = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QStringView name = r.qualifiedName();
            if (name == u"w:p") {
                text.clear();
                picture = false;
            } else if (name == u"w:t") {
                // readElementText reads through the closing w:t, so the loop carries on after the
                // text element.
                text += r.readElementText();
            } else if (name == u"wp:extent") {
                picture = true;
                body.extents.append({r.attributes().value("cx").toLongLong(), r.attributes().value("cy").toLongLong()});
            } else if (name == u"wp:docPr") {
                body.docPrIds.append(r.attributes().value("id").toString());
            } else if (name == u"a:blip") {
                body.embeds.append(r.attributes().value("r:embed").toString());
            }
        } else if (r.isEndElement() && r.qualifiedName() == u"w:p") {
            body.paragraphs.append(picture ? QStringLiteral("picture") : text);
        }
    }
    // A parse error makes atEnd true early, so without this check a broken part would only show up
    // as a short body.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return body;
}

// Relationship id -> target of a .rels part.
QMap<QString, QString> ReadRels(const QByteArray& xml)
{
    // A duplicate Id overwrites the earlier entry, so the last target wins.
    QMap<QString, QString> rels;
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Relationship")
            rels.insert(r.attributes().value("Id").toString(), r.attributes().value("Target").toString());
    return rels;
}

}  // namespace

class WordExportTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        samplegen::SampleOptions options;
        options.members = 2;
        options.pointsPerMember = 2;
        doc->m_current = samplegen::MakeDataSet(options);
        TickAll();
        // The export order is therefore 0/0, 0/1, 1/1, matching the source table used below.
        Point(1, 0).ticked = 0;  // three points: 0/0, 0/1, 1/1
        // Puts the XML special characters <, & and > in a caption.
        std::strcpy(Member(0).name, "<A&B>");
        // The expected caption shows plain "B", so the control character must not reach the
        // document.
        std::strcpy(Member(1).name, "B\x01");  // a character XML cannot hold
        std::strcpy(Point(0, 0).number, "1");
        std::strcpy(Point(0, 1).number, "2");
        std::strcpy(Point(1, 1).number, "3");
    }
};

TEST_F(WordExportTest, DocumentHoldsEachPointsPictureAndCaptionAndOpensInOffice)
{
    StoreSettings(TARGET_WORD, QString(), 1, 1, 1, 0);
    // While the export runs, the wait notice is up.
    bool waitShown = false;
    // An interval-zero timer fires whenever the event loop turns during the export, so it samples
    // the dialog while the save is still running.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (CWaitDlg* w : view->findChildren<CWaitDlg*>())
            waitShown = waitShown || (w->isVisible() && w->m_bKeepOpen == 1);
    });
    watch.start();
    RunSaveImages();
    watch.stop();
    // Flushes deleteLater so a closed wait dialog is really gone before the children are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(waitShown);
    EXPECT_TRUE(view->findChildren<CWaitDlg*>().isEmpty());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(',').toStdString();

    ASSERT_EQ(opened.size(), 1);
    const QString docx = opened[0];
    EXPECT_TRUE(docx.endsWith(".docx"));
    EXPECT_EQ(QFileInfo(docx).absolutePath(), QDir(QDir::tempPath()).absolutePath());
    // Only the document may remain in the temp folder, with no intermediate files.
    EXPECT_EQ(FolderEntries(QDir::tempPath()), QStringList{QFileInfo(docx).fileName()});

    int code = -1;
    // unzip -t checks the archive's integrity and exits with 0 when every entry is sound.
    Run("unzip", {"-t", docx}, 30000, &code);
    EXPECT_EQ(code, 0);
    const QString parts = QDir::temp().filePath("parts");
    Run("unzip", {"-o", "-q", docx, "-d", parts}, 30000, &code);
    ASSERT_EQ(code, 0);
    const QStringList xmlParts = {"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                                  "word/_rels/document.xml.rels"};
    for (const QString& part : xmlParts) {
        // xmllint --noout exits nonzero for any part that is not well-formed.
        Run("xmllint", {"--noout", parts + "/" + part}, 30000, &code);
        EXPECT_EQ(code, 0) << part.toStdString();
    }

    const Body body = ReadBody(ReadAll(parts + "/word/document.xml"));
    // Each point gives a picture, its caption and an empty paragraph, and one more empty paragraph
    // ends the body: 3×3+1 = 10 entries.
    const QStringList expected = {"picture", "构件[<A&B>] 测点[1]", "", "picture", "构件[<A&B>] 测点[2]", "",
                                  "picture", "构件[B] 测点[3]", "", ""};
    EXPECT_EQ(body.paragraphs, expected);
    ASSERT_EQ(body.extents.size(), 3);
    for (const auto& e : body.extents)
        EXPECT_EQ(e, (QPair<qint64, qint64>(6096000, 4572000)));
    // Every drawing must carry its own docPr id.
    EXPECT_EQ(QSet<QString>(body.docPrIds.begin(), body.docPrIds.end()).size(), 3);

    const QMap<QString, QString> rels = ReadRels(ReadAll(parts + "/word/_rels/document.xml.rels"));
    ASSERT_EQ(body.embeds.size(), 3);
    // Picture i of the document comes from member source[i][0], point source[i][1].
    const int source[3][2] = {{0, 0}, {0, 1}, {1, 1}};
    OverlayOptions options;  // ruler, marks and width value, as stored above
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(rels.contains(body.embeds[i]));
        const QString media = parts + "/word/" + rels[body.embeds[i]];
        ASSERT_TRUE(QFileInfo::exists(media)) << media.toStdString();
        const QImage png(media);
        ASSERT_EQ(png.size(), QSize(640, 480));
        // Converting to RGB32 lets the stored PNG be compared pixel by pixel with the image the
        // view renders for that point.
        EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32),
                  view->RenderExportImage(source[i][0], source[i][1], options))
            << i;
    }
    // The package's root relationships must lead rId1 to the document part.
    EXPECT_EQ(ReadRels(ReadAll(parts + "/_rels/.rels")).value("rId1"), "word/document.xml");

    // What a user sees: three pictures and the captions in order.
    const QString pdf = ConvertWithOffice(docx, "pdf", "pdf");
    ASSERT_FALSE(pdf.isEmpty());
    // mid(2) drops the two header lines of the pdfimages listing, leaving one line per image.
    const QStringList images =
        QString::fromUtf8(Run("pdfimages", {"-list", pdf})).split('\n', Qt::SkipEmptyParts).mid(2);
    EXPECT_EQ(images.size(), 3);
    const QString text = QString::fromUtf8(Run("pdftotext", {pdf, "-"}));
    const qsizetype a = text.indexOf("构件[<A&B>] 测点[1]");
    const qsizetype b = text.indexOf("构件[<A&B>] 测点[2]");
    const qsizetype c = text.indexOf("构件[B] 测点[3]");
    EXPECT_TRUE(a >= 0 && a < b && b < c) << text.toStdString();
}

TEST_F(WordExportTest, FileThatCannotBeCreatedIsTold)
{
    StoreSettings(TARGET_WORD, QString());
    // A temporary folder that does not exist takes no new file.
    const QByteArray tmp = qgetenv("TMPDIR");
    // The dialog reads its settings before the folder goes.
    WithDialog([this] { view->SaveImages(); },
               [&](CDlgBmpSet& d) {
                   d.accept();
                   qputenv("TMPDIR", tmp + "/missing");
               });
    // Restores the real temp folder for the rest of the test and for teardown.
    qputenv("TMPDIR", tmp);
    EXPECT_EQ(messages, QStringList{"创建Word2000服务失败!"});
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(WordExportTest, PictureWhoseEncodingThrowsFailsTheSaveAndTheProgramGoesOn)
{
    StoreSettings(TARGET_WORD, QString());
    const QStringList before = FolderEntries(QDir::tempPath());
    // The second picture runs out of memory on its worker thread.
    std::atomic<int> encodings{0};
    view->m_encodeWordPicture = [&](const QImage& image) {
        if (++encodings == 2)
            throw std::bad_alloc();
        return EncodePicturePng(image);
    };
    RunSaveImages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A failed encoding is reported with the same message as a document that could not be created.
    EXPECT_EQ(messages, QStringList{"创建Word2000服务失败!"});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(view->findChildren<CWaitDlg*>().isEmpty());
    EXPECT_EQ(FolderEntries(QDir::tempPath()), before);  // no document, whole or partial

    // The next save, with an encoder that works, makes the document.
    view->m_encodeWordPicture = EncodePicturePng;
    // Cleared so that only the second run's messages are checked.
    messages.clear();
    RunSaveImages();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(',').toStdString();
    ASSERT_EQ(opened.size(), 1);
    int code = -1;
    Run("unzip", {"-t", opened[0]}, 30000, &code);
    EXPECT_EQ(code, 0);
}

TEST_F(WordExportTest, DocumentGoesToTheRegisteredApplicationOrItsPathIsSaid)
{
    StoreSettings(TARGET_WORD, QString());
    SetDesktopOpenHook({});  // the desktop's own opener, on a desktop of the test's
    PrivateDesktop::CheckSaveOpens([this] { RunSaveImages(); }, "Crevon_*.docx", messages);
}

TEST(DocxWriter, PictureWithoutBytesFailsTheSave)
{
    CDocxWriter document;
    // Two pictures are registered by size only, so Save must fetch their bytes through the
    // callback.
    document.AddPicture(6096000, 4572000);
    document.AddPicture(6096000, 4572000);
    const std::string path = QDir::temp().filePath("broken.docx").toStdString();
    std::vector<int> asked;
    EXPECT_FALSE(document.Save(path, [&](int i) {
        asked.push_back(i);
        // The first picture gets only a PNG signature and the second gets nothing; the empty one
        // must fail the save.
        return i == 0 ? QByteArray("\x89PNG") : QByteArray();
    }));
    // Both indices are requested, in order, before the failure is returned.
    EXPECT_EQ(asked, (std::vector<int>{0, 1}));
    // A failed save leaves no file at the path.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
}
