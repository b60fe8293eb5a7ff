#pragma once

#include "platform/gui/CColor.h"
#include "platform/gui/CControl.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvik {

class EffectBase;

// A three-octave keyboard (37 keys, MIDI notes 36 to 72) for auditioning presets with
// the mouse: a press plays its key with velocity 127, a slide to another key or the
// release ends it; one key sounds at a time. The skin is dimmed by a dark overlay that
// lightens while the pointer is over the keyboard; the held key is painted light. A key
// still held when the keyboard leaves the frame, loses the mouse or goes away is
// released, so closing the editor never leaves a note hanging.
class MIDIKeyboard : public vstgui::CControl {
public:
    static constexpr int32_t kKeyCount = 37;
    static constexpr int32_t kLowestNote = 36;
    static constexpr int32_t kOverlayAlpha = 245;
    static constexpr int32_t kOverlayAlphaHovered = 200;
    static constexpr vstgui::CColor kKeyColor{198, 212, 224, 255};
    static constexpr vstgui::CColor kOverlayColor{9, 15, 23, 255};

    struct Key {
        int32_t note;
        int32_t index;
        int32_t type; // 0 C/F, 1 black, 2 D/G/A, 3 E/B, 4 last C, 5 first C
        std::vector<vstgui::CRect> shape; // view coordinates
        vstgui::CColor color;
        bool pressed;
        float marginLeft, marginTop, marginRight, marginBottom;
    };

    // Builds the keys for the editor's current GUI scale; size is already zoomed.
    MIDIKeyboard(EffectBase* effect, const vstgui::CRect& size, vstgui::CBitmap* skin);
    ~MIDIKeyboard() override;

    const std::vector<Key>& getKeys() const { return keys; }
    int32_t getOverlayAlpha() const { return overlayAlpha; }
    // The key a press at a point plays (hit margins included); -1 for none.
    int32_t keyAtPress(const vstgui::CPoint& where) const;
    // The key under a point for a slide (no margins, the last match wins); -1 for none.
    int32_t keyUnder(const vstgui::CPoint& where) const;
    // The held key's index; -1 when none.
    int32_t heldKey() const;
    // A label the owner lays over the keyboard; kept alive as long as the keyboard.
    void setNotesLabel(vstgui::CView* label) { notesLabel = label; }

    void draw(vstgui::CDrawContext* context) override;
    vstgui::CMouseEventResult onMouseDown(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override;
    vstgui::CMouseEventResult onMouseMoved(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override;
    vstgui::CMouseEventResult onMouseUp(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override;
    vstgui::CMouseEventResult onMouseEntered(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override;
    vstgui::CMouseEventResult onMouseExited(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override;
    vstgui::CMouseEventResult onMouseCancel() override;
    bool removed(vstgui::CView* parent) override;
    vstgui::CView* newCopy() const override { return new MIDIKeyboard(*this); }

protected:
    MIDIKeyboard(const MIDIKeyboard&) = default;

private:
    void buildKeys();
    // Ends the held key's note; true when one was held.
    bool releaseHeldKey();
    void press(Key& key);

    std::vector<Key> keys;
    EffectBase* effect;
    int32_t overlayAlpha = kOverlayAlpha;
    int32_t guiScale;
    vstgui::SharedPointer<vstgui::CView> notesLabel;
};

} // namespace orvik
