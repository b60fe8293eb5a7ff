/*
 * Opens a plug-in's editor in an X11 window, operates it with pointer gestures and saves a picture
 * of it. The command parses its options, starts a private X server if there is no display, and
 * takes the VST 2 or the VST 3 route by the plug-in's format. Both routes put the wanted settings
 * into the plug-in's state before the editor exists, make the window, attach the editor and share
 * the same sequence of running, gestures and screenshot. They differ in who drives the editor: an
 * idle call for VST 2, the frame's run loop for VST 3. Afterwards each closes the editor and
 * reports what it left behind as a failure.
 */
#include "tools/host/EditorCommand.h"

#include "platform/kit/Codec.h"
#include "platform/vst3/HostInstance.h"
#include "platform/vst3/HostModule.h"
#include "platform/vst3/HostPlugFrame.h"
#include "platform/vst3/Streams.h"
#include "tools/host/PluginFormat.h"
#include "tools/host/PointerGestures.h"
#include "tools/host/Vst2Commands.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orvik::host {

const char* const kEditorUsage =
    "  editor PLUGIN --out FILE.png [--theme N] [--scale 1|2|3] [--performance on|off]\n"
    "                [--click X,Y]... [--right-click X,Y]... [--drag X0,Y0,X1,Y1]... [--ms N]\n"
    "                   opens the editor of a VST 3 module or a VST 2 plug-in in an\n"
    "                   X11 window of its own (a private Xvfb when DISPLAY is not set),\n"
    "                   runs it N ms (default 500; a VST 2 editor is idled 30 times a\n"
    "                   second, as hosts do), clicks, right-clicks and drags (the left\n"
    "                   button, through real pointer motion) at window pixels in the\n"
    "                   order given, prints the host edits it hears (\"edit ID VALUE\")\n"
    "                   and writes a screenshot of the window\n";

namespace {

// The starting values of theme, scale and performance mean that the option was not given. Theme
// and performance need -1 because 0 is a real choice for them, while scale starts at 1 and can use
// 0.
struct EditorArguments {
    std::string plugin;
    std::string out;
    int theme = -1;
    int scale = 0;
    int performance = -1;
    std::vector<PointerGesture> gestures;
    int ms = 500;
};

[[noreturn]] void usage(const std::string& message) { throw vst3::HostError(vst3::kErrorUsage, message); }

int number(const std::string& text, const std::string& option, int low, int high) {
    char* end = nullptr;
    // strtol returns the limit of long when the number is too large, and the range test then
    // refuses it. The test of the end pointer catches text after the digits, as in "3x".
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || value < low || value > high)
        usage(option + " wants a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
              ", got '" + text + "'");
    return static_cast<int>(value);
}

EditorArguments parse(int argc, char** argv) {
    EditorArguments args;
    // Starts at 2 to skip the program name and the command word.
    for (int i = 2; i < argc; ++i) {
        const std::string w = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                usage(w + " needs a value");
            return argv[++i];
        };
        if (w == "--out") {
            args.out = value();
        } else if (w == "--theme") {
            args.theme = number(value(), w, 0, 4);
        } else if (w == "--scale") {
            args.scale = number(value(), w, 1, 3);
        } else if (w == "--performance") {
            const std::string v = value();
            if (v != "on" && v != "off")
                usage("--performance wants on or off, got '" + v + "'");
            args.performance = v == "on" ? 1 : 0;
        } else if (w == "--click") {
            // All kinds of gesture go into one list, which keeps them in the order they were
            // typed.
            args.gestures.push_back(parsePointerGesture(PointerGesture::kClick, w, value()));
        } else if (w == "--right-click") {
            args.gestures.push_back(parsePointerGesture(PointerGesture::kRightClick, w, value()));
        } else if (w == "--drag") {
            args.gestures.push_back(parsePointerGesture(PointerGesture::kDrag, w, value()));
        } else if (w == "--ms") {
            args.ms = number(value(), w, 0, 600000);
        } else if (!w.empty() && w[0] == '-') {
            usage("unknown option '" + w + "'");
        } else if (args.plugin.empty()) {
            args.plugin = w;
        } else {
            usage("unexpected argument '" + w + "'");
        }
    }
    if (args.plugin.empty())
        usage("editor needs a PLUGIN");
    if (args.out.empty())
        usage("editor needs --out FILE.png");
    return args;
}

