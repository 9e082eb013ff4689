// File-name parts made from member names and point numbers.

#include <cstring>

#include "crevonappcore.h"

void CCrevonAppCore::MakeValidFileName(std::string& text)
{
    // In UTF-8 every byte of a multibyte character is 0x80 or above, so a
    // byte-wise pass over ASCII replaces exactly the offending characters.
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || (byte < 0x80 && std::strchr("\\/:*?\"<>|", c) != nullptr))
            c = '_';
    }
}
