/*
 * Converts the save-images choices to and from a fixed record, five little-endian int32 values at
 * offsets 0 to 16 followed by the folder text at offset 20, and passes that record to the
 * settings-file routines. Encoding writes every field; decoding normalizes each field it can load
 * and leaves the rest as they were.
 */
#include "bmpsettings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "settingsfile.h"

namespace {

// The five 4-byte values come first: 5 × 4 = 20.
constexpr size_t kFolderOffset = 20;

int32_t AsFlag(int32_t value)
{
    return value != 0 ? 1 : 0;
}

}  // namespace

std::string CutUtf8(const std::string& text, size_t limit)
{
    // With no NUL, find gives npos, so min keeps the whole size.
    size_t length = std::min(text.find('\0'), text.size());
    if (length <= limit)
        return text.substr(0, length);
    // text[limit] exists here because limit < length; e.g. bytes 61 C3 A9 with limit 2 see A9 at
    // index 2, back off to 1 and keep only 61.
    length = limit;
    // Back off over continuation bytes to the start of the cut character.
    while (length > 0 && (static_cast<uint8_t>(text[length]) & 0xC0) == 0x80)
        --length;
    return text.substr(0, length);
}

void EncodeBmpSettings(const BmpSettings& settings, uint8_t (&record)[BMP_SETTINGS_RECORD_SIZE])
{
    // Zeroing first supplies the terminating NUL and the padding after the folder text.
    std::memset(record, 0, sizeof record);
    StoreLE(record + 0, settings.ruler);
    StoreLE(record + 4, settings.widthMark);
    StoreLE(record + 8, settings.widthValue);
    StoreLE(record + 12, settings.pointInfo);
    StoreLE(record + 16, settings.target);
    // At most 259 bytes, so at least one zero byte always ends the 260-byte field.
    const std::string folder = CutUtf8(settings.folder, BMP_SETTINGS_FOLDER_SIZE - 1);
    std::memcpy(record + kFolderOffset, folder.data(), folder.size());
}

void DecodeBmpSettings(const uint8_t* record, size_t size, BmpSettings& settings)
{
    // Bytes past the record size are ignored; shorter input gives a shorter vector.
    const std::vector<uint8_t> bytes(record, record + std::min(size, BMP_SETTINGS_RECORD_SIZE));
    if (LoadSettingsField(bytes, 0, settings.ruler))
        settings.ruler = AsFlag(settings.ruler);
    if (LoadSettingsField(bytes, 4, settings.widthMark))
        settings.widthMark = AsFlag(settings.widthMark);
    if (LoadSettingsField(bytes, 8, settings.widthValue))
        settings.widthValue = AsFlag(settings.widthValue);
    if (LoadSettingsField(bytes, 12, settings.pointInfo))
        settings.pointInfo = AsFlag(settings.pointInfo);
    if (LoadSettingsField(bytes, 16, settings.target))
        settings.target = settings.target == TARGET_WORD ? TARGET_WORD : TARGET_IMAGE_FILES;
    // A record that ends at or before offset 20 leaves the folder as it was.
    if (bytes.size() > kFolderOffset) {
        // Text up to its NUL; a damaged field without one gives 259 bytes.
        const char* text = reinterpret_cast<const char*>(bytes.data() + kFolderOffset);
        const size_t available = std::min(bytes.size() - kFolderOffset, BMP_SETTINGS_FOLDER_SIZE - 1);
        settings.folder.assign(text, strnlen(text, available));
    }
}

bool ReadBmpSettings(BmpSettings& settings)
{
    std::vector<uint8_t> record;
    if (!ReadSettingsFile(BMP_SETTINGS_NAME, record, BMP_SETTINGS_RECORD_SIZE))
        return false;
    DecodeBmpSettings(record.data(), record.size(), settings);
    return true;
}

bool WriteBmpSettings(const BmpSettings& settings)
{
    uint8_t record[BMP_SETTINGS_RECORD_SIZE];
    EncodeBmpSettings(settings, record);
    // sizeof record is 280 bytes: 20 + 260.
    return WriteSettingsFile(BMP_SETTINGS_NAME, record, sizeof record);
}
