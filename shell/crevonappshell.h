#pragma once
// The application object's behaviour, apart from the QApplication it lives
// in (so tests can drive it inside their own application): start-up, the
// file association check, the recent-file list, the document with its
// frame (one document, one main frame), New, Open, the save prompt and
// question, About, and the values other parts read.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "cmdtarget.h"
#include "crevonappcore.h"
#include "docports.h"
#include "recentfiles.h"

class CCrevonDoc;
class CMainFrame;
class CQtClipboardPort;
class SessionManagerPort;

class CCrevonAppShell : public CCrevonAppCore,
                        public CCmdTarget,
                        public MessagePort,
                        public WaitCursorPort,
                        public AppFlagsPort,
                        public FilePromptPort {
public:
    CCrevonAppShell();
    ~CCrevonAppShell() override;
    CCrevonAppShell(const CCrevonAppShell&) = delete;
    CCrevonAppShell& operator=(const CCrevonAppShell&) = delete;

    // The application object of this run (none before it is made).
    static CCrevonAppShell* GetApp();

    // Start-up with the program's arguments (the program name first).
    // False: the program ends.
    bool InitInstance(const QStringList& arguments);
    // Stores the recent-file list; closes the frame if it still exists.
    int ExitInstance();

    CCrevonDoc* GetDocument() const;
    CMainFrame* GetMainWnd() const { return m_pMainWnd.get(); }

    // Opening by name (command line, recent files): the command-line
    // remainder rule, then the framework's open.
    CCrevonDoc* OpenDocumentFile(const QString& path);
    // The framework's open: the save question, then the document reads
    // the file (making document and frame when there are none yet).
    CCrevonDoc* OpenDocumentFileBase(const QString& path);
    // The framework's save question for a modified document; false when
    // the user cancels or the save fails.
    bool SaveModified();

    void OnFileNew();
    void OnFileOpen();
    void OnAppAbout();

    // Destroys the main frame and its document (the window was closed).
    void OnFrameClosed();

    // The session manager's request to save before the desktop session
    // ends, answered as closing the window would: an open cell editor's
    // value is stored, then for modified data the save question comes when
    // the manager lets the program ask (取消 stops the session's end, 是
    // saves, 否 goes on); when it does not, nothing is asked.
    void CommitData(SessionManagerPort& session);
    // The session manager ends the program: once the request above has
    // been answered and the data are still those it was answered for, the
    // window closes without asking again and true is returned; otherwise
    // (no answer, or the session went on and the data changed after it)
    // false, and closing then asks as usual.
    bool CloseForSessionEnd();

    CRecentFileList& GetRecentFileList() { return m_recentFiles; }
    void AddToRecentFileList(const QString& path);

    // Ports of the document.
    int ShowMessage(const std::string& text, unsigned style) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool GetAppendOnOpen() const override { return m_bAppendOnOpen != 0; }
    bool GetSaveCheckedOnly() const override { return m_bSaveCheckedOnly != 0; }
    bool DoPromptFileName(std::string& fileName, int titleId, unsigned flags, bool openFile) override;

    QString m_strCmdLineRest;
    int m_bAppendOnOpen = 0;
    // The last save prompt's "只保存勾选部分", for the data it was chosen
    // for: New and a plain open (not an append) clear it.
    int m_bSaveCheckedOnly = 0;
    float m_fDefaultScale = 10.0f;
    int m_nDefaultSpan = 610;

private:
    bool RegisterFileAssociation();
    bool ProcessShellCommand(const QStringList& arguments);
    // Makes the document and the main frame with its views.
    CCrevonDoc* CreateDocumentAndFrame();
    // After an append: the document counts as modified and, when it had an
    // existing file before, keeps that path.
    void ApplyAppendRule(const QString& previousPath);
    void OnOpenRecentFile(unsigned id);
    void OnUpdateRecentFileMenu(CCmdUI& ui) const;
    // The session-end request is answered: notes it with the data it was
    // answered for.
    void AnswerSession();

    std::unique_ptr<CMainFrame> m_pMainWnd;
    std::unique_ptr<CQtClipboardPort> m_pClipboard;
    CRecentFileList m_recentFiles{4};
    int m_nWaitCursor = 0;
    bool m_bSessionAnswered = false;   // the last session-end request went on
    QByteArray m_sessionData;          // digest of the modified data it went on with
};
