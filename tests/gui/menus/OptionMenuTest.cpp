/*
 * Tests option menus in two stages: first their entries, numbering and check marks without a
 * frame, then the open list driven by mouse, keys and wheel. Menus are written as short strings
 * which build turns into nested menus, and MenuFrame::add puts such a menu into an offscreen frame
 * with a listener. Opening a list does not block, so a test opens it, asks the popup where an
 * entry lies, sends the next event and then reads the listener's record and the marks. Two
 * numberings matter throughout: an entry's index within its own menu, and its flat position, which
 * runs on through the submenus.
 */
#include "gui/GuiTestSupport.h"
#include "gui/text/TextTestSupport.h"

#include "platform/gui/menus/COptionMenu.h"
#include "platform/gui/menus/MenuLook.h"
#include "platform/gui/menus/MenuPopup.h"

#include <gtest/gtest.h>

#include <set>

using namespace vstgui;
using namespace guitest;

namespace {

using Titles = std::set<std::string>;

// Builds a menu from a compact description: "a b [S c d] e", "-" a separator, "[T ...]" a
// submenu titled T (nested brackets nest).
SharedPointer<COptionMenu> build(const std::string& spec, int32_t style = 0) {
    auto root = makeOwned<COptionMenu>(CRect(), nullptr, 0, nullptr, nullptr, style);
    // The innermost open menu is on top and receives the words being read. The titles list holds
    // one title for each open submenu, so it stays one shorter than this stack.
    std::vector<COptionMenu*> stack{root.get()};
    std::vector<std::string> titles;
    std::string word;
    // Ends the current word and adds it as an entry. An empty word adds nothing, so a space right
    // after a bracket does no harm.
    auto flush = [&] {
        if (word.empty())
            return;
        stack.back()->addEntry(word);
        word.clear();
    };
    for (std::size_t i = 0; i < spec.size(); ++i) {
        const char c = spec[i];
        if (c == ' ') {
            flush();
        } else if (c == '[') {
            flush();
            // The title runs up to the next space, so a bracket's title has to be followed by one.
            // For "[S c d]" the title is "S", i moves to that space and the loop's own step goes
            // on to "c".
            std::size_t end = spec.find(' ', i);
            titles.push_back(spec.substr(i + 1, end - i - 1));
            auto* sub = new COptionMenu(CRect(), nullptr, 0, nullptr, nullptr, style);
            stack.push_back(sub);
            i = end;
        } else if (c == ']') {
            flush();
            // The submenu is attached to its parent when its bracket closes, with its entries
            // already inside. The parent then holds its own reference, so the one from new is
            // given back with forget. Brackets have to balance, or the stack runs out.
            COptionMenu* sub = stack.back();
            stack.pop_back();
            stack.back()->addEntry(sub, titles.back());
            titles.pop_back();
            sub->forget();
        } else {
            word += c;
        }
    }
    // The last word has no space or bracket after it to end it.
    flush();
    return root;
}

// Gathers the titles of marked entries at every depth, submenu entries themselves included. Being
// a set, it shows equal titles once, so the menus under test use distinct ones.
Titles checked(COptionMenu* menu) {
    Titles t;
    for (int32_t i = 0; i < menu->getNbEntries(); ++i) {
        CMenuItem* item = menu->getEntry(i);
        if (item->isChecked())
            t.insert(item->getTitle());
        if (COptionMenu* sub = item->getSubmenu())
            for (const auto& s : checked(sub))
                t.insert(s);
    }
    return t;
}

void checkAll(COptionMenu* menu) {
    for (int32_t i = 0; i < menu->getNbEntries(); ++i) {
        // Marks submenu entries as well and leaves separators unmarked.
        menu->getEntry(i)->setChecked(!menu->getEntry(i)->isSeparator());
        if (COptionMenu* sub = menu->getSubMenu(i))
            checkAll(sub);
    }
}

TEST(OptionMenu, CheckEntryAloneOverFlatPositions) {
    // A submenu's own entry takes no flat position; its entries are counted in its place. In "a b
    // [S c d] e" that gives a 0, b 1, c 2, d 3, e 4. In these cases S is marked along with c, the
    // first entry inside it, but not with d.
    const struct {
        const char* spec;
        int32_t position;
        Titles marked;
    } cases[] = {
        {"a b [S c d] e", 2, {"c", "S"}},
        {"a b [S c d] e", 3, {"d"}},
        {"a b [S c d] e", 4, {"e"}},
        {"a b [S c d] e", 0, {"a"}},
        {"a - b [S c d] e", 3, {"c", "S"}},
        {"a - b [S c d] e", 1, {}}, // a separator takes the position and is never checked
        {"a [S c - d] e", 3, {"d"}},
        {"a b", 9, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.spec) + " @" + std::to_string(c.position));
        auto menu = build(c.spec);
        checkAll(menu.get()); // whatever was marked before goes
        // True even for position 9 of a two-entry menu, and for a separator: the old marks are
        // cleared and no new one is set.
        EXPECT_TRUE(menu->checkEntryAlone(c.position));
        EXPECT_EQ(checked(menu.get()), c.marked);
    }
}

