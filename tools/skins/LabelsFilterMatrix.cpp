#include "tools/skins/Labels.h"

#include "panels/FltGUILayout.h"
#include "panels/MtxGUILayout.h"

#include <string>

// Captions of the filter, the lower page tabs and the matrix pages.

namespace orvik::skins {

std::vector<Label> filterLabels()
{
    namespace L = fltlayout;
    const struct {
        const char* text;
        int32_t picture;
        L::Spot at;
    } knobs[] = {
        {"CUTOFF", 301, L::kCutoff1}, {"RESO", 301, L::kResonance1}, {"CUTOFF", 301, L::kCutoff2},
        {"RESO", 301, L::kResonance2}, {"BALANCE", 302, L::kBalance}, {"KEY TRK", 303, L::kKeyTrack},
    };
    std::vector<Label> labels;
    for (const auto& k : knobs)
        labels.push_back({k.text, labelBelow(k.picture, k.at.x, k.at.y)});
    return labels;
}

// The tab strips and buttons carry their own names.
std::vector<Label> lowerTabsLabels() { return {}; }

std::vector<Label> matrixLabels()
{
    namespace L = mtxlayout;
    std::vector<Label> labels;
    for (int m = 0; m < L::kColumns; ++m)
        for (int a = 0; a < L::kAmounts; ++a)
            labels.push_back({"AMOUNT " + std::to_string(a + 1),
                              {L::kSliderX + L::kColumnStep * m + 2, L::kSliderY[a] - 12, L::kSliderTravel - 4, 11},
                              Align::Left});
    return labels;
}

} // namespace orvik::skins
