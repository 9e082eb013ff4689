// The print-settings reader on arbitrary file contents: whatever the file
// holds, a record read from it is in range with NUL-ended texts, and
// writing it and reading it back gives the same record.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "crevonappcore.h"
#include "fuzzsupport.h"
#include "printsettings.h"
#include "settingsfile.h"

namespace {

void CheckText(const char (&text)[PRINT_TEXT_SIZE])
{
    if (strnlen(text, PRINT_TEXT_SIZE) >= PRINT_TEXT_SIZE)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzTempFolder();
    const std::string path = GetSettingsFilePath(PRINT_SETTINGS_NAME);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);

    PrintSettings read;
    if (!CCrevonAppCore::ReadPrintSettings(&read)) {
        if (!(read == PrintSettings()))
            std::abort();  // a refused file leaves the record as it was
        return 0;
    }
    if (read.pageNumberFormat < 0 || read.pageNumberFormat > PAGENUMBER_FORMAT_MAX
        || read.pageNumberPosition < 0 || read.pageNumberPosition > PAGENUMBER_POSITION_MAX
        || read.imageColumns < IMAGE_COLUMNS_MIN || read.imageColumns > IMAGE_COLUMNS_MAX)
        std::abort();
    CheckText(read.titleText);
    CheckText(read.headerText);
    CheckText(read.footerText);

    CCrevonAppCore::WritePrintSettings(&read);
    PrintSettings again;
    again.startPage = -7;
    if (!CCrevonAppCore::ReadPrintSettings(&again) || !(again == read))
        std::abort();
    return 0;
}
