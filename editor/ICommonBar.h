#pragma once

#include <cstdint>

namespace orvik {

// What the editor asks of the bar across the top of its window besides being a section:
// the panel that fills slot 0 implements it. GUI thread only.
class ICommonBar {
public:
    virtual ~ICommonBar() = default;
    // Queues preset work for the bar's next idle run: 0 after a preset was loaded into
    // the bank (the bar shows the name and refreshes every control).
    virtual void setPendingPresetAction(int32_t action) = 0;
    // The core armed or finished MIDI learn: the learn button follows.
    virtual void onMidiLearnChanged() = 0;
};

} // namespace orvik
