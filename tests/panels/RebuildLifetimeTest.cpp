#include "StepPanelTestSupport.h"

#include "core/queues/DisplayBlock.h"
#include "panels/ArpGUI.h"
#include "panels/McrGUI.h"
#include "panels/ModLSelector.h"
#include "panels/OscSelector.h"
#include "panels/StpGUI.h"

namespace orvik::test {
namespace {

// What a user changes in the open editor that makes it build every view anew.
struct Rebuild {
    const char* name;
    int32_t kind;
    float value;
};

// An undo entry and both clipboards are made with the views of one build, and used after
// the editor's idle tick rebuilt the window for a new theme, scale or panel choice: the
// sections that made them are gone by then.
class RebuildLifetimeTest : public StepPanelFixture {
protected:
    void rebuildFor(const Rebuild& change) {
        panels->postToEditor(ToUIMessage{change.kind, 0, change.value});
        panels->onIdle();
    }
    void clickButton(Section* s, int32_t tag) { clickOn(s->getKickButton(tag), kMiddle); }
};

TEST_F(RebuildLifetimeTest, UndoAndClipboardsOutliveARebuildOfTheViews) {
    const Rebuild changes[] = {{"theme", ToUIMessage::SetTheme, 2.0f},
                               {"scale", ToUIMessage::SetGuiScale, 2.0f},
                               {"panel", ToUIMessage::SetPerformancePanelVisible, 1.0f}};
    constexpr int32_t kOsc1 = 25, kOsc2 = 44, kSeq1 = 442, kSeq2 = 546;
    for (const Rebuild& change : changes) {
        SCOPED_TRACE(change.name);
        // The lower rows show step sequencer 1 (A) and 2 (B), oscillator 1 is shown.
        *panels->oscPageField() = 0;
        showPages(4, 4, 1, 0);
        hostSets(kOsc1 + 3, 0.125f);
        hostSets(kSeq1 + 5, 0.875f);
        hostSets(kSeq2 + 5, 0.25f);
        clickButton(section(1), OscSelector::kCopyTag);
        clickButton(section(8), ModLSelector::kCopyA);
        // The pad of sequencer 2 moves: its entry names the section of this build.
        clickOn(panel<StpGUI>(18)->getXyPad(StpGUI::kCurvePad)->padControl(), {0.25, 0.25 + 1.0 / 55});
        ASSERT_NEAR(parameter(kSeq2 + 32), 0.25f, 1e-6);

        rebuildFor(change);
        ASSERT_NE(panel<StpGUI>(18), nullptr);

        panels->getEffect()->undo();
        EXPECT_NEAR(parameter(kSeq2 + 32), 0.5f, 1e-6) << "the pad of the new build moved back";
        EXPECT_FLOAT_EQ(panel<StpGUI>(18)->segment(0).controlX, 0.5f);
        EXPECT_TRUE(panels->getEffect()->canRedo());

        panel<OscSelector>(1)->selectPage(1);
        clickButton(section(1), OscSelector::kPasteTag);
        EXPECT_FLOAT_EQ(parameter(kOsc2 + 3), 0.125f) << "oscillator 1 pasted into oscillator 2";
        clickButton(section(8), ModLSelector::kPasteB);
        EXPECT_FLOAT_EQ(parameter(kSeq2 + 5), 0.875f) << "sequencer 1 pasted into sequencer 2";

        panels->getEffect()->clearUndoHistory();
    }
}

// A build shows what the engine plays from the start: the step lamps and the routing
// lamps take the display block's values in the build itself, before any idle tick.
TEST_F(RebuildLifetimeTest, ABuildShowsTheDisplayBlockAtOnce) {
    DisplayBlock* block = core->getDisplayBlock();
    block->stepper1Step = 3;
    block->arpStep = 6;
    const int32_t routed[5] = {0, 1, 1, 0, 1};
    std::copy(routed, routed + 5, block->sourceRouted);
    *panels->lowerPageAField() = 4;
    *panels->lowerPageBField() = 5;
    build(0, 1, true);
    EXPECT_EQ(litLamps(panel<StpGUI>(13), StpGUI::kFirstPlayingLamp), std::vector<int32_t>{3});
    EXPECT_EQ(litLamps(panel<ArpGUI>(19), ArpGUI::kFirstLamp), std::vector<int32_t>{6});
    // The panel lights its lamps on the frame's own idle work, which needs no editor tick.
    frame->idle();
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(section(33)->getMovieBitmap(McrGUI::kFirstLamp + i)->getValue(), routed[i]) << i;
}

} // namespace
} // namespace orvik::test
