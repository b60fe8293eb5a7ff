/*
 * Formats an identifier as 32 uppercase hexadecimal digits; the 33rd byte holds the terminator.
 */
#include "platform/vst3/FUnknown.h"

#include <cstdio>

namespace vst3 {

std::string FUID::toString() const
{
    char text[33];
    std::snprintf(text, sizeof text, "%08X%08X%08X%08X", word(0), word(1), word(2), word(3));
    return text;
}

} // namespace vst3
