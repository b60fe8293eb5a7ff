#pragma once

// What the VST 2 editor tests do as a host on X11: a window of the host's to open the
// editor in, events sent to the editor's window, pixels read back, and idle calls at a
// host's pace.

#include "platform/kit/Codec.h"
#include "platform/vst2/HostPlugin.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace orvik::test {

// The document of a saved chunk (text deflated, then Base64, closed by a NUL).
inline nlohmann::json chunkDocument(const std::vector<char>& chunk)
{
    std::string blob(chunk.begin(), chunk.end());
    blob = blob.substr(0, blob.find('\0'));
    const auto text = kit::inflateFromBase64(blob);
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

struct EditorSettings {
    int theme = -1; // -1: as saved
    int scale = 0;  // 0: as saved
    int panel = -1; // -1: as saved
};

// The chunk with the editor's theme, scale and panel flag changed, as a project saved
// with those settings holds them.
inline std::vector<char> withSettings(const std::vector<char>& chunk, EditorSettings settings)
{
    nlohmann::json doc = chunkDocument(chunk);
    EXPECT_TRUE(doc.is_object());
    if (settings.theme >= 0)
        doc["theme_id"] = settings.theme;
    if (settings.scale > 0)
        doc["gui_scale"] = settings.scale;
    if (settings.panel >= 0)
        doc["perf_panel_show"] = settings.panel;
    const auto packed = kit::deflateToBase64(doc.dump());
    std::vector<char> bytes;
    if (packed)
        bytes.assign(packed->begin(), packed->end());
    bytes.push_back(0);
    return bytes;
}

inline void restoreSettings(vst2::HostPlugin& host, EditorSettings settings)
{
    ASSERT_GT(host.loadChunk(withSettings(host.saveChunk(), settings)), 0);
}

inline std::pair<int, int> editorRect(vst2::HostPlugin& host)
{
    vst2::ERect* rect = nullptr;
    if (!host.dispatch(vst2::effEditGetRect, 0, 0, &rect) || !rect)
        return {0, 0};
    return {rect->right - rect->left, rect->bottom - rect->top};
}

// A VST 2 host calls effEditIdle at a rate of its own; 50 ms is the slow end (20 Hz).
inline void idleFor(vst2::HostPlugin& host, int ms, int periodMs = 50)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        host.dispatch(vst2::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(periodMs));
    } while (std::chrono::steady_clock::now() < end);
}

// The host's window for the editor, mapped.
inline Window makeHostWindow(Display* display, int width, int height)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, unsigned(width),
                                              unsigned(height), 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}

// A connection to the X server and the host's window for the editor, both gone with it.
struct HostWindow {
    HostWindow(int width, int height) : display(XOpenDisplay(nullptr))
    {
        if (display)
            window = makeHostWindow(display, width, height);
    }
    ~HostWindow()
    {
        if (display) {
            XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    Display* display;
    Window window = 0;
};

inline std::vector<Window> childWindows(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> out;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && children) {
        out.assign(children, children + count);
        XFree(children);
    }
    return out;
}

inline std::pair<int, int> windowSize(Display* display, Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    return {attributes.width, attributes.height};
}

// Whether the editor's own window covers the host's window of the size the editor asked
// for: at 150 % the editor is 802.5 pixels high, its window 803, the host's 802.
inline bool covers(std::pair<int, int> window, std::pair<int, int> asked)
{
    return window.first - asked.first >= 0 && window.first - asked.first <= 1 && window.second - asked.second >= 0 &&
           window.second - asked.second <= 1;
}

// Pixels of the window's top-left area on a grid (the X server's copy, what a user sees).
inline std::vector<unsigned long> samplePixels(Display* display, Window window, int width, int height, int step = 8)
{
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    for (int y = 0; y < height; y += step)
        for (int x = 0; x < width; x += step)
            pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
}

// The share of equal pixels of two samples of the same size (0 when the sizes differ).
inline double sameShare(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b)
{
    if (a.empty() || a.size() != b.size())
        return 0.0;
    std::size_t same = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        same += a[i] == b[i];
    return double(same) / double(a.size());
}

// A mouse event as the server delivers it to the window (coordinates in the window):
// ButtonPress and ButtonRelease of the left button, or MotionNotify.
inline void sendMouse(Display* display, Window window, int type, int x, int y, unsigned state)
{
    XEvent event{};
    auto fill = [&](auto& e) {
        e.type = type;
        e.window = window;
        e.root = DefaultRootWindow(display);
        e.x = x;
        e.y = y;
        e.state = state;
        e.same_screen = True;
    };
    long mask = PointerMotionMask;
    if (type == MotionNotify) {
        fill(event.xmotion);
    } else {
        fill(event.xbutton);
        event.xbutton.button = Button1;
        mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
    }
    XSendEvent(display, window, True, mask, &event);
    XFlush(display);
}

inline std::size_t openDescriptorCount()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

} // namespace orvik::test
