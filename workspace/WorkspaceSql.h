#pragma once

#include <string>
#include <string_view>

namespace orvik {

// Library table names carry the prefix "vst_"; statements name them "`{p}preset`"
// and this puts the prefix in. Only the program's own fixed texts go through here:
// values are always bound.
std::string workspaceSql(std::string_view text);

// The clause every folder query ends with: both libraries are visible.
inline constexpr int kFactoryRowsVisible = 1;

} // namespace orvik
