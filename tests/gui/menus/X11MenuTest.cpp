#include "gui/text/X11Host.h"

#include "platform/gui/menus/COptionMenu.h"
#include "platform/gui/menus/MenuPopup.h"
#include "platform/gui/menus/MenuWindows.h"

#include <string>
#include <vector>

using namespace vstgui;
using namespace guitest;

namespace {

struct Choices : IControlListener {
    void valueChanged(CControl* c) override {
        int32_t index = -1;
        COptionMenu* in = static_cast<COptionMenu*>(c)->getLastItemMenu(index);
        titles.push_back(in->getEntry(index)->getTitle());
    }
    std::vector<std::string> titles;
};

// A list taller than the editor opens in windows of its own above the host's, takes the
// pointer, and answers clicks, keys and a click anywhere else.
void runMenuTest() {
    X11Host h(40, 40, 200, 60);
    ASSERT_TRUE(h.ready()) << "no display or no window";
    Display* d = h.display;
    Choices choices;
    auto* menu = new COptionMenu(CRect(10, 10, 110, 30), &choices, 3, nullptr, nullptr, kCheckStyle);
    for (int i = 0; i < 19; ++i)
        menu->addEntry("e" + std::to_string(i));
    auto* sub = new COptionMenu();
    sub->addEntry("s0");
    sub->addEntry("s1");
    menu->addEntry(sub, "S");
    sub->forget();
    h.frame->addView(menu);

    auto open = [&] {
        h.settle(); // the last list's windows are gone before the next click
        h.click({20, 20});
        return h.until([&] { return menu->isPopupOpen(); });
    };
    // A frame point on the screen; the panels' rectangles are in frame coordinates.
    auto entryOnScreen = [&](std::size_t level, int32_t index) {
        return h.toScreen(menu->getPopup()->entryRect(level, index).getCenter());
    };

    ASSERT_TRUE(open());
    MenuPopup* popup = menu->getPopup();
    ASSERT_TRUE(popup->isInWindows());
    const Window panel = popup->getWindows()->window(0);
    ASSERT_NE(panel, 0u);
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(d, panel, &a));
    EXPECT_TRUE(a.override_redirect);
    EXPECT_EQ(a.map_state, IsViewable);
    EXPECT_GT(a.y + a.height, 40 + 60) << "the list reaches below the editor";
    // The window shows the panel as the frame would draw it.
    XImage* image = XGetImage(d, panel, a.width - 4, a.height - 3, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    const CColor back = popup->getLook().panel;
    EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, (unsigned long)(back.red << 16 | back.green << 8 | back.blue));
    XDestroyImage(image);

    // A click on an entry beyond the editor chooses it.
    h.clickAt(entryOnScreen(0, 12));
    EXPECT_TRUE(h.until([&] { return !choices.titles.empty(); }));
    EXPECT_EQ(choices.titles, (std::vector<std::string>{"e12"}));
    EXPECT_FALSE(menu->isPopupOpen());

    // Keys still reach the list through the editor's window.
    ASSERT_TRUE(open());
    h.keys({XK_Down});
    h.keys({XK_Down});
    h.keys({XK_Return});
    EXPECT_TRUE(h.until([&] { return choices.titles.size() == 2; }));
    EXPECT_EQ(choices.titles.back(), "e14") << "the keys start at the current entry";

    // Hovering the submenu's entry opens a second window; a click there chooses in it.
    ASSERT_TRUE(open());
    h.moveTo(entryOnScreen(0, 19));
    EXPECT_TRUE(h.until([&] { return menu->getPopup() && menu->getPopup()->panelCount() == 2; }));
    ASSERT_TRUE(menu->isPopupOpen());
    EXPECT_NE(menu->getPopup()->getWindows()->window(1), 0u);
    h.clickAt(entryOnScreen(1, 1));
    EXPECT_TRUE(h.until([&] { return choices.titles.size() == 3; }));
    EXPECT_EQ(choices.titles.back(), "s1");

    // A click anywhere else closes the list without a choice and lets the pointer go.
    ASSERT_TRUE(open());
    h.clickAt({600, 450});
    EXPECT_TRUE(h.until([&] { return !menu->isPopupOpen(); }));
    EXPECT_EQ(choices.titles.size(), 3u);
    h.settle();
    EXPECT_EQ(XGrabPointer(d, h.host, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime),
              GrabSuccess);
    XUngrabPointer(d, CurrentTime);
}

TEST(X11Menu, LongListOpensInItsOwnWindowsBeyondTheEditor) {
    if (runsUnderXvfb("X11Menu.LongListOpensInItsOwnWindowsBeyondTheEditor"))
        runMenuTest();
}

} // namespace
