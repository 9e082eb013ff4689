#pragma once
// Command targets: objects that handle command ids and carry update rules
// (enable state, check or radio mark, text) for them.

#include <QString>
#include <functional>
#include <unordered_map>

// The state an update rule fills for one command.
class CCmdUI {
public:
    explicit CCmdUI(unsigned id) : m_nID(id) {}

    void Enable(bool on = true) { m_bEnabled = on; }
    void SetCheck(int check = 1) { m_nCheck = check; m_bCheckable = true; }
    void SetRadio(bool on = true) { m_nCheck = on ? 1 : 0; m_bCheckable = true; m_bRadio = true; }
    void SetText(const QString& text) { m_strText = text; m_bTextSet = true; }
    void SetVisible(bool on) { m_bVisible = on; }

    unsigned m_nID;
    bool m_bEnabled = true;
    bool m_bCheckable = false;
    bool m_bRadio = false;
    int m_nCheck = 0;
    bool m_bTextSet = false;
    QString m_strText;
    bool m_bVisible = true;
};

enum class CmdCode {
    Execute,     // run the handler
    Update,      // run the update rule into the CCmdUI
    HasHandler,  // answer whether a handler exists, run nothing
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Offers one command to this target. Answers true when the target (or a
    // child it offered the command to first) has an entry for it: a handler
    // for Execute and HasHandler, an update rule for Update.
    virtual bool OnCmdMsg(unsigned id, CmdCode code, CCmdUI* pCmdUI);

protected:
    void OnCommand(unsigned id, std::function<void()> handler);
    void OnCommandRange(unsigned first, unsigned last, std::function<void(unsigned)> handler);
    void OnUpdateCommandUI(unsigned id, std::function<void(CCmdUI&)> rule);
    void OnUpdateCommandUIRange(unsigned first, unsigned last, std::function<void(CCmdUI&)> rule);

private:
    std::unordered_map<unsigned, std::function<void(unsigned)>> m_handlers;
    std::unordered_map<unsigned, std::function<void(CCmdUI&)>> m_rules;
};
