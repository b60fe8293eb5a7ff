#include "tools/skins/Labels.h"

#include "panels/EnvGUILayout.h"
#include "panels/LfoGUILayout.h"

// Captions of the envelope and LFO pages, from the positions the panels place their
// controls at.

namespace orvik::skins {

namespace {

namespace shared = orvik::modulatorlayout;
using shared::Spot;

// Amount and velocity under each row of knobs (the upper row drives the first target,
// the lower the second), the targets' names over the first menu and under the second.
void addTargetLabels(std::vector<Label>& labels)
{
    const char* names[2] = {"AMOUNT", "VELOCITY"};
    for (int k = 0; k < 4; ++k) {
        const Spot& at = shared::kTargetKnobs[k];
        labels.push_back({names[k % 2], labelBelow(shared::kTargetKnobId, at.x, at.y)});
    }
    const Spot* menus = shared::kTargetMenus;
    labels.push_back({"TARGET 1", labelAbove(shared::kTargetMenuId, menus[0].x, menus[0].y, 0, 10)});
    labels.push_back({"TARGET 2", labelBelow(shared::kTargetMenuId, menus[1].x, menus[1].y, 0, 10)});
}

} // namespace

std::vector<Label> envelopeLabels()
{
    namespace env = orvik::envlayout;
    std::vector<Label> labels;
    // Over the slider tracks: the curves sit above them, the section ends below them.
    const char* sliders[6] = {"A", "D", "S", "ST", "SL", "R"};
    for (int i = 0; i < 6; ++i)
        labels.push_back({sliders[i], labelAbove(env::kSliderHandleId, env::kSliderX[i], env::kSliderY, 3, 10)});
    addTargetLabels(labels);
    return labels;
}

std::vector<Label> lfoLabels()
{
    namespace lfo = orvik::lfolayout;
    std::vector<Label> labels = {
        {"RATE", labelBelow(lfo::kBigKnobId, lfo::kRate.x, lfo::kRate.y)},
        {"SYM", labelBelow(lfo::kSmallKnobId, lfo::kSymmetry.x, lfo::kSymmetry.y)},
        {"PHASE", labelBelow(lfo::kBigKnobId, lfo::kPhase.x, lfo::kPhase.y)},
        {"AMP", labelBelow(lfo::kBigKnobId, lfo::kAmplitude.x, lfo::kAmplitude.y)},
        {"TIME", labelAbove(lfo::kListMenuId, lfo::kTimeMenu.x, lfo::kTimeMenu.y, 0, 10)},
        // Under its menu: above it the caption would stand against the morph slider's.
        {"WAVE", labelBelow(lfo::kListMenuId, lfo::kWaveMenu.x, lfo::kWaveMenu.y, 0, 10)},
        {"MORPH", labelBelow(lfo::kMorphHandleId, lfo::kMorph.x, lfo::kMorph.y, 0, 10)},
    };
    // The morph track is wider than its handle: the caption centres on the track.
    labels.back().box.w = lfo::kMorphTravel;
    addTargetLabels(labels);
    return labels;
}

} // namespace orvik::skins
