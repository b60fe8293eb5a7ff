/*
 * Numbers the skin pictures and lists them as jobs, split between theme 0 and the other themes.
 */
#include "tools/skins/SkinSet.h"

#include "tools/skins/Catalogue.h"
#include "tools/skins/Palette.h"

#include <algorithm>

namespace orvik::skins {

int32_t resourceId(int32_t baseId, int theme, int scale)
{
    if (baseId >= kFirstSharedId)
        return baseId + (scale - 1) * 1000;
    // Base 120 in theme 2 at scale 3 gives 120 + 22 * 1000 = 22120.
    return baseId + (theme * 10 + scale - 1) * 1000;
}

namespace {

std::vector<SkinJob> jobs(bool core)
{
    std::vector<SkinJob> out;
    for (const PictureSpec& s : catalogue()) {
        bool shared = s.id >= kFirstSharedId;
        for (int theme = 0; theme < kThemeCount; ++theme) {
            bool inCore = theme == 0;
            // A shared picture passes only for theme 0, so it is listed once per scale in the core
            // set and never among the themes.
            if (inCore != core || (shared && theme > 0))
                continue;
            for (int scale = 1; scale <= kScaleCount; ++scale)
                out.push_back({resourceId(s.id, theme, scale), s.id, theme, scale});
        }
    }
    std::sort(out.begin(), out.end(),
              [](const SkinJob& a, const SkinJob& b) { return a.resourceId < b.resourceId; });
    return out;
}

} // namespace

std::vector<SkinJob> coreJobs()
{
    return jobs(true);
}

std::vector<SkinJob> themeJobs()
{
    return jobs(false);
}

} // namespace orvik::skins
