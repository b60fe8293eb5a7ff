/*
 * Supplies the colours for skin pictures and the arithmetic on them. Two read-only tables hold the
 * colours: one row per theme, reached through a clamped index, and one separate set shared by the
 * browser's pictures in every theme. Mixing works directly on the 8-bit sRGB values, while
 * contrast first converts them to linear light. Nothing here keeps state, so calls can come in any
 * order.
 */
#include "tools/skins/Palette.h"

#include <algorithm>
#include <cmath>

namespace orvik::skins {

Rgb mix(Rgb a, Rgb b, double t)
{
    auto channel = [t](uint8_t x, uint8_t y) {
        // The difference is taken as int, so it may be negative when y is darker than x. Clamping
        // before the cast keeps a t outside 0 to 1 from wrapping round: 200 toward 250 at t = 2
        // gives 300, stored as 255.
        return uint8_t(std::lround(std::clamp(x + (y - x) * t, 0.0, 255.0)));
    };
    return Rgb{channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

double luminance(Rgb c)
{
    auto linear = [](uint8_t v) {
        double s = v / 255.0;
        // Undoes the sRGB curve, which is a straight line near black. Values up to 10 (10 / 255 =
        // 0.039) take the linear branch, 11 and above the power.
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrastRatio(Rgb a, Rgb b)
{
    double la = luminance(a);
    double lb = luminance(b);
    // The lighter colour goes on top, so the argument order does not matter. The 0.05 also keeps
    // black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

// The wave displays draw their curves in fixed colours (cyan in themes 0 to 2, pale
// blues in 3 and 4), so every theme keeps its display wells dark enough for them.
const Palette kThemes[kThemeCount] = {
    {"Original",
     rgb(0x181c21), rgb(0x232930), rgb(0x353e49), rgb(0x1c2127), rgb(0x9fd9f2), rgb(0xc3ccd6),
     rgb(0x27c2f5), rgb(0x0b1218), rgb(0xf2a23c),
     rgb(0x38414c), rgb(0x4e5966), rgb(0xf2f6fa), rgb(0x14181d), rgb(0x6e7a88),
     rgb(0x0d1216), rgb(0x2e3742), rgb(0x62d5fa), rgb(0x16222c),
     rgb(0x2e363f), rgb(0x444e5a), rgb(0xd5dde5),
     rgb(0x2b323a), rgb(0x46e08a), rgb(0xf2a23c), false},
    {"Dark",
     rgb(0x0e0f10), rgb(0x18191b), rgb(0x2b2d30), rgb(0x121314), rgb(0xff8f80), rgb(0xd6d6d6),
     rgb(0xff5a4a), rgb(0x160605), rgb(0x5ab4ff),
     rgb(0x26282b), rgb(0x3c3f43), rgb(0xffffff), rgb(0x0a0a0b), rgb(0x6c6e73),
     rgb(0x070708), rgb(0x2b2d30), rgb(0xff7a66), rgb(0x1c1413),
     rgb(0x232427), rgb(0x393b3f), rgb(0xe6e6e6),
     rgb(0x2a2b2e), rgb(0xff5a4a), rgb(0xffb040), false},
    {"Legacy",
     rgb(0x231d17), rgb(0x342b22), rgb(0x4d4134), rgb(0x2a231c), rgb(0xf0c36a), rgb(0xe9dcc3),
     rgb(0xe6a93a), rgb(0x1e1406), rgb(0xd9623b),
     rgb(0x4b3f31), rgb(0x635443), rgb(0xf4ead8), rgb(0x1b1611), rgb(0x8c7a64),
     rgb(0x14110c), rgb(0x4a3e31), rgb(0xf2c25c), rgb(0x2a2217),
     rgb(0x43382c), rgb(0x5d4e3e), rgb(0xefe4cf),
     rgb(0x3a3026), rgb(0xf2c25c), rgb(0xe05a3a), false},
    {"Light Gray",
     rgb(0xb3b8bf), rgb(0xdfe2e6), rgb(0x9fa7b0), rgb(0xcdd2d8), rgb(0x17406f), rgb(0x1d232a),
     rgb(0x1f6fd1), rgb(0xffffff), rgb(0xc8661a),
     rgb(0xf7f8f9), rgb(0x98a1ab), rgb(0x1d242c), rgb(0xc0c6cd), rgb(0x6c747e),
     rgb(0x26303b), rgb(0x8e97a2), rgb(0xa4bff0), rgb(0x334052),
     rgb(0xf1f3f5), rgb(0x9fa7b0), rgb(0x1d232a),
     rgb(0xa9b1ba), rgb(0x1f8ff0), rgb(0xe07a1f), true},
    {"Navy Gray",
     rgb(0x17202c), rgb(0x233046), rgb(0x3a4b66), rgb(0x1c2738), rgb(0xaec9f0), rgb(0xd3dceb),
     rgb(0x7fb0f5), rgb(0x0c1422), rgb(0xf0b45a),
     rgb(0x33415a), rgb(0x4d5f7d), rgb(0xf0f4fa), rgb(0x131a26), rgb(0x7486a4),
     rgb(0x0e1521), rgb(0x3a4b66), rgb(0xaec9f0), rgb(0x1b283a),
     rgb(0x2d3a51), rgb(0x465874), rgb(0xdde5f0),
     rgb(0x2e3a4e), rgb(0x7fd6ff), rgb(0xf0b45a), true},
};

// Values match Palette's fields by position, so reordering fields there silently moves colours
// here and in the themes.
const Palette kBrowser = {
    "Browser",
    rgb(0x161b23), rgb(0x1c222c), rgb(0x3a4452), rgb(0x232b37), rgb(0xc6d4e0), rgb(0xc6d4e0),
    rgb(0x27c2f5), rgb(0x0b1218), rgb(0xf2a23c),
    rgb(0x3c444f), rgb(0x56616e), rgb(0xf2f6fa), rgb(0x10151b), rgb(0x6e7a88),
    rgb(0x090f17), rgb(0x3a4452), rgb(0xc6d4e0), rgb(0x18202a),
    rgb(0x3c444f), rgb(0x5a6574), rgb(0xcedde9),
    rgb(0x2b323a), rgb(0x46e08a), rgb(0xf2a23c), false};

} // namespace

const Palette& palette(int theme)
{
    // An index out of range gives the nearest theme instead of failing: -1 gives the first, 7 the
    // last.
    return kThemes[std::clamp(theme, 0, kThemeCount - 1)];
}

const Palette& browserPalette()
{
    return kBrowser;
}

double zoomOf(int scale)
{
    return (scale - 1) * 0.5 + 1.0;
}

} // namespace orvik::skins
