#include "document.h"

#include <utility>

#include "atomicfile.h"
#include "crevonappcore.h"

namespace {

// A data set whose header the reader has not touched: ReadHeader copies a
// header it accepts, whose version is 1 or 2.
DataSet UnreadSet()
{
    DataSet set;
    set.header.version = 0;
    return set;
}

// The second data set of a version-2 file, or a copy of the first when it
// is a version-1 file or its second set cannot be read. Images equal to the
// first set's at the same place share their bytes. `ended` tells whether
// the data ended inside the second set's records; a file that ends right
// after its first set has no second set and has not ended early.
DataSet ReadBaseline(CArchive& ar, const DataSet& first, bool& ended)
{
    DataSet baseline;
    ended = false;
    if (first.header.version == 2 && CDataFileIO::ReadDataSet(ar, baseline, first, &ended))
        return baseline;
    CCrevonAppCore::CopyDataSet(first, baseline);
    return baseline;
}

// Appends the members of `added` to `set` through the edit engine.
void AppendDataSet(DataSet&& added, DataSet& set)
{
    EditRecord add;
    add.op = EDIT_ADD;
    add.level = LEVEL_DATASET;
    add.hasData = 1;
    add.dataSet = std::move(added);
    CCrevonAppCore::ExecuteEdit(add, set);
}

} // namespace

CCrevonDoc::CCrevonDoc()
{
    CCrevonAppCore::ReadDisplaySettings(&m_display);
}

CCrevonDoc::~CCrevonDoc() = default;

bool CCrevonDoc::OnNewDocument()
{
    SetPathName("");
    SetModifiedFlag(false);
    return true;
}

bool CCrevonDoc::OnOpenDocument(const std::string& path)
{
    CArchive ar(path, CArchive::load);
    if (!ar.IsOpen()) {
        ShowMessage(DOC_TEXT_OPEN_FAILED, DOC_MB_OK | DOC_MB_ICONERROR);
        return false;
    }
    return OnOpenDocument(ar, path);
}

bool CCrevonDoc::OnOpenDocument(CArchive& ar, const std::string& path)
{
    const bool append = AppendOnOpen();
    BeginWaitCursor();
    Serialize(ar);
    EndWaitCursor();
    if (m_lastLoad == LOAD_OK) {
        // An append has marked the document modified already.
        if (!append)
            SetModifiedFlag(false);
        SetPathName(path);
        return true;
    }
    // A failed append changes nothing, its modified state included.
    if (append)
        return m_lastLoad != LOAD_READ_ERROR;
    SetModifiedFlag(false);
    // The current data are gone after a failure past the header or a read
    // error: never let a plain Save write what is left over a file.
    // The views still show the data that are gone: refresh them.
    if (m_lastLoad != LOAD_HEADER_REFUSED) {
        SetPathName("");
        SetTitle(DOC_TEXT_UNTITLED);
        UpdateViews(nullptr, 0);
    }
    return m_lastLoad != LOAD_READ_ERROR;
}

