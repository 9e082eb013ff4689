#pragma once
// The program's single document: the current data and the data as opened
// (the baseline), the selection, the point view's display settings, the
// save-images choices, and the undo and redo stacks. It reads and writes
// data files, offers the undoable replace operations for value edits, keeps
// the member width statistics, and refreshes the views.

#include <cstdint>
#include <string>

#include "archive.h"
#include "datafile.h"
#include "displaysettings.h"
#include "docbase.h"
#include "docports.h"
#include "documentstate.h"
#include "edit.h"
#include "records.h"

// Texts shown by the document.
constexpr const char* DOC_TEXT_BAD_DATA = "数据信息错误！";
constexpr const char* DOC_TEXT_OPEN_FAILED = "打开文件失败！";
constexpr const char* DOC_TEXT_SAVE_FAILED = "保存文件失败！";
constexpr const char* DOC_TEXT_UNTITLED = "无标题";
constexpr const char* DOC_DEFAULT_EXTENSION = ".trb";

class CCrevonDoc : public CDocBase, public CDataFileIO {
public:
    // Empty data, no selection; the display settings come from their file
    // when it can be read.
    CCrevonDoc();
    ~CCrevonDoc() override;

    void SetPorts(const DocumentPorts& ports) { m_ports = ports; }
    const DocumentPorts& GetPorts() const { return m_ports; }

    // The framework's new, open and save paths.
    // New: the path is emptied and the document counts as unmodified; the
    // data are left alone (the New command resets them).
    bool OnNewDocument();
    // Reads the file (replacing or appending, see Load). False when the
    // file cannot be opened or a read error interrupts it ("打开文件失败！"
    // says so). After a load:
    //  - plain open: the file's path and title, unmodified;
    //  - append: modified, the file's path and title;
    //  - unreadable header: path, title and data as they were, unmodified;
    //  - a failed append (read error included): nothing changes;
    //  - failure after the header or a read error (current data emptied):
    //    untitled, so that a plain Save asks for a name, unmodified, views
    //    refreshed.
    bool OnOpenDocument(const std::string& path);
    // The same from an archive already opened on path.
    bool OnOpenDocument(CArchive& ar, const std::string& path);
    // Writes the document, through the descriptor that created it, into a
    // new file beside path (a link: beside the file it points to; where
    // that folder takes no new file, in the user's temporary folder), which
    // then takes the file's place: renamed over it, or, where a rename
    // would lose something of the file as others see it (another name,
    // owner, access list...) or the new file is not beside it, written into
    // it (see AtomicFileWriter::CommitKeepingTarget). On failure the file
    // keeps its old contents and "保存文件失败！" says so; should the old
    // contents not go back, TEXT_NOT_RESTORED names the file and the backup
    // holding them. On success the document counts as unmodified.
    bool OnSaveDocument(const std::string& path);
    // Save with the prompt: no path given (empty) asks for a name, proposing
    // the document's path or its title. With replace the name becomes the
    // document's path; without, the modified state stays as it was.
    bool DoSave(const std::string& path, bool replace);
    // The Save command (asks for a name while untitled) and Save As.
    bool OnFileSave();
    bool OnFileSaveAs();

    // Loading calls Load, storing calls Store.
    void Serialize(CArchive& ar);
    // Reads a data file, replacing the data or (with m_bAppendOnOpen)
    // appending the file's members. False and "数据信息错误！" when its first
    // data set cannot be read; false and "打开文件失败！" after a read error
    // (appending then changes nothing, replacing empties the current data).
    // A file whose data end inside its member or point records loads as
    // read (the missing records with their defaults), then "数据信息错误！"
    // says it is damaged; true.
    bool Load(CArchive& ar);
    // Writes the current data (only the ticked part with
    // m_bSaveCheckedOnly), then the whole baseline, both as version 2.
    void Store(CArchive& ar);

    // The first member and its first point become current.
    void ResetSelection();

    // Undoable replacements (one undo step each, redo emptied). A negative
    // index means the selected one; false, nothing changed, for an index
    // outside the current data. Callers refresh and mark modified.
    bool ReplaceMember(int memberIndex, const MemberRecord& member);
    bool ReplacePoint(int memberIndex, int pointIndex, const PointRecord& point);
    bool ReplaceDataSet(const DataSet& set);

    // Maximum, minimum and average width of the member's points (0 without
    // points; a width of -1 counts like any other value).
    static void ComputeMemberStats(MemberRecord& member);
    void ComputeAllStats();

    // Works out the statistics, then updates every view but the sender.
    void UpdateViews(CViewBase* sender, intptr_t hint = 0, void* hintObject = nullptr);

    // Modified means the undo depth differs from the depth at the last plain
    // open or save. Marking modified where the depth equals it (a change
    // without an undo step) or with both lists empty (append, New, Restore,
    // which empty them) drops that clean state until the next save; marking
    // unmodified records the current depth as clean. An undo back to the
    // clean depth is therefore unmodified by itself.
    bool IsModified() const override;
    void SetModifiedFlag(bool modified = true) override;
    // Marks data that no file holds and no undo step leads back to a file:
    // modified until the next save, whatever edits and undos follow.
    void MarkUnsaved();

    // Counts the files read into the document (plain opens and appends);
    // it has changed when a view's update brings the data of a new load.
    unsigned GetLoadCount() const { return m_loadCount; }

    DataSet m_current;
    DataSet m_baseline;
    SelectionState m_selection;
    DisplaySettings m_display;
    OverlayOptions m_overlay;
    EditStack m_undo;
    EditStack m_redo;

private:
    enum LoadResult { LOAD_OK, LOAD_HEADER_REFUSED, LOAD_FAILED, LOAD_READ_ERROR };

    // Reads the file's data sets into `first` and `second` (the baseline)
    // without touching the document. `endedEarly`: the data ended inside
    // the records of either set.
    static LoadResult ReadFileSets(CArchive& ar, DataSet& first, DataSet& second, bool& endedEarly);
    LoadResult LoadReplace(CArchive& ar);
    LoadResult LoadAppend(CArchive& ar);
    // Performs a replace record carrying the new item and pushes its
    // inverse as one undo step; redo is emptied.
    void PerformReplace(EditRecord& record, int level, int memberIndex, int pointIndex);
    void ShowMessage(const char* text, unsigned style);
    void BeginWaitCursor();
    void EndWaitCursor();
    bool AppendOnOpen() const;
    bool SaveCheckedOnly() const;
    int UndoDepth() const { return static_cast<int>(m_undo.records.size()); }

    DocumentPorts m_ports;
    LoadResult m_lastLoad = LOAD_OK;
    bool m_loadEndedEarly = false;   // the last load took a damaged file
    unsigned m_loadCount = 0;
    int m_cleanDepth = 0;   // -1: no clean state
};
