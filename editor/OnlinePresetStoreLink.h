#pragma once

#include "editor/IconView.h"

#include <functional>
#include <string>

namespace orvik {

// The preset store's page, opened by the browser's store icon.
inline constexpr char kPresetStoreAddress[] = "https://www.tolvar.example/orvik/presets/";

// The browser's store icon: a click opens the store's page in the user's web browser.
class OnlinePresetStoreLink : public IconView {
public:
    // How the page is opened; tests hand their own.
    using Opener = std::function<bool(const std::string& address)>;

    OnlinePresetStoreLink(const vstgui::CRect& size, const vstgui::CPoint& sourceOffset, vstgui::CBitmap* background,
                          Opener opener = nullptr);

    vstgui::CMouseEventResult onMouseDown(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override;
    vstgui::CMouseEventResult onMouseUp(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override;
    vstgui::CView* newCopy() const override { return new OnlinePresetStoreLink(*this); }

protected:
    OnlinePresetStoreLink(const OnlinePresetStoreLink&) = default;

private:
    Opener opener;
};

} // namespace orvik
