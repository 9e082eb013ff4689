#include "gridfontcache.h"

const GridFontCache::Entry& GridFontCache::Get(const LOGFONT& lf)
{
    if (m_last && *m_lastKey == lf)
        return *m_last;
    auto it = m_entries.find(lf);
    if (it == m_entries.end()) {
        QFont font = QFontFromLogFont(lf);
        auto entry = std::make_unique<Entry>(Entry{font, QFontMetrics(font)});
        it = m_entries.emplace(lf, std::move(entry)).first;
    }
    m_lastKey = &it->first;
    m_last = it->second.get();
    return *m_last;
}

void GridFontCache::Clear()
{
    m_entries.clear();
    m_lastKey = nullptr;
    m_last = nullptr;
}
