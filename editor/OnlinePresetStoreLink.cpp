#include "editor/OnlinePresetStoreLink.h"

#include "platform/os/WebBrowser.h"

namespace orvik {

OnlinePresetStoreLink::OnlinePresetStoreLink(const vstgui::CRect& size, const vstgui::CPoint& sourceOffset,
                                             vstgui::CBitmap* background, Opener opener)
    : IconView(size, sourceOffset, background, true), opener(opener ? std::move(opener) : os::openWebAddress) {
    setMouseEnabled(true);
}

vstgui::CMouseEventResult OnlinePresetStoreLink::onMouseDown(vstgui::CPoint&, const vstgui::CButtonState& buttons) {
    // The address is fixed here, never taken from outside, and goes to the browser as
    // one argument without a shell.
    if (buttons.isLeftButton())
        opener(kPresetStoreAddress);
    return vstgui::kMouseEventHandled;
}

vstgui::CMouseEventResult OnlinePresetStoreLink::onMouseUp(vstgui::CPoint&, const vstgui::CButtonState&) {
    return vstgui::kMouseEventHandled;
}

} // namespace orvik
