#pragma once

#include <cstdint>
#include <vector>

namespace orvik {

// Settings copied from one page of the editor for pasting into another: what kind of
// block they came from (0: nothing copied) and its values in parameter order. The editor
// keeps one per selector, so a copy outlives a rebuild of the views (new theme, scale or
// panel); the selectors only refer to it. GUI thread only.
struct ParameterClipboard {
    int32_t kind = 0;
    std::vector<float> values;

    bool holds(int32_t blockKind, std::size_t count) const {
        return kind != 0 && kind == blockKind && values.size() == count;
    }
};

} // namespace orvik
