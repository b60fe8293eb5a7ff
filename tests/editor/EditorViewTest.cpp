/*
 * Checks the editor view through the calls a host makes: which names create one, its size and
 * platform answers, what its frame posts to the event bus, and a full life from attachment to
 * removal. Only the last test needs an X server. It opens its own display connection, window and
 * host frame instead of using openWindow, then follows a click from the X event through a control
 * and its section to the parameter and the host's edit list.
 */
#include "EditorWindowFixture.h"

#include "core/events/EditorEvents.h"
#include "formats/vst3/ViewRunLoop.h"
#include "gui/GuiTestSupport.h"
#include "platform/gui/CControl.h"
#include "platform/gui/CVSTGUITimer.h"

namespace orvik::test {
namespace {

// A control that takes a click as a full gesture to the value 1.
class ClickControl : public vstgui::CControl {
public:
    using vstgui::CControl::CControl;
    // Paints nothing and only clears the dirty flag.
    void draw(vstgui::CDrawContext*) override { setDirty(false); }
    vstgui::CMouseEventResult onMouseDown(vstgui::CPoint&, const vstgui::CButtonState&) override {
        // The edit has to be opened before the change is reported, and the value set before
        // valueChanged, because the listener reads it back from the control. The edit stays open
        // until onMouseUp.
        beginEdit();
        setValue(1.0f);
        valueChanged();
        return vstgui::kMouseEventHandled;
    }
    vstgui::CMouseEventResult onMouseUp(vstgui::CPoint&, const vstgui::CButtonState&) override {
        endEdit();
        return vstgui::kMouseEventHandled;
    }
};

// Listener for ClickControl: its valueChanged passes the control's parameter index and value on to
// the effect.
class ParameterSection : public Section {
public:
    using Section::Section;
    void valueChanged(vstgui::CControl* control) override {
        setParameterFromGui(control->getParameterIndex(), control->getValue());
    }
};

class EditorViewTest : public EditorWindowFixture {};

// Names are compared exactly: a different case, an extra or missing letter, an empty name and a
// null pointer all give no view.
TEST_F(EditorViewTest, OnlyTheNameEditorGivesAViewAndAHostWithoutARunLoopIsRefused) {
    for (const char* name : {"Editor", "editor2", "", "edito"})
        EXPECT_EQ(processor->createView(name), nullptr) << name;
    EXPECT_EQ(processor->createView(nullptr), nullptr);
    // createView hands over a reference, which adopt takes without adding another.
    view = vst3::IPtr<vst3::IPlugView>::adopt(processor->createView("editor"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->isPlatformTypeSupported("X11EmbedWindowID"), vst3::kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported("HWND"), vst3::kResultFalse);
    EXPECT_TRUE(vst3::queryInterface<vst3::IPlugViewContentScaleSupport>(view.get()));

    vst3::ViewRect size;
    ASSERT_EQ(view->getSize(&size), vst3::kResultOk);
    EXPECT_EQ(size.getWidth(), 1024);
    EXPECT_EQ(size.getHeight(), 535);
    EXPECT_EQ(view->canResize(), vst3::kResultFalse);
    vst3::ViewRect asked{10, 10, 500, 300};
    // The constraint check accepts the request but rewrites it: the rectangle asked for is 490
    // wide, from 10 to 500, and comes back 1024 wide.
    EXPECT_EQ(view->checkSizeConstraint(&asked), vst3::kResultTrue);
    EXPECT_EQ(asked.getWidth(), 1024);

    // The false argument makes a host frame that offers no run loop. attached has to refuse it and
    // leave no frame behind, and removed still answers kResultOk afterwards.
    auto bare = vst3::IPtr<vst3::HostPlugFrame>::adopt(new vst3::HostPlugFrame(false));
    view->setFrame(bare.get());
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(0x1234), "X11EmbedWindowID"), vst3::kResultFalse);
    EXPECT_EQ(editor()->getFrame(), nullptr);
    EXPECT_EQ(view->removed(), vst3::kResultOk);
    // The view lives until the fixture is destroyed, longer than this local host frame, so the
    // link is cut here.
    view->setFrame(nullptr);
}

TEST_F(EditorViewTest, TheFramePostsActivationOnlyAndKeysTheViewsLeave) {
    IEventBus* bus = processor->getCore().getEventBus();
    // Subscribed to both ids, so a key event on the bus would be recorded as well. One entry after
    // two onActivate calls shows that deactivation posts nothing.
    EventRecorder recorder(bus, {OnFrameActivateEvent::kId, OnKeydownEvent::kId});
    auto* frame = new OrvikFrame(vstgui::CRect(0, 0, 100, 100), nullptr, bus);
    frame->onActivate(true);
    frame->onActivate(false);
    EXPECT_EQ(recorder.types, std::vector<int>{OnFrameActivateEvent::kId});
    vstgui::VstKeyCode key;
    key.character = 'a';
    EXPECT_EQ(frame->onKeyDown(key), -1) << "a key nobody wants stays unhandled";
    EXPECT_EQ(recorder.types.size(), 1u);
    // The frame is reference counted and was made with new, so forget releases it instead of
    // delete.
    frame->forget();
}

TEST_F(EditorViewTest, AttachesPaintsTakesAClickResizesAndDetachesClean) {
    if (!guitest::runsUnderXvfb("EditorViewTest.AttachesPaintsTakesAClickResizesAndDetachesClean"))
        return;
    // This display, and the parent and host below, hide the fixture's members of the same names.
    // The members display and parent stay unset, so the fixture's closeWindow does nothing and
    // this test has to clean up itself.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // Has to come before the size is read: without this panel the view is 912 wide instead of
    // 1024.
    processor->getCore().getChunk()->setPerfPanelShown(0);
    view = vst3::IPtr<vst3::IPlugView>::adopt(processor->createView("editor"));
    vst3::ViewRect size;
    view->getSize(&size);
    EXPECT_EQ(size.getWidth(), 912);
    const Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 912, 535, 0, 0, 0);
    XMapWindow(display, parent);
    XSync(display, False);

