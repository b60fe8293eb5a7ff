#pragma once

#include "editor/Section.h"
#include "panels/FxLayout.h"

#include <map>
#include <optional>
#include <span>

namespace vstgui {
class CControl;
}

namespace orvik {

// What the effect pages share. Each page is its controls: knobs and on/off buttons that
// send their value to one parameter and show it back; at most one list parameter shown as
// text in a menu, with an optional drag knob that steps through the items; and time knobs
// that stand for a tempo-synced parameter while the page's sync button is on. GUI thread.
class FxPage : public Section {
public:
    // The tempo divisions a synced time steps through.
    static constexpr int32_t kTempoDivisions = 21;

    void valueChanged(vstgui::CControl* control) override;
    void setParameterValue(int32_t index, float value) override;

protected:
    FxPage(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
           vstgui::CFrame* frame, vstgui::CBitmap* background);

    void addKnobs(std::span<const layout::ControlPlace> places);
    void addButton(const layout::ControlPlace& place);
    void addList(const layout::ListPlace& place);
    // The time knobs (already placed as knobs) and the button that syncs them.
    void addSync(const layout::ControlPlace& button, std::span<const layout::TimeKnobPlace> times);

private:
    // Sends a value to base + offset and shows it in the host's readout.
    void send(int32_t offset, float value);
    void showList(float value, bool redrawNow);
    bool isSynced() const;
    // Lets each time knob stand for the synced or the free time and show its value.
    void updateSync(bool synced, bool redraw);

    // Plain controls: tag -> parameter offset, and offset -> the control that shows it.
    std::map<int32_t, int32_t> offsetOfTag;
    std::map<int32_t, vstgui::CControl*> controlOfOffset;
    std::optional<layout::ListPlace> list;
    std::span<const layout::TimeKnobPlace> times;
    int32_t syncTag = -1;
    int32_t syncOffset = -1;
};

} // namespace orvik
