/*
 * Wraps the moved bytes in a shared buffer no holder can modify.
 */
#include "records.h"

ImageBytes MakeImageBytes(std::vector<uint8_t> bytes)
{
    return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}
