#pragma once
// Replacing a file as a whole: the new contents go into a fresh file beside
// the target, which is flushed to disk and then renamed over the target.
// Until the rename the old file stays untouched; a failure at any step
// removes the fresh file and leaves the target as it was. Where a rename
// would lose something of the target (another link to it, its owner or
// group), the contents are written into the target itself instead.

#include <cstddef>
#include <string>

class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();   // removes the fresh file unless committed

    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates a new, uniquely named file in the target's folder (never
    // opening an existing name, so a planted link is never followed).
    // With followLink, a target that is a symbolic link is replaced at the
    // place it points to; otherwise the link itself is replaced.
    bool Begin(const std::string& target, bool followLink);
    // The fresh file to write the contents into.
    const std::string& TempPath() const { return m_temp; }
    // Flushes the fresh file to disk and renames it over the target. Not
    // durable: renamed at once, without waiting for the disk (readers never
    // see a partial file, but a power cut may lose the new contents).
    bool Commit(bool durable = true);
    // Removes the fresh file.
    void Abort();
    // Whether the rename would keep the target as everyone else sees it: no
    // file is there yet, or it is a plain file (not a link) with a single
    // name, owned by this user, and the fresh file takes its group and mode
    // (given to it here). Otherwise its contents are to be written into it.
    bool KeepsTarget() const;

private:
    std::string m_target;
    std::string m_temp;
};

// Writes the bytes as the new contents of path (see AtomicFileWriter; a link
// at path is replaced, not followed).
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, bool durable = true);

// Writes the whole contents of the file `from` into the file at `to`
// (through a link, into its target; a link to no file creates that file),
// keeping that file itself: its other names, owner, group and mode. A
// regular file is first checked to have room for the contents, before any
// of its bytes change; a write that fails after that leaves it empty, never
// cut short. Anything else (a device, a pipe) is written in order.
bool WriteFileInPlace(const std::string& from, const std::string& to);
