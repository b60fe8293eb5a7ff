#pragma once

#include "editor/Section.h"

#include <cstdint>
#include <string>

namespace orvik {

// The arpeggiator panel: on/off, gate length, speed, swing, mode, octaves, velocity mode
// and wrap, and 16 steps with velocity, hold and note offset each; a lamp on the step
// the engine plays. GUI thread only.
class ArpGUI : public Section {
public:
    static constexpr int32_t kSteps = 16;

    // Control tags.
    enum Tag : int32_t {
        kGate = 0,
        kSwing = 1,
        kFirstVelocity = 2,
        kFirstNoteKnob = 18,
        kOn = 34,
        kFirstHold = 35,
        kSpeedMenu = 51,
        kModeMenu = 52,
        kOctavesMenu = 53,
        kVelocityMenu = 54,
        kWrapMenu = 55,
        kSpeedText = 56,
        kModeText = 57,
        kOctavesText = 58,
        kVelocityText = 59,
        kWrapText = 60,
        kFirstNoteText = 61,
        kFirstLamp = 77,
    };

    // Parameter offsets from the base index.
    enum Offset : int32_t {
        kOnOffset = 0,
        kGateOffset = 1,
        kSpeedOffset = 2,
        kSwingOffset = 3,
        kModeOffset = 4,
        kOctavesOffset = 5,
        kVelocityModeOffset = 6,
        kWrapOffset = 7,
        kFirstVelocityOffset = 8,
        kFirstHoldOffset = 24,
        kFirstNoteOffset = 40,
        kParameterCount = 56,
    };

    ArpGUI(EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect, vstgui::CFrame* frame,
           vstgui::CBitmap* background);
    ~ArpGUI() override;

    void valueChanged(vstgui::CControl* control) override;
    void setParameterValue(int32_t index, float value) override;
    // Lights the step the engine plays; false when nothing changed (the same step, or no
    // such step).
    bool setPlayPosition(int32_t step) override;

    int32_t playingStep() const { return playing; }
    // A note offset value as its semitones, -24 to 24, three characters wide.
    static std::string noteText(float value);

private:
    void showNote(int32_t k, float value);
    // The menus' parameter offsets, in tag order.
    static int32_t menuOffset(int32_t menuTag);

    int32_t playing = 0;
};

} // namespace orvik
