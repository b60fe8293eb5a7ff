#pragma once

#include "panels/ModulatorPanel.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace orvik {

// The panel of one of the four LFOs: rate or tempo division, wave, symmetry, phase,
// morph, amplitude and fade-in, the two modulation targets, and a preview of one cycle
// that follows wave, morph, symmetry and phase. While the LFO is synced its rate knob
// edits the tempo division. GUI thread only.
class LfoGUI : public ModulatorPanel {
public:
    // Tags of the controls.
    enum Tag : int32_t {
        kFadeInKnob = 4,
        kRateKnob = 5,
        kSymmetryKnob = 6,
        kPhaseKnob = 7,
        kAmplitudeKnob = 8,
        kTimeDrag = 9,
        kWaveDrag = 10,
        kTimeMenu = 11,
        kWaveMenu = 12,
        kTimeText = 13,
        kWaveText = 14,
        kSyncButton = 15,
        kMonoButton = 16,
        kMorphSlider = 17,
        kTarget1Menu = 18,
        kTarget2Menu = 19,
        kTarget1Text = 20,
        kTarget2Text = 21,
        kPreview = 22,
    };
    // Parameter offsets from the panel's base.
    enum Offset : int32_t {
        kRate = 0,
        kTime = 1,
        kSymmetry = 2,
        kSync = 3,
        kMono = 4,
        kMorph = 5,
        kPhase = 6,
        kWave = 7,
        kAmplitude = 8,
        kFadeIn = 9,
    };
    // The computed waves come first in the wave menu, the table waves after them.
    static constexpr int32_t kFirstTableWaveItem = 5;

    static const std::string_view kWaveMenuString;

    LfoGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
           vstgui::CFrame* frame, vstgui::CBitmap* background);

    void valueChanged(vstgui::CControl* control) override;
    void setParameterValue(int32_t index, float value) override;
    // Computes and draws the preview now; the build calls it once.
    void redraw() override;
    // The deferred preview redraw a change asked for.
    void onIdle() override;

    // Fills the preview with table wave k (wave menu item k + 5), blended with its
    // neighbour by the morph and shifted by the symmetry read at the last computation.
    void buildWaveTablePreview(int32_t k);

    // The preview's points (one more than its width in pixels), its cursor phase.
    const std::vector<float>& previewPoints() const { return points; }
    float previewPhaseOffset() const { return phaseOffset; }
    // Where a phase value puts the cycle's start, as the preview's cursor shows it.
    static float phaseOffsetOf(float phase);

private:
    bool isSynced() const;
    // Keep the rate knob and the division's read-out in step with sync and division.
    void syncUpdate(float value, bool redrawNow);
    void timeUpdate(float value, bool redrawNow);
    // The wave's read-out, menu check and drag area.
    void showWave(float value, bool redrawNow);
    void showRateKnob(float value, bool redrawNow);
    // Computes the cycle and hands it to the display; fromIdle ends the idle requests,
    // otherwise one is requested.
    void updatePreview(bool fromIdle);
    void computePreview();
    void computeWave(int32_t wave);
    void computeNoise(bool glide);
    int32_t itemCount(int32_t menuTag) const;

    // Preview state, recomputed from the current values on every update.
    float morph = 0.5f;
    float symmetry = 0.f;
    float phaseOffset = 0.f;
    int32_t width = 0;
    float step = 0.f;
    std::vector<float> points;
};

} // namespace orvik
