#include "panels/EnvGUI.h"

#include "panels/EnvGUILayout.h"

#include "platform/gui/controls/CKickButton.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "platform/gui/controls/CSlider.h"

namespace orvik {

namespace layout = envlayout;

namespace {

constexpr int32_t kSliderCount = 6;
constexpr int32_t kCurveCount = 4;
constexpr int32_t kFirstCurveOffset = 6;
// The amount of target 1 rests in the middle: no modulation either way.
constexpr float kFirstAmountDefault = 0.5f;

} // namespace

EnvGUI::EnvGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
               vstgui::CFrame* frame, vstgui::CBitmap* background)
    : ModulatorPanel(effect, slot, baseParameterIndex, rect, frame, background) {
    addTargetKnobs(kFirstAmountDefault);
    for (int32_t i = 0; i < kSliderCount; ++i)
        addSlider(layout::kSliderHandleId, layout::kSliderX[i], layout::kSliderY, layout::kSliderTravel, false,
                  kFirstSliderTag + i, baseParameterIndex + i, false);
    for (int32_t i = 0; i < kCurveCount; ++i) {
        const layout::Area& area = layout::kCurveAreas[i];
        addMovieBitmap(layout::kCurvePictureIds[i], layout::kCurveFrames, area.left, area.top,
                       kFirstCurvePictureTag + i);
    }
    // The click areas have no picture of their own, so no theme offset applies: they follow
    // the zoom exactly, like the pictures underneath. They stay at rest (0) whatever curve
    // is shown: a button already at its pressed value would swallow the next press.
    for (int32_t i = 0; i < kCurveCount; ++i) {
        const layout::Area& area = layout::kCurveAreas[i];
        const int32_t index = baseParameterIndex + kFirstCurveOffset + i;
        auto* button = new vstgui::CKickButton(
            vstgui::CRect(area.left * zoom, area.top * zoom, area.right * zoom, area.bottom * zoom), this,
            kFirstCurveAreaTag + i, index);
        addView(button);
        kickButtons[kFirstCurveAreaTag + i] = button;
    }
    addTargets({kTargetMenuTags[0], kTargetMenuTags[1]}, {kTargetDisplayTags[0], kTargetDisplayTags[1]});
}

void EnvGUI::valueChanged(vstgui::CControl* control) {
    const int32_t tag = control->getTag();
    float value = control->getValue();
    int32_t offset = -1;
    if (const int32_t knobOffset = targetKnobOffset(tag); knobOffset >= 0) {
        offset = knobOffset;
    } else if (tag >= kFirstSliderTag && tag < kFirstSliderTag + kSliderCount) {
        offset = tag - kFirstSliderTag;
    } else if (const int32_t target = targetOfMenu(tag); target >= 0) {
        value = targetChosen(target);
        offset = target == 0 ? kTarget1Offset : kTarget2Offset;
    } else if (tag >= kFirstCurveAreaTag && tag < kFirstCurveAreaTag + kCurveCount) {
        // Only the press steps the curve; the release reports the button's rest value.
        if (value != 1.0f)
            return;
        const int32_t segment = tag - kFirstCurveAreaTag;
        int32_t& curve = curves[static_cast<std::size_t>(segment)];
        curve = (curve + 1) % 3;
        value = static_cast<float>(curve) * 0.5f;
        if (vstgui::CMovieBitmap* picture = getMovieBitmap(kFirstCurvePictureTag + segment)) {
            picture->setValue(value);
        }
        offset = kFirstCurveOffset + segment;
    }
    if (offset < 0)
        return;
    sendFromGui(offset, value);
}

void EnvGUI::setParameterValue(int32_t index, float value) {
    const int32_t offset = index - baseParameterIndex;
    if (offset >= 0 && offset < kSliderCount) {
        if (vstgui::CSlider* slider = getSlider(kFirstSliderTag + offset))
            slider->setValue(value);
    } else if (offset >= kFirstCurveOffset && offset < kFirstCurveOffset + kCurveCount) {
        showCurve(offset - kFirstCurveOffset, value);
    } else {
        showTargetParameter(offset, value);
    }
}

void EnvGUI::showCurve(int32_t segment, float value) {
    if (vstgui::CMovieBitmap* picture = getMovieBitmap(kFirstCurvePictureTag + segment))
        picture->setValue(value);
    // 0, 0.5 and 1 stand for the curves 0, 1 and 2.
    curves[static_cast<std::size_t>(segment)] = static_cast<int32_t>(value * 2.99f);
}

} // namespace orvik
