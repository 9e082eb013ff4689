/*
 * Asks the chain's targets in order, first for an update rule and then for a handler; Execute
 * calls Update first, so the chain is fetched twice for each run.
 */
#include "commandrouter.h"

CCmdUI CCommandRouter::Update(unsigned id) const
{
    CCmdUI ui(id);
    const std::vector<CCmdTarget*> chain = m_chain();
    for (CCmdTarget* target : chain)
        if (target && target->OnCmdMsg(id, CmdCode::Update, &ui))
            return ui;
    // No rule claimed the command, so it is enabled only when some target reports a handler.
    bool handled = false;
    for (CCmdTarget* target : chain)
        if (target && target->OnCmdMsg(id, CmdCode::HasHandler, nullptr)) {
            handled = true;
            break;
        }
    ui.Enable(handled);
    return ui;
}

bool CCommandRouter::Execute(unsigned id) const
{
    if (!Update(id).m_bEnabled)
        return false;
    for (CCmdTarget* target : m_chain())
        if (target && target->OnCmdMsg(id, CmdCode::Execute, nullptr))
            return true;
    return false;
}
