// The display-settings file over any bytes: accepted exactly when its tag
// matches, values read into their ranges, a refused file leaves the
// defaults, and settings written are read back equal.
#include <cstring>
#include <fstream>

#include "crevonappcore.h"
#include "displaysettings.h"
#include "fuzzsupport.h"
#include "settingsfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzTempFolder();
    const std::string path = GetSettingsFilePath(DISPLAY_SETTINGS_NAME);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   std::streamsize(size));
    DisplaySettings read;
    const bool ok = CCrevonAppCore::ReadDisplaySettings(&read);
    const bool tagMatches = size >= SETTINGS_TAG_SIZE
        && std::string(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), SETTINGS_TAG_SIZE))
               == DISPLAY_SETTINGS_NAME;
    FUZZ_CHECK(ok == tagMatches);
    if (!ok) {
        const DisplaySettings defaults;
        FUZZ_CHECK(std::memcmp(&read, &defaults, sizeof read) == 0);
        return 0;
    }
    FUZZ_CHECK(read.viewMode >= VIEW_TABLE && read.viewMode <= VIEW_IMAGE);
    FUZZ_CHECK(read.thumbZoom >= 0 && read.thumbZoom <= THUMBZOOM_MAX);
    FUZZ_CHECK(read.imageZoom >= 0 && read.imageZoom <= IMAGEZOOM_MAX);

    FUZZ_CHECK(CCrevonAppCore::WriteDisplaySettings(&read));
    DisplaySettings back{-7, -7, -7};
    FUZZ_CHECK(CCrevonAppCore::ReadDisplaySettings(&back));
    FUZZ_CHECK(std::memcmp(&read, &back, sizeof read) == 0);
    return 0;
}
