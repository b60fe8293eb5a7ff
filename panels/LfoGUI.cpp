/*
 * Connects one LFO's controls to its parameters and draws a preview of its cycle. User changes
 * pass through valueChanged, which turns a control's value into a parameter value and sends it;
 * parameter changes pass through setParameterValue, which only updates what is shown. Both merely
 * request an idle call for the preview, and onIdle then recomputes it from the current values. The
 * sync button decides whether the rate knob means rate or division, so it must hold its new value
 * before syncUpdate or timeUpdate runs.
 */
#include "panels/LfoGUI.h"

#include "core/Mutex.h"
#include "editor/CSymbolDisplay.h"
#include "editor/CWaveDisplay.h"
#include "engine/wavetables/CycleFormat.h"
#include "engine/wavetables/WaveTableBank.h"
#include "panels/DivisionMenu.h"
#include "panels/LfoGUILayout.h"

#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CSlider.h"
#include "platform/gui/menus/COptionMenu.h"

#include <cmath>
#include <numbers>

namespace orvik {

namespace layout = lfolayout;

// The order is part of the parameter's meaning: a wave is identified by its position here, with
// the "-" separators not counted. The first five items match the Wave enum and the rest follow the
// bank's order, so TriSine, item 5, is bank wave 2 and Alarm_2, item 51, is bank wave 48.
const std::string_view LfoGUI::kWaveMenuString =
    "Sin Tri Sqr S&H S&G - TriSine Para_1 Para_2 Para_3 Para_4 - Bass_1 Bass_2 Bass_3 Bass_4 Piano_A1 Piano_A2 "
    "Piano_A3 Piano_A4 - Violin_1 Violin_2 Violin_3 Oboe Sitar Bayan_1 Bayan_2 - Guitar_1 Guitar_2 Guitar_3 Organ_1 "
    "Organ_2 Organ_3 - Brass_1 Brass_2 - Vocal_1 Vocal_2 Vocal_3 Vocal_4 Vocal_5 Vocal_6 - Robo_1 Robo_2 Robo_3 - "
    "Synth_1 Synth_2 Synth_3 - Inter_1 Inter_2 - FM_1 FM_2 FM_3 - Alarm_1 Alarm_2 ";

namespace {

// Numbered like the first menu items. computePreview sends everything from kSampleHold up to the
// first table wave to the noise code, so the random waves must stay last.
enum Wave : int32_t { kSin = 0, kTri, kSqr, kSampleHold, kSampleGlide };

constexpr int32_t kTimeItemsPerColumn = 7;
constexpr int32_t kWaveItemsPerColumn = 16;
// phaseOffsetOf turns this into about 0.714 of a cycle.
constexpr float kPhaseDefault = 0.725f;
// The random waves show sixteen steps across the preview.
constexpr float kNoiseSteps = 16.f;
constexpr uint32_t kNoiseSeed[2] = {0x67452301u, 0xEFCDAB89u};
// One over 2 to the power of 32: it brings a signed 32-bit number into -0.5 to 0.5.
constexpr float kNoiseScale = 1.0f / 4294967296.0f;
// The table waves the menu reaches start at this wave of the engine's bank.
constexpr int32_t kFirstTableWave = 2;

vstgui::CRect rectOf(const layout::Area& a) { return vstgui::CRect(a.left, a.top, a.right, a.bottom); }

// The casts drop any fraction of a pixel from the position; the zoom is passed on separately.
std::shared_ptr<CSymbolDisplay> listText(Section* section, const layout::Spot& at, float zoom) {
    return std::make_shared<CSymbolDisplay>(section, modulatorlayout::kFontId, modulatorlayout::kFontFrames,
                                            layout::kListTextCells, static_cast<int32_t>(at.x),
                                            static_cast<int32_t>(at.y), 1, zoom);
}

} // namespace

LfoGUI::LfoGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
               vstgui::CFrame* frame, vstgui::CBitmap* background)
    : ModulatorPanel(effect, slot, baseParameterIndex, rect, frame, background) {
    const int32_t b = baseParameterIndex;
    addTargetKnobs(-1.0f);
    addKnob(layout::kBigKnobId, layout::kKnobFrames, layout::kRate.x, layout::kRate.y, kRateKnob, b + kRate);
    addKnob(layout::kSmallKnobId, layout::kKnobFrames, layout::kSymmetry.x, layout::kSymmetry.y, kSymmetryKnob,
            b + kSymmetry);
    addKnob(layout::kBigKnobId, layout::kKnobFrames, layout::kPhase.x, layout::kPhase.y, kPhaseKnob, b + kPhase,
            kPhaseDefault);
    addKnob(layout::kBigKnobId, layout::kKnobFrames, layout::kAmplitude.x, layout::kAmplitude.y, kAmplitudeKnob,
            b + kAmplitude);
    vstgui::CPoint offset;
    addOnOffButton(layout::kSyncButtonId, layout::kSync.x, layout::kSync.y, kSyncButton, b + kSync, offset, 0, 0);
    offset = vstgui::CPoint();
    addOnOffButton(layout::kMonoButtonId, layout::kMono.x, layout::kMono.y, kMonoButton, b + kMono, offset, 0, 0);
    addSlider(layout::kMorphHandleId, layout::kMorph.x, layout::kMorph.y, layout::kMorphTravel, true, kMorphSlider,
              b + kMorph, false);
    addTargets({kTarget1Menu, kTarget2Menu}, {kTarget1Text, kTarget2Text});

    addOptionMenu(layout::kListMenuId, kDivisionMenuString, layout::kTimeMenu.x, layout::kTimeMenu.y, kTimeMenu,
                  kTimeItemsPerColumn, true);
    addKnob(layout::kDragAreaId, 1, layout::kTimeDrag.x, layout::kTimeDrag.y, kTimeDrag, b + kTime);
    registerSymbolDisplay(kTimeText, listText(this, layout::kTimeText, zoom));
    addOptionMenu(layout::kListMenuId, kWaveMenuString, layout::kWaveMenu.x, layout::kWaveMenu.y, kWaveMenu,
                  kWaveItemsPerColumn, true);
    addKnob(layout::kDragAreaId, 1, layout::kWaveDrag.x, layout::kWaveDrag.y, kWaveDrag, b + kWave);
    registerSymbolDisplay(kWaveText, listText(this, layout::kWaveText, zoom));

    addWaveDisplay(rectOf(layout::kPreview), kPreview, layout::kPreviewBackgroundId);
    addKnob(layout::kFadeInKnobId, layout::kFadeInFrames, layout::kFadeIn.x, layout::kFadeIn.y, kFadeInKnob,
            b + kFadeIn);
}

