#pragma once
// Storing new contents under a file name that may already name a file.
//
// The new contents are first written whole into a fresh file, made beside
// the target by AtomicFileWriter. They are then stored by one of two ways:
//  - Commit renames the fresh file over the target. Until the rename the
//    old file stays untouched; readers see the old file or the new one,
//    never a part. The name then holds a new file: one of this user's.
//  - CommitKeepingTarget renames only where the rename loses nothing of the
//    target as others see it: no file is there yet, or it is a plain file
//    (not a link) with a single name, owned by this user, whose group, mode
//    and extended attributes (its access list among them) the fresh file
//    has been given and is checked to carry. Any other target (another
//    name for the same file, another owner, an attribute that cannot be
//    copied, a link, a device) gets the contents written into it by
//    WriteFileInPlace, and stays the same file.
// A failure at any step removes the fresh file and leaves the target with
// its old contents (short of a second failure while WriteFileInPlace puts
// them back: they are then in a backup file beside the fresh one).

#include <cstddef>
#include <functional>
#include <string>

class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();   // removes the fresh file unless committed

    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates a new, uniquely named file in the target's folder (never
    // opening an existing name, so a planted link is never followed), with
    // the target's mode when the target is a file, else the usual mode of a
    // new file. With followLink, a target that is a symbolic link to a file
    // stands for that file; otherwise for the link itself.
    bool Begin(const std::string& target, bool followLink);
    // The fresh file to write the contents into.
    const std::string& TempPath() const { return m_temp; }
    // Renames the fresh file over the target, whatever the target is.
    // Durable: the fresh file and then the rename are flushed to disk first;
    // not durable: renamed at once (readers never see a partial file, but a
    // power cut may lose the new contents).
    bool Commit(bool durable = true);
    // Stores the fresh file's contents under the target, durably, keeping
    // the target as others see it (see the top of this file): renamed over
    // it, or written into it. The fresh file is gone afterwards.
    bool CommitKeepingTarget();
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

    std::string m_target;
    std::string m_temp;
};

// Writes the bytes as the new contents of path (AtomicFileWriter's Commit:
// a link at path is replaced, not followed).
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, bool durable = true);

// Writes the whole contents of the file `from` into the file at `to`
// (through a link, into its target; a link to no file creates that file),
// keeping that file itself: its other names, owner, group, mode and
// extended attributes. Into a regular file, in this order:
//  1. its old contents are copied into a backup file in the folder of
//     `from`, flushed to disk;
//  2. room for the new contents is reserved (fallocate); on a file system
//     without fallocate, the free space fstatvfs reports must hold them;
//  3. the new contents are written over the old, the file is cut to their
//     size and flushed to disk;
//  4. the backup is removed.
// A failure in 1 or 2 leaves the file untouched. A failure in 3 puts the
// old contents back from the backup; should that fail too, the backup is
// left in place, the only copy of the old contents. Either way the result
// is false. The file must be readable for the backup. Anything else (a
// device, a pipe) is written in order, with no backup. Copies go through a
// fixed buffer, whatever the size of the files.
bool WriteFileInPlace(const std::string& from, const std::string& to);

// For tests of WriteFileInPlace into a regular file: withoutFallocate
// makes the room check act as on a file system without fallocate (from the
// free space fstatvfs reports); beforeWriting, when set, is called after
// the room check, right before the file's first byte changes.
struct InPlaceWriteSeam {
    bool withoutFallocate = false;
    std::function<void()> beforeWriting;
};
void SetInPlaceWriteSeam(InPlaceWriteSeam seam);
