/*
 * Drives mouse events through an offscreen frame and checks what one edit leaves at the host, in
 * the core and on the undo stack. A control's gesture reaches the editor as begin and end edit,
 * which it forwards to the processor, while value changes run through the panel that owns the
 * control. The host's handler hears an edit at once, but the core takes it from a queue, so a test
 * must empty that queue before it reads getParameter. Processor, core, editor and effect refer to
 * one another, which makes the order of set-up and tear-down matter.
 */
#include "EditorTestSupport.h"

#include "core/events/EditorEvents.h"
#include "editor/UndoItems.h"
#include "formats/vst3/PlugProcessor.h"
#include "formats/vst3/VST3_EffectBaseImpl.h"
#include "platform/gui/CControl.h"
#include "platform/gui/OffscreenPlatformFrame.h"
#include "platform/gui/VSTGUIEditorInterface.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/vst3/FObject.h"
#include "platform/vst3/HostObjects.h"

#include <string>
#include <vector>

namespace orvik::test {
namespace {

// The host's side of edits: what reaches its component handler, in order.
class RecordingHandler final : public vst3::FObject, public vst3::IComponentHandler {
public:
    VST3_FUNKNOWN_METHODS
    vst3::tresult beginEdit(vst3::ParamID id) override {
        log.push_back("begin " + std::to_string(id));
        return vst3::kResultOk;
    }
    vst3::tresult performEdit(vst3::ParamID id, vst3::ParamValue value) override {
        log.push_back("perform " + std::to_string(id));
        values.push_back(value);
        return vst3::kResultOk;
    }
    vst3::tresult endEdit(vst3::ParamID id) override {
        log.push_back("end " + std::to_string(id));
        return vst3::kResultOk;
    }
    vst3::tresult restartComponent(vst3::int32) override { return vst3::kResultOk; }
    // Stops at the first interface that matches and gives false for an unknown id. FUnknown is
    // offered through the IComponentHandler base, so both ids lead to the same base object.
    bool queryObject(const vst3::TUID iid, void** obj) override {
        return vst3::offerInterface<vst3::IComponentHandler>(iid, this, obj) ||
               vst3::offerInterface<vst3::FUnknown>(iid, static_cast<vst3::IComponentHandler*>(this), obj);
    }
    std::vector<std::string> log;
    std::vector<double> values;
};

// The VST 3 editor's part in a gesture: the frame's begin and end edit go to the processor.
class Vst3Editor : public EditorBase, public vstgui::VSTGUIEditorInterface {
public:
    // The processor and the frame are borrowed: the fixture creates both and gives them up itself.
    Vst3Editor(PluginBase* core, PlugProcessor* processor) : EditorBase(core), processor(processor) {}
    bool isOpen() override { return frame != nullptr; }
    vstgui::CFrame* getFrame() const override { return frame; }
    void beginEdit(int32_t index) override { processor->beginEdit(static_cast<vst3::ParamID>(index)); }
    void endEdit(int32_t index) override { processor->endEdit(static_cast<vst3::ParamID>(index)); }
    void setFrame(vstgui::CFrame* f) { frame = f; }
    PlugProcessor* processor;
};

// A knob reduced to its gesture: press begins, drag sets the value, release ends.
class DragControl : public vstgui::CControl {
public:
    using CControl::CControl;
    vstgui::CMouseEventResult onMouseDown(vstgui::CPoint&, const vstgui::CButtonState&) override {
        beginEdit();
        return vstgui::kMouseEventHandled;
    }
    vstgui::CMouseEventResult onMouseMoved(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override {
        // A move counts only between press and release with the left button held. The control
        // without a parameter still passes this test, which is why it can edit through its panel.
        if (!isEditing() || !buttons.isLeftButton())
            return vstgui::kMouseEventNotHandled;
        // The value is the pointer's share of the width: with left 0 and width 100, x = 35 gives
        // 0.35. It must be set before valueChanged, because the panel reads it back from the
        // control.
        setValue(static_cast<float>((where.x - getViewSize().left) / getWidth()));
        valueChanged();
        return vstgui::kMouseEventHandled;
    }
    vstgui::CMouseEventResult onMouseUp(vstgui::CPoint&, const vstgui::CButtonState&) override {
        endEdit();
        return vstgui::kMouseEventHandled;
    }
};

// A panel with the base tag 115: tag t edits parameter 115 + t.
class PanelSection : public Section {
public:
    using Section::Section;
    // The parameter comes from the tag, not from the index the control was built with. Tag 3 gives
    // 118, and tag 4 gives 119 even though that control was built with -1.
    void valueChanged(vstgui::CControl* control) override {
        setParameterFromGui(baseParameterIndex + control->getTag(), control->getValue());
    }
};

class Vst3BindingTest : public ::testing::Test {
protected:
    // Builds from the inside out: the core belongs to the processor, the editor needs the core,
    // and the effect needs all three. The effect must be subscribed to begin-edit events before a
    // gesture starts, or no undo entry is recorded. The checks here are EXPECT because gtest's
    // ASSERT cannot be used in a constructor.
    Vst3BindingTest() {
        processor = new PlugProcessor();
        EXPECT_EQ(processor->initialize(static_cast<vst3::IHostApplication*>(host.get())), vst3::kResultOk);
        processor->setComponentHandler(handler.get());
        PluginBase* core = &processor->getCore();
        editor = std::make_unique<Vst3Editor>(core, processor);
        impl = new VST3_EffectBaseImpl(core, editor.get(), processor);
        core->getEventBus()->subscribe(BeginEditEvent::kId, impl);
        editor->setEffect(impl);

        frame = new vstgui::CFrame(vstgui::CRect(0, 0, 912, 535), editor.get());
        frame->open(nullptr, vstgui::PlatformType::kOffscreen);
        editor->setFrame(frame);
        auto* section = new PanelSection(impl, 9, 115, vstgui::CRect(0, 0, 400, 200), frame, nullptr);
        frame->addView(section);
        // The two controls lie at y 0 to 20 and 50 to 70, so the y passed to drag picks one: 10
        // hits the control for parameter 118, 60 the one without a parameter.
        section->addView(new DragControl(vstgui::CRect(0, 0, 100, 20), section, 3, 118));
        section->addView(new DragControl(vstgui::CRect(0, 50, 100, 70), section, 4, -1));
    }
    // Takes the editor's frame pointer away before the frame is given up, then destroys the editor
    // while the processor and its core still exist. The processor is terminated before its
    // reference is released, and the handler and host outlive this body because they are members.
    ~Vst3BindingTest() override {
        editor->setFrame(nullptr);
        frame->forget();
        editor.reset();
        processor->setComponentHandler(nullptr);
        processor->terminate();
        static_cast<vst3::IAudioProcessor*>(processor)->release();
    }

