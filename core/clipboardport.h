#pragma once
// The clipboard as the edit engine sees it: bytes stored under a format
// name. The application installs its implementation with
// CCrevonAppCore::SetClipboard; tests install an in-memory one.

#include <cstdint>
#include <vector>

// The private format of edit records (point or member with its images).
inline constexpr char EDIT_CLIP_FORMAT[] = "QELTRB_COPY_PAST";

class ClipboardPort {
public:
    virtual ~ClipboardPort() = default;

    // Replaces the clipboard contents by the bytes under the format name;
    // false when the clipboard cannot take them.
    virtual bool SetData(const char* format, std::vector<uint8_t> bytes) = 0;
    // The bytes held under the format name; false when there are none.
    virtual bool GetData(const char* format, std::vector<uint8_t>& bytes) = 0;

    // The level of the edit record on the clipboard, -1 when none can be
    // read. This reads and checks the payload each time (no images are
    // unpacked); an implementation may cache the answer until the
    // clipboard changes.
    virtual int GetEditLevel();
};
