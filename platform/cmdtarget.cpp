/*
 * Dispatches command ids to the handlers and update rules that subclasses register, held in two
 * maps keyed by id.
 */
#include "cmdtarget.h"

bool CCmdTarget::OnCmdMsg(unsigned id, CmdCode code, CCmdUI* pCmdUI)
{
    if (code == CmdCode::Update) {
        auto rule = m_rules.find(id);
        // Update answers false when there is no rule or no CCmdUI to fill.
        if (rule == m_rules.end() || !pCmdUI)
            return false;
        rule->second(*pCmdUI);
        return true;
    }
    auto handler = m_handlers.find(id);
    if (handler == m_handlers.end())
        return false;
    // HasHandler finds the handler but runs nothing.
    if (code == CmdCode::Execute)
        handler->second(id);
    return true;
}

void CCmdTarget::OnCommand(unsigned id, std::function<void()> handler)
{
    m_handlers[id] = [handler = std::move(handler)](unsigned) { handler(); };
}

void CCmdTarget::OnCommandRange(unsigned first, unsigned last, std::function<void(unsigned)> handler)
{
    // The range is inclusive, and each id gets a copy of the handler, replacing any earlier entry.
    // A first greater than last registers nothing.
    for (unsigned id = first; id <= last; ++id)
        m_handlers[id] = handler;
}

void CCmdTarget::OnUpdateCommandUI(unsigned id, std::function<void(CCmdUI&)> rule)
{
    m_rules[id] = std::move(rule);
}

void CCmdTarget::OnUpdateCommandUIRange(unsigned first, unsigned last, std::function<void(CCmdUI&)> rule)
{
    for (unsigned id = first; id <= last; ++id)
        m_rules[id] = rule;
}
