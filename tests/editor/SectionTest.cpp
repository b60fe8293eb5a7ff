/*
 * Checks a section on its own: the state it has after construction, the frame it reports, the
 * calls it hands on to the editor's implementation, and the arithmetic that places its controls.
 * makeSection() sets theme, scale and zoom before it constructs, since the section takes them from
 * the editor and its core. The caller holds the new section's reference and gives it up with
 * forget(), unless a frame has taken the section over.
 */
#include "EditorTestSupport.h"

#include "platform/gui/CBitmap.h"
#include "platform/gui/VSTGUIEditorInterface.h"

namespace orvik::test {
namespace {

class SectionTest : public EditorFixture {
protected:
    // A section made the way the editor build makes one, at a theme and scale.
    Section* makeSection(int32_t theme, int32_t scale, vstgui::CFrame* frame = nullptr,
                         vstgui::CBitmap* background = nullptr) {
        core->getChunk()->setThemeId(theme);
        core->getChunk()->setGuiScale(static_cast<uint8_t>(scale));
        // Scales 1, 2 and 3 give zooms of 1.0, 1.5 and 2.0.
        editor->setZoom(static_cast<float>((scale - 1) * 0.5 + 1.0));
        return new Section(impl, 9, 113, vstgui::CRect(55, 300, 381, 500), frame, background);
    }
};

TEST_F(SectionTest, ConstructionTakesRectangleBackgroundZoomAndTheme) {
    editor->preloadBitmaps(2, 2);
    vstgui::CBitmap* background = editor->getBitmap(6);
    Section* section = makeSection(2, 2, nullptr, background);
    // The rectangle is kept as passed, not multiplied by the zoom of 1.5.
    EXPECT_EQ(section->getViewSize(), vstgui::CRect(55, 300, 381, 500));
    EXPECT_EQ(section->getBackground(), background);
    EXPECT_EQ(background->getNbReference(), 2) << "the section keeps its own reference";
    EXPECT_TRUE(section->getTransparency());
    EXPECT_FLOAT_EQ(section->getSectionZoom(), 1.5f);
    EXPECT_EQ(section->getSectionTheme(), 2);
    EXPECT_EQ(section->getSlot(), 9);
    EXPECT_EQ(section->getBaseParameterIndex(), 113);
    EXPECT_EQ(section->getTarget(), impl);
    section->forget();
    EXPECT_EQ(background->getNbReference(), 1);
}

TEST_F(SectionTest, FrameIsTheConstructionFrameUntilAttached) {
    vstgui::VSTGUIEditorInterface host;
    auto* given = new vstgui::CFrame(vstgui::CRect(0, 0, 912, 535), &host);
    auto* other = new vstgui::CFrame(vstgui::CRect(0, 0, 912, 535), &host);
    other->open(nullptr, vstgui::PlatformType::kOffscreen);
    Section* section = makeSection(0, 1, given);
    EXPECT_EQ(section->getFrame(), given);
    // `other` takes over the section's reference here, so the test has no section->forget();
    // releasing the frame releases the section too.
    other->addView(section);
    EXPECT_EQ(section->getFrame(), other);
    other->forget();
    given->forget();
}

TEST_F(SectionTest, OperationsOnTheSectionReachTheEditorsImplementation) {
    Section* section = makeSection(0, 1);
    // Calling through the base type shows that the overrides forward, not just functions of the
    // section itself.
    EffectBase& asEffect = *section;
    asEffect.setParameterFromGui(120, 0.4f);
    const auto sent = takeToCore();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].index, 120);
    EXPECT_EQ(asEffect.getLock(), impl->getLock());
    EXPECT_EQ(asEffect.getBank(), core->getBank());
    // The item is handed over to the undo list, so the test does not delete it.
    asEffect.pushUndo(new ParameterUndoItem(120, 0.1f, impl));
    EXPECT_TRUE(impl->canUndo());
    section->forget();
}

TEST_F(SectionTest, ControlsArePlacedByZoomCutAndThemeOffset) {
    struct Case {
        int32_t baseId;
        double x, y;
        int32_t theme, scale;
        double wantX, wantY;
    };
    // Base 601 in theme 3 and base 602 in theme 4 move by -8 on both axes before zooming: (100 -
    // 8) x 1.5 = 138 and (40 - 8) x 1.5 = 48. The same base 601 in theme 2 stays at 100 x 2 = 200.
    // Fractions are dropped, not rounded, as in 17 x 1.5 = 25.5 giving 25.
    const Case cases[] = {
        {401, 208, 41, 0, 2, 312, 61},  // 1.5 x 41 = 61.5, cut
        {401, 208, 41, 2, 3, 416, 82},  {401, 208, 41, 4, 1, 208, 41},
        {401, 17, 53, 1, 2, 25, 79},    {601, 100, 40, 3, 1, 92, 32},
        {601, 100, 40, 3, 2, 138, 48},  {602, 100, 40, 4, 3, 184, 64},
        {601, 100, 40, 2, 3, 200, 80},  {602, 33, 33, 0, 2, 49, 49},
    };
    for (const Case& c : cases) {
        // Theme and scale differ from case to case, so each one needs a section of its own.
        Section* section = makeSection(c.theme, c.scale);
        const vstgui::CPoint p = section->controlOrigin(c.baseId, c.x, c.y, section->getSectionTheme());
        EXPECT_EQ(p.x, c.wantX) << c.baseId << " theme " << c.theme << " scale " << c.scale;
        EXPECT_EQ(p.y, c.wantY) << c.baseId << " theme " << c.theme << " scale " << c.scale;
        section->forget();
    }
}

} // namespace
} // namespace orvik::test
