#include "panels/PanelFactory.h"

#include "editor/EditorBase.h"
#include "editor/Section.h"
#include "panels/ArpGUI.h"
#include "panels/EnvGUI.h"
#include "panels/LfoGUI.h"
#include "panels/StpGUI.h"

namespace orvik {

Section* createPanel(EditorBase& editor, EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
                     vstgui::CFrame* frame, vstgui::CBitmap* background) {
    (void)editor;
    (void)effect;
    (void)baseTag;
    (void)rect;
    (void)frame;
    (void)background;
    switch (slot) {
    // Common bar (slot 0).

    // Oscillator selector, mixer and pages (slots 1 to 6).

    // Filter (slot 7).

    // Lower page selector (slot 8) and matrix pages (slots 20 to 24).

    // Envelopes (slots 9, 10, 14, 15) and LFOs (slots 11, 12, 16, 17).
    case 9:
    case 10:
    case 14:
    case 15:
        return new EnvGUI(effect, slot, baseTag, rect, frame, background);
    case 11:
    case 12:
    case 16:
    case 17:
        return new LfoGUI(effect, slot, baseTag, rect, frame, background);

    // Step sequencers (slots 13, 18) and arpeggiator (slot 19).
    case 13:
    case 18:
        return new StpGUI(effect, slot, baseTag, rect, frame, background);
    case 19:
        return new ArpGUI(effect, slot, baseTag, rect, frame, background);

    // Effect selector and pages (slots 25 to 30).

    // Output (slot 31).

    // Wheels (slot 32).

    // Performance panel (slot 33).

    default:
        return nullptr;
    }
}

} // namespace orvik
