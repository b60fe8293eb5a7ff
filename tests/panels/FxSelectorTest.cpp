#include "FxTestSupport.h"

#include <string>

namespace orvik::test {
namespace {

class FxSelectorTest : public FxPanelFixture {
protected:
    // The effect page slots that are visible.
    std::vector<int32_t> visiblePages() {
        std::vector<int32_t> shown;
        for (int32_t slot = 26; slot <= 30; ++slot)
            if (section(slot)->isVisible())
                shown.push_back(slot);
        return shown;
    }
    vstgui::CHorizontalSwitch* pageSwitch() { return section(kSelectorSlot)->getHorizontalSwitch(5); }
};

// A tab shows its page alone, sends no parameter, and the page outlives a rebuild at
// another scale, where the switch shows it again.
TEST_F(FxSelectorTest, TabsShowOnePageThatOutlivesARebuild) {
    struct Case {
        int32_t tab;
        int32_t scale;
    };
    const Case cases[] = {{1, 1}, {4, 2}, {0, 3}, {3, 1}, {2, 2}};
    build(0, 1);
    EXPECT_EQ(visiblePages(), std::vector<int32_t>{26}) << "the shaper first";
    for (const Case& c : cases) {
        SCOPED_TRACE("tab " + std::to_string(c.tab));
        showEffectPage(c.tab);
        EXPECT_EQ(visiblePages(), std::vector<int32_t>{26 + c.tab});
        EXPECT_EQ(*panels->effectPageField(), c.tab);
        EXPECT_FLOAT_EQ(pageSwitch()->getValue(), c.tab * 0.25f);
        for (const auto& m : takeToCore())
            EXPECT_NE(m.kind, FromUIMessage::SetParameter) << "switching pages sends nothing";
        build(0, c.scale);
        EXPECT_EQ(visiblePages(), std::vector<int32_t>{26 + c.tab});
        EXPECT_FLOAT_EQ(pageSwitch()->getValue(), c.tab * 0.25f);
    }
}

// The page is int(v x 4.99) of the switch value, so values between the tabs' round down.
TEST_F(FxSelectorTest, SwitchValueSelectsThePage) {
    const std::pair<float, int32_t> cases[] = {{0.0f, 0}, {0.25f, 1}, {0.5f, 2}, {0.74f, 3}, {1.0f, 4}, {0.2f, 0}};
    build();
    for (const auto& [value, page] : cases) {
        pageSwitch()->setValue(value);
        section(kSelectorSlot)->valueChanged(pageSwitch());
        EXPECT_EQ(visiblePages(), std::vector<int32_t>{26 + page}) << value;
        EXPECT_EQ(*panels->effectPageField(), page);
    }
}

} // namespace
} // namespace orvik::test
