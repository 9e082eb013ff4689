#pragma once
// Storing new contents under a file name that may already name a file.
//
// The new contents are first written whole into a fresh file that
// AtomicFileWriter creates (mkstemp) and keeps open: the fresh file is
// written, flushed, given its group, mode and attributes and copied from
// only through that descriptor, never opened again by its name (whoever
// may write into its folder could have put a link or another file in its
// place by then). A writer that needs a path (the PDF engine) gets
// DescriptorPath(), which names the open descriptor, not the folder entry.
// The fresh file is made beside the target; where the target's folder takes
// no new files (or the target is a device or pipe), and the caller allows
// it, in the user's temporary folder (GetTempFolder). It is then stored by
// one of two ways:
//  - Commit renames the fresh file over the target. Until the rename the
//    old file stays untouched; readers see the old file or the new one,
//    never a part. The name then holds a new file: one of this user's.
//    Right before the rename the fresh file's name is checked to still be
//    that file (the same device and inode); if it is not, the save fails
//    and the target is left alone. (A swap between that check and the
//    rename itself would move the swapped-in entry over the target; it
//    still writes into no other file.)
//  - CommitKeepingTarget renames only where the rename loses nothing of the
//    target as others see it: no file is there yet, or it is a plain file
//    (not a link) with a single name, owned by this user, whose group, mode
//    and extended attributes (its access list among them) the fresh file
//    has been given and is checked to carry, and the fresh file sits beside
//    it. Any other target (another name for the same file, another owner,
//    an attribute that cannot be copied or an access list the fresh file
//    got from its folder, a link, a device, a fresh file in the temporary
//    folder) gets the contents written into it by WriteFileInPlace, and
//    stays the same file.
// A failure at any step removes the fresh file (by its name only while
// that name is still the fresh file; otherwise the file is emptied through
// its descriptor) and leaves the target with its old contents, short of a
// second failure while WriteFileInPlace puts them back: WriteResult then
// names the backup file that holds them.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

// How storing new contents into a file came out.
struct WriteResult {
    enum Outcome {
        written,            // the file holds the new contents, on disk
        failedRestored,     // failed; the file holds its old contents
        failedNotRestored,  // failed, and the old contents could not be put
                            // back: the file is cut or mixed, and `backup`
                            // holds its old contents
    };
    Outcome outcome = failedRestored;
    std::string backup;  // with failedNotRestored: the file of the old contents

    explicit operator bool() const { return outcome == written; }
};

// Told when a save failed and the old contents could not be put back: %1
// the file, %2 the backup that holds its old contents.
constexpr const char* TEXT_NOT_RESTORED = "保存文件失败，且无法恢复文件原来的内容：%1\n原来的内容保存在：%2";
// TEXT_NOT_RESTORED with its two places filled in.
std::string NotRestoredText(const std::string& file, const std::string& backup);

class AtomicFileWriter {
public:
    // Where the fresh file may be made.
    enum Place {
        besideOnly,            // beside the target, or nowhere
        besideOrInTempFolder,  // beside the target; where its folder takes no
                               // new file, or the target is a device or a
                               // pipe, in the user's temporary folder
    };

