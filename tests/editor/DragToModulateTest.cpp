/*
 * Tests dragging a knob or slider onto a modulation selector to assign it there. A
 * KnobDragMouseObserver registered on the frame sees the mouse before the controls do: a drag
 * gesture on a control that some shown selector accepts lights those selectors, and releasing over
 * one writes the control's id into the selector's parameter. Other presses go on to the control,
 * which CountingKnob makes visible. The tests send mouse input through the frame and read the
 * result from the bank, the undo history, the two message queues and the overlay.
 */
#include "ControlTestSupport.h"

#include "core/params/ParameterRegistry.h"
#include "editor/CAnimKnobM.h"
#include "editor/HighlightView.h"
#include "editor/KnobDragMouseObserver.h"
#include "platform/gui/controls/CSlider.h"
#include "presets/Bank.h"

namespace orvik::test {
namespace {

// The normalized distance between neighbouring ids in a selector's list, 1/999. Id 45 is thus
// stored as about 0.045045.
constexpr float kListStep = 0.001001001f;

// A knob that counts the presses that reach it.
class CountingKnob : public CAnimKnobM {
public:
    using CAnimKnobM::CAnimKnobM;
    // Counts first and then passes the press on, so the knob behaves as usual.
    vstgui::CMouseEventResult onMouseDown(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override {
        ++presses;
        return CAnimKnobM::onMouseDown(where, buttons);
    }
    int presses = 0;
};

// A filter-like section with knobs for cutoff (103), macro 1 (714) and a parameter no
// selector takes (2), a wheel slider (720), and a matrix-like section with one source
// and one target selector, each marked for drops.
class DragToModulateTest : public ControlFixture {
protected:
    void SetUp() override {
        setUpEditor(0, 1, 912, 535);
        // The section made by setUpEditor covers the whole frame, while these tests need two
        // smaller ones side by side with free space around them. Slot 7 and the pointer are
        // cleared because both would still refer to the removed view.
        frame->removeView(section);
        editor->placeSection(7, nullptr);
        section = nullptr;

        controls = new RecordingSection(impl, 3, 100, vstgui::CRect(100, 50, 400, 250), frame, nullptr);
        frame->addView(controls);
        cutoff = addKnob(10, 103);
        macro = addKnob(60, 714);
        unmapped = addKnob(110, 2);
        wheel = new vstgui::CVerticalSlider(vstgui::CRect(200, 10, 220, 150), controls, 9, 720,
                                            nullptr, editor->getBitmap(501), 0, 120);
        controls->addView(wheel);

        matrix = new RecordingSection(impl, 14, 600, vstgui::CRect(100, 300, 700, 500), frame, nullptr);
        frame->addView(matrix);
        // Looked up by name, so the tests do not depend on the position of these parameters in the
        // registry.
        targetParameter = findParameterIndex("slot1_Trg1");
        sourceParameter = findParameterIndex("slot1_Src1");
        target = new HighlightTrgView(vstgui::CRect(10, 10, 122, 38), targetParameter, -1, 0);
        source = new HighlightSrcView(vstgui::CRect(200, 10, 312, 38), sourceParameter, -1, 0);
        matrix->addView(target);
        matrix->addView(source);
        // The selector's menu lies over its marker, as the panels lay them out.
        matrix->addView(new vstgui::CView(vstgui::CRect(16, 15, 116, 33)));

        observer = std::make_unique<KnobDragMouseObserver>(frame, impl);
        frame->registerMouseObserver(observer.get());
        // Empties both queues, so that a test sees only the messages its own drag causes.
        takeToCore();
        takeToEditor();
    }
    // Has to happen while the observer and the frame both exist: the observer is destroyed with
    // this class's members, before the base destructor lets go of the frame.
    void TearDown() override { observer->detach(); }