// A private X server for a machine without a display; stopped on destruction.
class PrivateXServer {
public:
    // Xvfb chooses a free display number itself and writes it, with a line end, to the descriptor
    // named by -displayfd. The pipe brings that number back and also tells when the server is
    // ready.
    PrivateXServer() {
        int fds[2];
        if (::pipe(fds) != 0)
            throw vst3::HostError(vst3::kErrorLoad, "no pipe for the X server");
        pid_ = ::fork();
        // The child keeps the writing end open across exec. If Xvfb cannot be run, it must leave
        // through _exit, so that it does not run the parent's exit handlers or flush its buffers a
        // second time.
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2400x1400x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The parent has closed its own writing end, so a child that dies early ends the read loop
        // with an empty text. Otherwise the loop waits until the server has sent its line.
        std::string display;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            display += c;
        ::close(fds[0]);
        if (pid_ < 0 || display.empty())
            throw vst3::HostError(vst3::kErrorLoad, "no DISPLAY, and Xvfb could not be started");
        ::setenv("DISPLAY", (":" + display).c_str(), 1);
    }
    ~PrivateXServer() {
        // The test matters because kill with -1 would signal every process it may reach. Waiting
        // after the signal keeps the server from staying behind as a zombie.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would stop the same process twice.
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

private:
    pid_t pid_ = -1;
};

bool wantsEditorSettings(const EditorArguments& args) {
    return args.theme >= 0 || args.scale > 0 || args.performance >= 0;
}

// The saved state (the VST 3 controller's, the VST 2 chunk: the same document) with the
// editor's theme, scale and panel choice put in, as a host restoring a project would.
std::vector<char> withEditorSettings(const std::vector<char>& saved, const EditorArguments& args) {
    std::string blob(saved.begin(), saved.end());
    // The state is text that may end in a zero byte, which is not part of the base64. Without a
    // zero byte the whole text is kept.
    blob = blob.substr(0, blob.find('\0'));
    const auto text = kit::inflateFromBase64(blob);
    if (!text)
        throw vst3::HostError(vst3::kErrorPlugin, "the plug-in's state is not in the expected form");
    // With exceptions turned off, a parse error gives a value that is not an object, so damaged
    // text and other JSON end in the same message.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object())
        throw vst3::HostError(vst3::kErrorPlugin, "the plug-in's state is not in the expected form");
    // Only the options that were given are written; the rest of the saved state goes back as it
    // was.
    if (args.theme >= 0)
        doc["theme_id"] = args.theme;
    if (args.scale > 0)
        doc["gui_scale"] = args.scale;
    if (args.performance >= 0)
        doc["perf_panel_show"] = args.performance;
    const auto packed = kit::deflateToBase64(doc.dump());
    if (!packed)
        throw vst3::HostError(vst3::kErrorPlugin, "the plug-in's state could not be packed");
    std::vector<char> bytes(packed->begin(), packed->end());
    // Puts back the closing zero byte that was cut off before unpacking.
    bytes.push_back(0);
    return bytes;
}

void applyEditorSettings(vst3::IEditController* controller, const EditorArguments& args) {
    // Without such an option the plug-in's state is neither read nor set, and the editor opens as
    // the plug-in itself would show it.
    if (!wantsEditorSettings(args))
        return;
    auto saved = vst3::IPtr<vst3::MemoryStream>::adopt(new vst3::MemoryStream);
    if (controller->getState(saved.get()) != vst3::kResultOk)
        throw vst3::HostError(vst3::kErrorPlugin, "the controller gave no state");
    // The state makes a round trip: read from the controller, changed by withEditorSettings and
    // handed back in a fresh stream, which starts at its beginning.
    const std::vector<char> state(saved->data().begin(), saved->data().end());
    auto restored = vst3::IPtr<vst3::MemoryStream>::adopt(new vst3::MemoryStream(withEditorSettings(state, args)));
    if (controller->setState(restored.get()) != vst3::kResultOk)
        throw vst3::HostError(vst3::kErrorPlugin, "the controller refused the editor settings");
}

// A VST 2 host gives the editor no run loop: it calls effEditIdle at a rate of its own.
class Vst2IdleLoop {
public:
    // 33 ms between calls gives about 30 a second.
    static constexpr int kIdleMilliseconds = 33;
    explicit Vst2IdleLoop(vst2::HostPlugin& plugin) : plugin_(plugin) {}
    void runFor(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // Idles at least once, even for 0 ms. The time is looked at only after a sleep, so 100 ms
        // means calls at about 0, 33, 66 and 99 ms and a return at about 132.
        do {
            plugin_.dispatch(vst2::effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMilliseconds));
        } while (std::chrono::steady_clock::now() < end);
    }

private:
    // Only borrowed: the plug-in must outlive the loop.
    vst2::HostPlugin& plugin_;
};

