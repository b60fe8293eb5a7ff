#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vstgui;
using namespace guitest;

namespace {

using Lines = std::vector<std::string>;

struct Listener : IControlListener {
    void valueChanged(CControl* c) override { events.push_back("value " + std::to_string(c->getValue())); }
    void controlBeginEdit(CControl* c) override { events.push_back("begin tag " + std::to_string(c->getTag())); }
    void controlEndEdit(CControl* c) override { events.push_back("end tag " + std::to_string(c->getTag())); }
    int32_t controlModifierClicked(CControl*, CButtonState b) override {
        events.push_back("modifier");
        return (b & kAlt) ? 1 : 0;
    }
    Lines events;
};

class Gestures : public ::testing::Test {
protected:
    OffscreenFrame f;
    Listener listener;
    TestControl* make(int32_t tag, int32_t index, CRect r = CRect(0, 0, 20, 20)) {
        auto* c = new TestControl(r, &listener, tag, index);
        f.frame->addView(c);
        return c;
    }
};

// The host hears the parameter index, not the tag, and only for the outermost gesture.
TEST_F(Gestures, NestedBeginEndReportsOutermostByParameterIndex) {
    auto* knob = make(3, 118);
    knob->beginEdit();
    knob->beginEdit();
    knob->endEdit();
    EXPECT_TRUE(knob->isEditing());
    knob->endEdit();
    knob->endEdit(); // one end too many changes nothing
    EXPECT_EQ(f.editor.events, (Lines{"begin 118", "end 118"}));
    EXPECT_EQ(listener.events, (Lines{"begin tag 3", "end tag 3"}));

    // Two controls of one parameter (a knob and a drag area) overlap their gestures.
    auto* other = make(9, 118, CRect(30, 0, 50, 20));
    f.editor.events.clear();
    knob->beginEdit();
    other->beginEdit();
    knob->endEdit();
    EXPECT_EQ(f.frame->openEditCount(118), 1);
    other->endEdit();
    EXPECT_EQ(f.editor.events, (Lines{"begin 118", "end 118"}));
}

TEST_F(Gestures, ControlWithoutParameterReportsNothingToTheHost) {
    auto* button = make(5, -1);
    f.frame->platformOnMouseDown({5, 5}, kLButton);
    f.frame->platformOnMouseUp({5, 5}, kLButton);
    EXPECT_TRUE(f.editor.events.empty());
    EXPECT_EQ(listener.events, (Lines{"begin tag 5", "end tag 5"}));
    (void)button;
}

// A gesture cut short (the views rebuilt under the mouse, the window closed) still ends
// at the host, once.
TEST(GestureInterruption, InterruptedGesturesAreEndedAtTheHost) {
    const struct {
        const char* name;
        std::function<void(CFrame*, CControl*)> interrupt;
    } cases[] = {
        {"control removed", [](CFrame* frame, CControl* c) { frame->removeView(c); }},
        {"frame closed", [](CFrame* frame, CControl*) { frame->close(); }},
    };
    for (const auto& c : cases) {
        OffscreenFrame f;
        Listener listener;
        auto* knob = new TestControl(CRect(0, 0, 20, 20), &listener, 1, 42);
        f.frame->addView(knob);
        knob->remember();
        f.frame->platformOnMouseDown({5, 5}, kLButton);
        c.interrupt(f.frame, knob);
        knob->endEdit(); // a late release after the interruption reports nothing more
        EXPECT_EQ(f.editor.events, (Lines{"begin 42", "end 42"})) << c.name;
        knob->forget();
    }
}

TEST_F(Gestures, ResetClickAndModifierClicks) {
    auto* knob = make(2, 7);
    knob->setDefaultValue(0.25f);
    knob->setValue(0.9f);
    // Ctrl with the left button is offered to the listener first, then resets the value.
    f.frame->platformOnMouseDown({5, 5}, kLButton | kControl);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.25f);
    EXPECT_EQ(listener.events, (Lines{"modifier", "begin tag 2", "value 0.250000", "end tag 2"}));
    EXPECT_EQ(f.editor.events, (Lines{"begin 7", "end 7"}));

    listener.events.clear();
    f.frame->platformOnMouseDown({5, 5}, kLButton | kAlt); // the listener takes this one
    EXPECT_EQ(listener.events, Lines{"modifier"});
}

// Dependents hear what a control announces and may leave while they hear it.
TEST(Control, DependentsAreNotified) {
    Listener l;
    TestControl c(CRect(0, 0, 10, 10), &l, 0, -1);
    struct Dependent : CBaseObject {
        CMessageResult notify(CBaseObject* sender, IdStringPtr message) override {
            heard.push_back(message);
            if (leave)
                static_cast<CControl*>(sender)->removeDependent(this);
            return kMessageNotified;
        }
        std::vector<std::string> heard;
        bool leave = false;
    } first, second;
    first.leave = true;
    c.addDependent(&first);
    c.addDependent(&second);
    c.addDependent(&second); // added once only
    c.beginEdit();
    c.valueChanged();
    c.endEdit();
    EXPECT_EQ(first.heard, Lines{"kMessageBeginEdit"});
    EXPECT_EQ(second.heard, (Lines{"kMessageBeginEdit", "kMessageValueChanged", "kMessageEndEdit"}));
    EXPECT_TRUE(isMessage(CControl::kMessageValueChanged, std::string("kMessageValueChanged").c_str()));
}

TEST(Control, ValueStaysInRange) {
    Listener l;
    TestControl c(CRect(0, 0, 10, 10), &l, 0, -1);
    const struct {
        float in, out;
    } cases[] = {{0.5f, 0.5f}, {-1.f, 0.f}, {2.f, 1.f}, {NAN, 0.f}, {1.f, 1.f}};
    for (const auto& k : cases) {
        c.setValue(k.in);
        EXPECT_FLOAT_EQ(c.getValue(), k.out) << k.in;
    }
    c.setMin(10);
    c.setMax(20);
    c.setValueNormalized(0.25f);
    EXPECT_FLOAT_EQ(c.getValue(), 12.5f);
    EXPECT_FLOAT_EQ(c.getValueNormalized(), 0.25f);
    c.setDirty(false);
    EXPECT_FALSE(c.isDirty());
    c.setValue(13);
    EXPECT_TRUE(c.isDirty()) << "a new value needs drawing";
}

} // namespace
