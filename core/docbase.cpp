#include "docbase.h"

#include <algorithm>

void CDocBase::AddView(CViewBase* view)
{
    if (view != nullptr && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CDocBase::RemoveView(CViewBase* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CDocBase::UpdateAllViews(CViewBase* sender, intptr_t hint, void* hintObject)
{
    // A view may attach or detach views while updating: walk a snapshot and
    // skip a view that is no longer attached (it may be gone).
    const std::vector<CViewBase*> views = m_views;
    for (CViewBase* view : views)
        if (view != sender && std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->OnUpdate(sender, hint, hintObject);
}

bool CDocBase::StoreOpenEdits()
{
    bool stored = false;
    const std::vector<CViewBase*> views = m_views;
    for (CViewBase* view : views)
        if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            stored = view->StoreOpenEdit() || stored;
    return stored;
}

void CDocBase::SetPathName(const std::string& path)
{
    m_path = path;
    const size_t slash = path.rfind('/');
    m_title = slash == std::string::npos ? path : path.substr(slash + 1);
}
