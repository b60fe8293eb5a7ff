#pragma once

#include "editor/Section.h"

namespace orvik {

// The narrow panel at the left of the lower half: glide time and its curve, the two
// pitch-bend ranges in semitones and the analogue drift switch. GUI thread only.
class WhlGUI : public Section {
public:
    enum Tag : int32_t {
        kGlideKnob = 0,
        kGlideLogButton = 1,
        kDriftButton = 2,
        kBendUpMenu = 3,
        kBendDownMenu = 4,
        kBendUpText = 5,
        kBendDownText = 6,
    };
    // Parameter offsets from the panel's base index.
    enum Offset : int32_t { kBendUp = 0, kBendDown = 1, kGlideLog = 2, kGlide = 3, kDrift = 4 };
    // The bend range menus: 0 to 36 semitones.
    static constexpr const char* kBendMenu = "00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 "
                                             "23 24 25 26 27 28 29 30 31 32 33 34 35 36 ";

    WhlGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
           vstgui::CFrame* frame, vstgui::CBitmap* background);

    void valueChanged(vstgui::CControl* control) override;
    void setParameterValue(int32_t index, float value) override;
};

} // namespace orvik
