/*
 * Keeps four level knobs, their lamps and four mute buttons in step with the oscillator
 * parameters. A user's move enters valueChanged, which turns the control's tag into a parameter
 * index, sends the value and has it displayed. A value from outside enters setParameterValue,
 * which maps the index back to a control and sends nothing on. Both paths refresh the lamp through
 * showLamp.
 */
#include "panels/OscMixer.h"

#include "panels/OscMixerLayout.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "platform/gui/controls/COnOffButton.h"

namespace orvik {

namespace layout = osc_mixer_layout;

OscMixer::OscMixer(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
                   vstgui::CFrame* frame, vstgui::CBitmap* background)
    : Section(effect, slot, baseParameterIndex, rect, frame, background) {
    // The level and mute parameters are full indexes, so baseParameterIndex is not added to them.
    for (int32_t i = 0; i < 4; ++i)
        addKnob(layout::kLevelBitmap, 63, layout::kLevels[i].x, layout::kLevels[i].y, kFirstLevelTag + i,
                kFirstLevelParameter + i, 0.5f);
    for (int32_t i = 0; i < 4; ++i)
        addMovieBitmap(layout::kLampBitmap, 3, layout::kLamps[i].x, layout::kLamps[i].y, kFirstLampKey + i);
    for (int32_t i = 0; i < 4; ++i) {
        vstgui::CPoint offset;
        addOnOffButton(i == 0 ? layout::kFirstMuteBitmap : layout::kMuteBitmap, layout::kMutes[i].x,
                       layout::kMutes[i].y, kFirstMuteTag + i, kFirstMuteParameter + i, offset, -1, -1);
    }
}

float OscMixer::lampValue(float level) {
    // Silence has to be tested first, since the next test would also accept 0 and light the lamp.
    if (level == 0.0f)
        return 0.0f;
    return level <= 0.03f ? 1.0f : 0.5f;
}

void OscMixer::showLamp(int32_t oscillator, float level, bool redrawNow) {
    if (auto* lamp = getMovieBitmap(kFirstLampKey + oscillator)) {
        lamp->setValue(lampValue(level));
        // A user's move redraws the lamp at once; a value from outside only marks it, leaving the
        // drawing for later.
        if (redrawNow)
            lamp->invalid();
        else
            lamp->setDirty(true);
    }
}

void OscMixer::valueChanged(vstgui::CControl* control) {
    const int32_t tag = control->getTag();
    const float value = control->getValue();
    int32_t index = -1;
    // Tags 0 to 3 are levels, 4 to 7 mutes: tag 2 updates lamp key 10 and sends parameter 23, tag
    // 6 sends 440.
    if (tag >= kFirstLevelTag && tag < kFirstLevelTag + 4) {
        showLamp(tag - kFirstLevelTag, value, true);
        index = kFirstLevelParameter + tag - kFirstLevelTag;
    } else if (tag >= kFirstMuteTag && tag < kFirstMuteTag + 4) {
        index = kFirstMuteParameter + tag - kFirstMuteTag;
    }
    if (index < 0)
        return;
    setParameterFromGui(index, value);
    showParameter(index);
}

void OscMixer::setParameterValue(int32_t index, float value) {
    if (index >= kFirstLevelParameter && index < kFirstLevelParameter + 4) {
        const int32_t osc = index - kFirstLevelParameter;
        if (auto* knob = getKnob(kFirstLevelTag + osc))
            knob->setValue(value);
        showLamp(osc, value, false);
    } else if (index >= kFirstMuteParameter && index < kFirstMuteParameter + 4) {
        if (auto* mute = getOnOffButton(kFirstMuteTag + index - kFirstMuteParameter))
            mute->setValue(value);
    }
}

} // namespace orvik
