/*
 * Copies a statement in one left-to-right pass, swapping each "{p}" for workspaceTablePrefix.
 */
#include "workspace/WorkspaceSql.h"

#include "core/Constants.h"

namespace orvik {

std::string workspaceSql(std::string_view text) {
    static constexpr std::string_view marker = "{p}";
    std::string out;
    out.reserve(text.size() + 32);
    std::size_t from = 0;
    for (std::size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, from)) {
        out.append(text.substr(from, at - from));
        out.append(workspaceTablePrefix);
        // Resumes past the marker in the source, so inserted text is never rescanned.
        from = at + marker.size();
    }
    // With no marker, from is still 0 and this copies the whole text.
    out.append(text.substr(from));
    return out;
}

} // namespace orvik
