#include "crevonappshell.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include "aboutdlg.h"
#include "archive.h"
#include "commandids.h"
#include "datafile.h"
#include "dlgfile.h"
#include "document.h"
#include "fileassociation.h"
#include "gbk.h"
#include "mainfrm.h"
#include "messagebox.h"
#include "qtclipboardport.h"
#include "resstrings.h"
#include "sessionmanager.h"
#include "settingsfile.h"

namespace {

CCrevonAppShell* g_app = nullptr;

constexpr char kExtension[] = ".trb";
constexpr char kTypeName[] = "QelTrb";
constexpr char kTypeDescription[] = "QelTrb2010";
constexpr char kNewMemberName[] = "新构件";

QString FromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// After an open: whether the document took the file (it names the file
// only when its data were read).
bool ReadFile(const CCrevonDoc* doc, const QString& full)
{
    return doc && FromStd(doc->GetPathName()) == full;
}

// Whether the path names a file that can be read.
bool CanReadFile(const QString& path)
{
    QFile probe(path);
    return QFileInfo(path).isFile() && probe.open(QIODevice::ReadOnly);
}

QString DocName()
{
    return QString::fromStdString(GetDocString(DOCSTR_DOC_NAME));
}

// A digest of the document's data as its file holds them (the current
// data and the data as opened). The records go through the digest one at
// a time, so a large file costs no copy of it.
QByteArray DataDigest(const CCrevonDoc* doc)
{
    QCryptographicHash digest(QCryptographicHash::Md5);
    CArchive ar;
    const auto take = [&] {
        const std::vector<uint8_t> bytes = ar.TakeBuffer();
        digest.addData(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    };
    for (const DataSet* set : {&doc->m_current, &doc->m_baseline}) {
        CDataFileIO::WriteHeader(ar, *set);
        const uint32_t members = uint32_t(set->members.size());
        ar.Write(&members, sizeof members);
        take();
        for (const MemberRecord& member : set->members) {
            CDataFileIO::WriteMember(ar, member);
            take();
            for (const PointRecord& point : member.points) {
                CDataFileIO::WritePoint(ar, point);
                take();
            }
        }
    }
    return digest.result();
}

}  // namespace

CCrevonAppShell::CCrevonAppShell()
{
    g_app = this;
    SetSettingsMessagePort(this);
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, [this](unsigned id) { OnOpenRecentFile(id); });
    OnUpdateCommandUIRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, [this](CCmdUI& ui) { OnUpdateRecentFileMenu(ui); });
}

CCrevonAppShell::~CCrevonAppShell()
{
    m_pMainWnd.reset();
    if (CCrevonAppCore::GetClipboard() == m_pClipboard.get())
        CCrevonAppCore::SetClipboard(nullptr);
    if (g_app == this) {
        g_app = nullptr;
        SetSettingsMessagePort(nullptr);
    }
}

CCrevonAppShell* CCrevonAppShell::GetApp()
{
    return g_app;
}

bool CCrevonAppShell::InitInstance(const QStringList& arguments)
{
    // Control containment, COM and the 3-D look need nothing here.
    // The command line after the program's name, blanks included.
    m_strCmdLineRest = arguments.mid(1).join(QLatin1Char(' ')).trimmed();

    RegisterFileAssociation();
    m_recentFiles.ReadList();

    m_pClipboard = std::make_unique<CQtClipboardPort>();
    CCrevonAppCore::SetClipboard(m_pClipboard.get());

    if (!ProcessShellCommand(arguments))
        return false;
    // Without a window manager nobody maximises the window: give it the
    // whole screen first.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_pMainWnd->setGeometry(screen->availableGeometry());
    m_pMainWnd->showMaximized();
    return true;
}

int CCrevonAppShell::ExitInstance()
{
    m_recentFiles.WriteList();
    return 0;
}

bool CCrevonAppShell::RegisterFileAssociation()
{
    const QString exePath = QCoreApplication::applicationFilePath();
    const QString ext = QString::fromLatin1(kExtension);
    const QString type = QString::fromLatin1(kTypeName);
    if (IsFileTypeRegistered(ext, type, exePath))
        return true;
    // The program's icon beside the other user icons, for the entry.
    const QString icon = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                         + QStringLiteral("/icons/hicolor/48x48/apps/crevon-qeltrb.png");
    if (!QFileInfo::exists(icon)) {
        QDir().mkpath(QFileInfo(icon).absolutePath());
        QFile::copy(QStringLiteral(":/images/app/crevon48.png"), icon);
    }
    return RegisterFileType(ext, exePath, type, QFileInfo::exists(icon) ? icon : QString(),
                            QString::fromLatin1(kTypeDescription));
}