// Entries without the separators, or 0 when there is no such menu, which callers that divide by it
// must check.
int32_t LfoGUI::itemCount(int32_t menuTag) const {
    const vstgui::COptionMenu* menu = getOptionMenu(menuTag);
    return menu ? menu->getNbRealEntries() : 0;
}

// Each case settles two things, the offset to send to and the value in that parameter's scale.
// Tags not listed keep the offset that targetKnobOffset gave, and a negative one ends the call
// without sending.
void LfoGUI::valueChanged(vstgui::CControl* control) {
    const int32_t tag = control->getTag();
    float value = control->getValue();
    int32_t offset = targetKnobOffset(tag);
    switch (tag) {
    case kFadeInKnob: offset = kFadeIn; break;
    case kSymmetryKnob: offset = kSymmetry; break;
    case kPhaseKnob: offset = kPhase; break;
    case kAmplitudeKnob: offset = kAmplitude; break;
    case kMonoButton: offset = kMono; break;
    case kMorphSlider: offset = kMorph; break;
    case kRateKnob:
    case kTimeDrag:
        // Only an unsynced rate knob sends its value as it is. While synced it shares the code of
        // the division's drag area, which edits the division in either state.
        if (tag == kRateKnob && !isSynced()) {
            offset = kRate;
            break;
        }
        // A stepped knob stands for item N x v of the N divisions.
        value = static_cast<float>(itemCount(kTimeMenu)) * value * 0.001f;
        timeUpdate(value, true);
        offset = kTime;
        break;
    case kWaveDrag:
        // With 52 waves a drag position of 0.51 gives 52 x 0.51 x 0.001 = 0.02652, which
        // computePreview reads as item 26.
        value = static_cast<float>(itemCount(kWaveMenu)) * value * 0.001f;
        showWave(value, true);
        offset = kWave;
        break;
    case kTimeMenu:
        value = getOptionMenuValue(kTimeMenu);
        timeUpdate(value, true);
        offset = kTime;
        break;
    case kWaveMenu:
        value = getOptionMenuValue(kWaveMenu);
        showWave(value, true);
        offset = kWave;
        break;
    case kSyncButton:
        syncUpdate(value, true);
        offset = kSync;
        break;
    case kTarget1Menu:
    case kTarget2Menu: {
        const int32_t target = targetOfMenu(tag);
        value = targetChosen(target);
        offset = target == 0 ? kTarget1Offset : kTarget2Offset;
        break;
    }
    default: break;
    }
    if (offset < 0)
        return;
    sendFromGui(offset, value);
    // Requested after every sent change, including those the preview does not depend on, such as
    // fade-in.
    setWantsIdle(true);
}

