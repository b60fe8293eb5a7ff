/*
 * Checks the translation of X11 key symbols with a table, then compares a real X11 child window
 * with an offscreen frame. Both targets get the same scene from buildScene(), and the window's
 * pixels are read back from the server and compared with the offscreen ones. Input is injected
 * through the XTest extension, so it takes the full way through the server, the run loop and the
 * frame to the view. Since all of that is asynchronous, the checks poll the run loop with a time
 * limit instead of looking once.
 */
#include "GuiTestSupport.h"

#include "platform/gui/RunLoop.h"
#include "platform/gui/X11Keys.h"
#include "platform/gui/X11PlatformFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

// Xlib's macros (None, Bool, Status) would clash with the test framework's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef None
#undef Bool
#undef Status

using namespace vstgui;
using namespace guitest;

namespace {

// Keys with a virtual code give character 0, except space, which gives both. Control+c arrives
// with the text "\x03" but must yield 'c', so the key symbol counts there and not the text. The
// euro row is 0x01000000 plus the code point 0x20AC.
TEST(X11Keys, MapsKeysymsToKeyCodes) {
    const struct {
        unsigned long keysym;
        unsigned int state;
        const char* text;
        int32_t character;
        unsigned char virt;
        unsigned char modifier;
    } cases[] = {
        {XK_Return, 0, "\r", 0, VKEY_RETURN, 0},
        {XK_Escape, 0, "\x1b", 0, VKEY_ESCAPE, 0},
        {XK_Up, 0, "", 0, VKEY_UP, 0},
        {XK_Down, ShiftMask, "", 0, VKEY_DOWN, MODIFIER_SHIFT},
        {XK_Left, 0, "", 0, VKEY_LEFT, 0},
        {XK_Right, 0, "", 0, VKEY_RIGHT, 0},
        {XK_Tab, 0, "\t", 0, VKEY_TAB, 0},
        {XK_ISO_Left_Tab, ShiftMask, "", 0, VKEY_TAB, MODIFIER_SHIFT},
        {XK_BackSpace, 0, "\b", 0, VKEY_BACK, 0},
        {XK_Delete, 0, "", 0, VKEY_DELETE, 0},
        {XK_KP_Enter, 0, "\r", 0, VKEY_ENTER, 0},
        {XK_F5, 0, "", 0, VKEY_F1 + 4, 0},
        {XK_space, 0, " ", ' ', VKEY_SPACE, 0},
        {XK_a, 0, "a", 'a', 0, 0},
        {XK_A, ShiftMask, "A", 'A', 0, MODIFIER_SHIFT},
        {XK_c, ControlMask, "\x03", 'c', 0, MODIFIER_CONTROL},
        {XK_udiaeresis, Mod1Mask, "", 0xFC, 0, MODIFIER_ALTERNATE},
        {0x010020AC, 0, "", 0x20AC, 0, 0}, // a Unicode keysym: the euro sign
    };
    for (const auto& c : cases) {
        const VstKeyCode k = keyCodeFromX11(c.keysym, c.state, c.text, int(std::strlen(c.text)));
        // Failures print the key symbol in hex, the form in which X11 headers list them.
        EXPECT_EQ(k.character, c.character) << std::hex << c.keysym;
        EXPECT_EQ(k.virt, c.virt) << std::hex << c.keysym;
        EXPECT_EQ(k.modifier, c.modifier) << std::hex << c.keysym;
    }
}

constexpr int kWidth = 160;
constexpr int kHeight = 100;

// A view that counts clicks and turns from red to green on the first one.
class ClickView : public ProbeView {
public:
    using ProbeView::ProbeView;
    // Counts and invalidates first, then lets the probe view log the press and supply the result.
    // The new colour appears with the next redraw, not in this call.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& b) override {
        ++clicks;
        lastButtons = b;
        invalid();
        return ProbeView::onMouseDown(where, b);
    }
    bool onWheel(const CPoint&, const CMouseWheelAxis&, const float& distance, const CButtonState&) override {
        wheel += distance;
        return true;
    }
    void draw(CDrawContext* c) override {
        c->setFillColor(clicks ? kGreenCColor : kRedCColor);
        c->drawRect(getViewSize(), kDrawFilled);
        setDirty(false);
    }
    int clicks = 0;
    float wheel = 0;
    CButtonState lastButtons;
};

