/*
 * Runs the output controls and a three-band equaliser whose bands share one set of three knobs.
 * The band switch sets band, and updateBand then binds those knobs to that band's parameters.
 * Changes from the user or from outside mostly just request an idle call, and onIdle redraws the
 * curve once for however many arrived. The curve is computed from the edited parameter values and
 * not from the knobs, so it includes the two bands not shown.
 */
#include "panels/OutGUI.h"

#include "core/Mutex.h"
#include "editor/CWaveDisplay.h"
#include "panels/OutGUILayout.h"
#include "platform/gui/CControl.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CSwitchBase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvik {

using namespace out_layout;

namespace {

// Parameter offsets from the panel's base.
constexpr int32_t kVelocity = 1;
constexpr int32_t kEqBand = 3;
constexpr int32_t kEqPowerOffset = 4;
// Each band takes three parameters, read by updateEqCurve as frequency, q and level: offsets 5 to
// 7, 8 to 10 and 11 to 13.
constexpr int32_t kFirstBandParameter = 5;
constexpr int32_t kLastOffset = 13;
constexpr int32_t kFirstBandKnob = 3;
// Compared with the full index, not with the offset from the base.
constexpr int32_t kLastRelativeIndex = 710;

} // namespace

OutGUI::OutGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
               vstgui::CFrame* frame, vstgui::CBitmap* background)
    : Section(effect, slot, baseParameterIndex, rect, frame, background) {
    for (const ControlPlace& p : kKnobs)
        addKnob(p.bitmap, layout::kKnobFrames, p.x, p.y, p.tag, baseParameterIndex + p.offset);
    vstgui::CPoint offset(0, 0);
    addOnOffButton(kEqPower.bitmap, kEqPower.x, kEqPower.y, kEqPower.tag, baseParameterIndex + kEqPower.offset,
                   offset, 0, 0);
    for (const ControlPlace& p : kOutputSwitches) {
        offset = vstgui::CPoint(0, 0);
        // The output switches carry full parameter indexes, so the base is not added, unlike for
        // the knobs above.
        addOnOffButton(p.bitmap, p.x, p.y, p.tag, p.offset, offset, 0, 0);
    }
    addSwitch(kBandSwitchBitmap, kBandCount, kBandSwitchX, kBandSwitchY, true, kBandSwitchTag, -1);
    addWaveDisplay(vstgui::CRect(kCurveLeft, kCurveTop, kCurveRight, kCurveBottom), kCurveTag, 21);
    // Has to follow the knob loop, since it rebinds knobs that must already exist.
    updateBand(false);
}

void OutGUI::send(int32_t index, float value) {
    setParameterFromGui(index, value);
    showParameter(index);
}

void OutGUI::updateBand(bool redraw) {
    for (int32_t k = 0; k < 3; ++k) {
        vstgui::CAnimKnob* knob = getKnob(kFirstBandKnob + k);
        if (!knob)
            continue;
        // With band 2 and k 1 this is base + 5 + 6 + 1, offset 12. The index and the value change
        // together, or the knob would show one band and edit another.
        const int32_t index = baseParameterIndex + kFirstBandParameter + 3 * band + k;
        knob->setParameterIndex(index);
        knob->setValue(editedValue(index));
        if (redraw)
            knob->invalid();
    }
}

void OutGUI::showEqPower(float value) {
    if (CWaveDisplay* display = getWaveDisplay(kCurveTag)) {
        display->setGreyed(value < 0.5f);
        display->invalid();
    }
}

void OutGUI::valueChanged(vstgui::CControl* control) {
    const int32_t tag = control->getTag();
    float v = control->getValue();
    switch (tag) {
    case 0:
    case 2:
        send(baseParameterIndex + tag, v);
        break;
    case 1:
        // The centre catches, so no velocity response is easy to find again.
        if (v > 0.48f && v < 0.53f)
            v = 0.5f;
        send(baseParameterIndex + kVelocity, v);
        break;
    case 3:
    case 4:
    case 5:
        send(baseParameterIndex + kFirstBandParameter + 3 * band + (tag - kFirstBandKnob), v);
        break;
    case 6:
        send(baseParameterIndex + kEqPowerOffset, v);
        showEqPower(v);
        break;
    case 7:
    case 8:
    case 9:
        send(kOutputSwitches[tag - 7].offset, v);
        break;
    case kBandSwitchTag:
        // The factor 2.99 maps 0, 0.5 and 1 to bands 0, 1 and 2; the clamp covers values outside
        // that range.
        band = std::clamp(static_cast<int32_t>(v * 2.99f), 0, 2);
        updateBand(true);
        send(baseParameterIndex + kEqBand, v);
        break;
    default:
        return;
    }
    setWantsIdle(true);
}