TEST(OptionMenu, SetCurrent) {
    // Without countSeparator the index counts real entries through the submenus: in "a - b [S c d]
    // e" number 2 is c, whose flat position is 3 because of the separator. The result index is the
    // flat one. An empty menu has no last entry to fall back on, so it fails in both modes.
    const struct {
        const char* spec;
        int32_t style;
        int32_t index;
        bool countSeparator;
        bool result;
        int32_t currentIndex;
        std::string title;
        Titles marked;
    } cases[] = {
        // Real-entry number 2 is c: the separator moves it to flat position 3.
        {"a - b [S c d] e", kCheckStyle, 2, false, true, 3, "c", {"c", "S"}},
        {"a - b [S c d] e", kCheckStyle, 4, false, true, 5, "e", {"e"}},
        {"a - b [S - c d] e", kCheckStyle, 2, false, true, 4, "c", {"c"}},
        {"a b c", kCheckStyle, 1, false, true, 1, "b", {"b"}},
        // Beyond the last entry of a menu without submenus: the last entry.
        {"a b c", kCheckStyle, 7, false, true, 2, "c", {"c"}},
        {"a - b", kCheckStyle, 5, false, true, 2, "b", {"b"}},
        // Counting separators: a top-level number that must name a real entry.
        {"a - b", kCheckStyle, 2, true, true, 2, "b", {"b"}},
        {"a - b", kCheckStyle, 1, true, false, -1, "", {}},
        {"a - b", kCheckStyle, 3, true, false, -1, "", {}},
        {"", kCheckStyle, 0, true, false, -1, "", {}},
        {"", kCheckStyle, 0, false, false, -1, "", {}},
        // Without the check style nothing is marked.
        {"a b c", 0, 1, false, true, 1, "b", {}},
        // The toggle style flips the entry's mark.
        {"a b c", kMultipleCheckStyle, 1, true, true, 1, "b", {"b"}},
        // Both styles (a "#" submenu of a checked menu): the entry ends up checked alone.
        {"a b c", kCheckStyle | kMultipleCheckStyle, 1, true, true, 1, "b", {"b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.spec) + " #" + std::to_string(c.index));
        auto menu = build(c.spec, c.style);
        // A marker text, to prove that a failed call leaves the caller's string as it was.
        std::string title = "unchanged";
        EXPECT_EQ(menu->setCurrent(c.index, c.countSeparator, &title), c.result);
        EXPECT_EQ(menu->getCurrentIndex(), c.currentIndex);
        EXPECT_EQ(title, c.result ? c.title : "unchanged");
        EXPECT_EQ(checked(menu.get()), c.marked);
        if (c.result && (c.style & kCheckStyle)) {
            // Under the check style the control's value is the flat position, the same number as
            // the current index.
            EXPECT_EQ(menu->getValue(), float(c.currentIndex));
        }
        // Asked just after a success, because the result is dereferenced here and a failed call
        // leaves no current entry, index -1.
        if (c.result) {
            EXPECT_EQ(menu->getCurrent()->getTitle(), c.title);
        }
    }
    // Toggling twice removes the mark again.
    auto toggle = build("a b", kMultipleCheckStyle);
    toggle->setCurrent(0);
    toggle->setCurrent(0);
    EXPECT_EQ(checked(toggle.get()), Titles{});
}

TEST(OptionMenu, EntriesSeparatorsAndNumbering) {
    auto menu = build("a - b [S c - d] e");
    // Counts the top level alone, separator and submenu entry included: a, the separator, b, S and
    // e.
    EXPECT_EQ(menu->getNbEntries(), 5);
    EXPECT_TRUE(menu->getEntry(1)->isSeparator());
    EXPECT_FALSE(menu->getEntry(1)->isSelectable());
    EXPECT_EQ(menu->getNbRealEntries(), 5); // a b c d e
    EXPECT_EQ(menu->getEntryAtFlatPosition(3)->getTitle(), "c");
    EXPECT_TRUE(menu->getEntryAtFlatPosition(4)->isSeparator());
    EXPECT_EQ(menu->getEntryAtFlatPosition(6)->getTitle(), "e");
    // Flat positions run a 0, separator 1, b 2, c 3, separator 4, d 5, e 6, so 7 is the first one
    // past the end.
    EXPECT_EQ(menu->getEntryAtFlatPosition(7), nullptr);
    EXPECT_EQ(menu->getFlatPosition(menu->getSubMenu(3)->getEntry(2)), 5);
    EXPECT_EQ(menu->getFlatPosition(menu->getEntry(3)), -1); // the submenu's own entry
    // A menu never holds itself.
    auto self = build("x");
    EXPECT_EQ(self->addEntry(self.get(), "loop"), nullptr);
    auto outer = build("y");
    outer->addEntry(self.get(), "inner");
    // The loop would be indirect here: outer already holds self. Adding has to look through the
    // nested menus, since a ring would never end for code that walks submenus, such as checked
    // above.
    EXPECT_EQ(self->addEntry(outer.get(), "loop"), nullptr);
    EXPECT_TRUE(menu->removeEntry(0));
    EXPECT_FALSE(menu->removeEntry(9));
    // The separator moves up to index 0, and its title is the "-" it was made from.
    EXPECT_EQ(menu->getEntry(0)->getTitle(), "-");
    menu->removeAllEntry();
    EXPECT_EQ(menu->getNbEntries(), 0);
}

// --- the open list ---------------------------------------------------------------------

struct MenuListener : IControlListener {
    // Records a choice as title@tag=value, with the tag of the menu that holds the entry and the
    // value of the control. "d@103=4" is entry d in the submenu tagged 103, at flat position 4.
    // Without a last menu it would read "?@-9=" and the value.
    void valueChanged(CControl* c) override {
        auto* menu = static_cast<COptionMenu*>(c);
        int32_t index = -1;
        COptionMenu* in = menu->getLastItemMenu(index);
        choices.push_back((in ? in->getEntry(index)->getTitle() : "?") + "@" + std::to_string(in ? in->getTag() : -9) +
                          "=" + std::to_string(int(c->getValue())));
    }
    std::vector<std::string> choices;
};

// Stands in for an object that wants to hear before a list opens. With fill set it adds an entry
// at that very moment. The tests keep it on the stack, so they unregister it before it goes.
struct Dependent : CBaseObject {
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override {
        if (isMessage(message, COptionMenu::kMsgBeforePopup)) {
            ++notices;
            if (auto* menu = dynamic_cast<COptionMenu*>(sender); menu && fill)
                menu->addEntry("late");
        }
        return kMessageNotified;
    }
    int notices = 0;
    bool fill = false;
};

struct MenuFrame : OffscreenFrame {
    explicit MenuFrame(CCoord w = 400, CCoord h = 300) : OffscreenFrame(w, h) {}
    COptionMenu* add(const std::string& spec, int32_t style = kCheckStyle, CRect r = CRect(10, 10, 110, 30),
                     int32_t parameterIndex = -1) {
        // A scratch menu that serves to parse the description. Its entries are carried over into a
        // menu made with the listener, the tag 5 and the parameter index; the scratch menu goes at
        // the end, while the submenus live on in the new one.
        auto source = build(spec, style);
        auto* menu = new COptionMenu(r, &listener, 5, parameterIndex, nullptr, nullptr, style);
        for (int32_t i = 0; i < source->getNbEntries(); ++i) {
            CMenuItem* item = source->getEntry(i);
            if (COptionMenu* sub = item->getSubmenu()) {
                // Tags a submenu by its index, so the one at index 3 gets 103 and a recorded
                // choice shows which menu it came from.
                sub->setTag(100 + i);
                menu->addEntry(sub, item->getTitle());
            } else {
                // Just the title is carried over; marks and other flags of the entry are not.
                menu->addEntry(item->getTitle());
            }
        }
        frame->addView(menu);
        return menu;
    }
    void click(CPoint p, int32_t buttons = kLButton) {
        frame->platformOnMouseDown(p, buttons);
        frame->platformOnMouseUp(p, buttons);
    }
    int32_t key(unsigned char virt, int32_t character = 0) {
        return frame->platformOnKeyDown(VstKeyCode{character, virt, 0});
    }
    // The centre of an entry in frame coordinates. Level 0 is the list itself and level 1 the
    // submenu opened from it. The list has to be open, since the position comes from the popup.
    CPoint entry(COptionMenu* menu, std::size_t level, int32_t index) {
        return menu->getPopup()->entryRect(level, index).getCenter();
    }
    MenuListener listener;
};

// Choosing by mouse and by keys: what the listener hears and what the menu keeps.
TEST(OptionMenuPopup, ChoiceByMouseAndKeys) {
    using Steps = std::function<void(MenuFrame&, COptionMenu*)>;
    const struct {
        const char* name;
        Steps steps;
        std::vector<std::string> choices;
        Titles marked;
    } cases[] = {
        {"click an entry",
         [](MenuFrame& f, COptionMenu* m) {
             f.click({20, 20});
             f.click(f.entry(m, 0, 2));
         },
         {"b@5=2"}, {"b"}},
        {"click into a submenu",
         [](MenuFrame& f, COptionMenu* m) {
             f.click({20, 20});
             // Moving over the submenu's entry is enough to open it; the panel has to be there
             // before its entries can be asked for.
             f.frame->platformOnMouseMoved(f.entry(m, 0, 3), 0);
             ASSERT_EQ(m->getPopup()->panelCount(), 2u);
             // Level 1, index 1 is d. Its value is 4, the flat position, while its index within
             // the submenu is 1.
             f.click(f.entry(m, 1, 1));
         },
         {"d@103=4"}, {"d"}},
        {"drag from the control onto an entry",
         [](MenuFrame& f, COptionMenu* m) {
             // The press alone opens the list, so the entry's position can be read while the
             // button is still held. The release then chooses.
             f.frame->platformOnMouseDown({20, 20}, kLButton);
             const CPoint e = f.entry(m, 0, 4);
             f.frame->platformOnMouseMoved(e, kLButton);
             f.frame->platformOnMouseUp(e, kLButton);
         },
         {"e@5=5"}, {"e"}},
        {"keys skip the separator",
         [](MenuFrame& f, COptionMenu*) {
             // Nothing is highlighted at first: one Down reaches a, and the next passes over the
             // separator to b at index 2.
             f.click({20, 20});
             f.key(VKEY_DOWN);
             f.key(VKEY_DOWN);
             f.key(VKEY_RETURN);
         },
         {"b@5=2"}, {"b"}},
        {"right opens a submenu, return chooses in it",
         [](MenuFrame& f, COptionMenu*) {
             f.click({20, 20});
             // With nothing highlighted Up starts from the end: e, then S. Right opens S with c
             // highlighted, so one Down is enough to reach d.
             f.key(VKEY_UP);
             f.key(VKEY_UP);
             f.key(VKEY_RIGHT);
             f.key(VKEY_DOWN);
             f.key(VKEY_RETURN);
         },
         {"d@103=4"}, {"d"}},
        {"escape closes the submenu, then the list",
         [](MenuFrame& f, COptionMenu* m) {
             f.click({20, 20});
             f.key(VKEY_END);
             f.key(VKEY_UP);
             f.key(VKEY_RIGHT);
             EXPECT_EQ(m->getPopup()->panelCount(), 2u);
             f.key(VKEY_ESCAPE);
             // The first Escape takes away just the submenu's panel; the list itself needs a
             // second one.
             EXPECT_EQ(m->getPopup()->panelCount(), 1u);
             f.key(VKEY_ESCAPE);
             EXPECT_FALSE(m->isPopupOpen());
         },
         {}, {}},
        {"a click outside closes without a choice",
         [](MenuFrame& f, COptionMenu* m) {
             f.click({20, 20});
             // The far corner of the 400 by 300 frame, well away from the list.
             f.click({390, 290});
             EXPECT_FALSE(m->isPopupOpen());
         },
         {}, {}},
        {"a letter jumps to its entry",
         [](MenuFrame& f, COptionMenu*) {
             f.click({20, 20});
             f.key(0, 'e');
             f.key(VKEY_RETURN);
         },
         {"e@5=5"}, {"e"}},
        {"separators and the submenu entry choose nothing",
         [](MenuFrame& f, COptionMenu* m) {
             f.click({20, 20});
             // Neither click closes the list, which is why the loop below checks for a closed list
             // just in cases that expect a choice.
             f.click(f.entry(m, 0, 1));
             f.click(f.entry(m, 0, 3));
             EXPECT_TRUE(m->isPopupOpen());
         },
         {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new frame for each case, so no mark, recorded choice or open list carries over to the
        // next.
        MenuFrame f;
        COptionMenu* menu = f.add("a - b [S c d] e");
        c.steps(f, menu);
        EXPECT_EQ(f.listener.choices, c.choices);
        EXPECT_EQ(checked(menu), c.marked);
        if (!c.choices.empty()) {
            EXPECT_FALSE(menu->isPopupOpen());
        }
    }
}

TEST(OptionMenuPopup, DisabledAndTitleEntriesAreNotChosen) {
    MenuFrame f;
    COptionMenu* menu = f.add("a b c");
    menu->getEntry(0)->setIsTitle(true);
    menu->getEntry(1)->setEnabled(false);
    f.click({20, 20});
    // A click on a title or on a disabled entry is swallowed and the list stays open, so both can
    // be tried in one go.
    f.click(f.entry(menu, 0, 0));
    f.click(f.entry(menu, 0, 1));
    EXPECT_TRUE(menu->isPopupOpen());
    f.key(VKEY_DOWN); // only c can be highlighted
    EXPECT_EQ(menu->getPopup()->highlighted(0), 2);
    f.key(VKEY_RETURN);
    EXPECT_EQ(f.listener.choices, (std::vector<std::string>{"c@5=2"}));
}

// The toggle style of a submenu flips its entry; the menu of the last choice and the
// entry's index in it are what a panel reads back.
TEST(OptionMenuPopup, ToggleSubmenuAndLastItemMenu) {
    MenuFrame f;
    COptionMenu* menu = f.add("x [T p q]", 0);
    COptionMenu* sub = menu->getSubMenu(1);
    // The style belongs to the submenu alone; the list above it was made with style 0.
    sub->setStyle(kMultipleCheckStyle);
    // The first round sets the mark on q and the second takes it off again.
    for (int round = 0; round < 2; ++round) {
        f.click({20, 20});
        f.frame->platformOnMouseMoved(f.entry(menu, 0, 1), 0);
        f.click(f.entry(menu, 1, 1));
        EXPECT_EQ(sub->getEntry(1)->isChecked(), round == 0);
    }
    int32_t index = -1;
    EXPECT_EQ(menu->getLastItemMenu(index), sub);
    EXPECT_EQ(index, 1);
    // The index within the submenu, not the flat position, which would be 2: x 0, p 1, q 2.
    EXPECT_EQ(menu->getLastResult(), 1);
    EXPECT_EQ(sub->getTag(), 101);
    // A choice at the top level names the menu itself.
    f.click({20, 20});
    f.click(f.entry(menu, 0, 0));
    EXPECT_EQ(menu->getLastItemMenu(index), menu);
    EXPECT_EQ(index, 0);
}

TEST(OptionMenuPopup, GestureReachesTheHostByParameterIndex) {
    MenuFrame f;
    f.add("a b", kCheckStyle, CRect(10, 10, 110, 30), 118);
    // The menu is the first and so far the only view of the frame, so it is view 0.
    COptionMenu* menu = static_cast<COptionMenu*>(f.frame->getView(0));
    f.click({20, 20});
    f.click(f.entry(menu, 0, 1));
    // One pair for the whole choice, although the list was opened by one click and the entry taken
    // by another.
    EXPECT_EQ(f.editor.events, (std::vector<std::string>{"begin 118", "end 118"}));
}

TEST(OptionMenuPopup, ColumnsAndWheelScrolling) {
    // 128 entries with 12 per column: eleven columns, entry 12 at the top of the second.
    std::string notes;
    // The space after each name ends the word for build and is harmless after the last.
    for (int i = 0; i < 128; ++i)
        notes += "n" + std::to_string(i) + " ";
    {
        MenuFrame f(900, 400);
        COptionMenu* menu = f.add(notes, kCheckStyle, CRect(10, 10, 60, 30));
        menu->setNbItemsPerColumn(12);
        f.click({20, 20});
        MenuPopup* p = menu->getPopup();
        const CRect e0 = p->entryRect(0, 0);
        const CRect e12 = p->entryRect(0, 12);
        EXPECT_EQ(e12.top, e0.top);
        EXPECT_GT(e12.left, e0.left);
        // 127 = 10 * 12 + 7, so the last entry stands in the eleventh column, level with entry 7
        // of the first.
        EXPECT_EQ(p->entryRect(0, 127).top, p->entryRect(0, 7).top);
        EXPECT_TRUE(f.frame->getViewSize().rectInside(p->panelRect(0)));
        // Right moves a column over.
        f.key(VKEY_HOME);
        f.key(VKEY_RIGHT);
        // Entry 0 has no submenu to open, so Right goes one column on, 0 + 12.
        EXPECT_EQ(p->highlighted(0), 12);
    }
    {
        // One long column in a small frame scrolls with the wheel and with the keys.
        MenuFrame f(200, 150);
        COptionMenu* menu = f.add(notes, kCheckStyle, CRect(10, 10, 60, 30));
        f.click({20, 20});
        MenuPopup* p = menu->getPopup();
        EXPECT_LE(p->panelRect(0).getHeight(), 150);
        // An entry scrolled out of sight has an empty rectangle, and that is how the checks below
        // tell what is visible. Its centre is no place to click.
        EXPECT_TRUE(p->entryRect(0, 127).isEmpty());
        const CPoint inside = p->panelRect(0).getCenter();
        // More steps than there are entries, so the list is sure to reach its end; the surplus
        // steps must not push it further.
        for (int i = 0; i < 200; ++i)
            f.frame->platformOnMouseWheel(inside, kMouseWheelAxisY, -1.f, 0);
        EXPECT_FALSE(p->entryRect(0, 127).isEmpty());
        EXPECT_TRUE(p->entryRect(0, 0).isEmpty());
        f.key(VKEY_HOME);
        // The keys bring the highlighted entry back into view, so it can be clicked again.
        EXPECT_FALSE(p->entryRect(0, 0).isEmpty());
        f.click(p->entryRect(0, 0).getCenter());
        EXPECT_EQ(f.listener.choices, (std::vector<std::string>{"n0@5=0"}));
    }
}

TEST(OptionMenuPopup, BeforePopupNoticeLetsDependentsFillTheMenu) {
    MenuFrame f;
    COptionMenu* menu = f.add("a");
    Dependent d;
    d.fill = true;
    menu->addDependent(&d);
    // The notice goes out before the list is laid out, so the entry added during it is shown and
    // can be chosen at index 1.
    f.click({20, 20});
    EXPECT_EQ(d.notices, 1);
    ASSERT_TRUE(menu->isPopupOpen());
    f.click(f.entry(menu, 0, 1));
    EXPECT_EQ(f.listener.choices, (std::vector<std::string>{"late@5=1"}));
    menu->removeDependent(&d);
    // An empty menu does not open, but its dependents still hear of the attempt.
    COptionMenu* empty = f.add("", kCheckStyle, CRect(200, 10, 260, 30));
    Dependent e;
    empty->addDependent(&e);
    f.click({210, 20});
    // The notice has to come before the test for an empty menu, otherwise a dependent could not
    // fill one that starts out empty.
    EXPECT_EQ(e.notices, 1);
    EXPECT_FALSE(empty->isPopupOpen());
    empty->removeDependent(&e);
}

// The style values the panels pass: 8 (no text, the picture shows the value), 512 (kept
// for the panels' own use), 1024 (the list opens below), 2048 and 4096 (check styles).
TEST(OptionMenuPopup, StyleBitsAsThePanelsUseThem) {
    static_assert(kNoTextStyle == 8 && kPopupStyle == 1024 && kCheckStyle == 2048 && kMultipleCheckStyle == 4096);
    // Style 8 suppresses the text and, as the checks below show, the chevron too. 1024 moves the
    // list's top from the control's top at 10 to its bottom at 30.
    const struct {
        int32_t style;
        bool textDrawn;
        bool below;
    } cases[] = {
        {8 | 2048, false, false},
        {8 | 512 | 2048, false, false},
        {1024 | 2048, true, true},
        {0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        MenuFrame f;
        // With background, menu and frame all black, whatever ink shows up in the control is its
        // text or its chevron.
        f.frame->setBackgroundColor(kBlackCColor);
        COptionMenu* menu = f.add("alpha beta", c.style, CRect(10, 10, 110, 30));
        menu->setBackColor(kBlackCColor);
        menu->setFrameColor(kBlackCColor);
        menu->setFontColor(kWhiteCColor);
        ASSERT_TRUE(menu->setCurrent(1, false));
        EXPECT_EQ(menu->getStyle(), c.style);
        // The text is kept even when the style keeps it from being drawn.
        EXPECT_EQ(menu->getDisplayText(), "beta");
        EXPECT_EQ(inkIn(f, 10, 10, 110, 30, kBlackCColor).any(), c.textDrawn);
        // A menu without a picture shows a chevron at its right end.
        EXPECT_EQ(inkIn(f, 96, 10, 110, 30, kBlackCColor).any(), c.textDrawn);
        f.click({20, 20});
        ASSERT_TRUE(menu->isPopupOpen());
        EXPECT_EQ(menu->getPopup()->panelRect(0).top, c.below ? 30 : 10);
        f.click(f.entry(menu, 0, 0));
        EXPECT_EQ(f.listener.choices, (std::vector<std::string>{"alpha@5=0"}));
        EXPECT_EQ(menu->getEntry(0)->isChecked(), (c.style & kCheckStyle) != 0);
    }
}

// A context menu that is no view of the frame opens at a point.
TEST(OptionMenuPopup, ContextMenuAtAPoint) {
    MenuFrame f;
    // Made without a rectangle, listener or tag, so the last two are set by hand. "Stuck" has
    // index 2, as the separator counts.
    auto context = build("#GUI_Scale - Stuck");
    context->setListener(&f.listener);
    context->setTag(7);
    ASSERT_TRUE(context->popup(f.frame, CPoint(150, 120)));
    EXPECT_FALSE(context->popup(f.frame, CPoint(150, 120))); // open already
    const CRect r = context->getPopup()->panelRect(0);
    // The list fits into the frame from this point, so its corner lies exactly there.
    EXPECT_EQ(r.getTopLeft(), CPoint(150, 120));
    f.click(f.entry(context.get(), 0, 2));
    EXPECT_EQ(f.listener.choices, (std::vector<std::string>{"Stuck@7=2"}));
}

// A panel refills a menu while its list is open (the host moved the parameter that
// decides the entries): the list is drawn without the gone entries and closes on the
// next event, choosing nothing.
TEST(OptionMenuPopup, EntriesChangedUnderAnOpenListCloseIt) {
    using Event = std::function<void(MenuFrame&, COptionMenu*)>;
    // One case for each kind of event that can reach the list. The entries go from the top level
    // in the first two and from the open submenu in the others, so panels at both levels are put
    // to the test.
    const struct {
        const char* name;
        bool inSubmenu;
        Event event;
    } cases[] = {
        {"key", false, [](MenuFrame& f, COptionMenu*) { f.key(VKEY_RETURN); }},
        {"click", false, [](MenuFrame& f, COptionMenu*) { f.click({30, 25}); }},
        {"move", true, [](MenuFrame& f, COptionMenu*) { f.frame->platformOnMouseMoved({30, 25}, 0); }},
        {"wheel", true,
         [](MenuFrame& f, COptionMenu* m) {
             f.frame->platformOnMouseWheel(m->getPopup()->panelRect(0).getCenter(), kMouseWheelAxisY, -1.f, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuFrame f;
        COptionMenu* menu = f.add("a b c [S d e f]");
        f.click({20, 20});
        f.frame->platformOnMouseMoved(f.entry(menu, 0, 3), 0);
        ASSERT_EQ(menu->getPopup()->panelCount(), 2u);
        // Puts a highlight on an entry that is about to vanish, so Return has a stale choice it
        // must not make.
        f.key(VKEY_DOWN);
        if (c.inSubmenu) {
            menu->getSubMenu(3)->removeAllEntry();
        } else {
            // Refilled with a single entry rather than left empty: an index from the old list may
            // point past the end of the new one.
            menu->removeAllEntry();
            menu->addEntry("x");
        }
        // Drawing comes before any event, so the list has to cope with the changed entries while
        // still open.
        f.render();
        c.event(f, menu);
        EXPECT_FALSE(menu->isPopupOpen());
        EXPECT_TRUE(f.listener.choices.empty());
        f.render();
    }
}

// The views rebuilt under an open list: it goes without a choice and nothing dangles.
TEST(OptionMenuPopup, RemovedWhileOpenClosesTheList) {
    MenuFrame f;
    COptionMenu* menu = f.add("a b");
    f.click({20, 20});
    ASSERT_TRUE(menu->isPopupOpen());
    // The menu goes with the other views, so its pointer is not used from here on. The click and
    // the key are aimed at where the list was.
    f.frame->removeAll();
    f.click({20, 20});
    f.key(VKEY_RETURN);
    EXPECT_TRUE(f.listener.choices.empty());
    // The frame itself going away with an open list.
    {
        MenuFrame g;
        COptionMenu* m = g.add("a b");
        g.click({20, 20});
        // The check is in leaving this scope: the frame is destroyed with the list still open.
        ASSERT_TRUE(m->isPopupOpen());
    }
}

// The open list is drawn over the views in the look the frame was given, sized for the
// editor's zoom; it leaves nothing behind when it closes.
TEST(OptionMenuPopup, ListIsDrawnInTheFramesLookAndZoom) {
    // The zoom follows from the editor's height over 535: 1070 gives 2 and 802.5 gives 1.5.
    const struct {
        int32_t theme;
        CCoord height; // the editor's height at 100 % and at 200 %
        double zoom;
    } cases[] = {{0, 535, 1}, {3, 535, 1}, {1, 1070, 2}, {4, 802.5, 1.5}};
    // Keeps the row height measured at zoom 1 for the later cases, so the cases with zoom 1 have
    // to stay first in the table.
    CCoord rowAt100 = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("theme " + std::to_string(c.theme) + " height " + std::to_string(c.height));
        MenuFrame f(600, c.height);
        f.frame->setBackgroundColor(kBlackCColor);
        const MenuLook look = MenuLook::forTheme(c.theme);
        // Given to the frame before the list opens; the colours compared below come from the same
        // look.
        MenuLook::setForFrame(f.frame, look);
        COptionMenu* menu = f.add("a b [S c d] e");
        menu->setCurrent(0);
        f.click({20, 20});
        MenuPopup* popup = menu->getPopup();
        EXPECT_EQ(popup->getLook().zoom, c.zoom);
        const CRect a = popup->entryRect(0, 0);
        if (c.zoom == 1)
            rowAt100 = a.getHeight();
        else
            EXPECT_NEAR(a.getHeight(), rowAt100 * c.zoom, 2);
        const CRect r = popup->panelRect(0);
        f.render();
        // Three pixels in from the right and two up from the bottom lies within the panel but
        // clear of the entries' text, so the plain panel colour is expected.
        EXPECT_EQ(f.pixel(int(r.right) - 3, int(r.bottom) - 2), look.panel);
        // The check mark of entry a, drawn lit: the keys start at the current entry.
        EXPECT_EQ(popup->highlighted(0), 0);
        EXPECT_EQ(f.pixel(int(a.right) - 3, int(a.bottom) - 2), look.highlight);
        // Counts pixels close to the lit text colour in a square at the row's left end, as wide as
        // the row is high. A tolerance of 60 lets softened edges count.
        int mark = 0;
        for (int x = int(a.left); x < int(a.left + a.getHeight()); ++x)
            for (int y = int(a.top); y < int(a.bottom); ++y)
                mark += near(f.pixel(x, y), look.highlightText, 60) ? 1 : 0;
        EXPECT_GT(mark, 3);
        f.key(VKEY_ESCAPE);
        f.render();
        // The same pixel as before is black again once the list has closed.
        EXPECT_EQ(f.pixel(int(r.right) - 3, int(r.bottom) - 2), kBlackCColor);
        MenuLook::clearForFrame(f.frame);
        // With its look cleared the frame falls back to that of theme 0, whichever theme the case
        // had set.
        EXPECT_EQ(MenuLook::ofFrame(f.frame).panel, MenuLook::forTheme(0).panel);
    }
}

} // namespace
