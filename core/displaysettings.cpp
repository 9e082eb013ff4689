#include "displaysettings.h"

#include <algorithm>
#include <vector>

#include "crevonappcore.h"
#include "settingsfile.h"

bool CCrevonAppCore::ReadDisplaySettings(DisplaySettings* settings)
{
    std::vector<uint8_t> record;
    if (settings == nullptr
        || !ReadSettingsFile(DISPLAY_SETTINGS_NAME, record, DISPLAY_SETTINGS_RECORD_SIZE))
        return false;
    // A field the file does not hold keeps its value. Values from a damaged
    // file are brought into range: the views size their buffers from them.
    if (LoadSettingsField(record, 0, settings->viewMode))
        settings->viewMode = std::clamp<int32_t>(settings->viewMode, VIEW_TABLE, VIEW_IMAGE);
    if (LoadSettingsField(record, 4, settings->thumbZoom))
        settings->thumbZoom = std::clamp<int32_t>(settings->thumbZoom, 0, THUMBZOOM_MAX);
    if (LoadSettingsField(record, 8, settings->imageZoom))
        settings->imageZoom = std::clamp<int32_t>(settings->imageZoom, 0, IMAGEZOOM_MAX);
    return true;
}

bool CCrevonAppCore::WriteDisplaySettings(const DisplaySettings* settings)
{
    if (settings == nullptr)
        return false;
    uint8_t record[DISPLAY_SETTINGS_RECORD_SIZE];
    StoreLE(record + 0, settings->viewMode);
    StoreLE(record + 4, settings->thumbZoom);
    StoreLE(record + 8, settings->imageZoom);
    return WriteSettingsFile(DISPLAY_SETTINGS_NAME, record, sizeof record);
}
