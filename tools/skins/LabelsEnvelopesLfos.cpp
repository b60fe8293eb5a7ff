#include "tools/skins/Labels.h"

#include "panels/EnvGUILayout.h"
#include "panels/LfoGUILayout.h"

// Captions of the envelope and LFO pages, from the positions the panels place their
// controls at.

namespace orvik::skins {

namespace {

namespace shared = orvik::modulatorlayout;

// Amount and velocity between the two rows of knobs (one caption serves both targets),
// the targets' names over the first menu and under the second.
void addTargetLabels(std::vector<Label>& labels)
{
    const double between = (shared::kTargetKnobs[0].y + 40 + shared::kTargetKnobs[2].y) / 2 - 5;
    labels.push_back({"AMOUNT", {shared::kTargetKnobs[0].x - 9, between, 58, 10}});
    labels.push_back({"VELOCITY", {shared::kTargetKnobs[1].x - 9, between, 58, 10}});
    const Rect first = labelAbove(shared::kTargetMenuId, shared::kTargetMenus[0].x, shared::kTargetMenus[0].y, 0, 10);
    labels.push_back({"TARGET 1", first});
    labels.push_back({"TARGET 2", {first.x, shared::kTargetMenus[1].y + 19, first.w, 10}});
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
        {"WAVE", labelAbove(lfo::kListMenuId, lfo::kWaveMenu.x, lfo::kWaveMenu.y, 0, 10)},
        {"MORPH", labelBelow(lfo::kMorphHandleId, lfo::kMorph.x, lfo::kMorph.y, 0, 10)},
    };
    // The morph track is wider than its handle: the caption centres on the track.
    labels.back().box.w = lfo::kMorphTravel;
    addTargetLabels(labels);
    return labels;
}

} // namespace orvik::skins
