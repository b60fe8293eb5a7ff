/*
 * Tests the plug-in's editor as a host drives it, through dispatcher calls and with an X window as
 * parent. A test restores settings, opens, idles and closes, then compares three views: the calls
 * the host received, the messages the core was sent and the windows the X server holds. Idle calls
 * serve the editor's X connection, so idleFor stands between an action and the check of its
 * effect. The tests that open a window go on only where runsUnderXvfb returns true.
 */
#include "EditorTestSupport.h"
#include "PluginFixture.h"

#include "editor/CAnimKnobM.h"
#include "editor/EffectBase.h"
#include "formats/vst2_au/OrvikEditor.h"
#include "formats/vst2_au/VST2_EffectBaseImpl.h"
#include "gui/GuiTestSupport.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/CViewContainer.h"
#include "platform/gui/X11PlatformFrame.h"

#include <atomic>
#include <thread>

namespace orvik::test {
namespace {

using namespace vst2;

// Shortcuts from the host's plug-in to the editor and its edit history, plus the steps the tests
// share.
class EditorTest : public PluginTest {
protected:
    static OrvikEditor& editorOf(HostPlugin& host) { return *static_cast<OrvikEditor*>(orvik(host).getEditor()); }
    static VST2_EffectBaseImpl& editsOf(HostPlugin& host)
    {
        return *static_cast<VST2_EffectBaseImpl*>(editorOf(host).EditorBase::getEffect());
    }

    // The editor-attached values the editor sent the core, in order (1 attached, 0 detached).
    static std::vector<double> attachMessages(HostPlugin& host)
    {
        // Taking the messages empties the queue and drops other kinds, so a second call reports
        // only what was sent since the first.
        std::vector<double> values;
        PluginBase::FromUI message;
        while (orvik(host).getFromUIQueue().tryTake(message))
            if (message.kind == PluginBase::FromUI::EditorAttached)
                values.push_back(message.value > 0 ? 1.0 : 0.0);
        return values;
    }

    static void openIn(HostPlugin& host, Window parent)
    {
        // The window id travels in the dispatcher's pointer argument. A failed ASSERT leaves this
        // helper but not the test that called it.
        ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
    }

