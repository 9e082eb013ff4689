/*
 * Builds a WordprocessingML document in memory and writes it as a zip package with libzip.
 * AddParagraph and AddPicture append paragraph XML to m_body. Each picture takes the next number
 * n, which names its relationship rIdn, its drawing ids and its part media/imagen.png. Save then
 * adds the fixed content-types and package-relationship parts, the document part read straight
 * from head, body and tail, and the image relationships. It also adds one PicturePart per picture,
 * whose bytes are fetched from the caller's source only when zip_close writes that entry. Any
 * failure discards the archive.
 */
#include "docxwriter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>
#include <zip.h>

#include "exporttext.h"

namespace {

constexpr char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// A centred paragraph carries a jc center property; otherwise the paragraph starts bare. Callers
// close it with </w:p>.
std::string ParagraphStart(bool centred)
{
    return centred ? "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>" : "<w:p>";
}

// png is the only media type declared, matching the image parts Save adds.
std::string ContentTypes()
{
    return std::string(kXmlHead)
           + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Default Extension=\"png\" ContentType=\"image/png\"/>"
             "<Override PartName=\"/word/document.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
             "</Types>";
}

std::string PackageRels()
{
    return std::string(kXmlHead)
           + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" "
             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
             "Target=\"word/document.xml\"/></Relationships>";
}

// One image relationship per picture, with ids rId1 to rIdN and targets relative to word/. For
// example, 2 pictures give rId1 to media/image1.png and rId2 to media/image2.png: the r:embed
// values AddPicture writes and the part names Save uses.
std::string DocumentRels(int pictures)
{
    std::string xml = std::string(kXmlHead)
                      + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 1; i <= pictures; ++i)
        xml += "<Relationship Id=\"rId" + std::to_string(i)
               + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                 "Target=\"media/image" + std::to_string(i) + ".png\"/>";
    return xml + "</Relationships>";
}

// A picture's part: its bytes are asked for when the archive is written
// and let go as soon as they are.
struct PicturePart {
    // The caller's PictureSource, which must outlive the zip_close in Save.
    const CDocxWriter::PictureSource* source = nullptr;
    int index = 0;
    // Set once the source has been asked, so STAT and OPEN together call it only once.
    bool made = false;
    QByteArray bytes;
    // The byte count fixed by the first Make; READ compares it with bytes to see whether CLOSE has
    // already released them.
    zip_uint64_t size = 0;
    zip_uint64_t read = 0;
    zip_error_t error{};

    // Fetches the bytes on the first call only; later calls just re-check the size. Zero bytes,
    // whether returned by the source or left after a caught exception, set a read error and return
    // false, which fails the entry and so the save.
    bool Make()
    {
        if (!made) {
            made = true;
            // This runs inside the archive library, which an exception
            // must not cross: a source that throws gave nothing.
            try {
                bytes = (*source)(index);
            } catch (...) {
                bytes = QByteArray();
            }
            size = static_cast<zip_uint64_t>(bytes.size());
        }
        if (size == 0)
            zip_error_set(&error, ZIP_ER_READ, 0);
        return size > 0;
    }

    // libzip's source callback, with self being the PicturePart. STAT or OPEN may come first, and
    // whichever does triggers Make.
    static zip_int64_t Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto& part = *static_cast<PicturePart*>(self);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            part.read = 0;
            return part.Make() ? 0 : -1;
        case ZIP_SOURCE_READ: {
            // The bytes go once; a second open (none is asked for) fails.
            if (part.bytes.size() != static_cast<qsizetype>(part.size)) {
                zip_error_set(&part.error, ZIP_ER_READ, 0);
                return -1;
            }
            // Copies at most what remains. For example, 10000 bytes read in 4096-byte requests
            // return 4096, 4096, 1808 and then 0, which ends the entry.
            const zip_uint64_t n = std::min(length, part.size - part.read);
            std::memcpy(data, part.bytes.constData() + part.read, n);
            part.read += n;
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_CLOSE:
            // Frees the picture as soon as it is written, so only one picture's bytes are held at
            // a time.
            part.bytes = QByteArray();
            return 0;
        case ZIP_SOURCE_STAT: {
            if (!part.Make())
                return -1;
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->size = part.size;
            st->valid |= ZIP_STAT_SIZE;
            // Only the size is marked valid; the return value tells libzip how much of the stat
            // structure was filled.
            return sizeof(*st);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&part.error, data, length);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // Declares exactly the commands handled above; any other command reaches default and
            // fails.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&part.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

// Adds an entry of `source`, stored or compressed; the source is freed on
// failure.
bool AddSource(zip_t* archive, const std::string& name, zip_source_t* source, bool compress)
{
    if (!source)
        return false;
    // ZIP_FL_OVERWRITE replaces an entry of the same name, and the name is taken as UTF-8.
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // After a successful add the archive owns the source; on failure it is still the caller's,
        // so it is freed here.
        zip_source_free(source);
        return false;
    }
    // Text parts are deflated and pictures stored, since PNG data is already compressed.
    return zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                    0) == 0;
}

}  // namespace

