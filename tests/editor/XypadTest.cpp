/*
 * Feeds pointer events to an XY pad and checks the value pairs its panel hears, the handle's
 * position, the undo steps and the drawn frame. Values come from the pad's rectangle: x grows to
 * the right, y upward, both from 0 to 1. A drag reports to the panel and records an undo step,
 * whereas setPosition moves the handle silently. The fixture's set-up must create the section
 * before the pad can be added and registered there.
 */
#include "ControlTestSupport.h"

#include "editor/CXypad.h"

namespace orvik::test {
namespace {

// A pad 100 x 50 at (10, 20), as the step sequencer lays one out at 100 %.
class XypadTest : public ControlFixture {
protected:
    void SetUp() override {
        setUpEditor(0, 1);
        pad = new CXypad(vstgui::CRect(10, 20, 110, 70), section, 17, 9);
        section->addView(pad);
        section->registerXyPad(17, pad);
    }
    // Pairs of x and y in the order the panel received them. The reference lets a test clear the
    // list before the step it wants to observe.
    std::vector<std::pair<float, float>>& heard() { return section->padValues; }

    CXypad* pad = nullptr;
};

// The pad spans x 10 to 110 and y 20 to 70. The centre pointer y 46 becomes 45, and (70 - 45) / 50
// = 0.5. A crossed edge is pulled in by one pixel: x = 400 counts as 109 and gives 0.99, while x =
// 110 exactly still gives 1.
TEST_F(XypadTest, PointerPositionsGiveValuesKeptOnePixelInsideCrossedEdges) {
    struct Case {
        double x, y;
        float wantX, wantY;
        const char* what;
    };
    // y is measured one pixel above the pointer, and grows upward.
    const Case cases[] = {
        {60, 46, 0.5f, 0.5f, "centre"},
        {10, 46, 0.f, 0.5f, "exactly on the left edge"},
        {-50, 46, 0.01f, 0.5f, "far left: one pixel inside"},
        {110, 46, 1.f, 0.5f, "exactly on the right edge"},
        {400, 46, 0.99f, 0.5f, "far right: one pixel inside"},
        {60, 21, 0.5f, 1.f, "one pixel below the top edge"},
        {60, 5, 0.5f, 0.98f, "above the top edge"},
        {60, 71, 0.5f, 0.f, "one pixel below the bottom edge"},
        {60, 150, 0.5f, 0.02f, "further below"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(down(60, 46), vstgui::kMouseEventHandled);
        // Drops the press's own report, so that only the move is judged. Nothing is rendered in
        // between, so even the centre case, which moves to the pressed point, must report again.
        heard().clear();
        move(c.x, c.y);
        ASSERT_FALSE(heard().empty()) << c.what;
        EXPECT_NEAR(heard().back().first, c.wantX, 1e-6) << c.what;
        EXPECT_NEAR(heard().back().second, c.wantY, 1e-6) << c.what;
        up(c.x, c.y);
        EXPECT_FALSE(pad->isDragging());
    }
}

TEST_F(XypadTest, PressMovesTheHandleThereAndEveryPressRecordsOneUndoStep) {
    down(35, 31);
    EXPECT_EQ(pad->getHandlePosition(), vstgui::CPoint(35, 30));
    ASSERT_EQ(heard().size(), 1u);
    // From the handle at (35, 30): (35 - 10) / 100 = 0.25 and (70 - 30) / 50 = 0.8.
    EXPECT_FLOAT_EQ(pad->getXValue(), 0.25f);
    EXPECT_FLOAT_EQ(pad->getYValue(), 0.8f);
    // Holding still after the handle was drawn reports nothing more.
    render();
    move(35, 31);
    EXPECT_EQ(heard().size(), 1u);
    up(35, 31);
    EXPECT_TRUE(impl->canUndo());
    impl->undo();
    EXPECT_FALSE(impl->canUndo()) << "one press, one undo step";
}

// Left and right held together count as another button too. The events are still answered as
// handled, although nothing moves or is recorded.
TEST_F(XypadTest, OtherButtonsChangeNothing) {
    for (int32_t buttons : {int32_t(vstgui::kRButton), int32_t(vstgui::kMButton), vstgui::kLButton | vstgui::kRButton}) {
        EXPECT_EQ(down(35, 31, buttons), vstgui::kMouseEventHandled);
        move(80, 60, buttons);
        up(80, 60, buttons);
    }
    EXPECT_TRUE(heard().empty());
    EXPECT_FALSE(impl->canUndo());
    EXPECT_FALSE(pad->isDragging());
}

TEST_F(XypadTest, CtrlPressReportsTheDefaultsThenThePressedPoint) {
    pad->setDefaultX(0.5f);
    // The fraction is measured from the top, so 0.2 is reported as 0.8. The pressed point has the
    // same y value, and only x tells the two reports apart.
    pad->setDefaultYFraction(0.2f);
    down(35, 31, vstgui::kLButton | vstgui::kControl);
    ASSERT_EQ(heard().size(), 2u);
    EXPECT_FLOAT_EQ(heard()[0].first, 0.5f);
    EXPECT_FLOAT_EQ(heard()[0].second, 0.8f);
    EXPECT_FLOAT_EQ(heard()[1].first, 0.25f);
    EXPECT_FLOAT_EQ(heard()[1].second, 0.8f);
    up(35, 31, vstgui::kLButton | vstgui::kControl);
}

TEST_F(XypadTest, UndoingADragRestoresBothValuesAndRedoReturns) {
    pad->setPosition(0.3f, 0.6f);
    down(60, 46);
    move(100, 25);
    up(100, 25);
    const float afterX = pad->getXValue(), afterY = pad->getYValue();
    heard().clear();

    impl->undo();
    EXPECT_FLOAT_EQ(pad->getXValue(), 0.3f);
    EXPECT_FLOAT_EQ(pad->getYValue(), 0.6f);
    ASSERT_EQ(heard().size(), 1u) << "the panel sets its parameters as a drag would";
    EXPECT_FLOAT_EQ(heard()[0].second, 0.6f);
    // Back from values to pixels: 10 + 0.3 * 100 = 40 and 70 - 0.6 * 50 = 40.
    EXPECT_NEAR(pad->getHandlePosition().x, 40, 1e-4);
    EXPECT_NEAR(pad->getHandlePosition().y, 40, 1e-4);

    impl->redo();
    EXPECT_FLOAT_EQ(pad->getXValue(), afterX);
    EXPECT_FLOAT_EQ(pad->getYValue(), afterY);
}

TEST_F(XypadTest, SetPositionMarksDirtyOnlyForNewValuesAndNeverReports) {
    pad->setPosition(0.3f, 0.7f);
    EXPECT_TRUE(pad->isDirty());
    render();
    EXPECT_FALSE(pad->isDirty());
    pad->setPosition(0.3f, 0.7f);
    EXPECT_FALSE(pad->isDirty());
    // A change in one of the two values is enough to ask for a redraw.
    pad->setPosition(0.3f, 0.71f);
    EXPECT_TRUE(pad->isDirty());
    EXPECT_TRUE(heard().empty());
}

TEST_F(XypadTest, HandleIsDrawnAroundItsPositionInItsColour) {
    pad->setPosition(0.5f, 0.5f); // handle at (60, 45), half size 4
    render();
    // The stroke runs along the inside of (56, 40)-(66, 50).
    EXPECT_EQ(pixel(56, 45), CXypad::kHandleColor);
    // The right edge at 66 is exclusive, so 65 is the last column the stroke can fill.
    EXPECT_EQ(pixel(65, 45), CXypad::kHandleColor);
    EXPECT_EQ(pixel(60, 40), CXypad::kHandleColor);
    EXPECT_NE(pixel(60, 45), CXypad::kHandleColor) << "only the frame is drawn";
    keepRender("xypad");
}

} // namespace
} // namespace orvik::test
