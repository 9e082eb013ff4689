#pragma once
// The save-images choices as kept between runs in "QEL_TRB1_BMP_001.ini"
// in the configuration folder: the tag field, then five little-endian int32
// values (ruler, width mark, width value, point info, target) and a
// 260-byte folder field (UTF-8 text, NUL, zeros), 310 bytes in all.

#include <cstddef>
#include <cstdint>
#include <string>

#include "documentstate.h"

constexpr const char* BMP_SETTINGS_NAME = "QEL_TRB1_BMP_001";
constexpr size_t BMP_SETTINGS_FOLDER_SIZE = 260;
constexpr size_t BMP_SETTINGS_RECORD_SIZE = 5 * 4 + BMP_SETTINGS_FOLDER_SIZE;

// The stored record holds the same six values as the document's choices;
// its folder is at most 259 bytes without NUL.
using BmpSettings = OverlayOptions;

// Cuts UTF-8 text to at most `limit` bytes without splitting a character,
// and at its first NUL.
std::string CutUtf8(const std::string& text, size_t limit);

// The record after the tag. Encoding cuts the folder to 259 bytes at a
// character boundary; the flags are stored as they are.
void EncodeBmpSettings(const BmpSettings& settings, uint8_t (&record)[BMP_SETTINGS_RECORD_SIZE]);
// Decodes `size` bytes of a record (a short record leaves the missing
// fields as they are). A nonzero flag reads as 1, a target other than 1
// as 0, and the folder is its text up to the first NUL, at most 259 bytes.
void DecodeBmpSettings(const uint8_t* record, size_t size, BmpSettings& settings);

// Reads the file; false (settings unchanged) when it is missing or carries
// another tag.
bool ReadBmpSettings(BmpSettings& settings);
// Replaces the file; false when it cannot be written.
bool WriteBmpSettings(const BmpSettings& settings);
