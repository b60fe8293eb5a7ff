#include "gui/text/X11Host.h"

#include "platform/gui/Clipboard.h"
#include "platform/gui/text/CTextEdit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>

#include <chrono>
#include <string>

using namespace vstgui;
using namespace guitest;

namespace {

const std::string kEuro = "\xe2\x82\xac";

// Another program on the display: owns CLIPBOARD with a text and answers requests for it
// until it loses the selection or its time is up. Runs in a child process.
void serveClipboard(const std::string& text, int readyFd) {
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        _exit(2);
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    XSetSelectionOwner(d, clipboard, w, CurrentTime);
    XSync(d, False);
    const char ok = 1;
    if (write(readyFd, &ok, 1) != 1)
        _exit(3);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == SelectionClear)
                _exit(0);
            if (e.type != SelectionRequest)
                continue;
            const XSelectionRequestEvent& r = e.xselectionrequest;
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.requestor = r.requestor;
            reply.selection = r.selection;
            reply.target = r.target;
            reply.time = r.time;
            if (r.target == utf8) {
                XChangeProperty(d, r.requestor, r.property, utf8, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
                reply.property = r.property;
            }
            XSendEvent(d, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
            XFlush(d);
        }
        usleep(2000);
    }
    _exit(0);
}

// What another program gets when it pastes CLIPBOARD as UTF-8 text.
std::string pasteElsewhere(X11Host& h) {
    Display* d = h.display;
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom property = XInternAtom(d, "PASTED", False);
    XConvertSelection(d, clipboard, utf8, property, w, CurrentTime);
    XFlush(d);
    XEvent e{};
    bool answered = false; // the check takes the event: it must be asked only until it is there
    h.until([&] { return answered = answered || XCheckTypedWindowEvent(d, w, SelectionNotify, &e) != 0; });
    std::string text;
    if (answered && e.xselection.property == property) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, w, property, 0, 1 << 16, 1, AnyPropertyType, &type, &format, &count, &after, &data);
        if (data) {
            text.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
    }
    XDestroyWindow(d, w);
    return text;
}

void runTextTest() {
    // A spare key types the euro sign (a Unicode keysym), set before any window reads the
    // keyboard map.
    // (The connection stays open: the server starts afresh when its last client leaves.)
    Display* keyboard = XOpenDisplay(nullptr);
    ASSERT_NE(keyboard, nullptr);
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(keyboard, &minCode, &maxCode);
    KeySym euro = 0x010020AC;
    XChangeKeyboardMapping(keyboard, maxCode, 1, &euro, 1);
    XSync(keyboard, False);
    struct Closer {
        Display* d;
        ~Closer() { XCloseDisplay(d); }
    } closer{keyboard};
    X11Host h(40, 40, 300, 80);
    ASSERT_TRUE(h.ready()) << "no display or no window";
    Display* d = h.display;
    struct Listener : IControlListener {
        void valueChanged(CControl* c) override { last = static_cast<CTextEdit*>(c)->getText(); }
        std::string last;
    } listener;
    auto* edit = new CTextEdit(CRect(10, 10, 290, 30), &listener, 1);
    edit->setImmediateTextChange(true);
    h.frame->addView(edit);

    // A click in the embedded window gives it the keyboard; typed keys, a Unicode keysym
    // among them, reach the field.
    h.click({20, 20});
    ASSERT_TRUE(h.until([&] { return edit->hasTextFocus(); })) << "a click focuses the field";
    h.keys({XK_a});
    h.keys({XK_Shift_L, XK_b});
    XTestFakeKeyEvent(d, unsigned(maxCode), True, CurrentTime);
    XTestFakeKeyEvent(d, unsigned(maxCode), False, CurrentTime);
    XFlush(d);
    EXPECT_TRUE(h.until([&] { return edit->getText() == "aB" + kEuro; })) << edit->getText();
    EXPECT_EQ(listener.last, "aB" + kEuro);

    // Copy in the field: another program pastes the text.
    h.keys({XK_Control_L, XK_a});
    h.keys({XK_Control_L, XK_c});
    EXPECT_TRUE(h.until([&] { return Clipboard::getText(h.frame) == "aB" + kEuro; }));
    EXPECT_EQ(pasteElsewhere(h), "aB" + kEuro);

    // Another program copies: a paste in the field brings its text.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t owner = fork();
    ASSERT_GE(owner, 0);
    if (owner == 0)
        serveClipboard("from elsewhere " + kEuro, ready[1]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    h.keys({XK_End});
    h.keys({XK_Control_L, XK_v});
    EXPECT_TRUE(h.until([&] { return edit->getText() == "aB" + kEuro + "from elsewhere " + kEuro; }))
        << edit->getText();
    // Our next copy takes the selection back; the other program then ends.
    h.keys({XK_Control_L, XK_a});
    h.keys({XK_Control_L, XK_c});
    int status = 0;
    bool ended = false;
    EXPECT_TRUE(h.until([&] { return ended = ended || waitpid(owner, &status, WNOHANG) == owner; }));
    close(ready[0]);
    close(ready[1]);

    // A click outside the field takes the focus away from it.
    h.click({150, 60});
    EXPECT_TRUE(h.until([&] { return !edit->hasTextFocus(); }));
}

TEST(X11Text, TypingFocusAndClipboardInAnEmbeddedWindow) {
    if (runsUnderXvfb("X11Text.TypingFocusAndClipboardInAnEmbeddedWindow"))
        runTextTest();
}

} // namespace