// Shows a parameter without sending it back. Only symmetry, morph, phase and wave request a new
// preview, because computePreview reads nothing else; a parameter added to the preview needs the
// request here too.
void LfoGUI::setParameterValue(int32_t index, float value) {
    auto setKnob = [this, value](int32_t tag) {
        if (vstgui::CAnimKnob* knob = getKnob(tag))
            knob->setValue(value);
    };
    switch (index - baseParameterIndex) {
    case kRate:
        // While synced the knob stands for the division and keeps showing it.
        if (!isSynced())
            setKnob(kRateKnob);
        break;
    case kTime: timeUpdate(value, false); break;
    case kSymmetry:
        setKnob(kSymmetryKnob);
        // The preview's level follows the symmetry, from the host as from the knob.
        setWantsIdle(true);
        break;
    case kSync:
        if (vstgui::COnOffButton* sync = getOnOffButton(kSyncButton))
            sync->setValue(value);
        // Must follow the button's setValue, since timeUpdate asks the button whether the LFO is
        // synced.
        syncUpdate(value, false);
        break;
    case kMono:
        if (vstgui::COnOffButton* mono = getOnOffButton(kMonoButton))
            mono->setValue(value);
        break;
    case kMorph:
        if (vstgui::CSlider* slider = getSlider(kMorphSlider))
            slider->setValue(value);
        setWantsIdle(true);
        break;
    case kPhase:
        setKnob(kPhaseKnob);
        setWantsIdle(true);
        break;
    case kWave:
        showWave(value, false);
        setWantsIdle(true);
        break;
    case kAmplitude: setKnob(kAmplitudeKnob); break;
    case kFadeIn: setKnob(kFadeInKnob); break;
    default: showTargetParameter(index - baseParameterIndex, value); break;
    }
}

void LfoGUI::showWave(float value, bool redrawNow) {
    // The drag area counts the waves only, so its position is taken over the 52 waves, not
    // over the menu's entries with their separators.
    showMenuValue(kWaveMenu, kWaveDrag, kWaveText, value, -1, itemCount(kWaveMenu), nullptr, redrawNow);
}

void LfoGUI::showRateKnob(float value, bool redrawNow) {
    if (vstgui::CAnimKnob* knob = getKnob(kRateKnob)) {
        knob->setValue(value);
        if (redrawNow)
            knob->invalid();
    }
}

// A missing button counts as not synced.
bool LfoGUI::isSynced() const {
    const vstgui::COnOffButton* sync = getOnOffButton(kSyncButton);
    return sync && sync->getValue() != 0.f;
}

// Called once the sync button holds the new value.
void LfoGUI::syncUpdate(float value, bool redrawNow) {
    // The knob reports the parameter it edits to the host and to drag-to-modulate.
    if (vstgui::CAnimKnob* knob = getKnob(kRateKnob))
        knob->setParameterIndex(baseParameterIndex + (value != 0.f ? kTime : kRate));
    if (value != 0.f) {
        timeUpdate(getParameter(baseParameterIndex + kTime), redrawNow);
        return;
    }
    // Unsynced, the knob returns to the stored rate.
    showRateKnob(getParameter(baseParameterIndex + kRate), redrawNow);
    // The 0 is not used: with sync off timeUpdate only writes "Free".
    timeUpdate(0.f, redrawNow);
}

