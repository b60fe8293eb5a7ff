#pragma once

#include "EditorTestSupport.h"

#include "formats/vst3/OrvikEditor.h"
#include "formats/vst3/PlugProcessor.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/X11PlatformFrame.h"
#include "platform/vst3/HostObjects.h"
#include "platform/vst3/HostPlugFrame.h"

// Xlib's macros (None, Bool, Status) would clash with the test framework's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef None
#undef Bool
#undef Status

namespace orvik::test {

// A plug-in instance with its controller's editor view as a host holds them, and the
// window the view opens in on the X server (the tests that open it run under xvfb-run).
// Input goes through the server's test extension, so the editor gets it as a user's.
class EditorWindowFixture : public ::testing::Test {
protected:
    EditorWindowFixture() {
        processor = new PlugProcessor();
        EXPECT_EQ(processor->initialize(static_cast<vst3::IHostApplication*>(host.get())), vst3::kResultOk);
        processor->setComponentHandler(host.get());
    }
    ~EditorWindowFixture() override {
        closeWindow();
        view.reset();
        processor->setComponentHandler(nullptr);
        processor->terminate();
        static_cast<vst3::IAudioProcessor*>(processor)->release();
        if (display)
            XCloseDisplay(display);
    }
    OrvikEditor* editor() { return static_cast<OrvikEditor*>(view.get()); }
    vstgui::CFrame* frame() { return editor() ? editor()->getFrame() : nullptr; }

    // Makes the view and opens it in a new window at the screen's top left, after the
    // first paint; false without a display or when the view refuses the window.
    bool openWindow() {
        if (!display)
            display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        view = vst3::IPtr<vst3::IPlugView>::adopt(processor->createView("editor"));
        vst3::ViewRect size;
        view->getSize(&size);
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, unsigned(size.getWidth()),
                                     unsigned(size.getHeight()), 0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);
        view->setFrame(loop.get());
        if (view->attached(reinterpret_cast<void*>(parent), "X11EmbedWindowID") != vst3::kResultOk)
            return false;
        run(150);
        return frame() != nullptr;
    }
    // The host closes the window: the view is removed, then the window destroyed.
    void closeWindow() {
        if (!parent)
            return;
        view->removed();
        view->setFrame(nullptr);
        XDestroyWindow(display, parent);
        XSync(display, False);
        parent = 0;
    }
    // What the processing thread does with the editor's messages at a block start (the
    // editor's attachment among them, after which host changes reach the editor).
    void applyEditorMessages() {
        PluginBase& core = processor->getCore();
        bool rebuild = false;
        PluginBase::FromUI message;
        while (core.getFromUIQueue().tryTake(message))
            core.applyUIMessage(message, rebuild);
    }
    // Serves the editor from the host's loop for a while.
    void run(int ms) { loop->runFor(ms); }

    // A frame point on the screen.
    vstgui::CPoint toScreen(const vstgui::CPoint& p) {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, vstgui::getX11PlatformFrame(frame())->window(), DefaultRootWindow(display),
                              int(p.x), int(p.y), &x, &y, &child);
        return vstgui::CPoint(x, y);
    }
    void pointerTo(const vstgui::CPoint& framePoint) {
        const vstgui::CPoint s = toScreen(framePoint);
        XTestFakeMotionEvent(display, DefaultScreen(display), int(s.x), int(s.y), CurrentTime);
        settle();
    }
    void button(unsigned int which, bool down) {
        XTestFakeButtonEvent(display, which, down, CurrentTime);
        settle();
    }
    void key(KeySym symbol, bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down, CurrentTime);
        settle();
    }
    // The server has carried the input out and the editor has taken the events it made.
    void settle() {
        XSync(display, False);
        run(10);
    }

    ScopedKnownFolders folders;
    vst3::IPtr<vst3::HostApplication> host = vst3::IPtr<vst3::HostApplication>::adopt(new vst3::HostApplication);
    PlugProcessor* processor = nullptr;
    vst3::IPtr<vst3::IPlugView> view;
    vst3::IPtr<vst3::HostPlugFrame> loop = vst3::IPtr<vst3::HostPlugFrame>::adopt(new vst3::HostPlugFrame);
    Display* display = nullptr;
    Window parent = 0;
};

} // namespace orvik::test
