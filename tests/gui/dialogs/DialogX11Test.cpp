/*
 * Drives a message box and a file selector in a real X window, with input that travels through the
 * server by the XTest extension. The test's own thread sits in the modal wait, while a second
 * thread plays the user on a separate connection. The scenarios run one after the other on a
 * single host window and frame, so each has to leave no modal view behind for the next.
 */
#include "DialogTestSupport.h"
#include "gui/text/X11Host.h"

#include "platform/gui/dialogs/CMessageBox.h"
#include "platform/gui/dialogs/CNewFileSelector.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "platform/gui/text/CTextEdit.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

using namespace vstgui;
using namespace guitest;

namespace {

constexpr int kDialogWindowWidth = 600;
constexpr int kDialogWindowHeight = 400;

// Plays a user on its own connection: waits for the dialog to be up, then acts.
void injectLater(std::atomic<bool>& go, const std::function<void(Display*)>& act) {
    // Xlib lets threads share a Display only after XInitThreads, so this thread opens a connection
    // of its own and stays off the one the modal wait reads.
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return;
    while (!go)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The flag says only that the caller is about to wait. The pause gives it time to enter the
    // wait, and where the flag starts out true it is all that holds the input back.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    act(d);
    XFlush(d);
    XCloseDisplay(d);
}

// Runs in a child process under xvfb-run (see the test below).
void runDialogWindowTest() {
    // The window sits at the screen's origin. Frame points go to XTestFakeMotionEvent as they are,
    // and that call takes screen coordinates, so any other position would need an offset added.
    X11Host h(0, 0, kDialogWindowWidth, kDialogWindowHeight);
    ASSERT_TRUE(h.ready()) << "no display or no window";
    CFrame* frame = h.frame;
    ASSERT_TRUE(canRunModal(frame));

    // A click on Yes through the server, while the modal wait serves the window.
    {
        auto box = makeOwned<CMessageBox>("Replace it?", "Warning!", CMessageBox::kQuestion);
        // No answer yet: the wait below runs until the callback stores something other than -1.
        int32_t result = -1;
        ASSERT_TRUE(box->show(frame, [&](int32_t r) { result = r; }));
        // Worked out before the thread starts, so the user thread reads plain numbers and touches
        // no view.
        const CPoint yes = centreOf(findButton(frame, "Yes"));
        std::atomic<bool> go{false};
        std::thread user(injectLater, std::ref(go), [&](Display* x) {
            XTestFakeMotionEvent(x, DefaultScreen(x), int(yes.x), int(yes.y), CurrentTime);
            XTestFakeButtonEvent(x, 1, True, CurrentTime);
            XTestFakeButtonEvent(x, 1, False, CurrentTime);
        });
        go = true;
        EXPECT_TRUE(runModalLoop(frame, [&] { return result != -1; }));
        // The thread's function refers to locals of this block, so it has to finish before they
        // go.
        user.join();
        EXPECT_EQ(result, CMessageBox::kYes);
    }
    // Return from the keyboard answers with the default, No.
    {
        // The call below both shows the box and waits for it, which leaves no moment in between to
        // set the flag.
        std::atomic<bool> go{true};
        std::thread user(injectLater, std::ref(go), [](Display* x) {
            // XTest sends keycodes, so the keysym is first looked up in the server's keyboard
            // mapping.
            const KeyCode ret = XKeysymToKeycode(x, XK_Return);
            XTestFakeKeyEvent(x, ret, True, CurrentTime);
            XTestFakeKeyEvent(x, ret, False, CurrentTime);
        });
        EXPECT_EQ(CMessageBox::run(frame, "Replace it?", "Warning!", CMessageBox::kQuestion), CMessageBox::kNo);
        user.join();
    }
    EXPECT_EQ(frame->getModalView(), nullptr);

    // The file selector: a double click through the server chooses a file, and a name typed
    // into its field reaches it.
    orvik::test::TempFolder temp;
    std::ofstream(temp.path() / "a.opf2") << "x";
    std::ofstream(temp.path() / "b.opf2") << "x";
    const auto makeSelector = [&](CNewFileSelector::Style style) {
        auto s = owned(CNewFileSelector::create(frame, style));
        s->setInitialDirectory(temp.path().string());
        s->addFileExtension(CFileExtension("Orvik Preset", "opf2"));
        return s;
    };
    {
        auto selector = makeSelector(CNewFileSelector::kSelectFile);
        bool done = false;
        ASSERT_TRUE(selector->run([&](CNewFileSelector*) { done = true; }));
        auto* list = findView<CDataBrowser>(frame, [](CDataBrowser* b) { return b->getNumColumns() == 2; });
        ASSERT_NE(list, nullptr);
        // Row 1 is b.opf2, as the names are listed in order after a.opf2. The cell's centre goes
        // from content to parent coordinates here, and to the frame's on the next line.
        CPoint row = list->contentToParent(list->getCellBounds({1, 0}).getCenter());
        list->getParentView()->localToFrame(row);
        std::atomic<bool> go{true};
        std::thread user(injectLater, std::ref(go), [&](Display* x) {
            XTestFakeMotionEvent(x, DefaultScreen(x), int(row.x), int(row.y), CurrentTime);
            // X has no double-click event: two quick presses in one place have to be recognised as
            // one on the toolkit's side.
            for (int i = 0; i < 2; ++i) {
                XTestFakeButtonEvent(x, 1, True, CurrentTime);
                XTestFakeButtonEvent(x, 1, False, CurrentTime);
            }
        });
        EXPECT_TRUE(runModalLoop(frame, [&] { return done; }));
        user.join();
        EXPECT_EQ(selector->getSelectedFiles(), std::vector<std::string>{(temp.path() / "b.opf2").string()});
    }
    {
        auto selector = makeSelector(CNewFileSelector::kSelectSaveFile);
        bool done = false;
        ASSERT_TRUE(selector->run([&](CNewFileSelector*) { done = true; }));
        const CPoint field = centreOf(findView<CTextEdit>(frame));
        std::atomic<bool> go{true};
        std::thread user(injectLater, std::ref(go), [&](Display* x) {
            XTestFakeMotionEvent(x, DefaultScreen(x), int(field.x), int(field.y), CurrentTime);
            XTestFakeButtonEvent(x, 1, True, CurrentTime);
            XTestFakeButtonEvent(x, 1, False, CurrentTime);
            // The click before has focused the field. Lower-case letters need no Shift, and Return
            // accepts "tone", to which the selector adds the type's extension.
            for (KeySym k : {XK_t, XK_o, XK_n, XK_e, XK_Return}) {
                const KeyCode code = XKeysymToKeycode(x, k);
                XTestFakeKeyEvent(x, code, True, CurrentTime);
                XTestFakeKeyEvent(x, code, False, CurrentTime);
            }
        });
        EXPECT_TRUE(runModalLoop(frame, [&] { return done; }));
        user.join();
        EXPECT_EQ(selector->getSelectedFiles(), std::vector<std::string>{(temp.path() / "tone.opf2").string()});
    }
    EXPECT_EQ(frame->getModalView(), nullptr);
}

TEST(DialogWindow, ModalWaitServesTheWindow) {
    if (runsUnderXvfb("DialogWindow.ModalWaitServesTheWindow"))
        runDialogWindowTest();
}

} // namespace
