#include "panels/ModulatorPanel.h"

#include "panels/ModulatorPanelLayout.h"

#include "platform/gui/controls/CAnimKnob.h"

namespace orvik {

namespace layout = modulatorlayout;

namespace {

// Amount 1, velocity 1, amount 2, velocity 2.
constexpr std::array<int32_t, 4> kKnobOffsets = {11, 12, 14, 15};

} // namespace

void ModulatorPanel::addTargetKnobs(float firstAmountDefault) {
    for (int32_t tag = 0; tag < 4; ++tag) {
        const layout::Spot& at = layout::kTargetKnobs[tag];
        addKnob(layout::kTargetKnobId, layout::kTargetKnobFrames, at.x, at.y, tag,
                baseParameterIndex + kKnobOffsets[static_cast<std::size_t>(tag)],
                tag == 0 ? firstAmountDefault : -1.0f);
    }
}

int32_t ModulatorPanel::targetKnobOffset(int32_t tag) {
    return tag >= 0 && tag < 4 ? kKnobOffsets[static_cast<std::size_t>(tag)] : -1;
}

int32_t ModulatorPanel::targetOfMenu(int32_t tag) const {
    for (int32_t i = 0; i < 2; ++i)
        if (menuTags[static_cast<std::size_t>(i)] == tag)
            return i;
    return -1;
}

bool ModulatorPanel::showTargetParameter(int32_t offset, float value) {
    for (int32_t tag = 0; tag < 4; ++tag)
        if (offset == kKnobOffsets[static_cast<std::size_t>(tag)]) {
            if (vstgui::CAnimKnob* knob = getKnob(tag))
                knob->setValue(value);
            return true;
        }
    return false;
}

void ModulatorPanel::sendFromGui(int32_t offset, float value) {
    setParameterFromGui(baseParameterIndex + offset, value);
    showParameter(baseParameterIndex + offset);
}

} // namespace orvik
