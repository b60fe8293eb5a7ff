#pragma once

#include "editor/Section.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvik {

class CXypad;

// One step of a sequence as the panel draws it: a curve from a start level to an end
// level bent by one control point (both inner points of a cubic Bezier sit on it),
// repeated 1 to 4 times across the step, or held as a jump from start to end.
struct StepSegment {
    static constexpr int32_t kMaxPoints = 4096;
    static constexpr int32_t kMaxSamples = 100;

    // Recomputes points 0 to count - 1; the joining point (index count) is the caller's.
    void compute();
    // Takes the levels, control point, repeats and hold of another segment.
    void copySettings(const StepSegment& other);

    // The drawn curve, one value per pixel column, plus the next step's first value.
    std::array<float, kMaxPoints> points{};
    // One pass of the curve over the whole width, before the repeats.
    std::array<float, kMaxPoints> resampled{};
    // The Bezier's samples that the pixel columns interpolate between.
    std::array<float, kMaxSamples> sampleX{};
    std::array<float, kMaxSamples> sampleY{};
    int32_t sampleCount = 0;
    float start = 0.f;
    float controlX = 0.f;
    float controlY = 0.f;
    float end = 0.f;
    // Pixel columns of the curve (at most kMaxPoints - 1, leaving room for the joining point).
    int32_t count = 0;
    int32_t repeats = 1;
    bool hold = false;
};

// The panel of one step sequencer: 16 step cells with start, end and drag knobs, the
// selected step enlarged under an XY pad for its control point, copy, paste and reverse
// of a step, the rate, division, mode and loop settings, and a lamp on the step the
// engine plays. GUI thread only.
class StpGUI : public Section {
public:
    static constexpr int32_t kSteps = 16;

    // Control tags.
    enum Tag : int32_t {
        kRate = 0,
        kMono = 1,
        kRetrigger = 2,
        kLoop = 3,
        kCopy = 4,
        kPaste = 5,
        kReverse = 6,
        kHold = 7,
        kRepeats = 8,
        kTimeMenu = 9,
        kModeMenu = 10,
        kStartMenu = 11,
        kStopMenu = 12,
        kTimeText = 13,
        kModeText = 14,
        kStartText = 15,
        kStopText = 16,
        kCurvePad = 17,
        kPreview = 18,
        kFirstCell = 19,
        kFirstHandle = 35,
        kFirstSelectedLamp = 51,
        kFirstPlayingLamp = 67,
        kFirstStartKnob = 83,
        kFirstEndKnob = 99,
    };

    // Parameter offsets from the base index.
    enum Offset : int32_t {
        kStartOffset = 0,
        kEndOffset = 16,
        kControlXOffset = 32,
        kControlYOffset = 48,
        kRepeatsOffset = 64,
        kRateOffset = 80,
        kTimeOffset = 81,
        kModeOffset = 82,
        kLoopStartOffset = 83,
        kLoopStopOffset = 84,
        kMonoOffset = 85,
        kRetriggerOffset = 86,
        kLoopOffset = 87,
        kHoldOffset = 88,
        kParameterCount = 104,
    };

    StpGUI(EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect, vstgui::CFrame* frame,
           vstgui::CBitmap* background);
    ~StpGUI() override;

    void valueChanged(vstgui::CControl* control) override;
    void setParameterValue(int32_t index, float value) override;
    void redraw() override;
    // A modifier click on a step's start, end or drag knob selects that step.
    int32_t controlModifierClicked(vstgui::CControl* control, vstgui::CButtonState button) override;
    // Recomputes the steps that parameter changes marked, once per idle call.
    void onIdle() override;
    void looseFocus() override;
    // Lights the step the engine plays; false when nothing changed (the same step, or no
    // such step).
    bool setPlayPosition(int32_t step) override;
    // The pad, the repeats switch or a step edit changed the selected step's shape.
    void onMorphPadMoved();

    const StepSegment& segment(int32_t step) const { return segments[static_cast<std::size_t>(step)]; }
    const StepSegment& previewSegment() const { return preview; }
    int32_t selectedStep() const { return selected; }
    int32_t playingStep() const { return playing; }
    // Pixel columns of a step cell's curve and of the preview.
    int32_t cellPoints() const { return cellCount; }
    int32_t previewPoints() const { return previewCount; }

private:
    // What copy takes from a step and paste gives to one.
    struct Clipboard {
        float start = 0.5f;
        float controlX = 0.5f;
        float controlY = 0.5f;
        float end = 0.5f;
        float repeats = 1.0f;
        float hold = 0.0f;
    };

    StepSegment& step(int32_t k) { return segments[static_cast<std::size_t>(k)]; }
    void send(int32_t offset, float value);
    void sendAndShow(int32_t offset, float value);
    void setLamp(int32_t tag, bool lit);
    void recomputeShape(int32_t k);
    // Start, end and drag knobs of step k show its levels.
    void showStepKnobs(int32_t k);
    void redrawStep(int32_t k, bool compute, bool fromIdle);
    void updateSelection(bool redrawSection);
    void drawCell(int32_t k, bool redrawNow);
    void markStep(int32_t k);
    bool rateStandsForDivision();
    void showRateKnob();
    // A start (startMoves) or end level knob of step k moved to v.
    void changeLevel(int32_t k, float v, bool startMoves);
    void dragStep(int32_t k, float v);
    void paste();
    void reverse();

    std::array<StepSegment, kSteps> segments;
    StepSegment preview;
    int32_t selected = 0;
    int32_t playing = 0;
    // Bit n: step n's curve needs recomputing at the next idle call.
    uint32_t redrawMask = 0;
    int32_t lastChanged = 0;
    std::array<float, kSteps> span{};
    std::array<float, kSteps> offset{};
    Clipboard clipboard;
    // The rate and division values last shown or sent, for the knob that stands for either.
    float rateValue = 0.f;
    float timeValue = 0.f;
    int32_t cellCount = 0;
    int32_t previewCount = 0;
    CXypad* pad = nullptr;
};

} // namespace orvik
