/*
 * Tests the tab strips that pick one page from each of two lower groups, the matrix mode that
 * replaces both groups with a third set of pages, and copy and paste between pages. Clicks go to
 * the selector, and the result is read from the visibility of the page sections, from fields kept
 * by the panel set and from the core's parameters. Those fields outlive a rebuild while the
 * selector and its controls do not, so controls are fetched through the selector each time.
 */
#include "MtxTestSupport.h"

#include "panels/ModLSelector.h"
#include "platform/gui/controls/CKickButton.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CSwitchBase.h"

#include <vector>

namespace orvik::test {
namespace {

constexpr int32_t kModLSlot = 8;

// Ties one group's controls to its pages, which fill count consecutive section slots from
// firstSlot: 9 to 13 for the first group and 14 to 19 for the second. The matrix pages follow at
// 20 to 24.
struct Group {
    int32_t pagesTag, copyTag, pasteTag, firstSlot, count;
};
constexpr Group kA{ModLSelector::kPagesA, ModLSelector::kCopyA, ModLSelector::kPasteA, 9, 5};
constexpr Group kB{ModLSelector::kPagesB, ModLSelector::kCopyB, ModLSelector::kPasteB, 14, 6};

class ModLSelectorTest : public PanelFixture {
protected:
    void SetUp() override { rebuild(); }
    // Also called in the middle of a test; selector has to be looked up again because the previous
    // one belongs to the earlier build.
    void rebuild() {
        build();
        selector = panel<ModLSelector>(kModLSlot);
        ASSERT_NE(selector, nullptr);
    }
    // A click on position k of a tab strip of n positions.
    void clickTab(int32_t tag, int32_t k, int32_t n) {
        vstgui::CControl* tabs = selector->getHorizontalSwitch(tag);
        vstgui::CRect r = tabs->getViewSize();
        tabs->localToFrame(r);
        // Aims at the middle of a segment, away from the borders: position 3 of 5 is at 0.7 of the
        // width.
        click(r.left + (k + 0.5) * r.getWidth() / n, r.top + r.getHeight() / 2);
    }
    void clickOn(vstgui::CView* view) {
        const vstgui::CPoint at = windowCentre(view);
        click(at.x, at.y);
    }
    // The one visible page among count slots from first; -1 for none, -2 for several.
    int32_t shownPage(int32_t first, int32_t count) {
        int32_t shown = -1;
        for (int32_t page = 0; page < count; ++page)
            if (section(first + page)->isVisible())
                shown = shown == -1 ? page : -2;
        return shown;
    }