    // The press sets no value, so a drag yields two edits, one at the midpoint and one at the end:
    // from 10 to 60 they are 0.35 and 0.6.
    void drag(double y, double fromX, double toX) {
        const vstgui::CButtonState left(vstgui::kLButton);
        frame->platformOnMouseDown(vstgui::CPoint(fromX, y), left);
        frame->platformOnMouseMoved(vstgui::CPoint((fromX + toX) / 2, y), left);
        frame->platformOnMouseMoved(vstgui::CPoint(toX, y), left);
        frame->platformOnMouseUp(vstgui::CPoint(toX, y), left);
    }

    // Declared first, so it is set up before the other members and destroyed after them.
    ScopedKnownFolders folders;
    vst3::IPtr<vst3::HostApplication> host = vst3::IPtr<vst3::HostApplication>::adopt(new vst3::HostApplication);
    vst3::IPtr<RecordingHandler> handler = vst3::IPtr<RecordingHandler>::adopt(new RecordingHandler);
    PlugProcessor* processor = nullptr;
    std::unique_ptr<Vst3Editor> editor;
    VST3_EffectBaseImpl* impl = nullptr;
    vstgui::CFrame* frame = nullptr;
};

TEST_F(Vst3BindingTest, AGestureReachesTheHostBetweenOneBeginAndEndAndRecordsItsUndo) {
    PluginBase& core = processor->getCore();
    // Gives undo a known value to return to. This call does not reach the host, since the log
    // checked below starts with the gesture.
    core.setParameter(118, 0.3f, false, false);
    drag(10, 10, 60);
    EXPECT_EQ(handler->log,
              (std::vector<std::string>{"begin 118", "perform 118", "perform 118", "end 118"}));
    ASSERT_EQ(handler->values.size(), 2u);
    EXPECT_NEAR(handler->values.back(), 0.6, 1e-6);
    // The bank's descriptor already holds the new value here, before the queue has been emptied.
    EXPECT_FLOAT_EQ(core.getBank()->parameterDescriptor(118)->value, 0.6f);

    // The edit goes to the core through its queue, and the gesture left one undo entry
    // holding the value before the drag.
    bool rebuild = false;
    FromUIMessage m;
    int sets = 0;
    while (core.getFromUIQueue().tryTake(m)) {
        sets += m.kind == FromUIMessage::SetParameter && m.index == 118;
        core.applyUIMessage(m, rebuild);
    }
    EXPECT_EQ(sets, 2);
    EXPECT_FLOAT_EQ(core.getParameter(118), 0.6f);
    EXPECT_EQ(impl->undoCount(), 1u);
    impl->undo();
    // Undo also travels through the queue, so the old value shows in the core only after this
    // second pass.
    while (core.getFromUIQueue().tryTake(m))
        core.applyUIMessage(m, rebuild);
    EXPECT_FLOAT_EQ(core.getParameter(118), 0.3f);
    EXPECT_EQ(handler->log.size(), 4u) << "undo does not tell the host";
}

// The two moves, to 25 and 40, each arrive with no gesture open, so each is wrapped by itself and
// the log holds the same three entries twice.
TEST_F(Vst3BindingTest, EditsOutsideAGestureComeInTheirOwnBeginAndEnd) {
    // A control without parameter starts no gesture; its panel still edits parameter 119.
    drag(60, 10, 40);
    const std::vector<std::string> wrapped = {"begin 119", "perform 119", "end 119"};
    std::vector<std::string> twice = wrapped;
    twice.insert(twice.end(), wrapped.begin(), wrapped.end());
    EXPECT_EQ(handler->log, twice);
    EXPECT_FALSE(impl->canUndo()) << "only a control's gesture records an undo entry";

    // Restoring a dropped modulation source is such an edit.
    handler->log.clear();
    impl->pushUndo(new DraggedParameterUndoItem(200, 0.25f, impl));
    impl->undo();
    EXPECT_EQ(handler->log, (std::vector<std::string>{"begin 200", "perform 200", "end 200"}));
    EXPECT_EQ(impl->redoCount(), 1u);
    EXPECT_FALSE(impl->canUndo());
}

TEST_F(Vst3BindingTest, AKnobFromTheFactoryEditsItsParameterWithUndoAndTheHostInformed) {
    PluginBase& core = processor->getCore();
    core.setParameter(130, 0.2f, false, false);
    editor->preloadBitmaps(0, 1);
    // Relies on the panel being the first view the fixture added to the frame.
    auto* section = static_cast<Section*>(frame->getView(0));
    // Tag 15 and parameter 130 must agree, because the panel computes 115 + 15 for the value while
    // the gesture uses the knob's own index.
    vstgui::CAnimKnob* knob = section->addKnob(301, 63, 200, 100, 15, 130);
    // Brings the knob in line with the core, so that the drag starts from the value undo is
    // expected to restore.
    knob->setValue(0.2f);
    const vstgui::CPoint centre = knob->getViewSize().getCenter();
    const vstgui::CButtonState left(vstgui::kLButton);
    frame->platformOnMouseDown(centre, left);
    frame->platformOnMouseMoved(vstgui::CPoint(centre.x, centre.y - 40), left);
    frame->platformOnMouseUp(vstgui::CPoint(centre.x, centre.y - 40), left);
    // How many edits the knob sends per move is left open. Only the begin, the first edit and the
    // end are fixed, and this check guards the index 1 below.
    ASSERT_GE(handler->log.size(), 3u);
    EXPECT_EQ(handler->log.front(), "begin 130");
    EXPECT_EQ(handler->log[1], "perform 130");
    EXPECT_EQ(handler->log.back(), "end 130");
    EXPECT_GT(knob->getValue(), 0.2f);
    EXPECT_NEAR(handler->values.back(), knob->getValue(), 1e-6);

    bool rebuild = false;
    FromUIMessage m;
    while (core.getFromUIQueue().tryTake(m))
        core.applyUIMessage(m, rebuild);
    EXPECT_FLOAT_EQ(core.getParameter(130), knob->getValue());
    impl->undo();
    while (core.getFromUIQueue().tryTake(m))
        core.applyUIMessage(m, rebuild);
    EXPECT_FLOAT_EQ(core.getParameter(130), 0.2f);
    editor->releaseBitmaps();
}

TEST_F(Vst3BindingTest, OtherEventsAnswerTheirTypeAndDestructionLeavesTheBus) {
    OnFrameActivateEvent activate(true);
    EXPECT_EQ(impl->process(&activate), OnFrameActivateEvent::kId);
    // An index outside the handled range answers 0 and records nothing, which the final undo count
    // of 1 confirms.
    int outside = 900;
    BeginEditEvent begin(&outside);
    EXPECT_EQ(impl->process(&begin), 0);
    PluginBase* core = &processor->getCore();
    auto* second = new VST3_EffectBaseImpl(core, editor.get(), processor);
    core->getEventBus()->subscribe(BeginEditEvent::kId, second);
    delete second; // leaves the bus
    // The event carries a pointer to the index, so the variable has to live until post returns.
    // Only the fixture's own effect is still subscribed and adds the single undo entry.
    int index = 5;
    BeginEditEvent later(&index);
    core->getEventBus()->post(&later);
    EXPECT_EQ(impl->undoCount(), 1u);
}

} // namespace
} // namespace orvik::test
