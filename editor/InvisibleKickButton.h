#pragma once

#include "platform/gui/controls/CKickButton.h"

namespace orvik {

// A click area: a push button that draws nothing, laid over other views (the preset
// name in the common bar) to make them clickable.
class InvisibleKickButton : public vstgui::CKickButton {
public:
    InvisibleKickButton(const vstgui::CRect& size, vstgui::IControlListener* listener, int32_t tag,
                        int32_t parameterIndex = -1)
        : CKickButton(size, listener, tag, parameterIndex) {}

    void draw(vstgui::CDrawContext*) override { setDirty(false); }
    bool sizeToFit() override { return true; }
};

} // namespace orvik
