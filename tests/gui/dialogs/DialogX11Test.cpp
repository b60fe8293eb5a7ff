#include "DialogTestSupport.h"

#include "platform/gui/RunLoop.h"
#include "platform/gui/X11PlatformFrame.h"
#include "platform/gui/dialogs/CMessageBox.h"
#include "platform/gui/dialogs/CNewFileSelector.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "platform/gui/text/CTextEdit.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

// Xlib's macros (None, Bool, Status) would clash with the test framework's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef None
#undef Bool
#undef Status

using namespace vstgui;
using namespace guitest;

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;

// Plays a user on its own connection: waits for the dialog to be up, then acts.
void injectLater(std::atomic<bool>& go, const std::function<void(Display*)>& act) {
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return;
    while (!go)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    act(d);
    XFlush(d);
    XCloseDisplay(d);
}

// Runs in a child process under xvfb-run (see the test below).
void runDialogWindowTest() {
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr) << "no display";
    const int screen = DefaultScreen(d);
    Window host = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, kWidth, kHeight, 0, 0, 0);
    XMapWindow(d, host);
    XSync(d, False);

    SimpleRunLoop loop;
    RunLoop::add(&loop);
    RecordingEditor editor;
    auto* frame = new CFrame(CRect(0, 0, kWidth, kHeight), &editor);
    ASSERT_TRUE(frame->open(reinterpret_cast<void*>(uintptr_t(host))));
    ASSERT_TRUE(canRunModal(frame));

    // A click on Yes through the server, while the modal wait serves the window.
    {
        auto box = makeOwned<CMessageBox>("Replace it?", "Warning!", CMessageBox::kQuestion);
        int32_t result = -1;
        ASSERT_TRUE(box->show(frame, [&](int32_t r) { result = r; }));
        const CPoint yes = centreOf(findButton(frame, "Yes"));
        std::atomic<bool> go{false};
        std::thread user(injectLater, std::ref(go), [&](Display* x) {
            XTestFakeMotionEvent(x, DefaultScreen(x), int(yes.x), int(yes.y), CurrentTime);
            XTestFakeButtonEvent(x, 1, True, CurrentTime);
            XTestFakeButtonEvent(x, 1, False, CurrentTime);
        });
        go = true;
        EXPECT_TRUE(runModalLoop(frame, [&] { return result != -1; }));
        user.join();
        EXPECT_EQ(result, CMessageBox::kYes);
    }
    // Return from the keyboard answers with the default, No.
    {
        std::atomic<bool> go{true};
        std::thread user(injectLater, std::ref(go), [](Display* x) {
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
        CPoint row = list->contentToParent(list->getCellBounds({1, 0}).getCenter());
        list->getParentView()->localToFrame(row);
        std::atomic<bool> go{true};
        std::thread user(injectLater, std::ref(go), [&](Display* x) {
            XTestFakeMotionEvent(x, DefaultScreen(x), int(row.x), int(row.y), CurrentTime);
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

    frame->forget();
    RunLoop::remove(&loop);
    XDestroyWindow(d, host);
    XCloseDisplay(d);
}

TEST(DialogWindow, ModalWaitServesTheWindow) {
    if (std::getenv("ORVIK_GUI_X11_CHILD")) {
        runDialogWindowTest();
        return;
    }
    const std::string xvfbRun = "/usr/bin/xvfb-run";
    if (!std::filesystem::exists(xvfbRun))
        GTEST_SKIP() << "xvfb-run not found: the window test needs it (scripts/install-deps installs xvfb)";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("ORVIK_GUI_X11_CHILD", "1", 1);
        const char* argv[] = {xvfbRun.c_str(), "-a", "-s", "-screen 0 640x480x24 -nolisten tcp", self.c_str(),
                              "--gtest_filter=DialogWindow.ModalWaitServesTheWindow", nullptr};
        execv(xvfbRun.c_str(), const_cast<char* const*>(argv));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the dialog window test failed under xvfb-run (its output is above)";
}

} // namespace
