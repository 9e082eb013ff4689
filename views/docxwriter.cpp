#include "docxwriter.h"

#include <utility>
#include <zip.h>

#include "exporttext.h"

namespace {

constexpr char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

std::string ParagraphStart(bool centred)
{
    return centred ? "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>" : "<w:p>";
}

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

// Adds a part; its bytes must stay as they are until the archive is closed.
bool AddPart(zip_t* archive, const std::string& name, const void* data, size_t size, bool compress)
{
    zip_source_t* source = zip_source_buffer(archive, data, size, 0);
    if (!source)
        return false;
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    return zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                    0) == 0;
}

}  // namespace

void CDocxWriter::AddPicture(const QByteArray& png, int64_t cx, int64_t cy, bool centred)
{
    m_pictures.push_back(png);
    const std::string n = std::to_string(m_pictures.size());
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
    const std::string escaped = XmlEscape(text);
    if (!escaped.empty())
        m_body += "<w:r><w:t xml:space=\"preserve\">" + escaped + "</w:t></w:r>";
    m_body += "</w:p>";
}

std::string CDocxWriter::DocumentXml() const
{
    return std::string(kXmlHead)
           + "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
             "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
             "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
             "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>"
           + m_body + "<w:sectPr><w:pgSz w:w=\"" + std::to_string(m_pageWidth) + "\" w:h=\""
           + std::to_string(m_pageHeight) + "\"/><w:pgMar w:top=\"" + std::to_string(m_marginTopBottom)
           + "\" w:right=\"" + std::to_string(m_marginSide) + "\" w:bottom=\"" + std::to_string(m_marginTopBottom)
           + "\" w:left=\"" + std::to_string(m_marginSide)
           + "\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
}

bool CDocxWriter::Save(const std::string& path) const
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // The texts live until the archive is written.
    const std::pair<const char*, std::string> texts[] = {
        {"[Content_Types].xml", ContentTypes()},
        {"_rels/.rels", PackageRels()},
        {"word/document.xml", DocumentXml()},
        {"word/_rels/document.xml.rels", DocumentRels(PictureCount())},
    };
    bool ok = true;
    for (const auto& [name, text] : texts)
        ok = ok && AddPart(archive, name, text.data(), text.size(), true);
    for (size_t i = 0; ok && i < m_pictures.size(); ++i)
        ok = AddPart(archive, "word/media/image" + std::to_string(i + 1) + ".png", m_pictures[i].constData(),
                     static_cast<size_t>(m_pictures[i].size()), false);
    if (ok && zip_close(archive) == 0)
        return true;
    zip_discard(archive);
    return false;
}
