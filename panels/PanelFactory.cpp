/*
 * Turns a section slot number into a newly allocated panel through a single switch. Each case
 * hands the same six arguments to the constructor, so slots that share a class differ only in the
 * values passed in, such as slot number, base tag and rectangle. No pointer is kept here: the
 * caller receives the only one, has to test it for null, and is responsible for storing the
 * object.
 */
#include "panels/PanelFactory.h"

#include "ai/dialog/NNCreatePresetDialog.h"
#include "browser/PresetManager.h"
#include "editor/EditorBase.h"
#include "editor/Section.h"
#include "panels/ArpGUI.h"
#include "panels/ChrGUI.h"
#include "panels/CmnGUI.h"
#include "panels/DelGUI.h"
#include "panels/EnvGUI.h"
#include "panels/FltGUI.h"
#include "panels/FxSelector.h"
#include "panels/LfoGUI.h"
#include "panels/McrGUI.h"
#include "panels/ModLSelector.h"
#include "panels/MtxGUI.h"
#include "panels/OscGUI.h"
#include "panels/OscMixer.h"
#include "panels/OscSelector.h"
#include "panels/OutGUI.h"
#include "panels/PhsGUI.h"
#include "panels/RevGUI.h"
#include "panels/ShpGUI.h"
#include "panels/StpGUI.h"
#include "panels/WhlGUI.h"

namespace orvik {

// The editor reaches none of the panels; they are built from the effect, the frame and the values
// that place them.
Section* createPanel(EditorBase& editor, EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
                     vstgui::CFrame* frame, vstgui::CBitmap* background) {
    (void)editor;
    (void)effect;
    (void)baseTag;
    (void)rect;
    (void)frame;
    (void)background;
    // The cases are grouped by kind of panel, not by number, so slots 20 to 24 stand between 8 and
    // 9. A new slot needs a number no other case uses.
    switch (slot) {
    // Common bar (slot 0).
    case 0:
        return new CmnGUI(effect, slot, baseTag, rect, frame, background);

    // Oscillator selector, mixer and pages (slots 1 to 6).
    case 1: return new OscSelector(effect, slot, baseTag, rect, frame, background);
    case 2: return new OscMixer(effect, slot, baseTag, rect, frame, background);
    case 3:
    case 4:
    case 5:
    case 6: return new OscGUI(effect, slot, baseTag, rect, frame, background);

    // Filter (slot 7).
    case 7:
        return new FltGUI(effect, slot, baseTag, rect, frame, background);

    // Lower page selector (slot 8) and matrix pages (slots 20 to 24).
    case 8:
        return new ModLSelector(effect, slot, baseTag, rect, frame, background);
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
        return new MtxGUI(effect, slot, baseTag, rect, frame, background);

    // Envelopes (slots 9, 10, 14, 15) and LFOs (slots 11, 12, 16, 17).
    case 9:
    case 10:
    case 14:
    case 15:
        // Slots 9 to 13 and 14 to 18 repeat one pattern: two envelopes, two LFOs, one step
        // sequencer. Slot 14 therefore builds the same class as slot 9.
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
    case 25: return new FxSelector(effect, slot, baseTag, rect, frame, background);
    case 26: return new ShpGUI(effect, slot, baseTag, rect, frame, background);
    case 27: return new PhsGUI(effect, slot, baseTag, rect, frame, background);
    case 28: return new ChrGUI(effect, slot, baseTag, rect, frame, background);
    case 29: return new DelGUI(effect, slot, baseTag, rect, frame, background);
    case 30: return new RevGUI(effect, slot, baseTag, rect, frame, background);

    // Output (slot 31).
    case 31: return new OutGUI(effect, slot, baseTag, rect, frame, background);

    // Wheels (slot 32).
    case 32:
        return new WhlGUI(effect, slot, baseTag, rect, frame, background);

    // Performance panel (slot 33).
    case 33:
        return new McrGUI(effect, slot, baseTag, rect, frame, background);

    // Preset browser (slot 34).
    case 34:
        return new PresetManager(effect, slot, baseTag, rect, frame, background);

    // Preset generation dialog (slot 39).
    case 39:
        return new NNCreatePresetDialog(effect, slot, baseTag, rect, frame, background);

    // Slots 35 to 38, negative numbers and everything above 39 end here, so slot 36 yields null.
    default:
        return nullptr;
    }
}

} // namespace orvik