void CDocxWriter::AddPicture(int64_t cx, int64_t cy, bool centred)
{
    // Incremented first, so the first picture is number 1.
    ++m_pictureCount;
    const std::string n = std::to_string(m_pictureCount);
    // The same extent goes into the inline wp:extent and the picture's a:ext; noChangeAspect locks
    // the aspect ratio.
    const std::string extent = "cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"";
    m_body += ParagraphStart(centred)
              + "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent " + extent
              + "/><wp:docPr id=\"" + n + "\" name=\"Picture " + n
              + "\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
                "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"" + n + "\" name=\"image" + n
              + ".png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rId" + n
              + "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
                "<a:ext " + extent
              + "/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
                "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

void CDocxWriter::AddParagraph(const QString& text, bool centred)
{
    m_body += ParagraphStart(centred);
    // XmlEscape gives the text as escaped UTF-8. Empty text leaves a paragraph with no run, and
    // xml:space="preserve" keeps leading and trailing spaces.
    const std::string escaped = XmlEscape(text);
    if (!escaped.empty())
        m_body += "<w:r><w:t xml:space=\"preserve\">" + escaped + "</w:t></w:r>";
    m_body += "</w:p>";
}

// Declares the namespaces w, r, wp, a and pic that the body's paragraphs and drawings use.
std::string CDocxWriter::DocumentHead()
{
    return std::string(kXmlHead)
           + "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
             "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
             "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
             "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>";
}

std::string CDocxWriter::DocumentTail() const
{
    // Page size and margins in twips from the members: top and bottom share one value, left and
    // right another.
    return "<w:sectPr><w:pgSz w:w=\"" + std::to_string(m_pageWidth) + "\" w:h=\""
           + std::to_string(m_pageHeight) + "\"/><w:pgMar w:top=\"" + std::to_string(m_marginTopBottom)
           + "\" w:right=\"" + std::to_string(m_marginSide) + "\" w:bottom=\"" + std::to_string(m_marginTopBottom)
           + "\" w:left=\"" + std::to_string(m_marginSide)
           + "\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
}

// Save is const, so it can be called more than once; each call builds the package again from
// m_body.
bool CDocxWriter::Save(const std::string& path, const PictureSource& pictures) const
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // The texts live until the archive is written. The document part is
    // read from its three pieces where they stand: the body of a large
    // document is never copied.
    const std::string types = ContentTypes();
    const std::string packageRels = PackageRels();
    const std::string head = DocumentHead();
    const std::string tail = DocumentTail();
    const std::string documentRels = DocumentRels(PictureCount());
    // zip_source_buffer_fragment does not copy, so these strings must stay alive and unchanged
    // until zip_close, which is why they are locals here. The const_cast only satisfies the
    // fragment type.
    const auto fragment = [](const std::string& text) {
        return zip_buffer_fragment_t{reinterpret_cast<zip_uint8_t*>(const_cast<char*>(text.data())), text.size()};
    };
    const zip_buffer_fragment_t document[] = {fragment(head), fragment(m_body), fragment(tail)};
    const auto text = [&](const char* name, const std::string& bytes) {
        // A freep of 0 means libzip borrows these bytes as well and never frees them.
        return AddSource(archive, name, zip_source_buffer(archive, bytes.data(), bytes.size(), 0), true);
    };
    // The parts live until the archive is written, which is when the
    // pictures are asked for, in the order they were added.
    std::vector<PicturePart> parts(static_cast<size_t>(m_pictureCount));
    // && stops at the first part that fails, so no later part is added.
    bool ok = text("[Content_Types].xml", types) && text("_rels/.rels", packageRels)
              && AddSource(archive, "word/document.xml", zip_source_buffer_fragment(archive, document, 3, 0), true)
              && text("word/_rels/document.xml.rels", documentRels);
    // parts is sized before this loop and never grows, so each &part given to zip_source_function
    // stays valid until zip_close.
    for (int i = 0; ok && i < m_pictureCount; ++i) {
        PicturePart& part = parts[static_cast<size_t>(i)];
        part.source = &pictures;
        part.index = i;
        ok = AddSource(archive, "word/media/image" + std::to_string(i + 1) + ".png",
                       zip_source_function(archive, PicturePart::Callback, &part), false);
    }
    // Pictures are fetched inside zip_close, where a failing source makes it fail. On failure
    // zip_close leaves the archive open, so zip_discard frees it.
    if (ok && zip_close(archive) == 0)
        return true;
    zip_discard(archive);
    return false;
}