    ModLSelector* selector = nullptr;
};

TEST_F(ModLSelectorTest, TabsShowOnePageOfEachGroup) {
    for (const Group& g : {kA, kB})
        for (int32_t page : {3, 0, g.count - 1, 1}) {
            clickTab(g.pagesTag, page, g.count);
            EXPECT_EQ(shownPage(g.firstSlot, g.count), page) << g.firstSlot;
        }
    EXPECT_EQ(*panels->lowerPageAField(), 1);
    EXPECT_EQ(*panels->lowerPageBField(), 1);
    // Values between the tab positions truncate: 0.8 of six pages is page 4.
    moveControl(selector->getHorizontalSwitch(kB.pagesTag), 0.8f);
    EXPECT_EQ(shownPage(kB.firstSlot, kB.count), 4);
    // With matrix mode off, none of the five matrix pages may be visible.
    EXPECT_EQ(shownPage(20, 5), -1);
}

TEST_F(ModLSelectorTest, MatrixModeSwapsTheLowerPagesAndOutlivesARebuild) {
    // Checks the whole state at once: the lower pages with their strips and buttons, or the matrix
    // pages with theirs, but never both. It captures this and not the selector, so it still works
    // after rebuild(). With the mode off, matrixPage is not looked at.
    auto expectMatrixMode = [this](bool on, int32_t matrixPage) {
        EXPECT_EQ(*panels->matrixModeField(), on);
        EXPECT_EQ(shownPage(kA.firstSlot, kA.count), on ? -1 : *panels->lowerPageAField());
        EXPECT_EQ(shownPage(kB.firstSlot, kB.count), on ? -1 : *panels->lowerPageBField());
        EXPECT_EQ(shownPage(20, 5), on ? matrixPage : -1);
        for (int32_t tag : {kA.pagesTag, kB.pagesTag})
            EXPECT_EQ(selector->getHorizontalSwitch(tag)->isVisible(), !on) << tag;
        for (int32_t tag : {kA.copyTag, kA.pasteTag, kB.copyTag, kB.pasteTag})
            EXPECT_EQ(selector->getKickButton(tag)->isVisible(), !on) << tag;
        EXPECT_EQ(selector->getHorizontalSwitch(ModLSelector::kMatrixPages)->isVisible(), on);
        EXPECT_EQ(selector->getOnOffButton(ModLSelector::kMatrixMode)->getValue(), on ? 1.0f : 0.0f);
    };
    // Two different pages, so a mix-up of the groups or a reset to the first page would show when
    // the mode is left.
    clickTab(kA.pagesTag, 2, kA.count);
    clickTab(kB.pagesTag, 5, kB.count);
    expectMatrixMode(false, 0);

    clickOn(selector->getOnOffButton(ModLSelector::kMatrixMode));
    expectMatrixMode(true, 0);
    // Turning it on again changes nothing.
    moveControl(selector->getOnOffButton(ModLSelector::kMatrixMode), 1.0f);
    expectMatrixMode(true, 0);
    clickTab(ModLSelector::kMatrixPages, 3, 5);
    expectMatrixMode(true, 3);

    rebuild();
    expectMatrixMode(true, 3);
    // The new strip has to start at the stored page: page 3 of 5 is 3 / 4 = 0.75.
    EXPECT_NEAR(selector->getHorizontalSwitch(ModLSelector::kMatrixPages)->getValue(), 0.75f, 1e-6f);

    clickOn(selector->getOnOffButton(ModLSelector::kMatrixMode));
    expectMatrixMode(false, 3);
    EXPECT_EQ(shownPage(kA.firstSlot, kA.count), 2);
    EXPECT_EQ(shownPage(kB.firstSlot, kB.count), 5);
    // The last of six pages is 5 / 5 = 1.0.
    EXPECT_NEAR(selector->getHorizontalSwitch(kB.pagesTag)->getValue(), 1.0f, 1e-6f);
}

// Copy takes the shown page's settings; paste writes them into the shown page of either
// group when it holds the same kind of settings.
TEST_F(ModLSelectorTest, CopyAndPasteBetweenPagesOfTheSameKind) {
    // A run of consecutive parameters that holds one page's settings; the arrays below are indexed
    // by page.
    struct Block {
        int32_t first, count;
    };
    const Block blocksA[] = {{113, 16}, {129, 16}, {177, 16}, {193, 16}, {442, 104}};
    const Block blocksB[] = {{145, 16}, {161, 16}, {209, 16}, {225, 16}, {546, 104}, {650, 56}};
    struct Case {
        const char* name;
        bool fromA;
        int32_t fromPage;
        bool toA;
        int32_t toPage;
        bool pasted;
    };
    const Case cases[] = {
        {"envelope 1 to envelope 4", true, 0, false, 1, true},
        {"LFO 2 to LFO 3", true, 3, false, 2, true},
        {"step sequencer 1 to 2", true, 4, false, 4, true},
        {"envelope 3 to envelope 2", false, 0, true, 1, true},
        {"LFO 4 to LFO 1", false, 3, true, 2, true},
        {"arpeggiator to step sequencer 2", false, 5, false, 4, false},
        {"LFO 1 to envelope 1", true, 2, true, 0, false},
        {"envelope 2 to LFO 4", true, 1, false, 3, false},
    };

    // Nothing to paste yet.
    clickOn(selector->getKickButton(kA.pasteTag));
    // With nothing copied so far, paste must not send a single message to the core.
    EXPECT_TRUE(takeToCore().empty());

    float seed = 0.05f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Group& from = c.fromA ? kA : kB;
        const Group& to = c.toA ? kA : kB;
        const Block& source = (c.fromA ? blocksA : blocksB)[c.fromPage];
        const Block& target = (c.toA ? blocksA : blocksB)[c.toPage];
        // A new seed for each case keeps its values apart from what the previous one left. The
        // remainder wraps after 100 parameters, so values stay below 1: the step sequencer starts
        // at 0.35 and peaks at 0.845.
        seed += 0.1f;
        std::vector<float> before;
        for (int32_t i = 0; i < source.count; ++i)
            core->setParameter(source.first + i, seed + 0.005f * static_cast<float>(i % 100), true, false);
        panels->onIdle();
        for (int32_t i = 0; i < target.count; ++i)
            before.push_back(parameter(target.first + i));

        clickTab(from.pagesTag, c.fromPage, from.count);
        clickOn(selector->getKickButton(from.copyTag));
        clickTab(to.pagesTag, c.toPage, to.count);
        // Empties the queue, so that what is read after the paste comes from the paste alone.
        takeToEditor();
        clickOn(selector->getKickButton(to.pasteTag));

        const std::vector<PluginBase::ToUI> refreshes = takeToEditor();
        // A paste refreshes each parameter of the target exactly once, in rising order; a refused
        // one refreshes nothing.
        EXPECT_EQ(refreshes.size(), c.pasted ? static_cast<std::size_t>(target.count) : 0u);
        for (int32_t i = 0; i < target.count; ++i) {
            const float expected = c.pasted ? parameter(source.first + i) : before[static_cast<std::size_t>(i)];
            EXPECT_EQ(parameter(target.first + i), expected) << target.first + i;
            // The size check above does not stop the test, so the index is tested again before the
            // list is read.
            if (c.pasted && static_cast<std::size_t>(i) < refreshes.size()) {
                EXPECT_EQ(refreshes[static_cast<std::size_t>(i)].kind, ToUIMessage::ParameterChanged);
                EXPECT_EQ(refreshes[static_cast<std::size_t>(i)].index, target.first + i);
                EXPECT_EQ(refreshes[static_cast<std::size_t>(i)].value, expected);
            }
        }
    }
}

} // namespace
} // namespace orvik::test