// Does nothing to the rate knob while sync is off, so a division arriving from the host then
// leaves the rate on show.
void LfoGUI::timeUpdate(float value, bool redrawNow) {
    if (isSynced()) {
        const int32_t divisions = itemCount(kTimeMenu);
        // The reverse of the scaling in valueChanged: with 20 divisions a knob at 0.52 sends
        // 0.0104, and 0.0104 x 1000 / 20 is 0.52 again. The check avoids dividing by zero when the
        // menu is missing.
        showRateKnob(divisions > 0 ? value * 1000.f / static_cast<float>(divisions) : 0.f, redrawNow);
        showMenuValue(kTimeMenu, kTimeDrag, kTimeText, value, -1, -1, nullptr, redrawNow);
        return;
    }
    if (CSymbolDisplay* text = getSymbolDisplay(kTimeText)) {
        text->setText("Free");
        if (redrawNow)
            text->invalidate();
    }
}

// Draws at once and also leaves one idle call requested, so the preview is computed again on the
// next idle.
void LfoGUI::redraw() { updatePreview(false); }

void LfoGUI::onIdle() {
    MutexLock hold(*getLock());
    updatePreview(true);
}

void LfoGUI::updatePreview(bool fromIdle) {
    computePreview();
    if (CWaveDisplay* display = getWaveDisplay(kPreview))
        display->setCurve(points, phaseOffset * 1.06f, CWaveDisplay::kCentred, true);
    // However many changes arrive between two idle calls, the preview is computed once.
    setWantsIdle(!fromIdle);
}

// Phases under 0.03 give 0 and those from there up to 0.06 a tiny 0.0001. Above that the rest of
// the range is stretched: 0.5 gives 0.44 x 1.0738 = 0.472. Results over 0.9 jump to 0.95, so a
// phase of 1, which would give 1.009, stays inside the cycle.
float LfoGUI::phaseOffsetOf(float phase) {
    if (phase >= 0.06f) {
        const float offset = (phase - 0.06f) * 1.0738f;
        return offset > 0.9f ? 0.95f : offset;
    }
    return phase >= 0.03f ? 0.0001f : 0.f;
}

// Reads the four values and the display width first, because the wave methods below work from
// these members and take only the wave as argument.
void LfoGUI::computePreview() {
    morph = editedValue(baseParameterIndex + kMorph);
    symmetry = editedValue(baseParameterIndex + kSymmetry);
    phaseOffset = phaseOffsetOf(editedValue(baseParameterIndex + kPhase));
    const CWaveDisplay* display = getWaveDisplay(kPreview);
    width = display ? static_cast<int32_t>(display->getViewSize().getWidth()) : 0;
    // One point more than the width, so the curve includes both ends of the cycle. Without a
    // usable width a single zero point remains and the wave code, which needs a valid step, is
    // skipped.
    points.assign(static_cast<std::size_t>(std::max(width, 0)) + 1, 0.f);
    if (width < 1)
        return;
    step = 1.f / static_cast<float>(width);
    // Menu items lie one thousandth apart: 0.0265 gives int(26.4997) = 26, which is table wave k =
    // 21.
    const auto wave = static_cast<int32_t>(editedValue(baseParameterIndex + kWave) * 999.99f);
    if (wave >= kFirstTableWaveItem)
        buildWaveTablePreview(wave - kFirstTableWaveItem);
    else if (wave >= kSampleHold)
        computeNoise(wave == kSampleGlide);
    else
        computeWave(wave);
}

// Fills the points with sine, triangle or square. t is the level from 0 to 1 and l the position in
// the cycle, which starts a quarter in so that an undriven sine begins at its midpoint.
void LfoGUI::computeWave(int32_t wave) {
    const float m = morph;
    float l = 0.25f;
    for (float& y : points) {
        float t = 0.f;
        switch (wave) {
        case kSin: {
            float s = 0.5f * std::sin(2.f * std::numbers::pi_v<float> * l - std::numbers::pi_v<float> / 2.f);
            if (m > 0.5f) {
                // Past the middle the sine is driven up to eleven times into a square.
                const float o = 2.f * m - 1.f;
                // At morph 0.75, o is 0.5 and the gain 10 x 0.125 + 1 = 2.25; the clamp flattens
                // what exceeds the normal range.
                s = std::clamp(s * (10.f * o * o * o + 1.f), -0.5f, 0.5f);
                t = s + 0.5f;
            } else {
                // The lower half of the morph blends a triangle into the sine: all triangle at 0,
                // all sine at 0.5.
                const float tri = l > 0.5f ? 2.f * (1.f - l) : 2.f * l;
                t = (1.f - 2.f * m) * tri + 2.f * m * (s + 0.5f);
            }
            break;
        }
        // Morph moves the peak. l stays above 0 and at most 1, so morph 0 always takes the second
        // branch and morph 1 always the first, and neither divides by zero.
        case kTri: t = l <= m ? l / m : (1.f - l) / (1.f - m); break;
        // The pulse width runs from 1 % at morph 0 through 50 % at 0.5 to 99 % at 1, so the square
        // never becomes a flat line.
        default: t = l <= 0.98f * m + 0.01f ? 1.f : 0.f; break;
        }
        // Turns the level upside down: t = 1 gives 0 and t = 0 gives 0.5, before symmetry shifts
        // the whole curve by up to half a unit for values from 0 to 1.
        y = (1.f - t) * 0.5f - symmetry * 0.5f;
        l += step;
        if (l > 1.f)
            l -= 1.f;
    }
}

