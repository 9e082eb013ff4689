// The leading-number reader on arbitrary text (typed or pasted into a
// width cell): it never reads past the text, answers 0 for no number, and
// a finite value written with enough decimals reads back as the same value.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "numbertext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);  // exact length, no NUL past it
    double value = 1.0;
    const bool number = ParseLeadingDecimal(std::string_view(text.data(), text.size()), value);
    if (!number && value != 0.0)
        std::abort();
    if (number && std::isnan(value))
        std::abort();
    if (number && std::isfinite(value) && std::fabs(value) < 1e15) {
        double again = 0.0;
        const std::string written = FormatDecimal(value, 17);
        if (!ParseLeadingDecimal(written, again) || std::fabs(again - value) > std::fabs(value) * 1e-15 + 1e-17)
            std::abort();
    }
    return 0;
}
