#include "OscPanelTestSupport.h"

#include "panels/OscSelector.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CKickButton.h"
#include "platform/gui/controls/CSwitchBase.h"

namespace orvik::test {
namespace {

class OscSelectorTest : public OscPanelFixture {
protected:
    OscSelector* selector() { return panel<OscSelector>(1); }
    std::vector<int32_t> visiblePages() {
        std::vector<int32_t> shown;
        for (int32_t page = 0; page < 4; ++page)
            if (section(3 + page)->isVisible())
                shown.push_back(page);
        return shown;
    }
    void clickTab(int32_t page) { clickAt(selector(), selector()->getHorizontalSwitch(0), (page + 0.5) / 4.0); }
    void clickButton(int32_t tag) { clickAt(selector(), selector()->getKickButton(tag)); }
    static int32_t oscParameter(int32_t osc, int32_t offset) { return 25 + 19 * osc + offset; }
};

// A click on each tab shows that oscillator's page alone, at every scale and with the
// performance strip moving the window's sections.
TEST_F(OscSelectorTest, TabClickShowsExactlyThatPage) {
    for (int32_t scale : {1, 3}) {
        build(0, scale, scale == 3);
        ASSERT_NE(selector(), nullptr);
        for (int32_t page : {2, 0, 3, 1}) {
            clickTab(page);
            EXPECT_EQ(visiblePages(), std::vector<int32_t>{page}) << "scale " << scale;
            EXPECT_EQ(*panels->oscPageField(), page);
            EXPECT_FLOAT_EQ(selector()->getHorizontalSwitch(0)->getValue(), page / 3.0f);
        }
    }
}

// The tab value is read as int(v x 3.99); selectPage ignores pages outside 0-3, and the
// chosen page survives a rebuild of the views.
TEST_F(OscSelectorTest, TabValuesAndSelectPageBounds) {
    build();
    auto* tabs = selector()->getHorizontalSwitch(0);
    const struct {
        float value;
        int32_t page;
    } cases[] = {{0.0f, 0}, {0.26f, 1}, {0.5f, 1}, {0.75f, 2}, {0.76f, 3}, {1.0f, 3}};
    for (const auto& c : cases) {
        tabs->setValue(c.value);
        selector()->valueChanged(tabs);
        EXPECT_EQ(visiblePages(), std::vector<int32_t>{c.page}) << c.value;
    }
    selector()->selectPage(1);
    for (int32_t ignored : {4, -1, 100}) {
        selector()->selectPage(ignored);
        EXPECT_EQ(visiblePages(), std::vector<int32_t>{1}) << ignored;
        EXPECT_EQ(*panels->oscPageField(), 1);
    }
    build(2, 2);
    EXPECT_EQ(visiblePages(), std::vector<int32_t>{1});
    EXPECT_FLOAT_EQ(selector()->getHorizontalSwitch(0)->getValue(), 1 / 3.0f);
}

// Paste before any copy changes nothing; oscillator 1 copied and pasted on pages 2 to 4
// gives all four the same 19 values, one refresh message per value pasted.
TEST_F(OscSelectorTest, CopyOneOscillatorPasteIntoTheOthers) {
    build();
    // Distinct settings per oscillator, as the parameters hold them (lists keep whole items).
    float held[4][19];
    for (int32_t osc = 0; osc < 4; ++osc)
        for (int32_t i = 0; i < 19; ++i) {
            core->setParameter(oscParameter(osc, i), 0.01f * static_cast<float>(i + 1) + 0.2f * osc, false, false);
            held[osc][i] = core->getParameter(oscParameter(osc, i));
        }
    takeToEditor();

    clickTab(1);
    clickButton(OscSelector::kPasteTag);
    EXPECT_TRUE(takeParameterChanges().empty());
    for (int32_t i = 0; i < 19; ++i)
        EXPECT_FLOAT_EQ(parameter(oscParameter(1, i)), held[1][i]);

    clickTab(0);
    clickButton(OscSelector::kCopyTag);
    EXPECT_TRUE(selector()->hasClipboard());
    std::vector<PluginBase::ToUI> changes;
    for (int32_t page : {1, 2, 3}) {
        clickTab(page);
        clickButton(OscSelector::kPasteTag);
        auto pasted = takeParameterChanges();
        changes.insert(changes.end(), pasted.begin(), pasted.end());
    }
    EXPECT_EQ(changes.size(), 57u);
    for (int32_t osc = 1; osc < 4; ++osc)
        for (int32_t i = 0; i < 19; ++i)
            EXPECT_FLOAT_EQ(parameter(oscParameter(osc, i)), held[0][i]) << "osc " << osc + 1 << " offset " << i;
    for (const auto& m : changes)
        EXPECT_FLOAT_EQ(m.value, held[0][(m.index - 25) % 19]) << m.index;

    // On the next tick the pasted pages show the copied settings.
    for (const auto& m : changes)
        panels->postToEditor(m);
    panels->onIdle();
    for (int32_t osc = 1; osc < 4; ++osc)
        EXPECT_FLOAT_EQ(section(3 + osc)->getKnob(3)->getValue(), held[0][4]) << "osc " << osc + 1;
}

} // namespace
} // namespace orvik::test
