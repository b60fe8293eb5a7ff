#pragma once

#include <cstdint>
#include <vector>

namespace orvik::skins {

// The resource id of a base id in a theme and GUI scale: base + (theme x 10 + scale - 1)
// x 1000 below 900, base + (scale - 1) x 1000 for the browser's pictures.
int32_t resourceId(int32_t baseId, int theme, int scale);

struct SkinJob {
    int32_t resourceId;
    int32_t baseId;
    int theme;
    int scale;
};

// Every picture of the skins, sorted by resource id: theme 0 and the browser's pictures
// (what every deliverable carries), or themes 1 to 4.
std::vector<SkinJob> coreJobs();
std::vector<SkinJob> themeJobs();

} // namespace orvik::skins