    // The first shown knob that moves a parameter.
    static CAnimKnobM* findKnob(vstgui::CViewContainer* container)
    {
        // Searches depth first in view order. A hidden container is skipped with everything in it,
        // and a knob with a negative parameter index does not count.
        for (uint32_t i = 0; i < container->getNbViews(); ++i) {
            vstgui::CView* view = container->getView(i);
            if (!view->isVisible())
                continue;
            if (auto* knob = dynamic_cast<CAnimKnobM*>(view); knob && knob->getParameterIndex() >= 0)
                return knob;
            if (vstgui::CViewContainer* inner = view->asViewContainer())
                if (CAnimKnobM* knob = findKnob(inner))
                    return knob;
        }
        return nullptr;
    }
};

// Needs no X server, because the rectangle is asked for while no window is open.
TEST_F(EditorTest, TheRectangleFollowsTheRestoredScaleAndPanel)
{
    auto host = makePlugin();
    EXPECT_NE(host->effect()->flags & effFlagsHasEditor, 0);
    struct Case {
        int scale;
        int panel;
        std::pair<int, int> size;
    };
    // Scales 1, 2 and 3 stand for factors 1, 1.5 and 2: a width of 912 becomes 1368 and 1824, and
    // a height of 535 becomes 802.5, expected as 803, and 1070. The panel adds 112 at factor 1, so
    // 168 and 224 at the others.
    const Case cases[] = {{1, 1, {1024, 535}}, {1, 0, {912, 535}},   {2, 0, {1368, 803}},
                          {2, 1, {1536, 803}}, {3, 1, {2048, 1070}}, {3, 0, {1824, 1070}}};
    for (const Case& c : cases) {
        restoreSettings(*host, {.scale = c.scale, .panel = c.panel});
        EXPECT_EQ(editorRect(*host), c.size) << "scale " << c.scale << ", panel " << c.panel;
    }
    // Without a window the editor does nothing, whatever the host calls.
    host->dispatch(effEditIdle);
    host->dispatch(effEditClose);
    EXPECT_EQ(host->dispatch(effEditOpen, 0, 0, nullptr), 0) << "no window, no editor";
    // Neither the refused open nor the close without a window may tell the core that an editor was
    // attached.
    EXPECT_TRUE(attachMessages(*host).empty());
}

// Opens and closes three times with one plug-in, so that anything a window leaves behind shows up
// in the next round's counts.
TEST_F(EditorTest, OpensAtEveryScaleAndClosingLeavesNoWindowTimerOrDescriptor)
{
    if (!guitest::runsUnderXvfb("EditorTest.OpensAtEveryScaleAndClosingLeavesNoWindowTimerOrDescriptor"))
        return;
    // As large as the biggest editor, scale 3 with its panel, so each scale fits.
    HostWindow screen(2048, 1070);
    ASSERT_NE(screen.display, nullptr);
    auto host = makePlugin();
    std::size_t descriptors = 0;
    for (int scale : {1, 2, 3}) {
        restoreSettings(*host, {.scale = scale});
        const std::pair<int, int> size = editorRect(*host);
        openIn(*host, screen.window);
        // A second open is refused, and the single child window below shows that it created
        // nothing.
        EXPECT_EQ(host->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(screen.window)), 0) << "already open";
        const std::vector<Window> children = childWindows(screen.display, screen.window);
        ASSERT_EQ(children.size(), 1u);
        EXPECT_TRUE(covers(windowSize(screen.display, children[0]), size)) << "scale " << scale;
        EXPECT_GT(AEffGUIEditor::runLoopRegistrations(), 0u) << "the idle calls serve the X connection";
        // Knobs follow the mouse up and down, unless the host chose otherwise (here after
        // the first window).
        EXPECT_EQ(editorOf(*host).getKnobMode(), scale == 1 ? vstgui::kLinearMode : vstgui::kCircularMode);
        if (scale == 1)
            host->dispatch(effSetEditKnobMode, 0, vstgui::kCircularMode);

        idleFor(*host, 300);
        // Counts the samples that are not black, since an undrawn window could still exist with
        // the right size.
        std::size_t painted = 0;
        for (unsigned long pixel : samplePixels(screen.display, screen.window, 400, 400, 20))
            painted += pixel != 0;
        EXPECT_GT(painted, 300u) << "the skin is drawn into the host's window at scale " << scale;

        host->dispatch(effEditClose);
        EXPECT_TRUE(childWindows(screen.display, screen.window).empty());
        EXPECT_EQ(AEffGUIEditor::runLoopRegistrations(), 0u) << "no timer or descriptor handler is left";
        EXPECT_FALSE(AEffGUIEditor::runLoopActive());
        // The first window loads the fonts, which stay open; any later one leaves nothing.
        if (scale == 1)
            descriptors = openDescriptorCount();
        else
            EXPECT_EQ(openDescriptorCount(), descriptors) << "scale " << scale;
        // Forget the calls made up to the close, so that any call recorded from here on comes from
        // something still running.
        host->clearEditorCalls();
        idleFor(*host, 100);
        EXPECT_TRUE(host->editorCalls().empty()) << "nothing runs after the window closed";
    }
    // Three rounds give three pairs; the refused second opens add no message. This also empties
    // the queue for the last check of the test.
    EXPECT_EQ(attachMessages(*host), (std::vector<double>{1, 0, 1, 0, 1, 0}));