void writeScreenshot(Display* display, Window window, int width, int height, const std::string& path) {
    // The screen under the window, when the window lies wholly on it, shows what a user
    // sees there: an open list in windows of its own included.
    const Window root = DefaultRootWindow(display);
    int x = 0, y = 0;
    Window child = 0;
    // Gives the place of the window's top left corner on the root window.
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    const int screen = DefaultScreen(display);
    // Asking XGetImage for an area that reaches beyond the root window is an X error, so a window
    // partly off the screen is read by itself.
    const bool onScreen = x >= 0 && y >= 0 && x + width <= DisplayWidth(display, screen) &&
                          y + height <= DisplayHeight(display, screen);
    XImage* image = onScreen ? XGetImage(display, root, x, y, static_cast<unsigned>(width),
                                         static_cast<unsigned>(height), AllPlanes, ZPixmap)
                             : XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                                         static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        throw vst3::HostError(vst3::kErrorOutput, "the window could not be read back");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Cairo wants a flush before its pixels are changed directly and a mark_dirty afterwards.
    cairo_surface_flush(surface);
    for (int y = 0; y < height; ++y) {
        // Rows are found by the stride, which may be larger than four bytes times the width.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Scales a channel of any width to 8 bits. With the mask 0xF800 the shift is 11 and
            // the largest value 31, so 31 becomes 255 and 16 becomes 131. An empty mask has to
            // return early, since counting its trailing zeros is undefined and the division would
            // be by zero.
            const auto channel = [pixel](unsigned long mask) -> uint32_t {
                if (!mask)
                    return 0;
                const int shift = __builtin_ctzl(mask);
                const unsigned long bits = mask >> shift;
                return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / bits);
            };
            // RGB24 pixels are 32-bit words with red in bits 16 to 23, green below it and blue
            // lowest.
            row[x] = (channel(image->red_mask) << 16) | (channel(image->green_mask) << 8) | channel(image->blue_mask);
        }
    }
    cairo_surface_mark_dirty(surface);
    XDestroyImage(image);
    // The status is kept so that the surface is freed before an error is thrown.
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw vst3::HostError(vst3::kErrorOutput, "cannot write " + path);
}

// The window the host gives the editor, as large as the editor asks.
Window makeHostWindow(Display* display, int width, int height) {
    // X refuses a window with a side of 0, and a negative size would turn into a huge unsigned
    // one, hence the minimum of 1.
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                              static_cast<unsigned>(std::max(width, 1)),
                                              static_cast<unsigned>(std::max(height, 1)), 0, 0, 0);
    XStoreName(display, window, "orvik-host editor");
    XMapWindow(display, window);
    // Waits until the server has created the window, so that an editor with an X connection of its
    // own can already find it.
    XSync(display, False);
    return window;
}

// Runs the open editor, performs the pointer gestures in order and writes the screenshot;
// `run` serves the editor for the given milliseconds as its host would.
void exerciseEditor(Display* display, Window window, const EditorArguments& args, const std::function<void(int ms)>& run,
                    const std::function<std::pair<int, int>()>& size) {
    // Half of the time passes before the gestures and half after, each at least 100 ms: the
    // default 500 gives 250 and 250, and 0 gives 100 and 100.
    run(std::max(args.ms / 2, 100));
    for (const PointerGesture& gesture : args.gestures)
        performPointerGesture(display, window, gesture, run);
    // Taking the remainder instead of a second half keeps odd times whole: 501 is split into 250
    // and 251.
    run(std::max(args.ms - args.ms / 2, 100));
    XSync(display, False);
    // Asked only now because the editor may have changed its size while it ran or was clicked.
    const auto [width, height] = size();
    writeScreenshot(display, window, width, height, args.out);
}

// The VST 2 editor in the window, driven as a VST 2 host drives it.
int showVst2Editor(Display* display, const EditorArguments& args) {
    auto plugin = loadVst2Plugin(args.plugin);
    if (!(plugin->effect()->flags & vst2::effFlagsHasEditor))
        throw vst3::HostError(vst3::kErrorPlugin, "the plug-in offers no editor");
    // The state is loaded before the editor opens, so that it opens with the chosen theme and
    // scale. Without settings the second half is not evaluated and the state is left alone.
    if (wantsEditorSettings(args) && plugin->loadChunk(withEditorSettings(plugin->saveChunk(), args)) <= 0)
        throw vst3::HostError(vst3::kErrorPlugin, "the plug-in refused the editor settings");
    // The plug-in points this at a rectangle of its own, and the size is copied out of it at once.
    vst2::ERect* rect = nullptr;
    if (!plugin->dispatch(vst2::effEditGetRect, 0, 0, &rect) || !rect)
        throw vst3::HostError(vst3::kErrorPlugin, "the editor gave no size");
    int width = rect->right - rect->left;
    int height = rect->bottom - rect->top;
    const Window window = makeHostWindow(display, width, height);
    // Set before the editor opens, so a size change during opening is heard too. It refers to
    // local variables, and so it is removed again after the editor has closed.
    plugin->onSizeWindow = [&](int w, int h) {
        width = w;
        height = h;
        XResizeWindow(display, window, static_cast<unsigned>(std::max(w, 1)), static_cast<unsigned>(std::max(h, 1)));
        XSync(display, False);
    };
    // The X window id itself travels in the pointer argument.
    if (!plugin->dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(window)))
        throw vst3::HostError(vst3::kErrorPlugin, "the editor did not open in the window");
    Vst2IdleLoop loop(*plugin);
    exerciseEditor(display, window, args, [&](int ms) { loop.runFor(ms); },
                   [&] { return std::make_pair(width, height); });
    for (const auto& automation : plugin->automation())
        std::cout << "edit " << automation.index << " " << automation.value << "\n";
    std::cout << "size " << width << "x" << height << "\n";

    plugin->dispatch(vst2::effEditClose);
    plugin->onSizeWindow = nullptr;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Any child of the host window at this point was left by the closed editor. The count has to
    // come before XDestroyWindow, which would take the children along unnoticed. XQueryTree
    // allocates the list, so it is freed here.
    XQueryTree(display, window, &root, &parent, &children, &count);
    if (children)
        XFree(children);
    int result = 0;
    if (count != 0) {
        std::cerr << "orvik-host: the editor left " << count << " windows behind after it closed\n";
        // Returned and not thrown, so the window and the display are still closed in the normal
        // way.
        result = vst3::kErrorPlugin;
    }
    XDestroyWindow(display, window);
    return result;
}

} // namespace

