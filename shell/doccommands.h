#pragma once
// The document's place in the command chain: Save and Save As.

#include "cmdtarget.h"

class CCrevonAppShell;
class CCrevonDoc;

class CDocCommands : public CCmdTarget {
public:
    CDocCommands(CCrevonAppShell& app, CCrevonDoc& doc);

private:
    void AfterSave(bool saved);

    CCrevonAppShell& m_app;
    CCrevonDoc& m_doc;
};