bool CCrevonAppShell::ProcessShellCommand(const QStringList& arguments)
{
    if (arguments.size() < 2) {
        OnFileNew();
        return GetDocument() != nullptr;
    }
    return OpenDocumentFile(arguments.at(1)) != nullptr;
}

CCrevonDoc* CCrevonAppShell::GetDocument() const
{
    return m_pMainWnd ? m_pMainWnd->GetActiveDocument() : nullptr;
}

CCrevonDoc* CCrevonAppShell::CreateDocumentAndFrame()
{
    auto doc = std::make_unique<CCrevonDoc>();
    // A new document is named before anything is read into it, so a file
    // whose header is refused leaves that name.
    doc->SetTitle(DocName().toStdString());
    DocumentPorts ports;
    ports.messages = this;
    ports.waitCursor = this;
    ports.appFlags = this;
    ports.filePrompt = this;
    doc->SetPorts(ports);
    m_pMainWnd = std::make_unique<CMainFrame>(*this, std::move(doc));
    if (!m_pMainWnd->OnCreate()) {
        m_pMainWnd.reset();
        return nullptr;
    }
    return GetDocument();
}

void CCrevonAppShell::OnFrameClosed()
{
    if (m_pMainWnd) {
        m_pMainWnd->hide();
        m_pMainWnd.release()->deleteLater();
    }
}

void CCrevonAppShell::CommitData(SessionManagerPort& session)
{
    m_bSessionAnswered = false;
    CCrevonDoc* doc = GetDocument();
    if (doc)
        doc->StoreOpenEdits();
    if (!doc || !doc->IsModified()) {
        AnswerSession();
        return;
    }
    // Without leave to ask, the session ends without a question.
    if (!session.allowsInteraction()) {
        AnswerSession();
        return;
    }
    // 取消, or a save that failed, keeps the session and the data.
    if (SaveModified())
        AnswerSession();
    else
        session.cancel();
    session.release();
}

void CCrevonAppShell::AnswerSession()
{
    m_bSessionAnswered = true;
    // Unmodified data need no digest: data changed later are modified.
    const CCrevonDoc* doc = GetDocument();
    m_sessionData = doc && doc->IsModified() ? DataDigest(doc) : QByteArray();
}

bool CCrevonAppShell::CloseForSessionEnd()
{
    // The answer was given for the data as they were then: when another
    // program stopped the session's end and the data have changed since,
    // it no longer holds, and closing asks again.
    // Unmodified data lose nothing by closing, whatever happened since.
    const CCrevonDoc* doc = GetDocument();
    const bool answered = m_bSessionAnswered
                          && (!doc || !doc->IsModified()
                              || (!m_sessionData.isEmpty() && DataDigest(doc) == m_sessionData));
    m_bSessionAnswered = false;
    m_sessionData.clear();
    if (!answered)
        return false;
    OnFrameClosed();
    return true;
}

CCrevonDoc* CCrevonAppShell::OpenDocumentFile(const QString& path)
{
    QString name = path;
    // An unquoted path with blanks arrives in pieces; the first piece alone
    // names no file, so the whole remainder is meant.
    const QString rest = m_strCmdLineRest.trimmed();
    if (!rest.isEmpty() && (!name.contains(QLatin1Char('.')) || !QFileInfo(name).isFile()))
        name = rest;
    m_strCmdLineRest.clear();

    CCrevonDoc* before = GetDocument();
    const QString previousPath = before ? FromStd(before->GetPathName()) : QString();
    CCrevonDoc* doc = OpenDocumentFileBase(name);
    if (ReadFile(doc, QFileInfo(name).absoluteFilePath()))
        ApplyAppendRule(previousPath);
    return doc;
}

