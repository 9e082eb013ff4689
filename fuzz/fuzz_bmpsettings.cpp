// The save-images settings file: any bytes as the file are read into values
// in range, and those values written and read again come back unchanged.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "bmpsettings.h"
#include "fuzzsupport.h"
#include "settingsfile.h"

namespace {

// Writes the input as the save-images settings file in a private folder and reads it; a refused
// file is removed and ignored, while an accepted one must hold flags of 0 or 1 and a folder that
// fits without NUL, and must read back equal after being written.
bool InRange(const BmpSettings& s)
{
    auto flag = [](int32_t v) { return v == 0 || v == 1; };
    return flag(s.ruler) && flag(s.widthMark) && flag(s.widthValue) && flag(s.pointInfo) && flag(s.target)
           && s.folder.size() <= BMP_SETTINGS_FOLDER_SIZE - 1 && s.folder.find('\0') == std::string::npos;
}

bool Same(const BmpSettings& a, const BmpSettings& b)
{
    return a.ruler == b.ruler && a.widthMark == b.widthMark && a.widthValue == b.widthValue
           && a.pointInfo == b.pointInfo && a.target == b.target && a.folder == b.folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Must run before the path is taken so the file lands in the private folder.
    FuzzTempFolder();
    const std::string path = GetSettingsFilePath(BMP_SETTINGS_NAME);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);

    BmpSettings read;
    if (!ReadBmpSettings(read)) {
        ::unlink(path.c_str());
        return 0;
    }
    if (!InRange(read))
        std::abort();
    if (!WriteBmpSettings(read))
        std::abort();
    BmpSettings again;
    // Values no read yields, so a field the reader leaves untouched cannot match by chance.
    again.ruler = again.widthMark = again.widthValue = again.pointInfo = again.target = 7;
    again.folder = "x";
    if (!ReadBmpSettings(again) || !Same(read, again))
        std::abort();
    ::unlink(path.c_str());
    return 0;
}
