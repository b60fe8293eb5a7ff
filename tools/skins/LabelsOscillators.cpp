#include "tools/skins/Labels.h"

#include "panels/OscGUILayout.h"
#include "panels/OscMixerLayout.h"

// Captions of the oscillator selector, mixer and pages, from the positions the panels
// place their controls at.

namespace orvik::skins {

std::vector<Label> oscillatorSelectorLabels() { return {}; }

std::vector<Label> mixerLabels()
{
    namespace mixer = osc_mixer_layout;
    std::vector<Label> labels;
    const char* names[4] = {"OSC 1", "OSC 2", "OSC 3", "OSC 4"};
    // Each name sits right of its mute button, under the level lamp.
    for (int i = 0; i < 4; ++i)
        labels.push_back({names[i], {mixer::kMutes[i].x + 16, mixer::kMutes[i].y + 2, 34, 11}, Align::Left});
    return labels;
}

std::vector<Label> oscillatorLabels()
{
    namespace page = osc_page_layout;
    std::vector<Label> labels;
    auto below = [&](int tag, const char* text) {
        for (const auto& k : page::kKnobs)
            if (k.tag == tag)
                labels.push_back({text, labelBelow(k.bitmap, k.x, k.y)});
    };
    // The pan centre lamp sits under the pan knob, so this row's captions go on top.
    auto above = [&](int tag, const char* text) {
        for (const auto& k : page::kKnobs)
            if (k.tag == tag)
                labels.push_back({text, labelAbove(k.bitmap, k.x, k.y)});
    };
    below(1, "NOTE");
    below(2, "FINE");
    below(3, "CTRL A");
    below(4, "CTRL B");
    below(5, "PHASE");
    below(7, "WT MIX");
    below(8, "DETUNE");
    below(12, "DENSITY");
    below(9, "WIDTH");
    above(13, "PAN");
    above(14, "MIX TO");
    // Type and wave are named above their menus; the two unison menus lie too close for
    // that and are named on their left.
    const auto& menus = page::kMenus;
    labels.push_back({"TYPE", labelAbove(page::kMenuBitmap, menus[0].x, menus[0].y, 0, 10), Align::Left});
    labels.push_back({"WAVE", labelAbove(page::kMenuBitmap, menus[1].x, menus[1].y, 0, 10), Align::Left});
    labels.push_back({"VOICES", {menus[2].x - 52, menus[2].y + 9, 48, 11}, Align::Right});
    labels.push_back({"CHORD", {menus[3].x - 52, menus[3].y + 9, 48, 11}, Align::Right});
    // The unison group's heading: detune, density and width above the voice and chord menus.
    labels.push_back({"UNISON", {252, 43, 97, 12}, Align::Left, LabelStyle::Title});
    return labels;
}

} // namespace orvik::skins