CCrevonDoc* CCrevonAppShell::OpenDocumentFileBase(const QString& path)
{
    const QString full = QFileInfo(path).absoluteFilePath();
    CCrevonDoc* doc = GetDocument();
    if (doc && !SaveModified())
        return nullptr;

    if (!CanReadFile(full)) {
        CrevonMessageBox(QStringLiteral("无法打开文件 %1。").arg(QDir::toNativeSeparators(full)),
                         MB_OK | MB_ICONERROR, m_pMainWnd.get());
        return nullptr;
    }

    const bool created = doc == nullptr;
    if (created && !(doc = CreateDocumentAndFrame()))
        return nullptr;
    const bool replacing = !m_bAppendOnOpen;
    const unsigned loadsBefore = doc->GetLoadCount();
    const std::string pathBefore = doc->GetPathName();
    const bool opened = doc->OnOpenDocument(full.toStdString());
    // "Store only the ticked part" was chosen for the data it was saved
    // with: once a plain open has put other data (or none) in their place,
    // saves store the whole data again. An append keeps the document, and
    // with it the choice.
    if (replacing && (doc->GetLoadCount() != loadsBefore || doc->GetPathName() != pathBefore))
        m_bSaveCheckedOnly = 0;
    if (!opened) {
        // A load that failed past the header left the document untitled.
        if (created)
            m_pMainWnd.reset();
        else
            m_pMainWnd->UpdateFrameTitle();
        return nullptr;
    }
    if (FromStd(doc->GetPathName()) == full)
        AddToRecentFileList(full);
    if (created)
        doc->UpdateViews(nullptr, 0);
    m_pMainWnd->UpdateFrameTitle();
    return doc;
}

void CCrevonAppShell::ApplyAppendRule(const QString& previousPath)
{
    CCrevonDoc* doc = GetDocument();
    if (!doc || !m_bAppendOnOpen)
        return;
    doc->MarkUnsaved();
    if (!previousPath.isEmpty() && QFileInfo(previousPath).isFile()) {
        doc->SetPathName(previousPath.toStdString());
        AddToRecentFileList(previousPath);
    }
    m_pMainWnd->UpdateFrameTitle();
}

bool CCrevonAppShell::SaveModified()
{
    CCrevonDoc* doc = GetDocument();
    if (!doc || !doc->IsModified())
        return true;
    QString name = FromStd(doc->GetPathName());
    name = name.isEmpty() ? FromStd(doc->GetTitle()) : QDir::toNativeSeparators(name);
    switch (CrevonMessageBox(QStringLiteral("是否保存对 %1 的更改？").arg(name), MB_YESNOCANCEL | MB_ICONWARNING,
                             m_pMainWnd.get())) {
    case IDYES:
        if (!doc->OnFileSave())
            return false;
        AddToRecentFileList(FromStd(doc->GetPathName()));
        return true;
    case IDNO:
        return true;
    default:
        return false;
    }
}

void CCrevonAppShell::OnFileNew()
{
    CCrevonDoc* doc = GetDocument();
    if (!doc) {
        // Start-up: the document, the frame and the views are made.
        if (!(doc = CreateDocumentAndFrame()))
            return;
        doc->OnNewDocument();
        doc->SetTitle(DocName().toStdString());
        doc->UpdateViews(nullptr, 0);
        m_pMainWnd->UpdateFrameTitle();
        return;
    }
    if (!SaveModified())
        return;
    doc->OnNewDocument();
    doc->SetTitle(DocName().toStdString());
    m_bSaveCheckedOnly = 0;   // new data are stored whole until a prompt says otherwise
    doc->m_current.RemoveAll();
    MemberRecord member;
    QStringToGbkField(QString::fromUtf8(kNewMemberName), member.name);
    member.kind = KIND_DETECTION;
    CCrevonAppCore::AppendMember(doc->m_current, member);
    CCrevonAppCore::CopyDataSet(doc->m_current, doc->m_baseline);
    doc->m_undo.RemoveAll();
    doc->m_redo.RemoveAll();
    doc->ResetSelection();
    doc->UpdateViews(nullptr, 0);
    doc->MarkUnsaved();
    m_pMainWnd->UpdateFrameTitle();
}

