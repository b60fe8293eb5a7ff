#pragma once

// Compiled-in pictures, found by resource id through a finder the editor installs.

#include <cstddef>
#include <cstdint>

namespace vstgui {

struct ResourceData {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

using ResourceFinder = ResourceData (*)(int32_t resourceId);

// Set once by the editor before any bitmap loads; nullptr removes the finder.
void setResourceFinder(ResourceFinder finder);

// {nullptr, 0} when absent or when no finder is set.
ResourceData findResource(int32_t resourceId);

} // namespace vstgui