// The scene both targets draw: background, a section with a filled view, a bitmap
// frame and text.
ClickView* buildScene(CFrame* frame, EventLog* log, SharedPointer<CBitmap>& strip) {
    // Runs once for each target, with a separate log and bitmap. The returned button belongs to
    // the section, so the pointer is good only as long as the frame lives.
    frame->setBackgroundColor(CColor(12, 34, 56));
    auto* section = new CViewContainer(CRect(10, 10, 150, 90));
    section->setTransparency(true);
    frame->addView(section);
    auto* button = new ClickView(CRect(0, 0, 40, 30), "button", log);
    button->setWantsFocus(true);
    button->keyResult = 1;
    section->addView(button);
    const auto png = makePNG(10, 20, {CColor(250, 200, 0), CColor(0, 200, 250)});
    strip = CBitmap::fromPNG(png.data(), png.size());
    struct Picture : CView {
        Picture(const CRect& r, CBitmap* b) : CView(r) { setBackground(b); }
        void draw(CDrawContext* c) override {
            // The bitmap is 10 x 20 and the view 10 x 10, so the offset of 10 shows the lower
            // half. A target that ignores the offset would show the other colour.
            getBackground()->draw(c, getViewSize(), CPoint(0, 10));
            c->setFont(kNormalFont);
            c->setFontColor(kWhiteCColor);
            c->drawString("Arial 12", CRect(getViewSize()).offset(20, 0).setWidth(80), kLeftText);
            setDirty(false);
        }
    };
    section->addView(new Picture(CRect(50, 0, 60, 10), strip));
    return button;
}

// Expects 8 bits per channel with red on top: 0x0C2238 becomes 12, 34, 56, the scene's background.
// X11 pixels carry no alpha here, so it is set to opaque.
CColor windowPixel(XImage* image, int x, int y) {
    const unsigned long p = XGetPixel(image, x, y);
    return {uint8_t((p >> 16) & 0xFF), uint8_t((p >> 8) & 0xFF), uint8_t(p & 0xFF), 255};
}

