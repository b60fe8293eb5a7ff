#pragma once

#include <cstdint>

namespace orvik {

// UTC seconds since 1970 moved into the local time zone (daylight saving included): the
// "local Unix time" the service's cache-defeating value and the settings cache use.
int64_t localUnixTime(int64_t utcSeconds);
// The same for now.
int64_t localUnixTimeNow();

} // namespace orvik
