#pragma once
// Settings files in the user's configuration folder: a 30-byte tag field
// holding the file's own base name as NUL-terminated text (the rest of the
// field zero), then the raw little-endian settings record. A reader accepts a file only
// when the tag text, up to its first NUL, equals the expected base name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "archive.h"   // StoreLE / LoadLE
#include "docports.h"
#include "userfolders.h"   // GetTempFolder, GetConfigFolder

constexpr size_t SETTINGS_TAG_SIZE = 30;

// Told, followed by the file's path, when a settings file cannot be stored.
constexpr const char* SETTINGS_TEXT_NOT_STORED = "无法保存设置文件：";

// The configuration folder followed by baseName and ".ini"; "" when the
// folder is refused.
std::string GetSettingsFilePath(const std::string& baseName);

// The port that tells the user a settings file could not be stored (each
// file at most once until the port is set again) and that their own folder
// under /tmp is refused (see SetTempFolderMessagePort). None: nothing is
// told.
void SetSettingsMessagePort(MessagePort* port);

// Reads the file of baseName. False when it is missing, not a regular file,
// shorter than the tag or carries another tag; otherwise true with `record`
// holding the bytes after the tag (at most maxRecord of them; fewer when the
// file is shorter).
bool ReadSettingsFile(const std::string& baseName, std::vector<uint8_t>& record, size_t maxRecord);

// Writes the tag and the record as the new file of baseName, atomically.
// False, told through the message port, when it cannot be stored.
bool WriteSettingsFile(const std::string& baseName, const void* record, size_t size);

// Loads the little-endian field of type T at offset of a record that was
// read; false (value unchanged) when the file did not hold all of it.
template <typename T>
bool LoadSettingsField(const std::vector<uint8_t>& record, size_t offset, T& value)
{
    if (record.size() < offset + sizeof(T))
        return false;
    value = LoadLE<T>(record.data() + offset);
    return true;
}