void OutGUI::setParameterValue(int32_t index, float value) {
    // Tested before the offset is formed, because these indexes do not count from the panel's
    // base.
    if (index >= kOutputSwitches[0].offset && index <= kOutputSwitches[2].offset) {
        if (vstgui::COnOffButton* button = getOnOffButton(7 + index - kOutputSwitches[0].offset))
            button->setValue(value);
        setWantsIdle(true);
        return;
    }
    const int32_t offset = index - baseParameterIndex;
    if (index > kLastRelativeIndex || offset < 0 || offset > kLastOffset)
        return;
    // For the first three parameters the offset is also the knob's tag.
    if (offset <= 2) {
        if (vstgui::CAnimKnob* knob = getKnob(offset))
            knob->setValue(value);
    } else if (offset == kEqBand) {
        if (vstgui::CHorizontalSwitch* bandSwitch = getHorizontalSwitch(kBandSwitchTag))
            bandSwitch->setValue(value);
        band = std::clamp(static_cast<int32_t>(value * 2.99f), 0, 2);
        updateBand(false);
    } else if (offset == kEqPowerOffset) {
        if (vstgui::COnOffButton* button = getOnOffButton(kEqPower.tag))
            button->setValue(value);
        showEqPower(value);
    } else if ((offset - kFirstBandParameter) / 3 == band) {
        if (vstgui::CAnimKnob* knob = getKnob(kFirstBandKnob + (offset - kFirstBandParameter) % 3))
            knob->setValue(value);
    }
    setWantsIdle(true);
}

// Describes a band as segments: segment j starts at v[j], changes by d[j] and spans x[j] to x[j +
// 1]. A level above 0.5 gives negative values. For kMid with q 0.5 and level 0.75, c is 0.2, so
// the curve leaves 0 at 0.25, reaches -0.25 at 0.5 and is back at 0.75. A lower q widens the
// slopes.
OutGUI::BandShape OutGUI::bandShape(Band which, float q, float level) {
    const float d = level - 0.5f;
    BandShape s;
    if (which == kMid) {
        const float c = (1.0f - q) * 0.4f;
        s.count = 4;
        s.v = {0, 0, -d, 0};
        s.d = {0, -d, d, 0};
        s.x = {0, 0.45f - c, 0.5f, 0.55f + c, 1};
    } else {
        const float c = (1.0f - q) * 0.1f;
        s.count = 3;
        if (which == kLow) {
            s.v = {-d, -d, 0, 0};
            s.d = {0, d, 0, 0};
        } else {
            s.v = {0, 0, -d, 0};
            s.d = {0, -d, 0, 0};
        }
        s.x = {0, 0.45f - c, 0.55f + c, 1, 0};
    }
    return s;
}

float OutGUI::bandValue(const BandShape& s, float frequency, int32_t column, int32_t width) {
    // Shifts the shape so that its middle, 0.5, falls on the band's frequency: at frequency 0.25
    // that is a quarter of the width.
    const float u = static_cast<float>(column) / static_cast<float>(width) - (frequency - 0.5f);
    if (u < 0.0f)
        return s.v[0];
    // The last segment is flat in all three shapes, so its start value also holds beyond the end;
    // a raised high band stays raised to the right edge.
    if (u >= 1.0f)
        return s.v[static_cast<std::size_t>(s.count - 1)];
    for (std::size_t j = 0; j < static_cast<std::size_t>(s.count); ++j) {
        if (s.x[j] <= u && u < s.x[j + 1]) {
            // A half-cosine from v[j] to v[j] + d[j] across the segment.
            const double phase = std::numbers::pi * (u - s.x[j]) / (s.x[j + 1] - s.x[j]) + 4.712389;
            return s.v[j] + s.d[j] * static_cast<float>((std::sin(phase) + 1.0) * 0.5);
        }
    }
    return s.v[static_cast<std::size_t>(s.count - 1)];
}

void OutGUI::updateEqCurve(bool compute, bool idle) {
    CWaveDisplay* display = getWaveDisplay(kCurveTag);
    if (!display)
        return;
    // The buffer receives width + 1 points, hence one less than its capacity.
    const int32_t width = std::min(static_cast<int32_t>(display->getViewSize().getWidth()), kCurveCapacity - 1);
    // Also keeps bandValue from dividing by zero.
    if (width < 1)
        return;
    curveCount = static_cast<std::size_t>(width) + 1;
    for (int32_t b = kLow; b <= kHigh; ++b) {
        if (compute) {
            const int32_t first = baseParameterIndex + kFirstBandParameter + 3 * b;
            const float frequency = editedValue(first);
            shapes[static_cast<std::size_t>(b)] =
                bandShape(static_cast<Band>(b), editedValue(first + 1), editedValue(first + 2));
            for (int32_t i = 0; i <= width; ++i) {
                float& value = curveBuffer[static_cast<std::size_t>(i)];
                const float bandPart = bandValue(shapes[static_cast<std::size_t>(b)], frequency, i, width);
                // The low band overwrites the previous curve and the others add to it, so kLow
                // must come first. Clamping after each band makes the order matter: -0.4, -0.3 and
                // 0.2 end at -0.3, not at -0.5.
                value = std::clamp(b == kLow ? bandPart : value + bandPart, -0.5f, 0.5f);
            }
        }
        display->setCurve(curveBuffer.data(), curveCount, 0.0f, CWaveDisplay::kCentred, true);
    }
    // A call from idle clears the request, so the curve rests until the next change; a call from
    // redraw asks for one more pass.
    setWantsIdle(!idle);
}

void OutGUI::redraw() { updateEqCurve(true, false); }

void OutGUI::onIdle() {
    Mutex* lock = getLock();
    if (lock)
        lock->lock();
    // The early returns sit inside updateEqCurve, so the unlock below is still reached.
    updateEqCurve(true, true);
    if (lock)
        lock->unlock();
}

} // namespace orvik