    // A host that closes the window from inside the editor's request to resize it.
    openIn(*host, screen.window);
    idleFor(*host, 100);
    // The close happens while the editor is still inside its own resize request, so the frame goes
    // away beneath the code that made the call.
    host->onSizeWindow = [&](int, int) { host->dispatch(effEditClose); };
    // The last round left the scale at 3, so asking for 1 is a real change and leads to a resize
    // request.
    orvik(*host).postToUI(PluginBase::ToUI{PluginBase::ToUI::SetGuiScale, 0, 1.0f});
    idleFor(*host, 200);
    // The callback is removed first so that no later size request closes the window.
    host->onSizeWindow = nullptr;
    EXPECT_FALSE(editorOf(*host).isOpen());
    EXPECT_EQ(editorOf(*host).getFrame(), nullptr);
    EXPECT_TRUE(childWindows(screen.display, screen.window).empty());
    EXPECT_EQ(AEffGUIEditor::runLoopRegistrations(), 0u);
    EXPECT_EQ(attachMessages(*host), (std::vector<double>{1, 0})) << "the core ends knowing the window is closed";
}

// Follows one edit from mouse to host, core and history, then checks that the scale and the
// history belong to the plug-in and not to the window.
TEST_F(EditorTest, ADragIsAutomatedAScaleChangeResizesTheHostAndUndoOutlivesTheWindow)
{
    if (!guitest::runsUnderXvfb(
            "EditorTest.ADragIsAutomatedAScaleChangeResizesTheHostAndUndoOutlivesTheWindow"))
        return;
    HostWindow screen(912, 535);
    ASSERT_NE(screen.display, nullptr);
    auto host = makePlugin();
    restoreSettings(*host, {.scale = 1, .panel = 0});
    openIn(*host, screen.window);
    idleFor(*host, 200);

    // A knob dragged through the X server, with the host idling at 20 Hz.
    vstgui::CFrame* frame = editorOf(*host).getFrame();
    CAnimKnobM* knob = findKnob(frame);
    ASSERT_NE(knob, nullptr);
    const int index = knob->getParameterIndex();
    const float before = host->getParameter(index);
    vstgui::CPoint centre = knob->getViewSize().getCenter();
    // The mouse events go to the editor's own window, so the knob's centre has to be in frame
    // coordinates.
    knob->localToFrame(centre);
    const Window window = vstgui::getX11PlatformFrame(frame)->window();
    const int x = int(centre.x);
    const int y = int(centre.y);
    // Moves away from the nearer end of the range so that the value has room to change: from 0.2
    // the mouse goes up, towards smaller y, and from 0.8 it goes down.
    const int towards = before < 0.5f ? -60 : 60; // up raises the value
    // Cleared here so that the first recorded call must be the start of the gesture.
    host->clearEditorCalls();
    sendMouse(screen.display, window, ButtonPress, x, y, 0);
    idleFor(*host, 100);
    // The state holds the buttons down before the event: none for the press, button 1 for the
    // moves and the release.
    sendMouse(screen.display, window, MotionNotify, x, y + towards / 2, Button1Mask);
    idleFor(*host, 100);
    sendMouse(screen.display, window, MotionNotify, x, y + towards, Button1Mask);
    idleFor(*host, 100);
    sendMouse(screen.display, window, ButtonRelease, x, y + towards, Button1Mask);
    idleFor(*host, 100);

    const auto& calls = host->editorCalls();
    // At least a begin, one change and an end. This also makes the index calls.size() - 2 below
    // valid.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
    for (const HostPlugin::EditorCall& call : calls)
        EXPECT_EQ(call.index, index);
    // The last call ends the edit, so the one before it carries the final value.
    const HostPlugin::EditorCall& last = calls[calls.size() - 2];
    ASSERT_EQ(last.opcode, audioMasterAutomate);
    EXPECT_NE(last.opt, before);
    EXPECT_FLOAT_EQ(host->getParameter(index), last.opt) << "the core has the value the host heard";
    // The drag has two moves but counts as one step to undo.
    EXPECT_EQ(editsOf(*host).undoCount(), 1u) << "the gesture's start recorded the old value";

    // The editor's scale change asks the host to size its window.
    host->clearEditorCalls();
    orvik(*host).postToUI(PluginBase::ToUI{PluginBase::ToUI::SetGuiScale, 0, 2.0f});
    idleFor(*host, 200);
    // Exactly one request is expected, with the width in index and the height in value: scale 2
    // without the panel is 1368 by 803.
    ASSERT_EQ(host->editorCalls().size(), 1u);
    EXPECT_EQ(host->editorCalls()[0].opcode, audioMasterSizeWindow);
    EXPECT_EQ(host->editorCalls()[0].index, 1368);
    EXPECT_EQ(host->editorCalls()[0].value, 803);
    EXPECT_EQ(editorRect(*host), std::make_pair(1368, 803));
    EXPECT_TRUE(covers(windowSize(screen.display, window), {1368, 803}));

    // Closed and opened again, the history is still there and undo restores the value.
    host->dispatch(effEditClose);
    openIn(*host, screen.window);
    idleFor(*host, 100);
    EXPECT_EQ(editorRect(*host), std::make_pair(1368, 803)) << "the scale outlives the window";
    ASSERT_EQ(editsOf(*host).undoCount(), 1u);
    // Undo runs in the reopened window, though the edit was made in the earlier one. A block is
    // processed before the parameter is read back.
    editsOf(*host).undo();
    std::vector<float> left(256);
    std::vector<float> right(256);
    host->start(44100.0f, 256);
    host->process(left.data(), right.data(), 256);
    EXPECT_FLOAT_EQ(host->getParameter(index), before);
    // The undone step moves to the redo history and is not lost.
    EXPECT_EQ(editsOf(*host).redoCount(), 1u);
    idleFor(*host, 100);
    // The knob found earlier belonged to the closed window's frame, so it must be looked up again
    // and not reused.
    CAnimKnobM* shown = findKnob(editorOf(*host).getFrame());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getParameterIndex(), index);
    EXPECT_FLOAT_EQ(shown->getValue(), before) << "the reopened window shows the undone value";
    host->dispatch(effEditClose);
}

