/*
 * Drives an offscreen frame through its platform entry points (mouse, keys, activation, idle) and
 * checks which views hear about it. Probe views and mouse observers write to one shared log, so a
 * test reads both who received an event and in what order. Views go in through the fixture's
 * add(), events through click() or direct platform calls, and only() picks the log lines of one
 * kind. The log collects everything since the last clear(), so tests clear it between steps whose
 * lines must not mix.
 */
#include "GuiTestSupport.h"

#include "platform/gui/IKeyboardHook.h"
#include "platform/gui/IMouseObserver.h"

#include <gtest/gtest.h>

using namespace vstgui;
using namespace guitest;

namespace {

using Lines = std::vector<std::string>;

class Routing : public ::testing::Test {
protected:
    EventLog log; // outlives the frame, whose teardown still reports to the views
    OffscreenFrame f{300, 200};
    // The view is appended on top of the container's existing children, and r is in the
    // container's coordinates. The container takes over the view's reference, so the returned
    // pointer is for looking, not for releasing.
    ProbeView* add(CViewContainer* into, const CRect& r, const char* name,
                   CMouseEventResult down = kMouseEventHandled) {
        auto* v = new ProbeView(r, name, &log, kRedCColor, down);
        into->addView(v);
        return v;
    }
    void click(CPoint p, int32_t buttons = kLButton) {
        f.frame->platformOnMouseDown(p, buttons);
        f.frame->platformOnMouseUp(p, buttons);
    }
    // Matches at position 0 only, so "down" finds "down:a" but not "obs-down:". This keeps view
    // lines apart from observer lines in the shared log.
    Lines only(const std::string& prefix) const {
        Lines out;
        for (const auto& l : log.lines)
            if (l.rfind(prefix, 0) == 0)
                out.push_back(l);
        return out;
    }
};

TEST_F(Routing, ZOrderDecidesWhoGetsTheClick) {
    auto* a = add(f.frame, CRect(0, 0, 100, 100), "a");
    auto* b = add(f.frame, CRect(50, 50, 150, 150), "b");
    // Built by hand because add() can only append on top, while this one must be inserted at a
    // given place in the order.
    auto* c = new ProbeView(CRect(60, 60, 80, 80), "c", &log);
    f.frame->addView(c, b); // just below b

    // With the order a, c, b from bottom to top, the point 65,65 lies in all three views and b
    // wins. The point 55,55 misses c, which starts at 60, so it lies in a and b only.
    const struct {
        CPoint p;
        const char* expected;
    } cases[] = {{{10, 10}, "down:a"}, {{55, 55}, "down:b"}, {{65, 65}, "down:b"}, {{120, 120}, "down:b"}};
    for (const auto& k : cases) {
        log.clear();
        click(k.p);
        EXPECT_EQ(only("down"), Lines{k.expected}) << k.p.x;
    }
    // The order is now b, a, c. At 65,65 c is the topmost hit, and at 55,55, outside c, a lies
    // over b. The index of a becomes 1 because b took index 0.
    ASSERT_TRUE(f.frame->changeViewZOrder(b, 0)); // b to the bottom
    log.clear();
    click({65, 65});
    EXPECT_EQ(only("down"), Lines{"down:c"});
    log.clear();
    click({55, 55});
    EXPECT_EQ(only("down"), Lines{"down:a"});
    EXPECT_EQ(f.frame->getView(0), b);
    EXPECT_EQ(f.frame->getViewIndex(a), 1);
}

// An unhandled click falls through transparent views only; hidden, mouse-disabled and
// invisible-by-alpha views are skipped.
TEST_F(Routing, UnhandledClicksPassThroughTransparentViewsOnly) {
    add(f.frame, CRect(0, 0, 100, 100), "below");
    auto* top = add(f.frame, CRect(0, 0, 100, 100), "top", kMouseEventNotHandled);
    // The cases share one top view and run in order, so a setup first undoes the state left by the
    // case before it. Reordering them or dropping one changes what the later ones test.
    const struct {
        const char* name;
        std::function<void()> setup;
        Lines expected;
    } cases[] = {
        {"opaque top keeps it", [&] {}, {"down:top"}},
        {"transparent top lets it through", [&] { top->setTransparency(true); }, {"down:top", "down:below"}},
        {"hidden top is skipped", [&] { top->setTransparency(false); top->setVisible(false); }, {"down:below"}},
        {"alpha 0 is skipped", [&] { top->setVisible(true); top->setAlphaValue(0); }, {"down:below"}},
        {"mouse-disabled is skipped", [&] { top->setAlphaValue(1); top->setMouseEnabled(false); }, {"down:below"}},
    };
    for (const auto& c : cases) {
        c.setup();
        log.clear();
        f.frame->platformOnMouseDown({50, 50}, kLButton);
        // The order counts too: the transparent top is asked first, declines, and then the view
        // below gets the same press.
        EXPECT_EQ(only("down"), c.expected) << c.name;
    }
}

TEST_F(Routing, DeepHitTestingFindsInnermostView) {
    // The section starts at 100,50, so its children sit at shifted places in the frame: the knob
    // covers 110 to 140 across and 60 to 90 down, which is why 115,65 hits it.
    auto* section = new CViewContainer(CRect(100, 50, 300, 200));
    section->setTransparency(true);
    f.frame->addView(section);
    auto* knob = add(section, CRect(10, 10, 40, 40), "knob");
    auto* hidden = add(section, CRect(50, 10, 80, 40), "hidden");
    hidden->setVisible(false);
    auto* disabled = add(section, CRect(90, 10, 120, 40), "disabled");
    disabled->setMouseEnabled(false);
    auto* under = add(f.frame, CRect(0, 0, 300, 200), "under");
    // add() put this view above the section, where it would cover every hit; at index 0 it is what
    // a search finds after passing through the section.
    f.frame->changeViewZOrder(under, 0);

    // The shared options stay const, and the variations below extend a copy, so one check cannot
    // leak an option into the next.
    const auto deep = GetViewOptions().deep();
    EXPECT_EQ(f.frame->getViewAt({115, 65}, deep), knob);
    EXPECT_EQ(f.frame->getViewAt({165, 65}, deep), under) << "hidden views are not found";
    EXPECT_EQ(f.frame->getViewAt({165, 65}, GetViewOptions(deep).includeInvisibleViews()), hidden);
    EXPECT_EQ(f.frame->getViewAt({205, 65}, deep), disabled) << "mouse-disabled views are found by default";
    EXPECT_EQ(f.frame->getViewAt({205, 65}, GetViewOptions(deep).mouseEnabled()), under);
    EXPECT_EQ(f.frame->getViewAt({250, 150}, deep), under) << "an empty transparent container passes through";
    EXPECT_EQ(f.frame->getViewAt({250, 150}, GetViewOptions(deep).includeViewContainer()), section);
    section->setTransparency(false);
    // The container itself is not a result unless containers are asked for, yet it still ends the
    // search, so neither it nor the view below comes back.
    EXPECT_EQ(f.frame->getViewAt({250, 150}, deep), nullptr) << "an opaque container hides what is below";
}

// While a modal view is set only it (and views stacked above its branch) take clicks.
TEST_F(Routing, ModalViewRoutesClicks) {
    auto* knob = add(f.frame, CRect(0, 0, 100, 100), "knob");
    auto* dialogSection = new CViewContainer(CRect(100, 0, 300, 200));
    dialogSection->setTransparency(true);
    f.frame->addView(dialogSection);
    auto* dialog = add(dialogSection, CRect(0, 0, 100, 100), "dialog");
    // Added after the section, so it is stacked above the branch that holds the dialog. Added
    // before it, this view would be blocked like the knob.
    auto* messageBox = add(f.frame, CRect(250, 150, 300, 200), "message");
    (void)knob;
    (void)messageBox;

    ASSERT_TRUE(f.frame->setModalView(dialog));
    EXPECT_FALSE(f.frame->setModalView(knob)) << "one modal view at a time";
    // The dialog covers 100 to 200 across in the frame. The point 250,50 is still inside its
    // section but outside the dialog, so nobody gets that click.
    const struct {
        CPoint p;
        Lines expected;
    } cases[] = {
        {{50, 50}, {}},                 // the knob below is blocked
        {{150, 50}, {"down:dialog"}},   // the modal view itself
        {{260, 160}, {"down:message"}}, // shown above the modal branch: still usable
        {{250, 50}, {}},                // the modal branch outside the modal view
    };
    for (const auto& c : cases) {
        log.clear();
        click(c.p);
        EXPECT_EQ(only("down"), c.expected) << c.p.x << "," << c.p.y;
    }
    log.clear();
    f.frame->platformOnMouseDown({150, 50}, kLButton);
    // The point lies outside the 300 x 200 frame. The dialog hears that the pointer left, but
    // moves and the release still go to it because it took the press.
    f.frame->platformOnMouseMoved({400, 400}, kLButton);
    f.frame->platformOnMouseUp({400, 400}, kLButton);
    EXPECT_EQ(log.lines, (Lines{"entered:dialog", "down:dialog", "exited:dialog", "moved:dialog", "up:dialog"}))
        << "the modal view keeps the press until release";

    ASSERT_TRUE(f.frame->setModalView(nullptr));
    log.clear();
    click({50, 50});
    EXPECT_EQ(only("down"), Lines{"down:knob"});

    // A modal view that is not in the frame is added for the time being.
    auto* floating = new ProbeView(CRect(10, 10, 20, 20), "floating", &log);
    ASSERT_TRUE(f.frame->setModalView(floating));
    EXPECT_TRUE(f.frame->isChild(floating));
    f.frame->setModalView(nullptr);
    EXPECT_FALSE(f.frame->isChild(floating));
    // The frame gave back what it took when it added the view. The one reference left belongs to
    // the test, which has to release it.
    EXPECT_EQ(floating->getNbReference(), 1);
    floating->forget();
}

// Logs to the same list as the probe views, so the order between observers and views can be
// compared. The result given at construction applies to presses and releases; moves are reported
// as not handled whatever it is.
class Observer : public IMouseObserver {
public:
    Observer(EventLog* log, CMouseEventResult downResult) : log_(log), down_(downResult) {}
    void onMouseEntered(CView* v, CFrame*) override { log_->add("obs-entered", name(v)); }
    void onMouseExited(CView* v, CFrame*) override { log_->add("obs-exited", name(v)); }
    CMouseEventResult onMouseMoved(CFrame*, const CPoint&, const CButtonState&) override {
        log_->add("obs-moved", "");
        return kMouseEventNotHandled;
    }
    CMouseEventResult onMouseDown(CFrame*, const CPoint&, const CButtonState&) override {
        log_->add("obs-down", "");
        return down_;
    }
    CMouseEventResult onMouseUp(CFrame*, const CPoint&, const CButtonState&) override {
        log_->add("obs-up", "");
        return down_;
    }
    // Plain containers are not probe views and carry no name, so the cast yields null and they are
    // logged as "container".
    static std::string name(CView* v) {
        auto* p = dynamic_cast<ProbeView*>(v);
        return p ? p->name_ : "container";
    }

private:
    EventLog* log_;
    CMouseEventResult down_;
};

TEST_F(Routing, MouseObserversSeeEventsBeforeTheViews) {
    auto* section = new CViewContainer(CRect(0, 0, 100, 100));
    f.frame->addView(section);
    add(section, CRect(10, 10, 50, 50), "knob");
    Observer passive(&log, kMouseEventNotImplemented);
    // The observers are locals that the frame knows by pointer, so they are unregistered before
    // the test ends and the frame is torn down.
    f.frame->registerMouseObserver(&passive);

    f.frame->platformOnMouseMoved({20, 20}, 0);
    f.frame->platformOnMouseDown({20, 20}, kLButton);
    f.frame->platformOnMouseUp({20, 20}, kLButton);
    f.frame->platformOnMouseMoved({200, 150}, 0);
    // Entering runs from the container inwards and leaving runs back outwards. For enter and exit
    // the view hears first and the observer second, while for moves, presses and releases the
    // observer comes first. The last move hits no view, so only the observer logs it.
    EXPECT_EQ(log.lines, (Lines{"obs-entered:container", "entered:knob", "obs-entered:knob", "obs-moved:",
                                "moved:knob", "obs-down:", "down:knob", "obs-up:", "up:knob", "exited:knob",
                                "obs-exited:knob", "obs-exited:container", "obs-moved:"}));

    // An observer that takes the press keeps it (and the release) from the views.
    Observer taker(&log, kMouseEventHandled);
    // With the first observer still registered, its own "obs-down:" line would join the log and
    // the single line expected below would not match.
    f.frame->unregisterMouseObserver(&passive);
    f.frame->registerMouseObserver(&taker);
    log.clear();
    f.frame->platformOnMouseDown({20, 20}, kRButton);
    f.frame->platformOnMouseUp({20, 20}, kRButton);
    EXPECT_TRUE(only("down:").empty());
    EXPECT_TRUE(only("up:").empty());
    EXPECT_EQ(only("obs-down"), Lines{"obs-down:"});
    f.frame->unregisterMouseObserver(&taker);
}

TEST_F(Routing, FocusKeysAndHooks) {
    auto* section = new CViewContainer(CRect(0, 0, 200, 100));
    f.frame->addView(section);
    auto* field = add(section, CRect(0, 0, 50, 20), "field");
    auto* list = add(section, CRect(60, 0, 160, 80), "list");
    field->setWantsFocus(true);
    list->setWantsFocus(true);

    click({10, 10}); // a view that wants the focus takes it on a click
    EXPECT_EQ(f.frame->getFocusView(), field);
    VstKeyCode tab{0, VKEY_TAB, 0};
    // Tab moves the focus forward from field to list and counts as handled, hence the 1. With
    // shift it goes back again.
    EXPECT_EQ(f.frame->platformOnKeyDown(tab), 1);
    EXPECT_EQ(f.frame->getFocusView(), list);
    tab.modifier = MODIFIER_SHIFT;
    f.frame->platformOnKeyDown(tab);
    EXPECT_EQ(f.frame->getFocusView(), field);

    list->keyResult = 3; // a list answers with its own number, which reaches the caller
    f.frame->setFocusView(list);
    EXPECT_EQ(f.frame->platformOnKeyDown(VstKeyCode{0, VKEY_DOWN, 0}), 3);
    EXPECT_EQ(list->lastKey.virt, VKEY_DOWN);

    struct Hook : IKeyboardHook {
        // A result of -1 means the key was not taken and goes on to the focus view; any other
        // value ends the routing and is returned to the caller, here 7 for 'h'.
        int32_t onKeyDown(const VstKeyCode& k, CFrame*) override { return k.character == 'h' ? 7 : -1; }
        int32_t onKeyUp(const VstKeyCode&, CFrame*) override { return -1; }
    } hook;
    f.frame->registerKeyboardHook(&hook);
    log.clear();
    EXPECT_EQ(f.frame->platformOnKeyDown(VstKeyCode{'h', 0, 0}), 7);
    EXPECT_TRUE(only("key").empty()) << "a hook that takes the key keeps it from the focus view";
    f.frame->unregisterKeyboardHook(&hook);

    f.frame->setFocusView(nullptr);
    // With no hook and no focus view there is nobody to take the key, so the caller gets -1.
    EXPECT_EQ(f.frame->platformOnKeyDown(VstKeyCode{'x', 0, 0}), -1);

    // Deactivation puts the focus aside, activation gives it back.
    f.frame->setFocusView(field);
    f.frame->platformOnActivate(true);
    f.frame->platformOnActivate(false);
    EXPECT_EQ(f.frame->getFocusView(), nullptr);
    f.frame->platformOnActivate(true);
    EXPECT_EQ(f.frame->getFocusView(), field);
}

// Views removed from the frame leave no trace in it: focus, hover, idle, capture.
TEST_F(Routing, RemovedViewsAreForgottenByTheFrame) {
    auto* section = new CViewContainer(CRect(0, 0, 200, 100));
    f.frame->addView(section);
    auto* knob = add(section, CRect(0, 0, 50, 50), "knob");
    knob->setWantsIdle(true);
    knob->setWantsFocus(true);
    f.frame->platformOnMouseDown({10, 10}, kLButton); // hover, focus and capture
    f.frame->idle();
    EXPECT_EQ(only("idle"), Lines{"idle:knob"});
    // This extra reference keeps the knob alive after its section is gone, so it can still be
    // inspected. A count of 1 at the end shows that the section and the frame hold none.
    knob->remember();
    f.frame->removeView(section); // the whole section goes, as in a rebuild
    EXPECT_EQ(f.frame->getFocusView(), nullptr);
    EXPECT_EQ(only("cancel"), Lines{"cancel:knob"}) << "the press in progress is cancelled";
    log.clear();
    f.frame->idle();
    // The press was never released before the removal. A capture or hover left behind would show
    // up here as a line from the knob.
    f.frame->platformOnMouseMoved({300, 300}, kLButton);
    f.frame->platformOnMouseUp({300, 300}, kLButton);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(knob->isAttached());
    EXPECT_EQ(knob->getNbReference(), 1);
    knob->forget();
}

TEST_F(Routing, IdleRunsWantingViewsAndRedrawsDirtyOnes) {
    auto* a = add(f.frame, CRect(0, 0, 10, 10), "a");
    auto* b = add(f.frame, CRect(20, 0, 30, 10), "b");
    a->setWantsIdle(true);
    // Draws once to use up the areas invalidated by adding the views; otherwise the area checked
    // below would be larger than b.
    f.render();
    EXPECT_FALSE(f.target()->hasInvalid());
    b->setDirty(true);
    // Marking b dirty does not call its idle handler, since b never asked for idle. The frame's
    // idle pass turns the dirty flag into an invalid area, which the next render draws and clears.
    f.frame->idle();
    EXPECT_EQ(only("idle"), Lines{"idle:a"});
    EXPECT_TRUE(f.target()->hasInvalid());
    EXPECT_EQ(f.target()->render(), CRect(20, 0, 30, 10)) << "only the dirty view's area is drawn";
    EXPECT_FALSE(b->isDirty());
    a->setWantsIdle(false);
    log.clear();
    f.frame->idle();
    EXPECT_TRUE(log.lines.empty());
}

} // namespace
