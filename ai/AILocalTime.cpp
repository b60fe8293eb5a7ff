/*
 * Shifts UTC seconds by the zone offset in force at that moment, or returns them unchanged when
 * the conversion fails.
 */
#include "ai/AILocalTime.h"

#include <ctime>

namespace orvik {

int64_t localUnixTime(int64_t utcSeconds) {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local {};
    if (localtime_r(&t, &local) == nullptr)
        return utcSeconds;
    // The offset is positive east of Greenwich: at UTC+2, 1000 becomes 8200.
    return utcSeconds + static_cast<int64_t>(local.tm_gmtoff);
}

int64_t localUnixTimeNow() { return localUnixTime(static_cast<int64_t>(std::time(nullptr))); }

} // namespace orvik
