#pragma once
// What the document needs from the application around it: message boxes,
// the wait cursor, the open and save choices, and the save-file prompt.
// The GUI implements these; tests record what is asked.

#include <string>

// Styles and answers use the classic message-box numbers.
constexpr unsigned DOC_MB_OK = 0x00;
constexpr unsigned DOC_MB_ICONERROR = 0x10;
constexpr unsigned DOC_MB_ICONWARNING = 0x30;

// Title ids and flags of the save-file prompt.
constexpr int AFX_IDS_SAVEFILE = 0xF001;
constexpr int AFX_IDS_SAVEFILECOPY = 0xF004;
constexpr unsigned OFN_HIDEREADONLY = 0x00000004;
constexpr unsigned OFN_PATHMUSTEXIST = 0x00000800;

class MessagePort {
public:
    virtual ~MessagePort() = default;
    // Shows a modal box with the UTF-8 text; answers the button chosen.
    virtual int ShowMessage(const std::string& text, unsigned style) = 0;
};

class WaitCursorPort {
public:
    virtual ~WaitCursorPort() = default;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

class AppFlagsPort {
public:
    virtual ~AppFlagsPort() = default;
    // m_bAppendOnOpen: an open appends the file's members to the data.
    virtual bool GetAppendOnOpen() const = 0;
    // m_bSaveCheckedOnly: a save stores only the ticked part of the data.
    virtual bool GetSaveCheckedOnly() const = 0;
};

class FilePromptPort {
public:
    virtual ~FilePromptPort() = default;
    // Asks for a file name (proposed in fileName, replaced by the choice);
    // false when the user cancels.
    virtual bool DoPromptFileName(std::string& fileName, int titleId, unsigned flags,
                                  bool openFile) = 0;
};

// Any port may be missing: no box is shown (answer OK), no cursor changes,
// both flags are off, and a prompt counts as cancelled.
struct DocumentPorts {
    MessagePort* messages = nullptr;
    WaitCursorPort* waitCursor = nullptr;
    AppFlagsPort* appFlags = nullptr;
    FilePromptPort* filePrompt = nullptr;
};
