#include "tools/skins/Labels.h"

#include "panels/ChrGUILayout.h"
#include "panels/DelGUILayout.h"
#include "panels/OutGUILayout.h"
#include "panels/PhsGUILayout.h"
#include "panels/RevGUILayout.h"
#include "panels/ShpGUILayout.h"

#include <span>

// Captions of the effect selector and pages and the output page. The selector's tabs and
// the buttons with their names drawn on them need none.

namespace orvik::skins {

namespace {

using orvik::layout::ControlPlace;
using orvik::layout::ListPlace;

// One caption under each control, in the controls' order.
void under(std::vector<Label>& out, std::span<const ControlPlace> places, std::initializer_list<const char*> texts) {
    auto text = texts.begin();
    for (const ControlPlace& p : places) {
        if (text == texts.end())
            break;
        out.push_back({*text++, labelBelow(p.bitmap, p.x, p.y)});
    }
}

void under(std::vector<Label>& out, const ListPlace& list, const char* text) {
    out.push_back({text, labelBelow(list.menuBitmap, list.x, list.y)});
}

} // namespace

std::vector<Label> effectSelectorLabels() { return {}; }

std::vector<Label> effectLabels(int32_t page) {
    std::vector<Label> l;
    switch (page) {
    case 0:
        under(l, shp_layout::kKnobs, {"DRIVE", "BITS", "S-RATE", "HI CUT", "LO CUT", "DRY/WET"});
        under(l, shp_layout::kMode, "MODE");
        break;
    case 1:
        under(l, phs_layout::kKnobs, {"FREQ", "FEEDBACK", "SPREAD", "RATE", "DEPTH", "DRY/WET"});
        under(l, phs_layout::kStages, "STAGES");
        break;
    case 2:
        under(l, chr_layout::kKnobs, {"DELAY", "FEEDBACK", "RATE", "DEPTH", "WIDTH", "HI CUT", "LO CUT", "DRY/WET"});
        under(l, chr_layout::kMode, "MODE");
        break;
    case 3:
        under(l, del_layout::kKnobs, {"TIME L", "TIME R", "RATE", "FEEDBACK", "WIDTH", "MOD", "COLOR", "DRY/WET"});
        // Over its lamp: under it the caption would stand as near to the sync button.
        l.push_back({"PING-PONG", labelAbove(del_layout::kPingPong.bitmap, del_layout::kPingPong.x,
                                             del_layout::kPingPong.y, 12)});
        break;
    case 4:
        under(l, rev_layout::kKnobs, {"PRE-DELAY", "DAMPING", "WIDTH", "DECAY", "COLOR", "DRY/WET"});
        under(l, rev_layout::kMode, "MODE");
        break;
    default:
        break;
    }
    return l;
}

std::vector<Label> outputLabels() {
    std::vector<Label> l;
    under(l, out_layout::kKnobs, {"COMP", "VELOCITY", "VOLUME", "FREQ", "Q", "LEVEL"});
    return l;
}

} // namespace orvik::skins
