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
    for (const L::FilterSpots& f : L::kFilters) {
        labels.push_back({"TYPE", labelBelow(701, f.typeMenu.x, f.typeMenu.y)});
        labels.push_back({"MODE", labelBelow(701, f.modeMenu.x, f.modeMenu.y)});
    }
    // The second filter's knobs and menus below its heading; the first filter is the
    // section's own title.
    labels.push_back({"FILTER 2", filter2Heading(), Align::Left, LabelStyle::Title});
    return labels;
}

Rect filter2Heading()
{
    namespace L = fltlayout;
    return {L::kCutoff2.x - 10, L::kCutoff2.y - 20, 60, 12};
}

// The tab strips and buttons carry their own names.
std::vector<Label> lowerTabsLabels() { return {}; }

std::vector<Label> matrixLabels(int32_t page)
{
    namespace L = mtxlayout;
    std::vector<Label> labels;
    for (int m = 0; m < L::kColumns; ++m) {
        const double x = L::kColumnStep * m;
        // The column's slot number, then its two sources: the heading keeps left, so the
        // first source's caption keeps right over its menu.
        labels.push_back({"SLOT " + std::to_string(page * L::kColumns + m + 1), {x + 8, 1, 60, 11},
                          Align::Left, LabelStyle::Title});
        Rect source1 = labelAbove(703, x + L::kSource1X, L::kSourceY, 0);
        source1.w -= 3;
        labels.push_back({"SOURCE 1", source1, Align::Right});
        labels.push_back({"SOURCE 2", labelAbove(703, x + L::kSource2X, L::kSourceY, 0)});
        for (int a = 0; a < L::kAmounts; ++a) {
            // Each amount's caption sits on its slider, the target's centred over its menu,
            // so neither reaches the slider or menu of the row above.
            labels.push_back({"AMOUNT " + std::to_string(a + 1),
                              {x + L::kSliderX + 2, L::kSliderY[a] - 9.5, 60, 11}, Align::Left});
            labels.push_back({"TARGET " + std::to_string(a + 1), labelAbove(703, x + L::kTargetX, L::kTargetY[a], 0)});
        }
    }
    return labels;
}

} // namespace orvik::skins