// Runs processing and the editor on two threads at once, as a host does, to show that neither
// stops the other.
TEST_F(EditorTest, PlayingGoesOnWhileTheWindowOpensAndCloses)
{
    if (!guitest::runsUnderXvfb("EditorTest.PlayingGoesOnWhileTheWindowOpensAndCloses"))
        return;
    HostWindow screen(912, 535);
    ASSERT_NE(screen.display, nullptr);
    auto host = makePlugin();
    restoreSettings(*host, {.scale = 1, .panel = 0});
    // Processing is started before the thread exists, so the thread's first block finds the
    // plug-in running.
    host->start(44100.0f, 256);

    // The processing thread plays notes and program changes, as a host's audio thread
    // does, while its UI thread opens, idles and closes the editor.
    std::atomic<bool> playing{true};
    // Both are shared between the threads: the test clears playing to end the loop, and the thread
    // counts finished blocks.
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> left(256);
        std::vector<float> right(256);
        for (int i = 0; playing; ++i) {
            // Each block starts a note at sample 0, ends it at 128 and changes the program at 200.
            // Notes run from 48 to 71 and programs from 0 to 3, so block 25 plays note 49 and
            // selects program 1.
            const int note = 48 + i % 24;
            host->sendEvents(std::vector<VstMidiEvent>{midiEvent(0, 0x90, note, 100), midiEvent(128, 0x80, note, 0),
                                                       midiEvent(200, 0xC0, i % 4, 0)});
            host->process(left.data(), right.data(), 256);
            ++blocks;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // Nothing here may return early: leaving the test with the thread still joinable would end the
    // process. A failed ASSERT in openIn returns from openIn alone, so the join is still reached.
    for (int round = 0; round < 3; ++round) {
        openIn(*host, screen.window);
        idleFor(*host, 250, 33);
        host->dispatch(effEditClose);
        idleFor(*host, 50, 33);
    }
    // The flag is cleared before the join, or the loop would never end. The join comes before the
    // checks and before host is destroyed, since the thread uses it.
    playing = false;
    audio.join();
    // Three rounds idle for about 900 ms, so more than 50 blocks means that playing kept going at
    // under some 18 ms a block.
    EXPECT_GT(blocks.load(), 50);
    EXPECT_TRUE(childWindows(screen.display, screen.window).empty());
    EXPECT_EQ(AEffGUIEditor::runLoopRegistrations(), 0u);
}

} // namespace
} // namespace orvik::test
