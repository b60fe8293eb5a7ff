/*
 * Opens four kinds of list in a real editor window and checks that none survives when the host
 * hides the window or removes the view. Each table row holds a function that opens one kind, and
 * the test runs it twice, with a new window and view each time. Lists are looked for in two
 * places: among the frame's child views, and among the windows directly under the X root.
 */
#include "EditorWindowFixture.h"

#include "gui/GuiTestSupport.h"
#include "panels/CmnGUI.h"
#include "panels/FltGUI.h"
#include "platform/gui/menus/COptionMenu.h"
#include "platform/gui/menus/MenuPopup.h"

#include <functional>
#include <string>

namespace orvik::test {
namespace {

// Every kind of open list the editor shows, and the two ways a host takes the editor
// away while one is open: closing it (the view is removed) and hiding its window.
class EditorMenuCloseTest : public EditorWindowFixture {
protected:
    // The open list of the frame, if any.
    vstgui::MenuPopup* openList() {
        // frame() is null while no view is attached, so f is tested before the count is read. A
        // list that is still a child view but no longer open is skipped, so null means nothing is
        // open, not that no list view exists.
        vstgui::CFrame* f = frame();
        for (uint32_t i = 0; f && i < f->getNbViews(); ++i)
            if (auto* list = dynamic_cast<vstgui::MenuPopup*>(f->getView(i)); list && list->isOpen())
                return list;
        return nullptr;
    }
    // Windows shown above everything else (lists in windows of their own).
    int overrideRedirectWindowsShown() {
        // Looks at the direct children of the root, where windows that bypass the window manager
        // stay. A failed query gives -1, which fails the checks for exactly 0 as well as those for
        // more than 0.
        Window root = 0, parentOfRoot = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        XSync(display, False);
        if (!XQueryTree(display, DefaultRootWindow(display), &root, &parentOfRoot, &children, &count))
            return -1;
        int shown = 0;
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes a{};
            // The host's own window is created without override_redirect, so it doesn't count even
            // while it is mapped.
            if (XGetWindowAttributes(display, children[i], &a) && a.override_redirect && a.map_state == IsViewable)
                ++shown;
        }
        // Xlib allocates the child array and the caller has to free it; it stays null when there
        // are no children.
        if (children)
            XFree(children);
        return shown;
    }
    vstgui::COptionMenu* menuOf(int32_t slot, int32_t tag) { return editor()->getSection(slot)->getOptionMenu(tag); }
    // Tries tags 0 to 63 and keeps the first menu with the highest entry count; null if the
    // section has no menu among them.
    vstgui::COptionMenu* longestMenuOf(int32_t slot) {
        vstgui::COptionMenu* longest = nullptr;
        Section* s = editor()->getSection(slot);
        for (int32_t tag = 0; tag < 64; ++tag)
            if (vstgui::COptionMenu* m = s->getOptionMenu(tag); m && (!longest || m->getNbEntries() > longest->getNbEntries()))
                longest = m;
        return longest;
    }
};

struct ListKind {
    const char* name;
    bool inWindows; // the list needs more room than the editor has
    std::function<bool()> open;
};

TEST_F(EditorMenuCloseTest, ClosingOrHidingTheEditorClosesEveryKindOfOpenList) {
    if (!guitest::runsUnderXvfb("EditorMenuCloseTest.ClosingOrHidingTheEditorClosesEveryKindOfOpenList"))
        return;
    processor->getCore().getChunk()->setPerfPanelShown(0);
    const ListKind kinds[] = {
        {"a short list inside the editor", false,
         [this] { return menuOf(7, FltGUI::kTypeMenu1)->popup(); }},
        {"the envelope's long target list in windows of its own", true,
         [this] { return longestMenuOf(9)->popup(); }},
        {"the main menu with a submenu open", false,
         [this] {
             vstgui::COptionMenu* menu = menuOf(0, CmnGUI::kMainMenu);
             if (!menu->popup())
                 return false;
             for (int32_t i = 0; i < menu->getNbEntries(); ++i)
                 if (menu->getSubMenu(i)) {
                     // Resting the pointer on the row opens the submenu. pointerTo returns after
                     // the editor has had time to take the motion, so a count of 2 is the main
                     // list plus its submenu.
                     pointerTo(menu->getPopup()->entryRect(0, i).getCenter());
                     return menu->getPopup()->panelCount() == 2;
                 }
             return false;
         }},
        {"the context menu, at the pointer after a right click", false,
         [this] {
             // No menu object is at hand for this kind, so success is read from the frame through
             // openList.
             pointerTo(vstgui::CPoint(2, 200));
             button(Button3, true);
             button(Button3, false);
             return openList() != nullptr;
         }},
    };
    for (const ListKind& kind : kinds) {
        for (const bool hide : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (hide ? ", then the host hides the window" : ", then the editor closes"));
            ASSERT_TRUE(openWindow());
            ASSERT_TRUE(kind.open());
            run(50);
            ASSERT_NE(openList(), nullptr);
            // The list's own answer and the server's window count have to agree, so a list that
            // only claims to have its own windows fails.
            EXPECT_EQ(openList()->isInWindows(), kind.inWindows);
            EXPECT_EQ(overrideRedirectWindowsShown() > 0, kind.inWindows);
            if (hide) {
                // Only the window is unmapped here. The view gets no removed() call, so the editor
                // has to notice the change while it is still attached.
                XUnmapWindow(display, parent);
                XSync(display, False);
                run(120); // a few idle ticks
                EXPECT_EQ(openList(), nullptr) << "the list closed with the window hidden";
                EXPECT_EQ(overrideRedirectWindowsShown(), 0);
            }
            // Also runs after the hidden case, so both ways end with the same demand: no windows,
            // timers or handlers left on the host's loop.
            closeWindow();
            EXPECT_EQ(overrideRedirectWindowsShown(), 0) << "no list is left on the screen";
            EXPECT_EQ(loop->timerCount(), 0u);
            EXPECT_EQ(loop->handlerCount(), 0u);
            view.reset();
        }
    }
}

} // namespace
} // namespace orvik::test
