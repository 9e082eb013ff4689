#pragma once
// A minimal Word document (.docx): centred paragraphs of text and of
// inline PNG pictures on A4 pages, written as a zip package of plain
// WordprocessingML (content types, relationships, the document part and
// one media part per picture).

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class CDocxWriter {
public:
    // A4 in twips; side margins that leave 9638 twips, enough for a
    // picture 6096000 EMU wide.
    int m_pageWidth = 11906;
    int m_pageHeight = 16838;
    int m_marginSide = 1134;
    int m_marginTopBottom = 1440;

    // A paragraph holding one picture of the given extent in EMU.
    void AddPicture(const QByteArray& png, int64_t cx, int64_t cy, bool centred = true);
    // A paragraph of text (empty: an empty paragraph).
    void AddParagraph(const QString& text, bool centred = true);

    int PictureCount() const { return static_cast<int>(m_pictures.size()); }
    // The document part as it stands.
    std::string DocumentXml() const;

    // Writes the package to `path` (an existing file is replaced); false
    // when it cannot be written.
    bool Save(const std::string& path) const;

private:
    std::string m_body;
    std::vector<QByteArray> m_pictures;
};
