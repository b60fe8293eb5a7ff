#include "platform/gui/Resources.h"

#include <atomic>

namespace vstgui {

namespace {
// Written once by the editor; bitmaps of any editor may read it, hence atomic.
std::atomic<ResourceFinder> finder{nullptr};
} // namespace

void setResourceFinder(ResourceFinder f) { finder.store(f); }

ResourceData findResource(int32_t resourceId) {
    if (auto f = finder.load())
        return f(resourceId);
    return {};
}

} // namespace vstgui
