/*
 * Turns a theme number into a set of menu colours and keeps one look per frame for the lists that
 * open there. The looks live in one static map keyed by the frame's address: setForFrame() stores
 * a copy, ofFrame() reads it or falls back to theme 0, and clearForFrame() drops it. The map holds
 * no reference to the frame, so an entry left behind would pass to a later frame created at the
 * same address.
 */
#include "platform/gui/menus/MenuLook.h"

#include "platform/gui/dialogs/CModalDialog.h"

#include <cmath>
#include <iterator>
#include <map>

namespace vstgui {

namespace {

constexpr CColor hex(uint32_t rgb) { return CColor(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)); }

// Goes from a at t = 0 to b at t = 1, channel by channel. Halfway between 213 and 35 gives 213 -
// 89 = 124.
CColor mix(const CColor& a, const CColor& b, double t) {
    auto channel = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return CColor(channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue));
}

// The themes' plate, edge, text, accent and text-on-accent colours, as their skins use them.
struct ThemeColors {
    uint32_t panel, edge, text, accent, accentText, separator;
};
constexpr ThemeColors kThemes[] = {
    {0x232930, 0x4e5966, 0xd5dde5, 0x27c2f5, 0x0b1218, 0x353e49}, // original
    {0x18191b, 0x3c3f43, 0xe6e6e6, 0xff5a4a, 0x160605, 0x2b2d30}, // dark
    {0x342b22, 0x635443, 0xefe4cf, 0xe6a93a, 0x1e1406, 0x4d4134}, // legacy
    {0xf1f3f5, 0x98a1ab, 0x1d232a, 0x1f6fd1, 0xffffff, 0xcdd2d8}, // light gray
    {0x233046, 0x4d5f7d, 0xdde5f0, 0x7fb0f5, 0x0c1422, 0x3a4b66}, // navy gray
};

std::map<const CFrame*, MenuLook>& frameLooks() {
    static std::map<const CFrame*, MenuLook> looks;
    return looks;
}

} // namespace

MenuLook MenuLook::forTheme(int32_t theme) {
    const ThemeColors& c = kThemes[theme >= 0 && theme < int32_t(std::size(kThemes)) ? theme : 0];
    MenuLook look;
    look.panel = hex(c.panel);
    look.edge = hex(c.edge);
    look.text = hex(c.text);
    look.dimText = mix(look.text, look.panel, 0.5);
    look.highlight = hex(c.accent);
    look.highlightText = hex(c.accentText);
    look.check = hex(c.accent);
    look.separator = hex(c.separator);
    return look;
}

void MenuLook::setForFrame(const CFrame* frame, const MenuLook& look) {
    if (frame)
        frameLooks()[frame] = look;
}

void MenuLook::clearForFrame(const CFrame* frame) { frameLooks().erase(frame); }

MenuLook MenuLook::ofFrame(const CFrame* frame) {
    const auto& looks = frameLooks();
    const auto it = looks.find(frame);
    MenuLook look = it != looks.end() ? it->second : forTheme(0);
    // Resolved on the copy only, so a stored zoom of 0 stays 0 and the frame is judged afresh at
    // each call.
    if (look.zoom <= 0)
        look.zoom = CModalDialog::zoomForFrame(frame); // the toolkit's dialogs judge it alike
    return look;
}

} // namespace vstgui
