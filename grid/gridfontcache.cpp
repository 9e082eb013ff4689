/*
 * Keeps one font, its metrics and its laid-out texts for each distinct LOGFONT, and remembers the
 * entry looked up last so repeated lookups of the same font skip the hash.
 */
#include "gridfontcache.h"

const GridFontCache::Entry& GridFontCache::Get(const LOGFONT& lf)
{
    if (m_last && *m_lastKey == lf)
        return *m_last;
    auto it = m_entries.find(lf);
    if (it == m_entries.end()) {
        QFont font = QFontFromLogFont(lf);
        auto entry = std::make_unique<Entry>(Entry{font, QFontMetrics(font), {}});
        it = m_entries.emplace(lf, std::move(entry)).first;
    }
    // Pointers to a map key and its value stay valid when the map rehashes, so this shortcut holds
    // until Clear resets it.
    m_lastKey = &it->first;
    m_last = it->second.get();
    return *m_last;
}

const QStaticText& GridFontCache::Text(const Entry& entry, const QString& text)
{
    auto& texts = const_cast<Entry&>(entry).texts;
    auto it = texts.find(text);
    if (it != texts.end())
        return *it;
    if (texts.size() >= 20000)
        texts.clear();
    QStaticText st(text);
    st.setTextFormat(Qt::PlainText);
    st.setPerformanceHint(QStaticText::AggressiveCaching);
    st.prepare(QTransform(), entry.font);
    return *texts.insert(text, st);
}

void GridFontCache::Clear()
{
    m_entries.clear();
    m_lastKey = nullptr;
    m_last = nullptr;
}