bool CCrevonDoc::OnSaveDocument(const std::string& path)
{
    AtomicFileWriter writer;
    WriteResult result;
    if (writer.Begin(path, true, AtomicFileWriter::besideOrInTempFolder)) {
        // Written through the fresh file's own descriptor, never its name.
        CArchive ar(writer.OpenStream(), CArchive::store);
        if (ar.IsOpen()) {
            Serialize(ar);
            if (ar.Close())
                result = writer.CommitKeepingTarget();
        }
    }
    if (result.outcome == WriteResult::failedNotRestored) {
        ShowMessage(NotRestoredText(writer.Target(), result.backup).c_str(), DOC_MB_OK | DOC_MB_ICONERROR);
        return false;
    }
    if (!result) {
        ShowMessage(DOC_TEXT_SAVE_FAILED, DOC_MB_OK | DOC_MB_ICONERROR);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CCrevonDoc::DoSave(const std::string& path, bool replace)
{
    std::string newName = path;
    if (newName.empty()) {
        newName = GetPathName();
        if (replace && newName.empty()) {
            newName = GetTitle();
            const size_t bad = newName.find_first_of(" #%;/\\");
            if (bad != std::string::npos)
                newName.resize(bad);
            newName += DOC_DEFAULT_EXTENSION;
        }
        if (m_ports.filePrompt == nullptr
            || !m_ports.filePrompt->DoPromptFileName(newName, replace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                                     OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, false))
            return false;
    }
    BeginWaitCursor();
    // A failed save leaves any file of that name with its old contents (see
    // OnSaveDocument), so nothing needs removing.
    const int cleanDepth = m_cleanDepth;
    const bool ok = OnSaveDocument(newName);
    EndWaitCursor();
    if (!ok)
        return false;
    if (replace)
        SetPathName(newName);
    else
        m_cleanDepth = cleanDepth;   // a copy elsewhere leaves the document's own file as it was
    return true;
}

bool CCrevonDoc::OnFileSave()
{
    return DoSave(GetPathName(), true);
}

bool CCrevonDoc::OnFileSaveAs()
{
    return DoSave("", true);
}

void CCrevonDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

bool CCrevonDoc::Load(CArchive& ar)
{
    m_loadEndedEarly = false;
    m_lastLoad = AppendOnOpen() ? LoadAppend(ar) : LoadReplace(ar);
    if (m_lastLoad == LOAD_READ_ERROR) {
        ShowMessage(DOC_TEXT_OPEN_FAILED, DOC_MB_OK | DOC_MB_ICONERROR);
        return false;
    }
    if (m_lastLoad != LOAD_OK) {
        ShowMessage(DOC_TEXT_BAD_DATA, DOC_MB_OK);
        return false;
    }
    // Loaded as it is, default records and all, but the user learns that
    // the file is damaged.
    if (m_loadEndedEarly)
        ShowMessage(DOC_TEXT_BAD_DATA, DOC_MB_OK);
    return true;
}

CCrevonDoc::LoadResult CCrevonDoc::ReadFileSets(CArchive& ar, DataSet& first, DataSet& second, bool& endedEarly)
{
    first = UnreadSet();
    bool firstEnded = false, secondEnded = false;
    const bool ok = ReadDataSet(ar, first, &firstEnded);
    if (ok)
        second = ReadBaseline(ar, first, secondEnded);
    endedEarly = firstEnded || secondEnded;
    // A read error is damage, not the end of the data: nothing that was
    // read counts, and the caller has changed nothing yet.
    if (ar.Failed())
        return LOAD_READ_ERROR;
    if (!ok)
        return first.header.version == 0 ? LOAD_HEADER_REFUSED : LOAD_FAILED;
    return LOAD_OK;
}

CCrevonDoc::LoadResult CCrevonDoc::LoadReplace(CArchive& ar)
{
    DataSet first, second;
    bool endedEarly = false;
    const LoadResult result = ReadFileSets(ar, first, second, endedEarly);
    switch (result) {
    case LOAD_HEADER_REFUSED:
        return result;
    case LOAD_READ_ERROR:
        m_current.RemoveAll();
        return result;
    case LOAD_FAILED:
        m_current = std::move(first);   // empty, with the file's header
        return result;
    case LOAD_OK:
        break;
    }
    m_current = std::move(first);
    m_baseline = std::move(second);
    m_loadEndedEarly = endedEarly;
    ++m_loadCount;
    ResetSelection();
    UpdateViews(nullptr, 0);
    m_undo.RemoveAll();
    m_redo.RemoveAll();
    return LOAD_OK;
}

CCrevonDoc::LoadResult CCrevonDoc::LoadAppend(CArchive& ar)
{
    DataSet first, second;
    bool endedEarly = false;
    const LoadResult result = ReadFileSets(ar, first, second, endedEarly);
    if (result != LOAD_OK)
        return result;
    m_loadEndedEarly = endedEarly;

    const int firstAppended = m_current.memberCount;
    AppendDataSet(std::move(first), m_current);
    AppendDataSet(std::move(second), m_baseline);

    ResetSelection();
    if (firstAppended >= 0 && firstAppended < m_current.memberCount) {
        m_selection.kind = SEL_MEMBER;
        m_selection.memberIndex = firstAppended;
        m_selection.pointIndex = m_current.members[firstAppended].points.empty() ? -1 : 0;
    }
    ++m_loadCount;
    UpdateViews(nullptr, 0);
    m_undo.RemoveAll();
    m_redo.RemoveAll();
    SetModifiedFlag(true);   // with both lists empty the saved state is gone
    return LOAD_OK;
}

void CCrevonDoc::Store(CArchive& ar)
{
    m_current.header = DataSetHeader();
    m_baseline.header = DataSetHeader();
    if (SaveCheckedOnly()) {
        DataSet checked;
        CCrevonAppCore::GetCheckedDataSet(m_current, checked);
        WriteDataSet(ar, checked);
    } else {
        WriteDataSet(ar, m_current);
    }
    WriteDataSet(ar, m_baseline);
}

void CCrevonDoc::ResetSelection()
{
    m_selection = SelectionState();
    if (m_current.members.empty())
        return;
    m_selection.kind = SEL_MEMBER;
    m_selection.memberIndex = 0;
    MemberRecord& first = m_current.members[0];
    first.expanded = 1;
    if (!first.points.empty())
        m_selection.pointIndex = 0;
}

bool CCrevonDoc::ReplaceMember(int memberIndex, const MemberRecord& member)
{
    if (memberIndex < 0)
        memberIndex = m_selection.memberIndex;
    if (memberIndex < 0 || memberIndex >= int(m_current.members.size()))
        return false;
    EditRecord record;
    CCrevonAppCore::CopyMember(member, record.member);
    PerformReplace(record, LEVEL_MEMBER, memberIndex, -1);
    return true;
}

bool CCrevonDoc::ReplacePoint(int memberIndex, int pointIndex, const PointRecord& point)
{
    if (memberIndex < 0)
        memberIndex = m_selection.memberIndex;
    if (pointIndex < 0)
        pointIndex = m_selection.pointIndex;
    if (memberIndex < 0 || memberIndex >= int(m_current.members.size()))
        return false;
    if (pointIndex < 0 || pointIndex >= int(m_current.members[memberIndex].points.size()))
        return false;
    EditRecord record;
    CCrevonAppCore::CopyPoint(point, record.point);
    PerformReplace(record, LEVEL_POINT, memberIndex, pointIndex);
    return true;
}

bool CCrevonDoc::ReplaceDataSet(const DataSet& set)
{
    EditRecord record;
    CCrevonAppCore::CopyDataSet(set, record.dataSet);
    PerformReplace(record, LEVEL_DATASET, -1, -1);
    return true;
}

void CCrevonDoc::PerformReplace(EditRecord& record, int level, int memberIndex, int pointIndex)
{
    record.op = EDIT_REPLACE;
    record.level = level;
    record.memberIndex = memberIndex;
    record.pointIndex = pointIndex;
    record.hasData = 1;
    CCrevonAppCore::ExecuteEdit(record, m_current);
    CCrevonAppCore::PushEdit(m_undo, std::move(record));
    m_redo.RemoveAll();
}

void CCrevonDoc::ComputeMemberStats(MemberRecord& member)
{
    // Read the points through a const view: non-const access would unshare
    // the point array from the baseline and the undo steps that share it.
    const CowVector<PointRecord>& points = member.points;
    if (member.pointCount <= 0 || points.empty()) {
        member.maxWidth = member.minWidth = member.avgWidth = 0.0f;
        return;
    }
    float maxWidth = points[0].width;
    float minWidth = maxWidth;
    float sum = 0.0f;
    for (const PointRecord& p : points) {
        if (maxWidth < p.width)
            maxWidth = p.width;
        if (minWidth > p.width)
            minWidth = p.width;
        sum += p.width;
    }
    member.maxWidth = maxWidth;
    member.minWidth = minWidth;
    member.avgWidth = sum / static_cast<float>(points.size());
}

void CCrevonDoc::ComputeAllStats()
{
    for (MemberRecord& member : m_current.members)
        ComputeMemberStats(member);
}

void CCrevonDoc::UpdateViews(CViewBase* sender, intptr_t hint, void* hintObject)
{
    ComputeAllStats();
    UpdateAllViews(sender, hint, hintObject);
}

bool CCrevonDoc::IsModified() const
{
    return m_cleanDepth != UndoDepth();
}

void CCrevonDoc::SetModifiedFlag(bool modified)
{
    if (!modified)
        m_cleanDepth = UndoDepth();
    else if (m_cleanDepth == UndoDepth() || (m_undo.records.empty() && m_redo.records.empty()))
        m_cleanDepth = -1;   // no undo or redo step leads back to the saved data
}

void CCrevonDoc::MarkUnsaved()
{
    // Marking modified alone would keep a clean depth that edits can reach.
    SetModifiedFlag(false);
    SetModifiedFlag(true);
}

void CCrevonDoc::ShowMessage(const char* text, unsigned style)
{
    if (m_ports.messages != nullptr)
        m_ports.messages->ShowMessage(text, style);
}

void CCrevonDoc::BeginWaitCursor()
{
    if (m_ports.waitCursor != nullptr)
        m_ports.waitCursor->BeginWaitCursor();
}

void CCrevonDoc::EndWaitCursor()
{
    if (m_ports.waitCursor != nullptr)
        m_ports.waitCursor->EndWaitCursor();
}

bool CCrevonDoc::AppendOnOpen() const
{
    return m_ports.appFlags != nullptr && m_ports.appFlags->GetAppendOnOpen();
}

bool CCrevonDoc::SaveCheckedOnly() const
{
    return m_ports.appFlags != nullptr && m_ports.appFlags->GetSaveCheckedOnly();
}
