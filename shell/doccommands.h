#pragma once
// The document's place in the command chain: Save and Save As, and the
// menu's Print and Print preview, which apply the stored paper settings,
// make the point view active and hand it the framework's print or preview
// command.

#include "cmdtarget.h"

class CCrevonAppShell;
class CCrevonDoc;

class CDocCommands : public CCmdTarget {
public:
    CDocCommands(CCrevonAppShell& app, CCrevonDoc& doc);

    void OnFilePrintData();
    void OnFilePrintPreviewData();

private:
    void AfterSave(bool saved);
    // The stored paper into the run's printer defaults, the point view made
    // active, `command` sent to it.
    void SendPrintCommand(unsigned command);

    CCrevonAppShell& m_app;
    CCrevonDoc& m_doc;
};