    CountingKnob* addKnob(double x, int32_t parameter) {
        vstgui::CBitmap* strip = editor->getBitmap(302);
        // The bitmap stacks 63 knob pictures, so one knob is a 63rd of its height.
        const double h = strip->getHeight() / 63;
        auto* knob = new CountingKnob(vstgui::CRect(x, 10, x + strip->getWidth(), 10 + h), controls, 0, parameter,
                                      strip, 63);
        controls->addView(knob);
        return knob;
    }
    // Centre of a view, in frame coordinates.
    static vstgui::CPoint centre(vstgui::CView* view) {
        vstgui::CRect r = view->getViewSize();
        view->localToFrame(r);
        return r.getCenter();
    }
    // Goes through the halfway point before the end, so the observer gets moves both outside and
    // over the selector. The same buttons are held throughout.
    void drag(vstgui::CView* from, const vstgui::CPoint& to, int32_t buttons = vstgui::kRButton) {
        const vstgui::CPoint a = centre(from);
        down(a.x, a.y, buttons);
        move((a.x + to.x) / 2, (a.y + to.y) / 2, buttons);
        move(to.x, to.y, buttons);
        up(to.x, to.y, buttons);
    }
    float selectorValue(int32_t parameter) { return core->getBank()->parameterDescriptor(parameter)->value; }

