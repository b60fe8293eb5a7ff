#pragma once

#include "editor/Section.h"

#include <array>
#include <cstdint>

namespace orvik {

// One oscillator's page: type, pitch, wave, unison and output controls, and a preview of
// the waveform its settings give. The four pages lie on top of each other; the selector
// shows one. GUI thread only.
class OscGUI : public Section {
public:
    // Parameter offsets from the page's first parameter.
    enum Offset : int32_t {
        kType = 0, kOctave, kNote, kFine, kCtrlA, kCtrlB, kPhase, kWave, kWtMix, kUnisonDetune,
        kUnisonWidth, kUnisonVoices, kUnisonChord, kUnisonDensity, kPan, kAnalog, kInvert, kKeySync, kMixTo,
        kOffsetCount
    };
    static constexpr int32_t kTypeMenuTag = 19;
    static constexpr int32_t kWaveMenuTag = 20;
    static constexpr int32_t kVoiceMenuTag = 21;
    static constexpr int32_t kChordMenuTag = 22;
    static constexpr int32_t kTypeDragTag = 0;
    static constexpr int32_t kNoteTag = 1;
    static constexpr int32_t kFineTag = 2;
    static constexpr int32_t kWaveDragTag = 6;
    static constexpr int32_t kPanTag = 13;
    static constexpr int32_t kOctaveTag = 18;
    static constexpr int32_t kOctaveTextTag = 27;
    static constexpr int32_t kNoteTextTag = 28;
    static constexpr int32_t kFineTextTag = 29;
    static constexpr int32_t kPreviewTag = 30;
    static constexpr int32_t kCentreLampKey = 31;
    static constexpr int32_t kPreviewCapacity = 512;

    OscGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
           vstgui::CFrame* frame, vstgui::CBitmap* background);

    void valueChanged(vstgui::CControl* control) override;
    void setParameterValue(int32_t index, float value) override;
    // Draws the preview at once after a build.
    void redraw() override;
    // Recomputes the preview when a change asked for it, once per tick at most.
    void onIdle() override;

    int32_t getOctave() const { return octave; }
    // The fine tune a value shows, in cents (-99 to +99).
    static long fineCents(float value);
    // The semitone offset a note value shows (-11 to +11).
    static long noteSemitones(float value);

private:
    void computePreview();
    void requestPreview();
    // A signed number in a read-out, redrawn now or at the next idle.
    void showNumber(int32_t textTag, long n, bool redrawNow);
    // Items of a list menu, separators not counted.
    int32_t itemCount(int32_t menuTag) const;
    // How many steps of 0.001 the list's drag area spans.
    int32_t listSteps(int32_t menuTag) const;
    // Puts a list value into the menu, its drag area and its read-out.
    void showList(int32_t menuTag, float value, bool redrawNow);

    // -4 to +4: the octave rocker steps it and the octave parameter stores it.
    int32_t octave = 0;
    std::array<float, kPreviewCapacity> preview{};
};

} // namespace orvik
