#pragma once
// The point view's presentation: view mode and the zoom steps of the two
// image modes, kept between runs in "QEL_TRB1_DISP_001.ini" in the
// configuration folder (see CCrevonAppCore::ReadDisplaySettings).

#include <cstddef>
#include <cstdint>

enum ViewMode : int32_t {
    VIEW_TABLE = 0,
    VIEW_THUMBNAILS = 1,
    VIEW_IMAGE = 2,
};

constexpr int32_t THUMBZOOM_MAX = 4;
constexpr int32_t THUMBZOOM_DEFAULT = 2;
constexpr int32_t IMAGEZOOM_MAX = 65;
constexpr int32_t IMAGEZOOM_DEFAULT = 4;

struct DisplaySettings {
    int32_t viewMode = VIEW_THUMBNAILS;
    int32_t thumbZoom = THUMBZOOM_DEFAULT;
    int32_t imageZoom = IMAGEZOOM_DEFAULT;
};

// The file's tag and base name; the file is 30 + 12 bytes.
constexpr const char* DISPLAY_SETTINGS_NAME = "QEL_TRB1_DISP_001";
constexpr size_t DISPLAY_SETTINGS_RECORD_SIZE = 12;