    auto host = vst3::IPtr<vst3::HostPlugFrame>::adopt(new vst3::HostPlugFrame);
    view->setFrame(host.get());
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(parent), "X11EmbedWindowID"), vst3::kResultOk);
    ASSERT_NE(editor()->getFrame(), nullptr);
    // Drains the whole queue, since other messages may surround the one wanted. A value above 0
    // means attached; the same variable is used again after removal, where 0 means detached.
    PluginBase::FromUI attachedMessage;
    bool sawAttached = false;
    while (processor->getCore().getFromUIQueue().tryTake(attachedMessage))
        sawAttached |= attachedMessage.kind == PluginBase::FromUI::EditorAttached && attachedMessage.value > 0;
    EXPECT_TRUE(sawAttached);
    EXPECT_GE(host->timerCount(), 1u) << "the idle timer runs on the host's loop";
    EXPECT_GE(host->handlerCount(), 1u) << "the X connection is served by the host's loop";
    EXPECT_TRUE(host->runUntil([&] { return host->timerFires() >= 5; }, 5000));

    // The window shows the skin: the common bar's area is not the black parent.
    XImage* image = XGetImage(display, parent, 0, 0, 400, 400, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    // Samples a grid of 20 by 20 points, 400 in all, against the parent's background pixel 0. More
    // than a quarter of them have to differ.
    int painted = 0;
    for (int y = 0; y < 400; y += 20)
        for (int x = 0; x < 400; x += 20)
            painted += XGetPixel(image, x, y) != 0;
    XDestroyImage(image);
    EXPECT_GT(painted, 100);

    // A control of a panel, clicked through the X server, moves its parameter.
    vstgui::CFrame* frame = editor()->getFrame();
    // The section covers x 300 to 400 and y 200 to 260 of the frame, and the control fills it in
    // the section's own coordinates. The click at 350, 230 therefore lands in its centre.
    auto* section = new ParameterSection(editor()->getEffect(), 31, 7, vstgui::CRect(300, 200, 400, 260), frame, nullptr);
    frame->addView(section);
    section->addView(new ClickControl(vstgui::CRect(0, 0, 100, 60), section, 1, 12));
    const Window child = vstgui::getX11PlatformFrame(frame)->window();
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.window = child;
        event.xbutton.root = DefaultRootWindow(display);
        event.xbutton.x = 350;
        event.xbutton.y = 230;
        event.xbutton.button = Button1;
        event.xbutton.same_screen = True;
        // X reports the button state as it was just before the event, so the release carries
        // Button1Mask and the press doesn't.
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        XSendEvent(display, child, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        XFlush(display);
        // The press has a visible result to wait for, the parameter reaching 1. The release has
        // none, so the loop simply runs for a while.
        if (type == ButtonPress)
            host->runUntil([&] { return processor->getParamNormalized(12) == 1.0; }, 5000);
        else
            host->runFor(80);
    }
    EXPECT_FLOAT_EQ(static_cast<float>(processor->getParamNormalized(12)), 1.0f);
    // this->host is the fixture's host application, which collects the edits; the local host is
    // only the frame with the run loop.
    ASSERT_FALSE(this->host->edits().empty());
    EXPECT_EQ(this->host->edits().back().first, 12u);

    // The editor's own scale change resizes the host's window to whole pixels.
    processor->getCore().getToUIQueue().post(PluginBase::ToUI{PluginBase::ToUI::SetGuiScale, 0, 2.0f});
    // The posted 2 enlarges the window by half: 912 × 1.5 = 1368, and 535 × 1.5 = 802.5, which
    // becomes 803.
    host->runUntil([&] { return !host->resizes().empty(); }, 5000);
    ASSERT_EQ(host->resizes().size(), 1u);
    EXPECT_EQ(host->resizes()[0].getWidth(), 1368);
    EXPECT_EQ(host->resizes()[0].getHeight(), 803);
    vst3::queryInterface<vst3::IPlugViewContentScaleSupport>(view.get())->setContentScaleFactor(2.0f);
    view->getSize(&size);
    EXPECT_EQ(size.getWidth(), 1368) << "the host's content scale leaves the size alone";

    // The view is removed while its parent window and the host frame still exist; the window and
    // the connection go last.
    EXPECT_EQ(view->removed(), vst3::kResultOk);
    EXPECT_EQ(editor()->getFrame(), nullptr);
    bool sawDetached = false;
    while (processor->getCore().getFromUIQueue().tryTake(attachedMessage))
        sawDetached |= attachedMessage.kind == PluginBase::FromUI::EditorAttached && attachedMessage.value == 0;
    EXPECT_TRUE(sawDetached);
    EXPECT_EQ(host->timerCount(), 0u);
    EXPECT_EQ(host->handlerCount(), 0u);
    const auto fired = host->timerFires();
    host->runFor(100);
    EXPECT_EQ(host->timerFires(), fired) << "no timer is left running";
    view->setFrame(nullptr);
    XDestroyWindow(display, parent);
    XCloseDisplay(display);
}

} // namespace
} // namespace orvik::test