// Runs in a child process under xvfb-run (see the test below).
void runWindowTest() {
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr) << "no display";
    const int screen = DefaultScreen(d);
    Window host = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, kWidth, kHeight, 0, 0, 0);
    XMapWindow(d, host);
    // Waits until the server has handled the requests, so the host window exists before the frame
    // opens a child in it.
    XSync(d, False);

    SimpleRunLoop loop;
    // Registered before the frame opens and removed only after it is closed, so the loop is there
    // for the window's whole life.
    RunLoop::add(&loop);
    EventLog log;
    SharedPointer<CBitmap> strip;
    RecordingEditor editor;
    auto* frame = new CFrame(CRect(0, 0, kWidth, kHeight), &editor);
    ClickView* button = buildScene(frame, &log, strip);
    ASSERT_TRUE(frame->open(reinterpret_cast<void*>(uintptr_t(host))));
    X11PlatformFrame* target = getX11PlatformFrame(frame);
    ASSERT_NE(target, nullptr);
    const Window child = target->window();
    int filtered = 0;
    // Returns false so that the events go on to the frame. The filter refers to a local counter
    // and is removed after the first click, so the later presses do not count.
    const int filterId = target->addEventFilter([&](XEvent& e) {
        filtered += e.type == ButtonPress;
        return false;
    });

    // The same scene offscreen, for the reference pixels.
    EventLog offLog;
    SharedPointer<CBitmap> offStrip;
    OffscreenFrame reference(kWidth, kHeight);
    ClickView* offButton = buildScene(reference.frame, &offLog, offStrip);
    reference.render();

    int lastDiffering = -1;
    auto capture = [&] { return XGetImage(d, child, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap); };
    auto matchesReference = [&] {
        XImage* image = capture();
        // A failed capture counts as no match, and the loop tries again until the time is up.
        if (!image)
            return false;
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const CColor a = windowPixel(image, x, y);
                const CColor b = reference.pixel(x, y);
                // Alpha is left out, because the window side has a fixed value for it.
                const bool differs = a.red != b.red || a.green != b.green || a.blue != b.blue;
                if (differs && differing == 0 && std::getenv("ORVIK_GUI_X11_DEBUG"))
                    fprintf(stderr, "first difference at %d,%d: %d,%d,%d vs %d,%d,%d\n", x, y, a.red, a.green, a.blue,
                            b.red, b.green, b.blue);
                differing += differs;
            }
        XDestroyImage(image);
        lastDiffering = differing;
        return differing == 0;
    };
    EXPECT_TRUE(loop.runUntil(matchesReference, 3000))
        << "the window shows what the offscreen frame draws; " << lastDiffering << " pixels differ";

    // A real click through the server: the view turns green in both targets.
    XTestFakeMotionEvent(d, screen, 20, 20, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
    // Waiting for the release line as well as the count makes sure that the whole click has been
    // handled before the checks below.
    EXPECT_TRUE(loop.runUntil([&] { return button->clicks == 1 && !log.lines.empty() && log.lines.back() == "up:button"; }, 3000));
    EXPECT_EQ(button->lastWhere, CPoint(10, 10)) << "in the section's coordinates";
    EXPECT_TRUE(button->lastButtons.isLeftButton());
    EXPECT_EQ(filtered, 1) << "event filters see the events first";
    target->removeEventFilter(filterId);
    // Gives the reference the same click, otherwise it would stay red and could not match the
    // window.
    reference.frame->platformOnMouseDown({20, 20}, kLButton);
    reference.frame->platformOnMouseUp({20, 20}, kLButton);
    reference.render();
    ASSERT_EQ(offButton->clicks, 1);
    EXPECT_TRUE(loop.runUntil(matchesReference, 3000)) << "the click's redraw reaches the window";

    // A second click soon after is a double click; the wheel and keys arrive too.
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    // X11 reports the wheel as button presses; button 4 is one step up, which arrives as a
    // distance of 1.
    XTestFakeButtonEvent(d, 4, True, CurrentTime);
    XTestFakeButtonEvent(d, 4, False, CurrentTime);
    XFlush(d);
    EXPECT_TRUE(loop.runUntil([&] { return button->clicks == 2 && button->wheel != 0; }, 3000));
    EXPECT_TRUE(button->lastButtons.isDoubleClick());
    EXPECT_EQ(button->wheel, 1.f);
    EXPECT_EQ(frame->getFocusView(), button);
    const KeyCode a = XKeysymToKeycode(d, XK_a);
    XTestFakeKeyEvent(d, a, True, CurrentTime);
    XTestFakeKeyEvent(d, a, False, CurrentTime);
    XFlush(d);
    EXPECT_TRUE(loop.runUntil([&] { return button->lastKey.character == 'a'; }, 3000)) << "keys reach the focus view";

    frame->forget(); // closes the window
    XSync(d, False);
    XWindowAttributes attributes;
    // Xlib's default handler ends the process on an error, and asking about a destroyed window is
    // one. The sync further down brings in any late error before the old handler returns.
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    EXPECT_EQ(XGetWindowAttributes(d, child, &attributes), 0) << "the child window is gone";
    XSync(d, False);
    XSetErrorHandler(previous);
    RunLoop::remove(&loop);
    XDestroyWindow(d, host);
    XCloseDisplay(d);
}

// Opens a real X11 child window on a virtual display: this process starts itself again
// under xvfb-run and runs runWindowTest() there.
TEST(X11Window, DrawsAndTakesInputLikeTheOffscreenFrame) {
    // The name has to match the TEST line above, as it selects what the restarted process runs.
    // The window part is skipped where this returns false.
    if (runsUnderXvfb("X11Window.DrawsAndTakesInputLikeTheOffscreenFrame"))
        runWindowTest();
}

} // namespace
