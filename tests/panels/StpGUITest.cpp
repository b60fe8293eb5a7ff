/*
 * Drives the two step sequencer panels and checks that the copies of a step agree: the parameters
 * in the core, the panel's segment and the controls on screen. Clicks go through the window to a
 * control looked up by tag, and parameter() passes the editor's messages to the core before
 * reading the result. Host values travel the other way: they are set in the core and the panels
 * take them over at an idle tick. show() must come before the first panel lookup; it replaces the
 * views but leaves the core's values, so later cases in a test start from what earlier ones left.
 * The curve calculation is tested without a window, on a StepSegment filled in by hand.
 */
#include "StepPanelTestSupport.h"

#include "editor/CSymbolDisplay.h"
#include "editor/CWaveDisplay.h"
#include "editor/CXypad.h"
#include "panels/StpGUI.h"
#include "platform/gui/menus/COptionMenu.h"

#include <cmath>
#include <functional>

namespace orvik::test {
namespace {

// A menu choice is stored as its item number times this step, so item 5 becomes about 0.005005 and
// item 15 about 0.015015.
constexpr float kStpItem = 0.001001001f;

// Both sequencers' pages on screen: slot 13 is page 5 of the lower row A, slot 18
// page 5 of row B.
class StpGUITest : public StepPanelFixture {
protected:
    // The page fields count from 0, so 4 is page 5 in both rows. The build makes new panels, and
    // pointers taken before this call must not be used after it.
    void show(int32_t scale = 1, int32_t theme = 0) { showPages(4, 4, scale, theme); }
    // Null when the slot holds another kind of panel. The tests look the panel up again after each
    // show(), since the build replaces it.
    StpGUI* stp(int32_t slot) { return panel<StpGUI>(slot); }
    // First parameter of the slot's sequencer; a slot other than 13 counts as 18. Each block is
    // 104 parameters long, 442 + 104 = 546. Within it, offsets 0, 16, 32, 48, 64 and 88 start runs
    // of 16 steps for start, end, control x, control y, repeats and hold, and 80 to 87 belong to
    // the whole sequencer.
    static int32_t base(int32_t slot) { return slot == 13 ? 442 : 546; }
    // Finds the control by tag at the moment of the click, so it works on the views of the latest
    // build. A tag without a control fails the assertion in the base version, which ends that call
    // but not the test.
    void clickOn(int32_t slot, int32_t tag, Spot at, int32_t buttons = vstgui::kLButton) {
        StepPanelFixture::clickOn(control(stp(slot), tag), at, buttons);
    }
    using StepPanelFixture::clickOn;
    // The host gives a step its shape; the panel follows at its next idle call.
    void hostShapesStep(int32_t slot, int32_t k, float start, float end, float x, float y, float repeats = 0.f,
                        float hold = 0.f) {
        // Repeats and hold are written even when the caller leaves them out, so a step shaped
        // earlier doesn't keep its old ones. All six values are in the core before the first idle
        // tick.
        const int32_t b = base(slot);
        const std::pair<int32_t, float> values[] = {{0, start}, {16, end}, {32, x}, {48, y}, {64, repeats}, {88, hold}};
        for (const auto& [offset, value] : values)
            core->setParameter(b + offset + k, value, true, false);
        panels->onIdle();
        panels->onIdle();
    }
    // This overload hides the base class's version, as there is no using declaration for it, so
    // the call has to name the base class. Steps are counted from 0.
    std::vector<int32_t> litLamps(int32_t slot, int32_t firstTag) {
        return StepPanelFixture::litLamps(stp(slot), firstTag);
    }
};

// Each click is checked against the parameter it should reach. The core keeps its values from case
// to case, so a button may appear once per slot: a second click on it would flip it back and need
// the opposite expected value.
TEST_F(StpGUITest, ControlsSendTheirParametersThroughTheWindow) {
    struct Case {
        const char* what;
        int32_t tag;
        Spot at;
        // For start and end levels the offset already contains the step, as in 31 = 16 + 15 for
        // the end of step 16. For control point, repeats and hold it is the start of the run, and
        // the selected step is added later.
        int32_t offset;
        float want;
        int32_t selectedAfter; // -1: not looked at
        float mode;            // the mode the host set first; -1: none
    };
    // The synced rate knob sends its position times 21 / 1000, so the middle gives 0.0105. The
    // repeats switch has four rows: 0.6 of its height lies in the third, which sends 2/3. The
    // pad's y counts upwards, so a click a quarter down, plus the small shift, gives 0.75.
    const Case cases[] = {
        {"rate knob, free running", StpGUI::kRate, kTop, 80, 0.5f, -1, 0.f},
        {"rate knob stands for the division when synced", StpGUI::kRate, kTop, 81, 21 * 0.5f * 0.001f, -1, kStpItem},
        {"mono", StpGUI::kMono, kMiddle, 85, 1.f, -1, -1},
        {"retrigger (on by default)", StpGUI::kRetrigger, kMiddle, 86, 0.f, -1, -1},
        {"loop (on by default)", StpGUI::kLoop, kMiddle, 87, 0.f, -1, -1},
        {"hold of the selected step", StpGUI::kHold, kMiddle, 88, 1.f, -1, -1},
        {"third of four repeats", StpGUI::kRepeats, {0.5, 0.6}, 64, 2.f / 3.f, -1, -1},
        {"start level of step 3", StpGUI::kFirstStartKnob + 2, kTop, 2, 0.5f, 2, -1},
        {"end level of step 16", StpGUI::kFirstEndKnob + 15, kLeft, 31, 1.f / 6.f, 15, -1},
        {"end level of step 1", StpGUI::kFirstEndKnob, kRight, 16, 5.f / 6.f, 0, -1},
        {"pad across", StpGUI::kCurvePad, {0.25, 0.25 + 1.0 / 55}, 32, 0.25f, -1, -1},
        {"pad up", StpGUI::kCurvePad, {0.25, 0.25 + 1.0 / 55}, 48, 0.75f, -1, -1},
    };
    for (int32_t slot : {13, 18})
        for (const Case& c : cases) {
            show();
            // The mode has to be set before the click, because it decides whether the rate knob
            // sends offset 80 or 81.
            if (c.mode >= 0)
                hostSets(base(slot) + 82, c.mode);
            // Read before the click, because a click on a step's knob moves the selection, while
            // the pad, repeats and hold act on the step selected when the click lands.
            const int32_t selected = stp(slot)->selectedStep();
            clickOn(slot, c.tag, c.at);
            // The selected step is added for the runs at 32 to 79 and at 88. With step 1 selected
            // in slot 13, repeats is 442 + 64 + 0 = 506 and hold is 442 + 88 + 0 = 530. Offsets 80
            // to 87 have no step to add.
            const int32_t index = base(slot) + c.offset + (c.offset >= 32 && c.offset < 80 ? selected : 0) +
                                  (c.offset == 88 ? selected : 0);
            EXPECT_NEAR(parameter(index), c.want, 1e-6) << c.what << " in slot " << slot;
            if (c.selectedAfter >= 0) {
                EXPECT_EQ(stp(slot)->selectedStep(), c.selectedAfter) << c.what;
            }
        }
}

// The title is shown by a separate text display whose tag is the menu's tag plus 4; changing the
// tag order breaks that link. Loop start and stop titles count from 1, so item 3 reads 04 and item
// 15 reads 16.
TEST_F(StpGUITest, MenusSendTheirItemAndShowItsTitle) {
    struct Case {
        int32_t tag;
        int32_t items;
        int32_t choice;
        int32_t offset;
        const char* text;
    };
    const Case cases[] = {
        {StpGUI::kTimeMenu, 21, 5, 81, "3/4"},
        {StpGUI::kModeMenu, 3, 0, 82, "free"},
        {StpGUI::kStartMenu, 16, 3, 83, "04"},
        {StpGUI::kStopMenu, 16, 15, 84, "16"},
    };
    show();
    for (int32_t slot : {13, 18})
        for (const Case& c : cases) {
            vstgui::COptionMenu* menu = stp(slot)->getOptionMenu(c.tag);
            ASSERT_EQ(menu->getNbEntries(), c.items);
            menu->choose(menu, c.choice);
            EXPECT_NEAR(parameter(base(slot) + c.offset), c.choice * kStpItem, 1e-6) << c.text;
            EXPECT_EQ(stp(slot)->getSymbolDisplay(c.tag + 4)->getText(), c.text);
        }
}

// The cases run in order on one build per slot and lean on each other: the sync case shows the
// division set by an earlier case, and the free mode case needs the rate still at its starting
// 0.5. Keep the order when adding cases.
TEST_F(StpGUITest, HostValuesShowOnTheirControls) {
    struct Case {
        const char* what;
        int32_t offset;
        float value;
        std::function<void(StpGUI*)> check;
    };
    const Case cases[] = {
        {"start of step 5 on its knob and handle, and as the reset of step 4's end", 4, 0.3f,
         [](StpGUI* p) {
             // A step's start appears in three places: its own knob, its drag handle and the reset
             // value of the previous step's end knob, so that a reset closes the gap between the
             // two.
             EXPECT_FLOAT_EQ(p->getKnob(StpGUI::kFirstStartKnob + 4)->getValue(), 0.3f);
             EXPECT_FLOAT_EQ(p->getKnob(StpGUI::kFirstHandle + 4)->getValue(), 0.3f);
             EXPECT_FLOAT_EQ(p->getKnob(StpGUI::kFirstEndKnob + 3)->getDefaultValue(), 0.3f);
             EXPECT_FLOAT_EQ(p->segment(4).points[0], 0.3f);
         }},
        {"end of step 16, and as the reset of step 1's start", 31, 0.7f,
         [](StpGUI* p) {
             // The neighbours form a ring: the end of step 16 is the reset value for the start of
             // step 1. Index cellPoints() - 1 is the last column of the step's own cell.
             EXPECT_FLOAT_EQ(p->getKnob(StpGUI::kFirstEndKnob + 15)->getValue(), 0.7f);
             EXPECT_FLOAT_EQ(p->getKnob(StpGUI::kFirstStartKnob)->getDefaultValue(), 0.7f);
             EXPECT_FLOAT_EQ(p->segment(15).points[static_cast<std::size_t>(p->cellPoints() - 1)], 0.7f);
         }},
        {"repeats 0.3333 is 2", 65, 0.3333f, [](StpGUI* p) { EXPECT_EQ(p->segment(1).repeats, 2); }},
        {"repeats 0.5 is 3", 65, 0.5f, [](StpGUI* p) { EXPECT_EQ(p->segment(1).repeats, 3); }},
        {"repeats 0.9 is 4", 65, 0.9f, [](StpGUI* p) { EXPECT_EQ(p->segment(1).repeats, 4); }},
        {"repeats 0 is 1", 65, 0.f, [](StpGUI* p) { EXPECT_EQ(p->segment(1).repeats, 1); }},
        {"hold of step 4", 91, 1.f, [](StpGUI* p) { EXPECT_TRUE(p->segment(3).hold); }},
        {"control point of step 1 moves the pad", 32, 0.2f,
         [](StpGUI* p) { EXPECT_FLOAT_EQ(p->getXyPad(StpGUI::kCurvePad)->getXValue(), 0.2f); }},
        {"repeats of the selected step on the switch", 64, 1.f,
         [](StpGUI* p) { EXPECT_NEAR(p->getVerticalSwitch(StpGUI::kRepeats)->getValue(), 1.f, 1e-6); }},
        {"division text", 81, 5 * kStpItem,
         [](StpGUI* p) { EXPECT_EQ(p->getSymbolDisplay(StpGUI::kTimeText)->getText(), "3/4"); }},
        {"sync mode: text, and the rate knob shows the division", 82, kStpItem,
         [](StpGUI* p) {
             // Sync mode points the same knob at offset 81 and rescales it to the knob's range: 5
             // x 0.001001001 x 1000 / 21 is about 0.2383.
             EXPECT_EQ(p->getSymbolDisplay(StpGUI::kModeText)->getText(), "sync");
             vstgui::CAnimKnob* rate = p->getKnob(StpGUI::kRate);
             EXPECT_EQ(rate->getParameterIndex(), p->getBaseParameterIndex() + 81);
             // The division the case above set.
             EXPECT_NEAR(rate->getValue(), 5 * kStpItem * 1000 / 21, 1e-4);
         }},
        {"free mode: the rate knob shows the rate", 82, 0.f,
         [](StpGUI* p) {
             EXPECT_EQ(p->getKnob(StpGUI::kRate)->getParameterIndex(), p->getBaseParameterIndex() + 80);
             EXPECT_FLOAT_EQ(p->getKnob(StpGUI::kRate)->getValue(), 0.5f);
         }},
        {"loop start text", 83, 3 * kStpItem,
         [](StpGUI* p) { EXPECT_EQ(p->getSymbolDisplay(StpGUI::kStartText)->getText(), "04"); }},
        {"loop stop text", 84, 9 * kStpItem,
         [](StpGUI* p) { EXPECT_EQ(p->getSymbolDisplay(StpGUI::kStopText)->getText(), "10"); }},
        {"mono", 85, 1.f, [](StpGUI* p) { EXPECT_EQ(p->getOnOffButton(StpGUI::kMono)->getValue(), 1.f); }},
        {"retrigger", 86, 0.f,
         [](StpGUI* p) { EXPECT_EQ(p->getOnOffButton(StpGUI::kRetrigger)->getValue(), 0.f); }},
        {"loop", 87, 0.f, [](StpGUI* p) { EXPECT_EQ(p->getOnOffButton(StpGUI::kLoop)->getValue(), 0.f); }},
    };
    for (int32_t slot : {13, 18}) {
        // Built once per slot, outside the case loop, so that the values of one case remain for
        // the next.
        show();
        for (const Case& c : cases) {
            hostSets(base(slot) + c.offset, c.value);
            panels->onIdle();
            SCOPED_TRACE(c.what);
            c.check(stp(slot));
        }
    }
}

// The rate knob stands for the free rate or the division; host changes of the one it
// does not show leave it alone.
TEST_F(StpGUITest, RateKnobFollowsTheValueItStandsFor) {
    show();
    StpGUI* p = stp(13);
    hostSets(442 + 82, kStpItem);
    hostSets(442 + 80, 0.9f);
    // Item 13 is the division the core starts with, as this test has not set one yet. The knob
    // stays at about 0.6197 although the host has just moved the hidden free rate to 0.9.
    EXPECT_NEAR(p->getKnob(StpGUI::kRate)->getValue(), 13 * kStpItem * 1000 / 21, 1e-4);
    hostSets(442 + 81, 20 * kStpItem);
    EXPECT_NEAR(p->getKnob(StpGUI::kRate)->getValue(), 20 * kStpItem * 1000 / 21, 1e-4);
    // Choosing free mode in the menu brings the free rate back onto the knob.
    vstgui::COptionMenu* mode = p->getOptionMenu(StpGUI::kModeMenu);
    // The 0.9 received while the knob stood for the division must not be lost. No idle tick
    // follows here, so the menu choice itself has to switch the knob over.
    mode->choose(mode, 0);
    EXPECT_FLOAT_EQ(p->getKnob(StpGUI::kRate)->getValue(), 0.9f);
    EXPECT_EQ(p->getKnob(StpGUI::kRate)->getParameterIndex(), 442 + 80);
}

// Calls compute() on a segment with its inputs set directly. The count field gives the number of
// columns to fill, and the points are read from 0 to count - 1.
TEST(StepSegment, BezierSamplesRepeatsAndHold) {
    struct Case {
        const char* what;
        float start, x, y, end;
        int32_t repeats;
        bool hold;
        int32_t count;
        std::function<void(const StepSegment&)> check;
    };
    // Drops of more than half the range: where a rising ramp starts over, or a held
    // step jumps down.
    auto falls = [](const StepSegment& s) {
        // Counting stops one short of the end because each point is compared with the next. A ramp
        // from 0 to 1 repeated n times falls n - 1 times, since the last one ends at the top; a
        // held step from 0.9 to 0.1 falls once in each repeat.
        int32_t n = 0;
        for (int32_t i = 0; i + 1 < s.count; ++i)
            n += s.points[i + 1] < s.points[i] - 0.5f;
        return n;
    };
    const Case cases[] = {
        {"control point on the middle of the line: a straight ramp", 0.f, 0.5f, 0.5f, 1.f, 1, false, 35,
         [](const StepSegment& s) {
             for (int32_t j = 0; j < s.count; ++j)
                 EXPECT_NEAR(s.points[j], j / 34.0, 2e-3) << j;
         }},
        {"42 samples from (0, start) to (1, end), the last inner one just short of u = 1", 0.2f, 0.3f, 0.9f, 0.6f,
         1, false, 71,
         [](const StepSegment& s) {
             // Stops the case here if the count differs, since the checks below index the last
             // samples as 40 and 41.
             ASSERT_EQ(s.sampleCount, 42);
             EXPECT_EQ(s.sampleX[0], 0.f);
             EXPECT_EQ(s.sampleY[0], 0.2f);
             EXPECT_EQ(s.sampleX[41], 1.f);
             EXPECT_EQ(s.sampleY[41], 0.6f);
             // The last inner sample lies close to the end but before it, and the final sample is
             // exactly (1, end), so rounding along the curve cannot move the end level.
             EXPECT_LT(s.sampleX[40], 1.f);
             EXPECT_GT(s.sampleX[40], 0.99999f);
             // Sample x must not step back, or a pixel column could fall between more than one
             // pair of samples.
             for (int32_t i = 0; i + 1 < 42; ++i)
                 EXPECT_LE(s.sampleX[i], s.sampleX[i + 1]) << i;
             EXPECT_FLOAT_EQ(s.points[0], 0.2f);
             EXPECT_FLOAT_EQ(s.points[70], 0.6f);
         }},
        {"bent up: a hump of at most 3/4 between two zero levels", 0.f, 0.5f, 1.f, 0.f, 1, false, 71,
         [](const StepSegment& s) {
             float top = 0.f;
             for (int32_t j = 0; j < s.count; ++j) {
                 // This check has to come before the maximum: std::max(top, NaN) returns top, so a
                 // bad point would otherwise go unnoticed.
                 ASSERT_TRUE(std::isfinite(s.points[j]));
                 top = std::max(top, s.points[j]);
             }
             // The height fits a cubic curve with both inner control points at y 1: halfway along,
             // 3 x 0.5 x 0.5 = 0.75. Column 35 of 0 to 70 is the middle, where the top has to be.
             EXPECT_NEAR(top, 0.75f, 0.01f);
             EXPECT_NEAR(s.points[35], 0.75f, 0.01f);
         }},
        {"start, control y and end equal: flat whatever the control x", 0.4f, 0.9f, 0.4f, 0.4f, 1, false, 35,
         [](const StepSegment& s) {
             for (int32_t j = 0; j < s.count; ++j)
                 EXPECT_EQ(s.points[j], 0.4f) << j;
         }},
        {"two repeats draw the ramp twice", 0.f, 0.5f, 0.5f, 1.f, 2, false, 35,
         [&](const StepSegment& s) {
             EXPECT_EQ(falls(s), 1);
             EXPECT_EQ(s.points[34], 1.f);
         }},
        {"four repeats draw it four times", 0.f, 0.5f, 0.5f, 1.f, 4, false, 71,
         [&](const StepSegment& s) {
             EXPECT_EQ(falls(s), 3);
             EXPECT_EQ(s.points[70], 1.f);
         }},
        {"hold at control x 0 jumps at 1 % of the width", 0.9f, 0.f, 0.5f, 0.1f, 1, true, 71,
         [](const StepSegment& s) {
             // The lower limit leaves the start level one column: 71 x 0.01 = 0.71, so column 0
             // still shows the start and column 1 already shows the end.
             EXPECT_EQ(s.points[0], 0.9f);
             EXPECT_EQ(s.points[1], 0.1f);
         }},
        {"hold at control x 1 jumps at 95 %", 0.9f, 1.f, 0.5f, 0.1f, 1, true, 71,
         [](const StepSegment& s) {
             EXPECT_EQ(s.points[67], 0.9f); // 67 < 71 x 0.95 = 67.45
             EXPECT_EQ(s.points[68], 0.1f);
         }},
        {"hold with two repeats jumps down twice", 0.9f, 0.5f, 0.5f, 0.1f, 2, true, 35,
         [&](const StepSegment& s) { EXPECT_EQ(falls(s), 2); }},
    };
    for (const Case& c : cases) {
        // A new segment for each case, so no points from the previous one can satisfy a check.
        auto s = std::make_unique<StepSegment>();
        s->start = c.start;
        s->controlX = c.x;
        s->controlY = c.y;
        s->end = c.end;
        s->repeats = c.repeats;
        s->hold = c.hold;
        s->count = c.count;
        s->compute();
        SCOPED_TRACE(c.what);
        c.check(*s);
    }
}

// Moving one level keeps the control point where it sat between the two levels; a flat
// step at an extreme level bends by its control x.
TEST_F(StpGUITest, LevelKnobsCarryTheControlPointAlong) {
    struct Case {
        const char* what;
        int32_t firstTag;
        float start, end, x, y;
        Spot at;
        float wantY;
    };
    // With levels 0.2 and 0.6, y 0.4 sits halfway; raising the start to 0.5 puts it at 0.55,
    // raising the end to 0.5 puts it at 0.35. A flat step has no distance to take a share of, so
    // it needs its own rules. At 0 or 1, y goes onto the line between the new levels at control x:
    // from 0.5 down to 0 at x 0.25 that is 0.375.
    const Case cases[] = {
        {"start moves, y keeps its place between the levels", StpGUI::kFirstStartKnob, 0.2f, 0.6f, 0.5f, 0.4f, kTop,
         0.5f + (0.6f - 0.5f) / 0.4f * 0.2f},
        {"end moves", StpGUI::kFirstEndKnob, 0.2f, 0.6f, 0.5f, 0.4f, kTop, 0.2f + (0.5f - 0.2f) / 0.4f * 0.2f},
        {"flat at 0, start raised: y bends by x", StpGUI::kFirstStartKnob, 0.f, 0.f, 0.25f, 0.f, kTop,
         0.5f - 0.5f * 0.25f},
        {"flat at 1, end lowered", StpGUI::kFirstEndKnob, 1.f, 1.f, 0.25f, 1.f, kTop, 1.f - 0.5f * 0.25f},
        {"flat in the middle, start moved: y goes with the start", StpGUI::kFirstStartKnob, 0.3f, 0.3f, 0.25f, 0.3f,
         kTop, 0.5f},
        {"flat in the middle, end moved: y stays at the start", StpGUI::kFirstEndKnob, 0.3f, 0.3f, 0.25f, 0.3f, kTop,
         0.3f},
    };
    for (const Case& c : cases) {
        show();
        // Sets the whole shape anew, so the levels changed by the previous case don't carry over.
        hostShapesStep(13, 6, c.start, c.end, c.x, c.y);
        clickOn(13, c.firstTag + 6, c.at);
        // The control point is checked in the core and in the panel's segment, as the level knob
        // has to change both. Step 7's y is parameter 442 + 48 + 6 = 496.
        EXPECT_NEAR(parameter(442 + 48 + 6), c.wantY, 1e-5) << c.what;
        EXPECT_NEAR(stp(13)->segment(6).controlY, c.wantY, 1e-5) << c.what;
        EXPECT_EQ(stp(13)->selectedStep(), 6) << c.what;
    }
}

TEST_F(StpGUITest, DragHandleMovesTheWholeStepOnlyWhileItFits) {
    show();
    hostShapesStep(13, 2, 0.1f, 0.3f, 0.5f, 0.2f);
    clickOn(13, StpGUI::kFirstHandle + 2, kTop);
    EXPECT_NEAR(parameter(442 + 2), 0.5f, 1e-6);
    EXPECT_NEAR(parameter(442 + 18), 0.7f, 1e-6);
    EXPECT_NEAR(parameter(442 + 50), 0.6f, 1e-6);
    EXPECT_NEAR(stp(13)->getKnob(StpGUI::kFirstEndKnob + 2)->getValue(), 0.7f, 1e-6);

    // From 5/6 the end would pass 1: nothing moves.
    clickOn(13, StpGUI::kFirstHandle + 2, kRight);
    // The move would be 5/6 - 0.5 = 1/3, taking the end to about 1.03. The whole move is refused
    // rather than cut short, which keeps the step's shape.
    EXPECT_NEAR(parameter(442 + 2), 0.5f, 1e-6);
    EXPECT_NEAR(parameter(442 + 18), 0.7f, 1e-6);
    EXPECT_FLOAT_EQ(stp(13)->segment(2).end, 0.7f);
}

TEST_F(StpGUITest, CopyPasteAndReverse) {
    show();
    StpGUI* p = stp(13);
    auto step = [&](int32_t k) {
        // The same order as in the list of sent parameters below, so both can be compared with
        // similar expectations. The repeats differ in scale: the segment holds a count of 1 to 4,
        // the parameter holds (count - 1) / 3, so 3 repeats are sent as about 0.6667.
        const StepSegment& s = p->segment(k);
        return std::vector<float>{s.start, s.controlX, s.controlY, s.end, float(s.repeats), float(s.hold)};
    };
    auto sent = [&](int32_t k) {
        return std::vector<float>{parameter(442 + k), parameter(442 + 32 + k), parameter(442 + 48 + k),
                                  parameter(442 + 16 + k), parameter(442 + 64 + k), parameter(442 + 88 + k)};
    };
    auto press = [&](int32_t tag) { clickOn(13, tag, kMiddle); };
    // The pad hands its y back through its fraction from the top, a rounding away.
    auto expectNear = [](const std::vector<float>& got, const std::vector<float>& want, const char* what) {
        // The sizes must agree before the loop indexes both lists. A failure here leaves the
        // lambda, and the test goes on.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-6) << what << " [" << i << "]";
    };

    // Before any copy the clipboard holds a flat middle step; the selection moves on.
    press(StpGUI::kPaste);
    expectNear(step(0), {0.5f, 0.5f, 0.5f, 0.5f, 1.f, 0.f}, "pasted");
    expectNear(sent(0), {0.5f, 0.5f, 0.5f, 0.5f, 0.f, 0.f}, "sent");
    EXPECT_FLOAT_EQ(p->getKnob(StpGUI::kFirstStartKnob)->getValue(), 0.5f);
    EXPECT_EQ(p->selectedStep(), 1);

    // A copied step fills the following steps, wrapping from step 16 to step 1.
    hostShapesStep(13, 14, 0.1f, 0.8f, 0.3f, 0.6f, 2.f / 3.f, 1.f);
    // Selects step 15 by a modifier click, which leaves its level alone; an ordinary click on the
    // handle would shift the shape about to be copied.
    p->controlModifierClicked(p->getKnob(StpGUI::kFirstHandle + 14), vstgui::kRButton);
    press(StpGUI::kCopy);
    // Copying leaves the selection in place, so the first paste lands on step 15 itself and the
    // second on step 16.
    press(StpGUI::kPaste);
    EXPECT_EQ(p->selectedStep(), 15);
    press(StpGUI::kPaste);
    EXPECT_EQ(p->selectedStep(), 0);
    const std::vector<float> copied{0.1f, 0.3f, 0.6f, 0.8f, 3.f, 1.f};
    expectNear(step(14), copied, "step 15");
    expectNear(step(15), copied, "step 16");
    expectNear(sent(15), {0.1f, 0.3f, 0.6f, 0.8f, 2 * 0.33333334f, 1.f}, "sent for step 16");
    // The joint between the pasted steps follows the new start.
    EXPECT_FLOAT_EQ(p->segment(14).points[static_cast<std::size_t>(p->cellPoints())], 0.1f);

    // Reverse exchanges the levels and mirrors the control point; twice gives it back.
    p->controlModifierClicked(p->getKnob(StpGUI::kFirstStartKnob + 14), vstgui::kShift);
    // Reverse doesn't move the selection on, unlike paste, so the second press further down acts
    // on the same step.
    press(StpGUI::kReverse);
    EXPECT_FLOAT_EQ(p->segment(14).start, 0.8f);
    EXPECT_FLOAT_EQ(p->segment(14).end, 0.1f);
    EXPECT_FLOAT_EQ(p->segment(14).controlX, 1.f - 0.3f);
    EXPECT_NEAR(parameter(442 + 14), 0.8f, 1e-6);
    EXPECT_NEAR(parameter(442 + 46), 0.7f, 1e-6);
    EXPECT_FLOAT_EQ(p->getKnob(StpGUI::kFirstEndKnob + 14)->getValue(), 0.1f);
    // The point after the last column of step 14's cell is the joint to step 15, and it has to
    // follow step 15's new start although step 14 itself was not edited.
    EXPECT_FLOAT_EQ(p->segment(13).points[static_cast<std::size_t>(p->cellPoints())], 0.8f);
    press(StpGUI::kReverse);
    EXPECT_FLOAT_EQ(p->segment(14).start, 0.1f);
    EXPECT_FLOAT_EQ(p->segment(14).end, 0.8f);
    // The expected value repeats both subtractions, because 1 - (1 - 0.3) in float need not equal
    // 0.3 to the last bit.
    EXPECT_FLOAT_EQ(p->segment(14).controlX, 1.f - (1.f - 0.3f));
}

TEST_F(StpGUITest, ModifierClickOnAStepKnobSelectsItAndMovesThePad) {
    show();
    hostShapesStep(13, 9, 0.f, 1.f, 0.3f, 0.8f);
    StpGUI* p = stp(13);
    // The click lands where an ordinary one would set the knob to 0.5, so an end level still at 1
    // proves the modifier click only selects.
    clickOn(13, StpGUI::kFirstEndKnob + 9, kTop, vstgui::kRButton);
    EXPECT_EQ(p->selectedStep(), 9);
    EXPECT_FLOAT_EQ(parameter(442 + 25), 1.f); // the end level was not touched
    EXPECT_EQ(litLamps(13, StpGUI::kFirstSelectedLamp), std::vector<int32_t>{9});
    auto* pad = static_cast<CXypad*>(p->getXyPad(StpGUI::kCurvePad));
    EXPECT_FLOAT_EQ(pad->getXValue(), 0.3f);
    EXPECT_NEAR(pad->getYValue(), 0.8f, 1e-6);
    // A reset of the pad puts the control point midway between the levels.
    EXPECT_FLOAT_EQ(pad->getDefaultYFraction(), 0.5f);
    // Other controls keep their modifier clicks.
    EXPECT_EQ(p->controlModifierClicked(p->getOnOffButton(StpGUI::kMono), vstgui::kRButton), 0);
}

TEST_F(StpGUITest, UndoOfAPadMovePutsTheControlPointBack) {
    show();
    clickOn(18, StpGUI::kCurvePad, {0.25, 0.25 + 1.0 / 55});
    EXPECT_NEAR(parameter(546 + 32), 0.25f, 1e-6);
    EXPECT_NEAR(parameter(546 + 48), 0.75f, 1e-6);
    // One undo has to bring back both coordinates, so a pad move must be a single entry for x and
    // y together.
    panels->getEffect()->undo();
    EXPECT_NEAR(parameter(546 + 32), 0.5f, 1e-6);
    EXPECT_NEAR(parameter(546 + 48), 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(stp(18)->segment(0).controlX, 0.5f);
}

// The engine's step reaches the lamps through the display block at the idle tick;
// positions outside the 16 steps change nothing.
TEST_F(StpGUITest, PlayPositionsLightTheirLamps) {
    show();
    DisplayBlock* block = core->getDisplayBlock();
    struct Case {
        int32_t first, second;
        int32_t wantFirst, wantSecond;
    };
    // The order matters: the refused positions 16, -1 and 99 are expected to leave the lamps of
    // the case before them, 15 and 7. The last case shows that valid positions are still taken
    // afterwards.
    const Case cases[] = {{0, 0, 0, 0}, {3, 7, 3, 7}, {15, 7, 15, 7}, {16, -1, 15, 7}, {-1, 99, 15, 7}, {0, 1, 0, 1}};
    for (const Case& c : cases) {
        block->stepper1Step = c.first;
        block->stepper2Step = c.second;
        panels->onIdle();
        EXPECT_EQ(litLamps(13, StpGUI::kFirstPlayingLamp), std::vector<int32_t>{c.wantFirst}) << c.first;
        EXPECT_EQ(litLamps(18, StpGUI::kFirstPlayingLamp), std::vector<int32_t>{c.wantSecond}) << c.second;
        // A refused position never lights a selection lamp.
        EXPECT_EQ(litLamps(13, StpGUI::kFirstSelectedLamp), std::vector<int32_t>{0});
        EXPECT_EQ(litLamps(18, StpGUI::kFirstSelectedLamp), std::vector<int32_t>{0});
    }
    // The result tells whether the position changed. The last case left step 0 playing, so 0 again
    // gives false, 5 gives true, and -1 is refused.
    EXPECT_FALSE(stp(13)->setPlayPosition(0));
    EXPECT_TRUE(stp(13)->setPlayPosition(5));
    EXPECT_FALSE(stp(13)->setPlayPosition(-1));
}

// The cells and the preview draw one value per pixel column at every zoom, joined from
// step to step.
TEST_F(StpGUITest, CurvesFillTheirDisplaysAtEveryScale) {
    struct Case {
        int32_t scale;
        int32_t cell, preview;
    };
    // The widths don't grow in proportion to the scale number: each step up adds 18 columns to a
    // cell and 36 to the preview. The preview has twice the cell's columns plus one, as in 2 x 35
    // + 1 = 71.
    for (const Case& c : {Case{1, 35, 71}, Case{2, 53, 107}, Case{3, 71, 143}}) {
        show(c.scale, c.scale == 2 ? 3 : 0);
        StpGUI* p = stp(18);
        EXPECT_EQ(p->cellPoints(), c.cell);
        EXPECT_EQ(p->previewPoints(), c.preview);
        // A repeats value of 1/3 means two ramps, so the cell also contains a steep drop that has
        // to be drawn.
        hostShapesStep(18, 4, 0.f, 1.f, 0.5f, 0.5f, 1.f / 3.f);
        const auto segments = p->getWaveDisplay(StpGUI::kFirstCell + 4)->getSegments();
        // A joined line of 35 segments needs 36 points: the cell's 35 columns and the joint to the
        // next step's start.
        EXPECT_EQ(static_cast<int32_t>(segments.size()), c.cell) << "scale " << c.scale;
        for (const auto& [from, to] : segments)
            ASSERT_TRUE(std::isfinite(from.y) && std::isfinite(to.y));
        EXPECT_FALSE(p->getWaveDisplay(StpGUI::kPreview)->getSegments().empty());
        keepRender("step-sequencers-scale" + std::to_string(c.scale));
    }
}

} // namespace
} // namespace orvik::test