// Draws random levels, held as steps or, with glide, joined by ramps. a is the position within the
// current step; each time it passes 1 a new level is drawn. Both start from level 0, which lasts
// until the first draw.
void LfoGUI::computeNoise(bool glide) {
    // The generator restarts each time, so the random waves always show the same steps.
    uint32_t first = kNoiseSeed[0];
    uint32_t second = kNoiseSeed[1];
    float a = 0.f;
    float t = 0.f;
    float from = 0.f;
    float slope = 0.f;
    for (float& y : points) {
        y = (1.f - t) * 0.5f - symmetry * 0.5f;
        a += kNoiseSteps * step;
        if (a > 1.f) {
            a -= 1.f;
            const uint32_t old = second;
            first ^= second;
            second += first;
            // The old second word becomes the level, between 0 and 1. The first draw, read as
            // signed, is about -0.063 after scaling and gives 0.437.
            const float r = static_cast<float>(static_cast<int32_t>(old)) * kNoiseScale + 0.5f;
            // The ramp starts from the level actually reached, not from the previous target, so
            // the curve has no jump where two ramps meet.
            from = t;
            slope = r - t;
            if (!glide)
                t = r;
        }
        if (glide)
            t = from + a * slope;
    }
}

// Blends the selected table wave with a neighbour: morph 0 is the wave below, 0.5 the selected
// wave alone and 1 the wave above. It uses the width, morph and symmetry left by computePreview,
// and does nothing if the points do not fit that width.
void LfoGUI::buildWaveTablePreview(int32_t k) {
    if (width < 1 || points.size() != static_cast<std::size_t>(width) + 1)
        return;
    // The table waves of the menu are a ring: the first one's neighbour below is the last.
    const int32_t last = itemCount(kWaveMenu) - 4;
    const int32_t current = k + kFirstTableWave;
    const WaveTableBank& bank = WaveTableBank::get();
    const float* toward = nullptr;
    const float* other = nullptr;
    float b = 0.f;
    if (morph > 0.5f) {
        // The wave above k is k + 3 in the bank; for the last item, k = 46, that is 49, past 48,
        // so it wraps to 2.
        const int32_t next = k + 3 > last ? kFirstTableWave : k + 3;
        toward = bank.wave(next);
        other = bank.wave(current);
        // The weight of the upper neighbour: morph 0.75 gives 0.5, an even mix.
        b = 2.f * morph - 1.f;
    } else {
        const int32_t previous = k < 1 ? last : k + 1;
        toward = bank.wave(current);
        other = bank.wave(previous);
        b = 2.f * morph;
    }
    // Value entries only: an even step through the (value, slope) pairs of one cycle.
    const int32_t stride = (cyclePoints / width) * 2;
    // The mask wraps the index back to the start of the cycle, which works only while cycleFloats
    // is a power of two.
    for (int32_t i = 0; i <= width; ++i) {
        const int32_t j = (i * stride) & (cycleFloats - 1);
        const float blended = b * toward[j] + (1.f - b) * other[j];
        // The same scale as the computed waves: a sample of 1 gives 0 and -1 gives 0.5, before the
        // symmetry shift.
        points[static_cast<std::size_t>(i)] = -0.5f * symmetry - (blended * 0.25f - 0.25f);
    }
}

} // namespace orvik