void CCrevonAppShell::OnFileOpen()
{
    CCrevonDoc* doc = GetDocument();
    CDlgFile dlg(true, m_pMainWnd.get());
    dlg.m_nOption = m_bAppendOnOpen;
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_bAppendOnOpen = dlg.m_nOption;
    const QStringList paths = dlg.selectedFiles();
    if (paths.isEmpty())
        return;

    QString previousPath = doc ? FromStd(doc->GetPathName()) : QString();
    const QString first = QFileInfo(paths.first()).absoluteFilePath();
    const bool firstRead = ReadFile(OpenDocumentFileBase(first), first);
    if (firstRead)
        ApplyAppendRule(previousPath);
    // The other files are appended only to what a replacing first open has
    // read: never to the old data when that open was cancelled or failed.
    if (paths.size() < 2 || (!m_bAppendOnOpen && !firstRead))
        return;
    const int saved = m_bAppendOnOpen;
    m_bAppendOnOpen = 1;
    for (qsizetype i = 1; i < paths.size(); ++i) {
        CCrevonDoc* current = GetDocument();
        previousPath = current ? FromStd(current->GetPathName()) : QString();
        const QString next = QFileInfo(paths[i]).absoluteFilePath();
        if (ReadFile(OpenDocumentFileBase(next), next))
            ApplyAppendRule(previousPath);
    }
    m_bAppendOnOpen = saved;
}

bool CCrevonAppShell::DoPromptFileName(std::string& fileName, int titleId, unsigned flags, bool openFile)
{
    if (openFile) {
        CDlgFile dlg(true, m_pMainWnd.get());
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.GetOptionButton()->hide();
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return false;
        fileName = dlg.selectedFiles().first().toStdString();
        return true;
    }

    CDlgFile dlg(false, m_pMainWnd.get());
    dlg.setWindowTitle(titleId == AFX_IDS_SAVEFILECOPY ? QStringLiteral("保存副本") : QStringLiteral("另存为"));
    const QFileInfo proposed(FromStd(fileName));
    if (!fileName.empty()) {
        if (proposed.isAbsolute())
            dlg.setDirectory(proposed.absolutePath());
        dlg.selectFile(proposed.fileName());
    }
    dlg.m_nOption = 0;
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    const QString chosen = dlg.selectedFiles().first();
    if (QFileInfo::exists(chosen)
        && CrevonMessageBox(QStringLiteral("%1 已存在。\n要替换它吗？").arg(QDir::toNativeSeparators(chosen)),
                            MB_YESNO | MB_ICONWARNING, m_pMainWnd.get()) != IDYES)
        return false;
    // The choice counts only for a save that goes ahead.
    if (GetDocument())
        m_bSaveCheckedOnly = dlg.m_nOption;
    fileName = chosen.toStdString();
    return true;
}

void CCrevonAppShell::OnAppAbout()
{
    CAboutDlg dlg(m_pMainWnd.get());
    dlg.exec();
}

void CCrevonAppShell::AddToRecentFileList(const QString& path)
{
    if (!path.isEmpty())
        m_recentFiles.Add(path);
}

void CCrevonAppShell::OnOpenRecentFile(unsigned id)
{
    const int index = int(id - ID_FILE_MRU_FILE1);
    const QStringList entries = m_recentFiles.GetEntries();
    if (index < 0 || index >= entries.size())
        return;
    // Only a file that has gone or cannot be read leaves the list; a
    // cancelled save question keeps the entry.
    const QString path = entries[index];
    if (!OpenDocumentFile(path) && !CanReadFile(path))
        m_recentFiles.Remove(m_recentFiles.GetEntries().indexOf(path));
}

void CCrevonAppShell::OnUpdateRecentFileMenu(CCmdUI& ui) const
{
    const int index = int(ui.m_nID - ID_FILE_MRU_FILE1);
    const QStringList& entries = m_recentFiles.GetEntries();
    if (entries.isEmpty()) {
        ui.SetVisible(index == 0);
        ui.SetText(QStringLiteral("最近文件"));
        ui.Enable(false);
        return;
    }
    ui.SetVisible(index < entries.size());
    if (index < entries.size()) {
        QString shown = QDir::toNativeSeparators(entries[index]);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        ui.SetText(QStringLiteral("&%1 %2").arg(index + 1).arg(shown));
    }
    ui.Enable(index < entries.size());
}

int CCrevonAppShell::ShowMessage(const std::string& text, unsigned style)
{
    return CrevonMessageBox(FromStd(text), style, m_pMainWnd.get());
}

void CCrevonAppShell::BeginWaitCursor()
{
    if (m_nWaitCursor++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CCrevonAppShell::EndWaitCursor()
{
    if (m_nWaitCursor > 0 && --m_nWaitCursor == 0)
        QApplication::restoreOverrideCursor();
}