int commandEditor(int argc, char** argv) {
    // Parsing comes first, so a mistake in the options is reported before any server is started.
    const EditorArguments args = parse(argc, argv);
    // Stays empty when a display exists. Otherwise it stops the server at the end of this
    // function, after the connection has been closed.
    std::unique_ptr<PrivateXServer> server;
    const char* existing = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none. The private server sets the variable, and XOpenDisplay then
    // reads it.
    if (!existing || !*existing)
        server = std::make_unique<PrivateXServer>();
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw vst3::HostError(vst3::kErrorLoad, "cannot open the X display");

    int result = 0;
    if (PluginProbe(args.plugin).format() == PluginFormat::Vst2) {
        result = showVst2Editor(display, args);
    } else {
        // These locals are destroyed in reverse order, so the instance goes before the module
        // whose code it runs.
        vst3::HostModule module(args.plugin);
        auto host = vst3::IPtr<vst3::HostApplication>::adopt(new vst3::HostApplication);
        vst3::HostInstance instance(module, host.get());
        // Must come before createView, so that the view is built from the chosen settings.
        applyEditorSettings(instance.controller(), args);

        auto view = vst3::IPtr<vst3::IPlugView>::adopt(instance.controller()->createView("editor"));
        if (!view)
            throw vst3::HostError(vst3::kErrorPlugin, "the plug-in offers no editor");
        if (view->isPlatformTypeSupported("X11EmbedWindowID") != vst3::kResultTrue)
            throw vst3::HostError(vst3::kErrorPlugin, "the editor cannot be embedded in an X11 window");
        // Kept up to date by the resize callback below, then used for the screenshot and the
        // printed size.
        vst3::ViewRect size;
        view->getSize(&size);
        const Window window = makeHostWindow(display, size.getWidth(), size.getHeight());

        auto frame = vst3::IPtr<vst3::HostPlugFrame>::adopt(new vst3::HostPlugFrame);
        frame->onResize = [&](const vst3::ViewRect& r) {
            size = r;
            XResizeWindow(display, window, static_cast<unsigned>(r.getWidth()), static_cast<unsigned>(r.getHeight()));
            XSync(display, False);
        };
        // The frame is given before attaching, so the editor can already ask it for a new size or
        // for timers while it sets itself up.
        view->setFrame(frame.get());
        if (view->attached(reinterpret_cast<void*>(window), "X11EmbedWindowID") != vst3::kResultOk)
            throw vst3::HostError(vst3::kErrorPlugin, "the editor did not attach to the window");
        exerciseEditor(display, window, args, [&](int ms) { frame->runFor(ms); },
                       [&] { return std::make_pair(int(size.getWidth()), int(size.getHeight())); });
        for (const auto& [id, value] : host->edits())
            std::cout << "edit " << id << " " << value << "\n";
        std::cout << "size " << size.getWidth() << "x" << size.getHeight() << "\n";

        // The editor first leaves the window and then loses its frame. Only then are the
        // registrations counted, since whatever is still there was never taken back.
        view->removed();
        view->setFrame(nullptr);
        if (frame->timerCount() != 0 || frame->handlerCount() != 0) {
            std::cerr << "orvik-host: the editor left " << frame->timerCount() << " timers and "
                      << frame->handlerCount() << " handlers registered\n";
            result = vst3::kErrorPlugin;
        }
        // The view is released while its window and its module still exist.
        view.reset();
        XDestroyWindow(display, window);
    }
    XCloseDisplay(display);
    return result;
}

} // namespace orvik::host
