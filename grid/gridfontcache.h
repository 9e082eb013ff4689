#pragma once
// Screen fonts of the grid, made once per distinct LOGFONT.

#include "logfont.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QStaticText>
#include <memory>
#include <unordered_map>

class GridFontCache {
public:
    struct Entry {
        QFont font;
        QFontMetrics metrics;
        QHash<QString, QStaticText> texts;  // laid-out texts in this font
    };
    const Entry& Get(const LOGFONT& lf);
    // The text laid out once in the entry's font; the texts of a font are
    // forgotten when there are many.
    const QStaticText& Text(const Entry& entry, const QString& text);
    void Clear();

private:
    struct Hash {
        size_t operator()(const LOGFONT& lf) const { return HashLogFont(lf); }
    };
    std::unordered_map<LOGFONT, std::unique_ptr<Entry>, Hash> m_entries;
    const LOGFONT* m_lastKey = nullptr;
    const Entry* m_last = nullptr;
};
