/*
 * Holds the fixed geometry of the window: the plates, and for each section its area, decorations,
 * captions and a set of sample controls. buildSections fills the sections one by one and asks the
 * caption functions for their labels; those in turn use labelBelow and labelAbove to turn a
 * control's position and picture into a box. The list is put in stacking order once, on the first
 * call of sections(), and is only read after that. sectionForBackground searches the same list, so
 * its pointers stay valid while the program runs. Figures inside a section count from its area's
 * corner, so changing the area moves everything in it.
 */
#include "tools/skins/Layout.h"

#include "tools/skins/Catalogue.h"
#include "tools/skins/Drawing.h"
#include "tools/skins/Labels.h"

#include "resources/SkinAtlas.h"

#include <algorithm>
#include <string>

namespace orvik::skins {

namespace {

// Plates of the window. The upper row (oscillators, filter, effects) runs from 43 to 296,
// so the filter's routing buttons and the effect tabs at 45 stand inside it; the lower
// row starts at 300. Glide and bend share the lower plate with the lower pages: the
// matrix page's sliders start a pixel right of 54, the glide buttons end a pixel left
// of it, which leaves room for one separator and not for two plate edges. Another
// separator stands between lower pages A and B, above the page tabs.
const std::vector<Plate> kPlates = {
    {{6, 4, 900, 36}, {}},                              // common bar
    {{11, 43, 500, 253}, {}},                           // oscillators with selector and mixer
    {{517, 43, 186, 253}, {}},                          // filter
    {{709, 43, 196, 253}, {}},                          // effects with their selector
    {{709, 300, 196, 228}, {}},                         // output
    {{6, 300, 700, 228}, {{54, 528}, {380.5, 498}}},    // glide and bend, lower pages, tabs
};

// Makes a read-out: font is the picture id of a character strip, the frame keeps its default 0,
// and the string is copied into the placement.
Placement text(double x, double y, const char* s, int32_t font = 201)
{
    Placement p{font, x, y};
    p.text = s;
    return p;
}

// A list menu with its drag area and 8-character read-out, as the panels place them.
void listMenu(std::vector<Placement>& c, double x, double y, const char* shown)
{
    // All three are appended, so a section assigns its own list first and adds its menus
    // afterwards; a later "c = {...}" would drop them. A menu at (82, 18) gets its drag area at
    // (134, 18) and its text at (87, 27).
    c.push_back({701, x, y});
    c.push_back({702, x + 52, y});
    c.push_back(text(x + 5, y + 9, shown));
}

// Collects the sections by topic in s, each block moving its finished entry in, and sorts them
// into stacking order at the end. A new section needs its name in that order list as well, or it
// is left out of the result.
std::vector<SectionLayout> buildSections()
{
    std::vector<SectionLayout> s;

    {
        // With no background ids the section is drawn on the window itself. Its area starts at (6,
        // 6), so the first control, at (11, 12) here, lies at (17, 18) in the window.
        SectionLayout l{"common bar", {}, {6, 6, 900, 38}};
        l.decor = {{DecorKind::ReadOut, {24, 11, 134, 22}},
                   {DecorKind::ReadOut, {336, 12, 170, 20}},
                   {DecorKind::Divider, {437, 14, 0, 16}},
                   {DecorKind::ReadOut, {818, 5, 78, 24}}};
        l.labels = commonBarLabels();
        l.controls = {{412, 11, 12, 0}, {706, 28, 12}, text(28, 18, "Init"),
                      {413, 158, 12, 1}, {707, 247, 13}, {414, 291, 13},
                      text(340, 17, "Let's Rock!"), text(439, 17, "..ooOO.."),
                      {705, 517, 13}, text(520, 17, "poly 1"), {709, 597, 13},
                      text(617, 17, "08"), {415, 663, 13}, {603, 822, 8}, {603, 822, 19}};
        s.push_back(std::move(l));
    }
    {
        SectionLayout l{"oscillator selector", {}, {17, 53, 226, 19}};
        l.labels = oscillatorSelectorLabels();
        l.controls = {{101, 0, 0, 0}, {402, 147, 1}, {403, 190, 1}};
        s.push_back(std::move(l));
    }
    {
        SectionLayout l{"oscillator mixer", {}, {253, 47, 259, 65}};
        l.labels = mixerLabels();
        l.controls = {{301, 20, 0, 40}, {301, 77, 0, 31}, {301, 134, 0, 0}, {301, 191, 0, 0},
                      {602, 18, 40, 1}, {602, 75, 40, 1}, {602, 132, 40, 0}, {602, 189, 40, 0},
                      {424, 6, 46, 0}, {423, 62, 46, 0}, {423, 119, 46, 1}, {423, 176, 46, 1}};
        s.push_back(std::move(l));
    }
    {
        // Four background pictures share this one entry, so any change here applies to all four
        // pages.
        SectionLayout l{"oscillator page", {2, 3, 4, 5}, {11, 72, 500, 224}};
        l.titleBox = {8, 3, 66, 12};
        l.decor = {{DecorKind::Screen, {80, 115, 77, 41}},
                   {DecorKind::ReadOut, {80, 101, 19, 13}},
                   {DecorKind::ReadOut, {101, 101, 25, 13}},
                   {DecorKind::ReadOut, {128, 101, 29, 13}}};
        l.labels = oscillatorLabels();
        auto& c = l.controls;
        // This assignment replaces the whole list, so the menus have to be added after it.
        c = {{601, 406, 196, 1}, {302, 19, 32, 31}, {302, 171, 32, 31}, {301, 19, 97, 20},
             {302, 171, 97, 40}, {301, 19, 162, 0}, {301, 171, 162, 10}, {301, 252, 63, 12},
             {301, 309, 63, 30}, {301, 387, 63, 45}, {302, 387, 146, 31}, {302, 444, 146, 31},
             {422, 450, 54, 0}, {404, 450, 79, 1}, {405, 450, 104, 0}, {401, 83, 64, 1},
             text(82, 103, " 0"), text(103, 103, "  0"), text(132, 103, "  0")};
        listMenu(c, 82, 18, "Classic");
        listMenu(c, 82, 174, "Saw");
        listMenu(c, 267, 138, "1 Voice");
        listMenu(c, 267, 174, "1 Octave");
        s.push_back(std::move(l));
    }
    {
        SectionLayout l{"filter", {22}, {517, 45, 186, 252}};
        l.titleBox = {6, 4, 44, 12};
        l.labels = filterLabels();
        // A rule runs on from the second filter's heading to the shared knobs' column.
        const Rect heading = filter2Heading();
        // The width cancels the heading's own position, so the rule ends at x = 120 wherever the
        // heading starts: with heading.x at 16 it runs from 66 for 54 pixels. A heading further
        // right than 70 would make the width negative. The y puts it at half the heading's height.
        l.decor = {{DecorKind::Rule, {heading.x + 50, heading.y + heading.h / 2, 120 - heading.x - 50, 0}}};
        auto& c = l.controls;
        c = {{301, 16, 69, 40}, {301, 73, 69, 20}, {301, 16, 141, 50}, {301, 73, 141, 0},
             {302, 130, 141, 31}, {303, 130, 66, 31}, {411, 52, 0, 0}, {410, 106, 0, 1}};
        listMenu(c, 15, 26, "veroziza");
        listMenu(c, 105, 26, "LP4");
        listMenu(c, 15, 201, "zadiv");
        listMenu(c, 105, 201, "LP2");
        s.push_back(std::move(l));
    }
    {
        SectionLayout l{"lower page tabs", {}, {61, 500, 643, 22}};
        l.labels = lowerTabsLabels();
        l.controls = {{102, 0, 0, 0}, {402, 181, 1}, {403, 224, 1}, {103, 327, 0, 0},
                      {402, 542, 1}, {403, 585, 1}, {408, 276, 0, 0}};
        s.push_back(std::move(l));
    }

    // Envelope and LFO pages share the target menus on the right.
    auto targets = [](std::vector<Placement>& c, const char* first) {
        // These positions are relative to the section, which is why one helper serves pages A and
        // B of both kinds. It appends, so it has to run after the page's own list is assigned.
        // Only the first menu's text varies; the second shows "off".
        c.push_back({302, 208, 41, 45});
        c.push_back({302, 265, 41, 31});
        c.push_back({302, 208, 104, 31});
        c.push_back({302, 265, 104, 31});
        c.push_back({703, 210, 15});
        c.push_back(text(213, 19, first));
        c.push_back({703, 210, 160});
        c.push_back(text(213, 164, "off"));
    };
    // Pages A and B differ only in their two background ids and in their left edge, 55 or 382. The
    // LFO pages below use the same two areas, so the background id, and not the position, tells
    // these pages apart.
    for (int page = 0; page < 2; ++page) {
        SectionLayout l{page == 0 ? "envelope page A" : "envelope page B",
                        page == 0 ? std::vector<int32_t>{6, 7} : std::vector<int32_t>{8, 9},
                        {page == 0 ? 55.0 : 382.0, 300, 324, 198}};
        l.titleBox = {8, 2, 90, 11};
        l.decor = {{DecorKind::Screen, {16, 13, 165, 40}}};
        // Six slots 28 apart, at x = 15, 43, 71, 99, 127 and 155. The handles below repeat this
        // formula, so the two must change together.
        for (int i = 0; i < 6; ++i)
            l.decor.push_back({DecorKind::TrackV, {15.0 + 28 * i, 78, 22, 114}});
        l.labels = envelopeLabels();
        auto& c = l.controls;
        const double levels[6] = {0.1, 0.35, 0.7, 0.4, 0.5, 0.3};
        // A handle's y is its top edge, so its travel is the slot's 114 less 12 for the handle.
        // Level 1 would put it at 78 and level 0 at 180, with its lower end on the slot's end at
        // 192; the level 0.35 gives 78 + 0.65 * 102 = 144.3.
        for (int i = 0; i < 6; ++i)
            c.push_back({501, 15.0 + 28 * i, 78 + (1 - levels[i]) * (114 - 12)});
        c.push_back({801, 18, 15, 0});
        c.push_back({802, 43, 15, 0});
        c.push_back({803, 85, 15, 0});
        c.push_back({804, 141, 15, 0});
        targets(c, "Cutoff 1");
        s.push_back(std::move(l));
    }
    for (int page = 0; page < 2; ++page) {
        SectionLayout l{page == 0 ? "LFO page A" : "LFO page B",
                        page == 0 ? std::vector<int32_t>{10, 11} : std::vector<int32_t>{12, 13},
                        {page == 0 ? 55.0 : 382.0, 300, 324, 198}};
        l.titleBox = {8, 2, 60, 11};
        l.decor = {{DecorKind::Screen, {69, 65, 77, 41}}, {DecorKind::TrackH, {60, 110, 94, 20}}};
        l.labels = lfoLabels();
        auto& c = l.controls;
        // The horizontal handle follows the same rule as the envelope's: half of the 94 - 12
        // travel puts its left edge at 101.
        c = {{301, 16, 23, 35}, {302, 152, 23, 31}, {301, 16, 128, 45}, {301, 152, 128, 50},
             {407, 22, 82, 1}, {416, 158, 82, 0}, {502, 60 + 0.5 * (94 - 12), 110},
             {304, 69, 64, 12}};
        listMenu(c, 71, 20, "1/4");
        listMenu(c, 71, 155, "Sine");
        targets(c, "Osc1 Pitch");
        s.push_back(std::move(l));
    }
    for (int page = 0; page < 2; ++page) {
        // Each page has a single background, and the two ids are not neighbours: the ones directly
        // after 15 belong to the effect pages, the output, the filter and the matrix.
        SectionLayout l{page == 0 ? "step sequencer 1" : "step sequencer 2",
                        {page == 0 ? 15 : 29}, {page == 0 ? 55.0 : 382.0, 300, 324, 198}};
        l.titleBox = {8, 3, 90, 11};
        l.decor = {{DecorKind::Cells, {21, 19, 36, 40}}, {DecorKind::Cells, {21, 66, 36, 40}},
                   {DecorKind::Screen, {217, 120, 71, 55}}};
        l.labels = stepSequencerLabels();
        auto& c = l.controls;
        c = {{303, 11, 110, 31}, {416, 17, 162, 0}, {425, 150, 126, 1}, {426, 150, 162, 1},
             {427, 292, 121}, {428, 292, 135}, {429, 292, 149}, {430, 292, 163, 0},
             {107, 198, 121, 1}, {710, 62, 126}, text(65, 130, "1/16"), {710, 62, 162},
             text(65, 166, "sync"), {708, 108, 126}, text(117, 130, "01"), {708, 108, 162},
             text(117, 166, "16")};
        // Sixteen steps in two rows of eight, 36 apart. The origins (21, 19) and (21, 66) and the
        // pitch are those of the two Cells decorations above, so step 8 starts the second row at x
        // = 21.
        for (int k = 0; k < 16; ++k) {
            double x0 = 21 + 36 * (k % 8);
            double y0 = k < 8 ? 19 : 66;
            // The remainder keeps both sample frames within 0 to 40 while neighbouring steps look
            // different. Step 3 gets start 21 and end 7, as 39 + 9 = 48 wraps round at 41.
            int start = (k * 7) % 41;
            int end = (k * 13 + 9) % 41;
            c.push_back({805, x0, y0 + 1, k == 3 ? 1 : 0});
            c.push_back({806, x0 + 5, y0 - 2, k == 5 ? 1 : 0});
            c.push_back({503, x0 + 12, y0});
            c.push_back({305, x0, y0, start});
            c.push_back({306, x0 + (k == 0 ? 23 : 24), y0, end});
        }
        s.push_back(std::move(l));
    }
    {
        SectionLayout l{"arpeggiator", {14}, {382, 300, 324, 198}};
        l.titleBox = {8, 3, 110, 11};
        // The step grid: each column's note, hold and velocity, on one well.
        l.decor.push_back({DecorKind::Well, {15, 15, 297, 103}});
        // Four groups of four columns: 18 between columns and 73 between groups, one pixel more
        // than four columns take. Column 5 lies at 18 + 73 + 18 = 109. The last read-out ends at
        // 307, inside the well's right edge at 312.
        for (int k = 0; k < 16; ++k) {
            double x = 18 + 73 * (k / 4) + 18 * (k % 4);
            l.decor.push_back({DecorKind::ReadOut, {x - 1, 25, 17, 14}});
        }
        l.labels = arpeggiatorLabels();
        auto& c = l.controls;
        // The column formula is the one used for the read-out wells above; if only one of them
        // changes, the text leaves its well.
        for (int k = 0; k < 16; ++k) {
            double x = 18 + 73 * (k / 4) + 18 * (k % 4);
            c.push_back({807, x + 1, 17, k == 6 ? 1 : 0});
            c.push_back({307, x + 2, 67, (k * 11 + 20) % 39});
            c.push_back({431, x, 42, k % 5 == 0 ? 1 : 0});
            c.push_back(text(x - 1, 28, k % 3 == 0 ? "+12" : "  0", 203));
            c.push_back({308, x, 17});
        }
        c.push_back({303, 55, 126, 40});
        c.push_back({303, 151, 126, 10});
        c.push_back({409, 15, 139, 1});
        c.push_back({710, 107, 139});
        c.push_back(text(110, 143, "1/16"));
        c.push_back({705, 201, 128});
        c.push_back(text(204, 132, "Up/Down"));
        c.push_back({705, 201, 162});
        c.push_back(text(204, 166, "Key"));
        c.push_back({708, 279, 128});
        c.push_back(text(288, 132, "02"));
        c.push_back({708, 279, 162});
        c.push_back(text(288, 166, "no"));
        s.push_back(std::move(l));
    }
    // Each matrix page names its own three slots.
    for (int32_t page = 0; page < 5; ++page) {
        // Five entries share this name and area. They differ in background id, 23 to 27, and in
        // the captions they get from matrixLabels.
        SectionLayout l{"matrix page", {23 + page}, {54, 302, 654, 196}};
        for (int m = 0; m < 3; ++m) {
            double x = 1 + 218 * m;
            // The separator stands between slots, so the first slot has none; for the second it
            // lies at 219 - 1.5 = 217.5.
            if (m > 0)
                l.decor.push_back({DecorKind::Divider, {x - 1.5, 4, 0, 188}});
            // These are the values of 46 + 36 * r that the rows below use for their handles, so
            // both lists must change together.
            for (double y : {46.0, 82.0, 118.0, 154.0})
                l.decor.push_back({DecorKind::TrackH, {x, y, 113, 20}});
        }
        l.labels = matrixLabels(page);
        auto& c = l.controls;
        const char* sources[3] = {"LFO1", "Env2", "Mod1"};
        const char* targetNames[4] = {"Cutoff 1", "Osc1 Pitch", "off", "off"};
        for (int m = 0; m < 3; ++m) {
            double x = 218 * m;
            c.push_back({703, x + 6, 16});
            c.push_back(text(x + 9, 20, sources[m]));
            c.push_back({703, x + 113, 16});
            c.push_back(text(x + 116, 20, "off"));
            for (int r = 0; r < 4; ++r) {
                double y = 46 + 36 * r;
                // The samples spread the handles over the slot, and the clamp keeps them on it:
                // slot 0, row 3 would come to -0.1 and is held at 0, the left end. Slot 2, row 0
                // gives 0.9, which is 436 + 1 + 0.9 * 101 = 527.9. The added 1 matches the left
                // edge of the tracks above.
                c.push_back({502, x + 1 + std::clamp(0.5 + 0.2 * (m - r), 0.0, 1.0) * (113 - 12), y});
                c.push_back({703, x + 113, y + 5});
                c.push_back(text(x + 116, y + 9, targetNames[r]));
            }
        }
        s.push_back(std::move(l));
    }
    {
        SectionLayout l{"effect selector", {}, {719, 45, 173, 38}};
        l.labels = effectSelectorLabels();
        l.controls = {{104, 0, 0, 0}};
        for (int i = 0; i < 5; ++i)
            l.controls.push_back({432, 2.0 + 34 * i, 20, i == 1 ? 0 : 1});
        s.push_back(std::move(l));
    }
    // Each effect page has its own captions. The contact sheet paints them in turn, so
    // the shaper, with its controls, comes last.
    for (int32_t page = 4; page >= 0; --page) {
        // The ids run down from 20 to 16 with the page. The sorting below keeps entries of one
        // name in the order they were added, so this countdown survives it.
        SectionLayout l{"effect page", {16 + page}, {709, 80, 196, 216}};
        l.titleBox = {8, 6, 80, 12};
        l.labels = effectLabels(page);
        // Only page 0 gets sample controls; the other pages carry their captions alone.
        if (page == 0) {
            auto& c = l.controls;
            c = {{301, 16, 69, 40}, {301, 73, 69, 20}, {301, 130, 69, 62}, {301, 73, 138, 50},
                 {301, 16, 138, 0}, {301, 130, 138, 31}, {417, 99, 27, 0}, {418, 142, 27, 1}};
            listMenu(c, 18, 22, "soft");
        }
        s.push_back(std::move(l));
    }
    {
        SectionLayout l{"output", {21}, {709, 300, 196, 228}};
        l.titleBox = {8, 4, 80, 12};
        l.decor = {{DecorKind::Screen, {21, 85, 152, 39}}};
        l.labels = outputLabels();
        l.controls = {{301, 16, 20, 20}, {302, 73, 20, 31}, {301, 131, 20, 45},
                      {301, 16, 155, 25}, {301, 73, 155, 31}, {302, 131, 155, 40},
                      {436, 140, 131, 1}, {433, 20, 74, 1}, {434, 131, 74, 0},
                      {435, 75, 74, 0}, {105, 17, 131, 1}};
        s.push_back(std::move(l));
    }
    {
        SectionLayout l{"glide and bend", {}, {6, 303, 55, 227}};
        l.titleBox = {3, 3, 42, 11};
        // The section has no background picture to take a title from, so the text is given here.
        l.title = "GLIDE";
        l.labels = wheelsLabels();
        l.controls = {{303, 3, 46, 20}, {708, 10, 131}, text(19, 135, "02"), {708, 10, 164},
                      text(19, 168, "12"), {420, 9, 22, 0}, {421, 9, 198, 1}};
        s.push_back(std::move(l));
    }
    {
        // The strip is 118 wide: the 112 by which the other sections move, plus the 6 at which the
        // leftmost of them start. It therefore ends where they begin.
        SectionLayout l{"performance strip", {}, {0, 0, 118, 535}};
        l.onStrip = true;
        l.titleBox = {10, 8, 98, 12};
        l.title = "PERFORM";
        l.labels = performanceLabels();
        auto& c = l.controls;
        c = {{310, 14, 54, 31}, {310, 14, 111, 10}, {310, 14, 168, 50}, {310, 14, 225, 0},
             {309, 22, 426, 31}, {309, 68, 426, 15}, {601, 98, 74, 1}, {601, 98, 131, 0},
             {601, 98, 188, 0}, {601, 98, 245, 0}, {601, 99, 411, 1}, {705, 24, 303},
             text(27, 307, "Equal"), {711, 24, 375}, text(31, 384, " 0"), {712, 59, 375},
             text(63, 384, " 0"), {401, 23, 349, 1}};
        c.push_back({439, 13, 25, 0});
        c.push_back({438, 62, 25, 2});
        s.push_back(std::move(l));
    }
    // In the order the editor stacks them: pages under their selectors.
    const char* const order[] = {"oscillator page", "oscillator selector", "oscillator mixer",
                                 "filter", "output", "envelope page A", "envelope page B",
                                 "LFO page A", "LFO page B", "step sequencer 1",
                                 "step sequencer 2", "arpeggiator", "matrix page",
                                 "lower page tabs", "effect page", "effect selector",
                                 "common bar", "glide and bend", "performance strip"};
    // For each name in turn the whole list is searched, so all entries of that name follow each
    // other in the order they were added. The names are compared as strings because comparing the
    // pointers would not compare the text. A name is still readable after its entry has been moved
    // from, as moving only copies the pointer. A name must stand in the order list once: a second
    // time would add its emptied entries again.
    std::vector<SectionLayout> stacked;
    for (const char* name : order)
        for (SectionLayout& l : s)
            if (std::string(l.name) == name)
                stacked.push_back(std::move(l));
    return stacked;
}

} // namespace

const std::vector<Plate>& plates()
{
    return kPlates;
}

// Its right edge is at 112, the distance the other sections move, and its lower edge at 528, level
// with the lower plates.
Rect stripPlate()
{
    return {6, 6, 106, 522};
}

// The list is built on the first call and keeps its address from then on. Nothing that
// buildSections calls may ask for sections(), since the list is still being initialised at that
// point.
const std::vector<SectionLayout>& sections()
{
    static const std::vector<SectionLayout> all = buildSections();
    return all;
}

// Returns the first section that lists the id. Sections drawn on the window list none and cannot
// be found this way, and an id in no list, such as 28, gives null, so callers have to test the
// result.
const SectionLayout* sectionForBackground(int32_t backgroundId)
{
    for (const SectionLayout& l : sections())
        for (int32_t id : l.backgrounds)
            if (id == backgroundId)
                return &l;
    return nullptr;
}

// A caption's letters stand about 2 pixels inside its box above and below (the box is 11
// high, the capitals 6.5), so these boxes reach a pixel into the control's square: the
// letters then keep 1 to 2 pixels from what the control shows.
Rect labelBelow(int32_t pictureId, double x, double y, double margin, double height)
{
    // An unknown id counts as a picture of no size, which leaves a box of twice the margin centred
    // on x. For a picture 40 wide whose visible part ends at 36, placed at (100, 50) with the
    // default margin and height, the box is {92, 85, 56, 11}.
    const PictureSpec* p = findPicture(pictureId);
    double w = p ? p->width : 0;
    double bottom = p ? visibleBottom(*p) : 0;
    return {x - margin, y + bottom - 1, w + 2 * margin, height};
}

Rect labelAbove(int32_t pictureId, double x, double y, double margin, double height)
{
    // Here the picture's own top edge counts, with no allowance for empty space above what it
    // shows. The same 40 wide picture at (100, 50) gives {92, 40, 56, 11}, whose lower edge at 51
    // is the one pixel of overlap.
    const PictureSpec* p = findPicture(pictureId);
    double w = p ? p->width : 0;
    return {x - margin, y - height + 1, w + 2 * margin, height};
}

} // namespace orvik::skins
