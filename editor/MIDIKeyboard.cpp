/*
 * Turns pixel tables for three GUI scales into key shapes, finds the key under the mouse, plays it
 * through the effect and paints the skin, the overlay and the held key. The constructor builds the
 * key list once, in ascending order, so a key's index is also its position in the list. Mouse
 * handlers look up an index and leave the state to press and releaseHeldKey, which flip the
 * pressed flag and send the note. That flag is the only record of what sounds, so a release must
 * come before the next press.
 */
#include "editor/MIDIKeyboard.h"

#include "editor/EffectBase.h"
#include "platform/gui/CDrawContext.h"
#include "presets/Chunk.h"

#include <algorithm>

namespace orvik {

namespace {

// The rectangles keys are made of, relative to the key's origin, per GUI scale.
using ShapeTable = std::array<vstgui::CRect, 14>;
// kTypeRects picks from these rows by position, so the three scales must keep the same order. At
// scale 1 a plain C takes rectangles 0 and 1: a stem 8 wide down to 42 and a foot 13 wide from 40
// to 61.
constexpr std::array<ShapeTable, 3> kShapes = {{
    {{{0, 0, 8, 42}, {0, 40, 13, 61}, {0, 1, 9, 39}, {0, 0, 3, 42}, {-5, 40, 8, 61}, {0, 0, 8, 42}, {-5, 40, 8, 61},
      {0, 0, 13, 1}, {0, 1, 14, 59}, {0, 58, 13, 61}, {2, 0, 8, 1}, {0, 1, 8, 42}, {0, 40, 13, 60}, {2, 60, 13, 61}}},
    {{{0, 0, 12, 62}, {0, 60, 20, 92}, {0, 1, 15, 59}, {0, 0, 4, 62}, {-8, 60, 12, 92}, {0, 0, 12, 62}, {-8, 60, 12, 92},
      {0, 0, 20, 1}, {0, 1, 21, 89}, {0, 88, 20, 92}, {3, 0, 12, 1}, {0, 1, 12, 62}, {0, 61, 20, 91}, {3, 91, 20, 92}}},
    {{{0, 0, 16, 82}, {0, 80, 26, 122}, {0, 1, 18, 78}, {0, 0, 6, 82}, {-10, 80, 16, 122}, {0, 0, 16, 82},
      {-10, 80, 16, 122}, {0, 0, 26, 2}, {0, 2, 28, 118}, {0, 118, 26, 122}, {3, 0, 16, 1}, {0, 1, 16, 82},
      {0, 80, 26, 121}, {3, 120, 26, 122}}},
}};

// Which rectangles make each key type.
const std::array<std::vector<int>, 6> kTypeRects = {{{0, 1}, {2}, {3, 4}, {5, 6}, {7, 8, 9}, {10, 11, 12, 13}}};

// Per GUI scale: octave width, C offset, C offset in the upper octaves, the offsets of
// C# to B, and the last C's offset.
struct Positions {
    int octave, c, cExtra;
    std::array<int, 11> offsets;
    int lastC;
};
constexpr std::array<Positions, 3> kPositions = {{
    {98, 2, 2, {13, 23, 27, 37, 46, 55, 65, 69, 79, 83, 93}, 296},
    {147, 2, 4, {19, 35, 40, 56, 69, 82, 98, 103, 119, 124, 140}, 445},
    {196, 2, 3, {23, 43, 51, 71, 89, 107, 127, 135, 155, 163, 183}, 592},
}};

// Key types of C# to B within an octave.
constexpr std::array<int32_t, 11> kOctaveTypes = {1, 2, 1, 3, 0, 1, 2, 1, 2, 1, 3};

constexpr bool isBlack(int32_t type) { return type == 1; }

} // namespace

// The clamp keeps guiScale - 1 inside the three-row tables. Scale and position are read only here,
// so a change of either needs a new keyboard.
MIDIKeyboard::MIDIKeyboard(EffectBase* effect, const vstgui::CRect& size, vstgui::CBitmap* skin)
    : CControl(size, nullptr, -1, -1, skin), effect(effect),
      guiScale(std::clamp<int32_t>(effect->getChunk()->getGuiScale(), 1, 3)) {
    buildKeys();
}

// The effect must still be alive here, since a held key sends its release through it.
MIDIKeyboard::~MIDIKeyboard() { releaseHeldKey(); }

// Each x is the octave's base plus a table offset. Keys must be added from 0 to 36 without a gap,
// because press and release reach into the list by index.
void MIDIKeyboard::buildKeys() {
    const ShapeTable& shapes = kShapes[guiScale - 1];
    const Positions& p = kPositions[guiScale - 1];
    const int32_t left = static_cast<int32_t>(getViewSize().left - 1);
    const int32_t top = static_cast<int32_t>(getViewSize().top);
    auto add = [&](int32_t index, int32_t type, double x) {
        Key key{index + kLowestNote, index, type, {}, kKeyColor, false, 0.f, 0.f, 1.f, 0.f};
        for (int rect : kTypeRects[type]) {
            vstgui::CRect r = shapes[rect];
            key.shape.push_back(r.offset(x, top));
        }
        if (type == 4)
            key.marginRight = 0.f;
        if (isBlack(type) && index % 12 != 3)
            key.marginBottom = 1.f; // C#, F#, G#, A#: D# lies over E's top and gets none
        keys.push_back(std::move(key));
    };
    keys.clear();
    double base = left - 2;
    for (int32_t octave = 0; octave < 3; ++octave) {
        const int32_t n = 12 * octave;
        // The leftmost C has its own shape, type 5, and is shifted by twice the zoom instead of
        // the table's extra. The cast below drops any fraction that brings in.
        const double extra = octave == 0 ? effect->getZoom() * 2.0 : p.cExtra;
        add(n, octave == 0 ? 5 : 0, static_cast<int32_t>(base + p.c + extra));
        for (int32_t k = 0; k < 11; ++k)
            add(n + k + 1, kOctaveTypes[k], base + p.offsets[k]);
        base += p.octave;
    }
    // Placed from the left edge, not from base. At scale 1, 296 is where the C of a fourth octave
    // would fall: 3 * 98 - 2 + 2 + 2.
    add(36, 4, left + p.lastC);
}

int32_t MIDIKeyboard::keyAtPress(const vstgui::CPoint& where) const {
    for (const Key& key : keys)
        for (const vstgui::CRect& r : key.shape) {
            // The margins close the one-unit gaps between keys for a press. At scale 1, counted
            // from the octave's base, C# ends at 22 and D starts at 23, so the right margin of 1
            // gives that column to C#.
            const vstgui::CRect widened(r.left - key.marginLeft, r.top - key.marginTop, r.right + key.marginRight,
                                        r.bottom + key.marginBottom);
            if (widened.pointInside(where))
                return key.index;
        }
    return -1;
}

int32_t MIDIKeyboard::keyUnder(const vstgui::CPoint& where) const {
    int32_t found = -1;
    // A point in a gap gives -1, so a slide across it ends the old note before the next key
    // starts.
    for (const Key& key : keys)
        if (std::any_of(key.shape.begin(), key.shape.end(),
                        [&](const vstgui::CRect& r) { return r.pointInside(where); }))
            found = key.index;
    return found;
}

int32_t MIDIKeyboard::heldKey() const {
    auto it = std::find_if(keys.begin(), keys.end(), [](const Key& k) { return k.pressed; });
    return it == keys.end() ? -1 : it->index;
}

// Does not look for another held key: callers run releaseHeldKey first.
void MIDIKeyboard::press(Key& key) {
    key.pressed = true;
    effect->sendNote(key.note, 127);
}

bool MIDIKeyboard::releaseHeldKey() {
    const int32_t held = heldKey();
    if (held < 0)
        return false;
    keys[held].pressed = false;
    // Velocity 0 ends the note, as MIDI reads a note-on with velocity 0.
    effect->sendNote(keys[held].note, 0);
    return true;
}

vstgui::CMouseEventResult MIDIKeyboard::onMouseDown(vstgui::CPoint& where, const vstgui::CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return vstgui::kMouseEventNotHandled;
    // One key at a time, even when a release was lost on the way.
    releaseHeldKey();
    const int32_t hit = keyAtPress(where);
    if (hit >= 0)
        press(keys[hit]);
    invalid();
    return vstgui::kMouseEventHandled;
}

vstgui::CMouseEventResult MIDIKeyboard::onMouseMoved(vstgui::CPoint& where, const vstgui::CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return vstgui::kMouseEventNotHandled;
    const int32_t under = keyUnder(where);
    const int32_t held = heldKey();
    // Staying on the held key must not restart its note.
    if (held >= 0 && held == under)
        return vstgui::kMouseEventHandled;
    releaseHeldKey();
    if (under >= 0)
        press(keys[under]);
    invalid();
    return vstgui::kMouseEventHandled;
}

vstgui::CMouseEventResult MIDIKeyboard::onMouseUp(vstgui::CPoint&, const vstgui::CButtonState&) {
    releaseHeldKey();
    invalid();
    return vstgui::kMouseEventHandled;
}

vstgui::CMouseEventResult MIDIKeyboard::onMouseEntered(vstgui::CPoint&, const vstgui::CButtonState&) {
    overlayAlpha = kOverlayAlphaHovered;
    invalid();
    return vstgui::kMouseEventHandled;
}

vstgui::CMouseEventResult MIDIKeyboard::onMouseExited(vstgui::CPoint&, const vstgui::CButtonState&) {
    overlayAlpha = kOverlayAlpha;
    invalid();
    return vstgui::kMouseEventHandled;
}

vstgui::CMouseEventResult MIDIKeyboard::onMouseCancel() {
    if (releaseHeldKey())
        invalid();
    return vstgui::kMouseEventHandled;
}

bool MIDIKeyboard::removed(vstgui::CView* parent) {
    releaseHeldKey();
    return CControl::removed(parent);
}

void MIDIKeyboard::draw(vstgui::CDrawContext* context) {
    const double sf = context->getScaleFactor();
    const bool hi = sf > 1.99;
    // At twice the resolution the 150 % skin lands half a pixel off; one pixel right fixes it.
    const double f = (hi && guiScale == 2) ? 1 : 0;
    const vstgui::CRect& r = getViewSize();
    if (vstgui::CBitmap* skin = getBackground()) {
        vstgui::CRect dest = r;
        dest.offset(f, 0);
        vstgui::CPoint source(0, 0);
        if (!hi) {
            // At factor 1 the skin is inset by one unit on each side; at 1.5 the left edge moves
            // in by 2 and the bottom edge up by 2.
            dest = vstgui::CRect(r.left + 2 * sf - 1, r.top + 1, r.right - 1, r.bottom + 1 - 2 * sf);
            source = vstgui::CPoint(2, 0);
        }
        skin->draw(context, dest, source, 1.f);
    }
    context->setDrawMode(vstgui::kAliasing);
    context->setLineWidth(0);
    // Painted after the skin but before the keys, so it dims the picture and not the held key.
    const vstgui::CColor overlay{kOverlayColor.red, kOverlayColor.green, kOverlayColor.blue,
                                 static_cast<uint8_t>(overlayAlpha)};
    context->setFillColor(overlay);
    context->setFrameColor(overlay);
    context->drawRect(hi ? vstgui::CRect(r.left + f - 1, r.top - 1, r.right + f + 1, r.bottom + 1) : r,
                      vstgui::kDrawFilled);
    for (const Key& key : keys) {
        if (!key.pressed)
            continue;
        context->setFillColor(key.color);
        context->setFrameColor(key.color);
        for (std::size_t i = 0; i < key.shape.size(); ++i) {
            // A copy, because the stored shape also serves the hit tests and must not take on
            // drawing offsets.
            vstgui::CRect k = key.shape[i];
            if (hi) {
                k.offset(f, 0);
                if (isBlack(key.type) && guiScale != 2) {
                    k.right += 1;
                    k.top -= 1;
                } else if (key.type == 5) {
                    // One row per rectangle of type 5, as left, top and bottom shifts. kTypeRects
                    // gives that type four rectangles, so i stays within the rows; a fifth would
                    // need another row.
                    static constexpr double kFirstC[4][3] = {{-1, 0, 1}, {0, 0, -1}, {0, 0, 1}, {-1, -1, 1}};
                    k.left += kFirstC[i][0];
                    k.top += kFirstC[i][1];
                    k.bottom += kFirstC[i][2];
                } else if (key.type == 4) {
                    if (i == 1)
                        k.bottom += 0.5;
                    else if (i == 2)
                        k.top -= 1;
                }
            }
            context->drawRect(k, vstgui::kDrawFilled);
        }
    }
    setDirty(false);
}

} // namespace orvik
