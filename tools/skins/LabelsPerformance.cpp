#include "tools/skins/Labels.h"

#include "panels/McrGUILayout.h"

#include <string>

// Captions of the performance panel, under the points the panel places its controls at.

namespace orvik::skins {

namespace {

Rect below(const mcr_layout::Spot& spot, double margin = 8) { return labelBelow(spot.picture, spot.x, spot.y, margin); }

} // namespace

std::vector<Label> performanceLabels()
{
    namespace L = mcr_layout;
    std::vector<Label> labels;
    for (int i = 0; i < 4; ++i)
        labels.push_back({"MACRO " + std::to_string(i + 1), below(L::kMacro[i])});
    labels.push_back({"MICROTUNING", labelAbove(L::kTuningMenu.picture, L::kTuningMenu.x, L::kTuningMenu.y, 6)});
    // The two read-out boxes sit side by side: their captions keep to their own width.
    labels.push_back({"SEMI", below(L::kTransposeBox, 0)});
    labels.push_back({"FINE", below(L::kFineBox, 0)});
    labels.push_back({"BEND", below(L::kBendWheel, 6)});
    labels.push_back({"MOD", below(L::kModWheel, 6)});
    // The lamps light while the macro beside them, or the modulation wheel, is a source
    // in the matrix. They stand near the strip's edge, so each word keeps right over its
    // lamp; the wheel's lamp, right of the fine-tune box, sits low enough to keep clear of it.
    for (int i = 0; i < 5; ++i) {
        const L::Spot& lamp = L::kLamp[i];
        const double right = 110;
        const double bottom = lamp.y + (i < 4 ? 1 : 2);
        labels.push_back({"MTX", {right - 20, bottom - 11, 20, 11}, Align::Right});
    }
    return labels;
}

} // namespace orvik::skins
