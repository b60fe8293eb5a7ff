#pragma once

// The tempo divisions a synced rate chooses from, as a menu string: 21 items, the
// same order the engine reads the division parameters in.

namespace orvik {

inline constexpr const char* kDivisionMenuString =
    "16/1 8/1 4/1 2/1 1/1 3/4 2/3 1/2 3/8 1/3 1/4 3/16 1/6 1/8 3/32 1/12 1/16 3/64 1/24 1/32 1/64 ";

} // namespace orvik
