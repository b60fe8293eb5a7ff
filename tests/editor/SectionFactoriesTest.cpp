#include "EditorTestSupport.h"

#include "platform/gui/text/CTextLabel.h"

namespace orvik::test {
namespace {

class SectionFactoriesTest : public EditorFixture {
protected:
    Section* makeSection(int32_t theme, int32_t scale) {
        core->getChunk()->setThemeId(theme);
        core->getChunk()->setGuiScale(static_cast<uint8_t>(scale));
        editor->setZoom(static_cast<float>((scale - 1) * 0.5 + 1.0));
        editor->preloadBitmaps(theme, scale);
        return new Section(impl, 7, 101, vstgui::CRect(0, 0, 400, 300), nullptr, nullptr);
    }
    ~SectionFactoriesTest() override { editor->releaseBitmaps(); }
};

TEST_F(SectionFactoriesTest, TextLabelsAreZoomedAlignedAndPlacedInTheirContainer) {
    Section* section = makeSection(1, 2);
    vstgui::CRect rect(10, 20, 110, 40);
    vstgui::CTextLabel* label = section->addTextLabel(rect, "Cutoff", vstgui::kRightText, 64);
    EXPECT_EQ(rect, vstgui::CRect(15, 30, 165, 60)) << "the caller's rectangle is zoomed in place";
    EXPECT_EQ(label->getViewSize(), rect);
    EXPECT_EQ(label->getText(), "Cutoff");
    EXPECT_EQ(label->getHoriAlign(), vstgui::kRightText);
    EXPECT_EQ(label->getStyle(), 64);
    EXPECT_EQ(label->getParentView(), section);

    auto* box = new vstgui::CViewContainer(vstgui::CRect(0, 0, 200, 200));
    section->addView(box);
    vstgui::CRect other(0, 0, 10, 10);
    EXPECT_EQ(section->addTextLabel(other, "x", vstgui::kLeftText, 0, box)->getParentView(), box);
    section->forget();
}

TEST(HighlightRectTest, GrowsZoomsAndNudgesPerScale) {
    struct Case {
        float zoom;
        int32_t dragId, kind;
        bool source;
        vstgui::CRect want;
    };
    const Case cases[] = {
        {1.0f, 0, 1, false, {94, 95, 126, 125}},      {1.0f, 0, 1, true, {94, 94, 126, 124}},
        {1.5f, 0, 1, false, {144, 143.5, 192, 188.5}}, {1.5f, 0, 2, false, {143, 144.5, 191, 189.5}},
        {1.5f, 288, 1, true, {145, 142, 193, 187}},    {1.5f, 408, 2, true, {144, 143, 192, 188}},
        {2.0f, 318, 2, false, {194, 195, 258, 255}},   {2.0f, 0, 1, true, {194, 193, 258, 253}},
    };
    for (const Case& c : cases) {
        const vstgui::CRect r = Section::highlightRect(vstgui::CRect(100, 100, 120, 120), c.zoom, c.dragId, c.kind,
                                                       c.source);
        EXPECT_EQ(r, c.want) << c.zoom << " " << c.dragId << " " << c.kind << " " << c.source << ": " << r.left
                             << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

} // namespace
} // namespace orvik::test