    // The views belong to the frame through their sections; these pointers only refer to them. The
    // observer is the one object here that the test owns.
    RecordingSection* controls = nullptr;
    RecordingSection* matrix = nullptr;
    CountingKnob* cutoff = nullptr;
    CountingKnob* macro = nullptr;
    CountingKnob* unmapped = nullptr;
    vstgui::CSlider* wheel = nullptr;
    HighlightTrgView* target = nullptr;
    HighlightSrcView* source = nullptr;
    int32_t targetParameter = -1;
    int32_t sourceParameter = -1;
    std::unique_ptr<KnobDragMouseObserver> observer;
};

TEST_F(DragToModulateTest, DroppingCutoffOnATargetSelectorSetsItInOneUndoableStep) {
    ASSERT_GE(targetParameter, 0);
    const float before = selectorValue(targetParameter);
    const float knobBefore = cutoff->getValue();
    // The drop point is (166, 324), where the plain view lies over the marker. The selector must
    // therefore be found by its area and not as the topmost view under the pointer.
    drag(cutoff, centre(target));

    const float want = 45 * kListStep; // Cutoff_1 in the target menu
    EXPECT_FLOAT_EQ(selectorValue(targetParameter), want);
    EXPECT_EQ(cutoff->presses, 0) << "the drag never reaches the knob";
    EXPECT_EQ(cutoff->getValue(), knobBefore);
    const auto toCore = takeToCore();
    ASSERT_EQ(toCore.size(), 1u);
    EXPECT_EQ(toCore[0].kind, FromUIMessage::SetParameter);
    EXPECT_EQ(toCore[0].index, targetParameter);
    EXPECT_FLOAT_EQ(float(toCore[0].value), want);
    const auto toEditor = takeToEditor();
    // The changed value has to come before the refresh, so that the redraw already finds it.
    ASSERT_EQ(toEditor.size(), 2u);
    EXPECT_EQ(toEditor[0].kind, ToUIMessage::ParameterChanged);
    EXPECT_EQ(toEditor[0].index, targetParameter);
    EXPECT_FLOAT_EQ(toEditor[0].value, want);
    EXPECT_EQ(toEditor[1].kind, ToUIMessage::RefreshView);
    EXPECT_FALSE(observer->getOverlay()->isVisible());
    EXPECT_EQ(observer->getDraggedControl(), nullptr);

    ASSERT_TRUE(impl->canUndo());
    // One undo must both restore the old value and leave the history empty, which fails if a drop
    // records more than one step.
    impl->undo();
    EXPECT_FALSE(impl->canUndo()) << "one drop, one undo step";
    EXPECT_FLOAT_EQ(selectorValue(targetParameter), before);
}

TEST_F(DragToModulateTest, EachSelectorTakesTheIdOfItsOwnKind) {
    struct Case {
        const char* what;
        vstgui::CView* from;
        bool toSource;
        int32_t wantId; // -1: nothing is written
    };
    // The two kinds of selector number their entries separately: macro 1 is 26 as a source, stored
    // as about 0.026026, but 217 as a target, about 0.217217. The wheel is offered only as a
    // source and cutoff only as a target.
    const Case cases[] = {
        {"macro 1 on a source selector", macro, true, 26},
        {"macro 1 on a target selector", macro, false, 217},
        {"pitch wheel on a source selector", wheel, true, 16},
        {"pitch wheel lights no target", wheel, false, -1},
        {"cutoff lights no source", cutoff, true, -1},
    };
    for (const Case& c : cases) {
        // Values are set directly on the descriptors and the history is cleared, so canUndo
        // afterwards speaks only for this case's drag.
        core->getBank()->parameterDescriptor(sourceParameter)->setNormalized(0.f);
        core->getBank()->parameterDescriptor(targetParameter)->setNormalized(0.f);
        impl->clearUndoHistory();
        vstgui::CView* onto = c.toSource ? static_cast<vstgui::CView*>(source) : target;
        drag(c.from, centre(onto));
        const int32_t parameter = c.toSource ? sourceParameter : targetParameter;
        const float want = c.wantId < 0 ? 0.f : c.wantId * kListStep;
        EXPECT_FLOAT_EQ(selectorValue(parameter), want) << c.what;
        EXPECT_EQ(impl->canUndo(), c.wantId >= 0) << c.what;
    }
}

TEST_F(DragToModulateTest, PressLightsTheSelectorsAndThePointerMarksTheOneUnderIt) {
    const vstgui::CPoint a = centre(macro);
    down(a.x, a.y, vstgui::kRButton);
    ASSERT_TRUE(observer->getOverlay()->isVisible());
    EXPECT_EQ(observer->getDraggedControl(), macro);
    const auto& areas = observer->getLitAreas();
    ASSERT_EQ(areas.size(), 2u) << "a macro lights both kinds";
    // The marker's own rectangle (10, 10, 122, 38) moved by the matrix section's origin (100,
    // 300).
    const vstgui::CRect wantTarget(110, 310, 222, 338); // in frame coordinates
    EXPECT_TRUE(std::any_of(areas.begin(), areas.end(), [&](const LitArea& l) { return l.rect == wantTarget; }));

    move(160, 320, vstgui::kRButton);
    for (const LitArea& l : observer->getLitAreas())
        EXPECT_EQ(l.state, l.rect == wantTarget ? LitArea::kUnderPointer : LitArea::kLit);
    // Draws the overlay in every run, since keepRender does so only when its folder is set.
    render();
    keepRender("drag-overlay");
    // The line runs from the knob's centre towards the pointer.
    const vstgui::CRect line = observer->getOverlay()->getLineArea();
    // The 6 is the margin the area keeps around the line. The bounds are one-sided because the
    // pointer lies to the left of the knob's centre and below it.
    EXPECT_LE(line.left, a.x - 6);
    EXPECT_GE(line.bottom, 320 + 6);
    // This point is outside both sections, so the marked selector must fall back to plain lit.
    move(20, 20, vstgui::kRButton);
    for (const LitArea& l : observer->getLitAreas())
        EXPECT_EQ(l.state, LitArea::kLit);

    up(20, 20, vstgui::kRButton);
    EXPECT_FALSE(observer->getOverlay()->isVisible());
    EXPECT_TRUE(observer->getLitAreas().empty());
    EXPECT_FALSE(impl->canUndo()) << "a drop outside every selector changes nothing";
}

TEST_F(DragToModulateTest, OnlyTheDragGesturesStartADrag) {
    struct Case {
        int32_t buttons;
        bool drags;
    };
    // A drag needs the right button alone or the left one with Alt. A double click or a second
    // button turns it back into an ordinary press.
    const Case cases[] = {
        {vstgui::kRButton, true},
        {vstgui::kLButton | vstgui::kAlt, true},
        {vstgui::kRButton | vstgui::kDoubleClick, false},
        {vstgui::kLButton, false},
        {vstgui::kRButton | vstgui::kLButton, false},
        {vstgui::kMButton, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(observer->isDragGesture(c.buttons), c.drags) << c.buttons;
        const vstgui::CPoint a = centre(cutoff);
        down(a.x, a.y, c.buttons);
        EXPECT_EQ(observer->getOverlay()->isVisible(), c.drags) << c.buttons;
        // Releasing over the knob itself drops on no selector, so the observer is idle again for
        // the next case.
        up(a.x, a.y, c.buttons);
    }
}

TEST_F(DragToModulateTest, PressesThatStartNoDragReachTheControl) {
    // A knob no selector takes; and any knob while the preset browser is shown.
    vstgui::CPoint a = centre(unmapped);
    down(a.x, a.y, vstgui::kRButton);
    up(a.x, a.y, vstgui::kRButton);
    EXPECT_EQ(unmapped->presses, 1);
    EXPECT_FALSE(observer->getOverlay()->isVisible());

    // The browser is a small view in the corner, away from the knob, so it is its being shown that
    // stops the drag and not its covering the knob.
    auto* browser = new RecordingSection(impl, 34, -1, vstgui::CRect(0, 0, 10, 10), frame, nullptr);
    frame->addView(browser);
    editor->placeSection(34, browser);
    a = centre(cutoff);
    down(a.x, a.y, vstgui::kRButton);
    up(a.x, a.y, vstgui::kRButton);
    EXPECT_EQ(cutoff->presses, 1);
    EXPECT_FALSE(observer->getOverlay()->isVisible());

    browser->setVisible(false);
    down(a.x, a.y, vstgui::kRButton);
    EXPECT_TRUE(observer->getOverlay()->isVisible()) << "a hidden browser does not stop a drag";
    up(a.x, a.y, vstgui::kRButton);
    // The slot is emptied before the frame, which owns the browser, goes away.
    editor->placeSection(34, nullptr);
}

TEST_F(DragToModulateTest, SelectorsOfHiddenSectionsStayDark) {
    target->setVisible(false);
    const vstgui::CPoint a = centre(cutoff);
    down(a.x, a.y, vstgui::kRButton);
    // Cutoff fits only target selectors, hence one area. Whether it lights depends on its section
    // being shown, not on the marker's own visibility.
    EXPECT_EQ(observer->getLitAreas().size(), 1u) << "a shown section's markers light even when hidden";
    up(a.x, a.y, vstgui::kRButton);

    matrix->setVisible(false);
    down(a.x, a.y, vstgui::kRButton);
    EXPECT_FALSE(observer->getOverlay()->isVisible()) << "nothing to light: the press goes to the knob";
    up(a.x, a.y, vstgui::kRButton);
    // The first press became a drag and never reached the knob, so the single count comes from the
    // second.
    EXPECT_EQ(cutoff->presses, 1);
}

TEST_F(DragToModulateTest, SliderDragStartsAtItsCentreLineAndThePressHeight) {
    vstgui::CRect r = wheel->getViewSize();
    wheel->localToFrame(r);
    down(r.getCenter().x, r.top + 30, vstgui::kRButton);
    ASSERT_TRUE(observer->getOverlay()->isVisible());
    const vstgui::CRect line = observer->getOverlay()->getLineArea();
    // The slider's top is at 60 in the frame, so the press is at 90 and the area ends at 96 with
    // its margin. Starting from the slider's middle, at 130, would give 136.
    EXPECT_DOUBLE_EQ(line.bottom, r.top + 30 + 6);
    up(0, 0, vstgui::kRButton);
}

} // namespace
} // namespace orvik::test