    AtomicFileWriter() = default;
    ~AtomicFileWriter();   // removes the fresh file unless committed

    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates a new, uniquely named file (never opening an existing name,
    // so a planted link is never followed) and keeps it open. With
    // followLink, a target that is a symbolic link to a file stands for
    // that file; otherwise for the link itself. The fresh file goes to the
    // temporary folder (see Place) only when something is at the target to
    // write into. False for a folder, or when no fresh file can be made.
    bool Begin(const std::string& target, bool followLink, Place place = besideOnly);
    // The open descriptor of the fresh file, to write the contents through;
    // -1 before Begin and after the commit.
    int Descriptor() const { return m_fd; }
    // A new stream writing into the fresh file through a duplicate of its
    // descriptor (the caller closes it); nullptr when none can be made.
    std::FILE* OpenStream() const;
    // "/proc/self/fd/N" of the open descriptor: for a writer that opens a
    // path (opening it reaches the fresh file, whatever its name now
    // names). "" when no fresh file is open.
    std::string DescriptorPath() const;
    // The name the fresh file was created under (for messages and tests:
    // the code never opens it).
    const std::string& TempPath() const { return m_temp; }
    // The target as Begin resolved it.
    const std::string& Target() const { return m_target; }
    // Renames the fresh file over the target, whatever the target is; it
    // takes the target's mode at Begin (a new file's usual mode when there
    // was none). Durable: the fresh file and then the rename are flushed to
    // disk first; not durable: renamed at once (readers never see a partial
    // file, but a power cut may lose the new contents). False (nothing
    // renamed) for a fresh file in the temporary folder.
    bool Commit(bool durable = true);
    // Stores the fresh file's contents under the target, durably, keeping
    // the target as others see it (see the top of this file): renamed over
    // it, or written into it. The fresh file is gone afterwards.
    WriteResult CommitKeepingTarget();
    // Removes the fresh file.
    void Abort();

private:
    // Gives the fresh file the target's group, mode and extended attributes
    // (an access list is one: system.posix_acl_access). True when no file
    // is at the target, or when it is a plain file with a single name,
    // owned by this user, and the fresh file now carries exactly its group,
    // mode and attributes: renaming the fresh file over it then loses
    // nothing. False otherwise; the fresh file may then be partly changed.
    bool MatchTargetForRename();
    // Flushes (durable) and renames the fresh file over the target once its
    // name is checked; removes it on failure.
    bool RenameOver(bool durable);

    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
    bool m_beside = false;  // the fresh file is in the target's folder
    unsigned m_mode = 0;    // the mode Commit gives the fresh file
};

// Whether `name` (a link itself, not followed) names the open file fd:
// the same device and inode.
bool NameIsFile(const std::string& name, int fd);

// Writes the bytes as the new contents of path (AtomicFileWriter's Commit:
// a link at path is replaced, not followed).
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, bool durable = true);

// Writes the whole contents of the open file `from` (read from its start
// through the descriptor, which stays open) into the file at `to`
// (through a link, into its target; a link to no file creates that file),
// keeping that file itself: its other names, owner, group, mode and
// extended attributes. Into a regular file, in this order:
//  1. its old contents are copied into a backup file `.crevon-old-XXXXXX`
//     beside it (in the user's temporary folder when its folder takes no
//     new file), flushed to disk;
//  2. room for the new contents is reserved (fallocate); on a file system
//     without fallocate, the free space fstatvfs reports must hold them;
//  3. the new contents are written over the old, the file is cut to their
//     size and flushed to disk;
//  4. the backup is removed.
// A failure in 1 or 2 leaves the file untouched (failedRestored). A
// failure in 3 puts the old contents back from the backup (failedRestored);
// should that fail too, the backup is kept, the only copy of the old
// contents, and named in the result (failedNotRestored). The outcome is
// judged by the writes and the flush: the file's close, after them, cannot
// change it. The file must be readable for the backup. Anything else (a
// device, a pipe) is written in order, with no backup (written or
// failedRestored). Copies go through a fixed buffer, whatever the size of
// the files.
WriteResult WriteFileInPlace(int from, const std::string& to);

// For tests of WriteFileInPlace into a regular file: withoutFallocate
// makes the room check act as on a file system without fallocate (from the
// free space fstatvfs reports); beforeWriting, when set, is called after
// the room check, right before the file's first byte changes;
// beforeRestoring, when set, right before the old contents are put back
// after a failed write; closeFails makes the file's close report a failure
// (EIO) after closing it.
struct InPlaceWriteSeam {
    InPlaceWriteSeam(bool withoutFallocate = false, std::function<void()> beforeWriting = {},
                     std::function<void()> beforeRestoring = {}, bool closeFails = false)
        : withoutFallocate(withoutFallocate), beforeWriting(std::move(beforeWriting)),
          beforeRestoring(std::move(beforeRestoring)), closeFails(closeFails)
    {
    }
    bool withoutFallocate;
    std::function<void()> beforeWriting;
    std::function<void()> beforeRestoring;
    bool closeFails;
};
void SetInPlaceWriteSeam(InPlaceWriteSeam seam);

// For tests of AtomicFileWriter: afterCreating, when set, is called with
// the fresh file's name right after Begin created it (a test may put
// something else in its place there).
struct AtomicFileSeam {
    std::function<void(const std::string& fresh)> afterCreating;
};
void SetAtomicFileSeam(AtomicFileSeam seam);
