#pragma once
// A minimal Word document (.docx): centred paragraphs of text and of
// inline PNG pictures on A4 pages, written as a zip package of plain
// WordprocessingML (content types, relationships, the document part and
// one media part per picture). The pictures' bytes are asked for while
// the package is written, one at a time, so they need not all be held.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

class CDocxWriter {
public:
    // A4 in twips; side margins that leave 9638 twips, enough for a
    // picture 6096000 EMU wide.
    int m_pageWidth = 11906;
    int m_pageHeight = 16838;
    int m_marginSide = 1134;
    int m_marginTopBottom = 1440;

    // The PNG file of picture `index` (0 for the first added); asked for
    // once per picture, in order, while Save writes the package. Empty
    // bytes, or an exception, fail the save.
    using PictureSource = std::function<QByteArray(int index)>;

    // A paragraph holding the next picture, of the given extent in EMU.
    void AddPicture(int64_t cx, int64_t cy, bool centred = true);
    // A paragraph of text (empty: an empty paragraph).
    void AddParagraph(const QString& text, bool centred = true);

    int PictureCount() const { return m_pictureCount; }
    // Writes the package to `path` (an existing file is replaced), the
    // pictures from `pictures`; false when it cannot be written.
    bool Save(const std::string& path, const PictureSource& pictures) const;

private:
    // The document part: head, m_body, tail.
    static std::string DocumentHead();
    std::string DocumentTail() const;

    std::string m_body;
    int m_pictureCount = 0;
};
