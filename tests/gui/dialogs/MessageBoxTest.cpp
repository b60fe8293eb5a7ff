/*
 * Plays a user's part against message boxes shown in an offscreen frame and checks the answer each
 * one gives back. CMessageBox::run returns the answer itself, so input cannot follow the call: a
 * ModalScript holding the clicks and key presses is set up first, and its steps act on the frame
 * while the box is up. Afterwards the tests look at what the frame is left with: its modal view,
 * focus, views and pixels. The last test needs no script and drives two text buttons directly
 * through a listener.
 */
#include "DialogTestSupport.h"

#include "platform/gui/dialogs/CMessageBox.h"
#include "platform/gui/text/CTextLabel.h"

#include <gtest/gtest.h>

using namespace vstgui;
using namespace guitest;

namespace {

using Step = ModalScript::Step;

TEST(MessageBox, AnswersByMouseAndKeys) {
    // The button is looked up when the step runs, not when the table is built, because the box
    // that holds it does not exist yet. Copying the captures lets the step outlive this call.
    auto clickTitle = [](const char* title) { return [=](CFrame* f) { clickView(f, findButton(f, title)); }; };
    auto key = [](unsigned char virt, int32_t character = 0) {
        return [=](CFrame* f) { press(f, virt, character); };
    };
    const struct {
        const char* name;
        CMessageBox::Kind kind;
        std::vector<Step> steps;
        int32_t expected;
    } cases[] = {
        {"warning: OK", CMessageBox::kWarning, {clickTitle("OK")}, CMessageBox::kOk},
        {"warning: Return", CMessageBox::kWarning, {key(VKEY_RETURN)}, CMessageBox::kOk},
        {"warning: Escape", CMessageBox::kWarning, {key(VKEY_ESCAPE)}, CMessageBox::kOk},
        {"question: Yes", CMessageBox::kQuestion, {clickTitle("Yes")}, CMessageBox::kYes},
        {"question: No", CMessageBox::kQuestion, {clickTitle("No")}, CMessageBox::kNo},
        {"question: Return takes the default No", CMessageBox::kQuestion, {key(VKEY_RETURN)}, CMessageBox::kNo},
        {"question: Escape is No", CMessageBox::kQuestion, {key(VKEY_ESCAPE)}, CMessageBox::kNo},
        {"question: Left then Return is Yes", CMessageBox::kQuestion, {key(VKEY_LEFT), key(VKEY_RETURN)},
         CMessageBox::kYes},
        {"question: y", CMessageBox::kQuestion, {key(0, 'y')}, CMessageBox::kYes},
        {"question: N", CMessageBox::kQuestion, {key(0, 'N')}, CMessageBox::kNo},
        {"question: a click beside the box does nothing", CMessageBox::kQuestion,
         {[](CFrame* f) { clickAt(f, CPoint(2, 2)); }, clickTitle("Yes")}, CMessageBox::kYes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OffscreenFrame f(600, 400);
        // Has to exist before run is called, since run comes back with the answer and leaves no
        // later moment to send input.
        ModalScript script(c.steps);
        EXPECT_EQ(CMessageBox::run(f.frame, "Do you really want to delete bank: Just ? ", "Warning!", c.kind),
                  c.expected);
        // Catches a box that closes too early: if the click at (2, 2) had answered the question,
        // one step would have run instead of two.
        EXPECT_EQ(script.stepsRun(), c.steps.size());
        EXPECT_EQ(f.frame->getModalView(), nullptr);
        EXPECT_EQ(f.frame->getNbViews(), 0u);
    }
}

TEST(MessageBox, ShowsCaptionAndWrappedTextOverTheDimmedEditor) {
    OffscreenFrame f(600, 400);
    auto* behind = new CViewContainer(CRect(0, 0, 600, 400));
    behind->setBackgroundColor(kWhiteCColor);
    f.frame->addView(behind);
    const std::string text = "File with selected name is already imported. Please rename it and try again";
    std::vector<std::string> seen;
    ModalScript script({[&](CFrame* fr) {
        f.render();
        // The backdrop is white, so its red value is 255 without the dimming.
        EXPECT_LT(f.pixel(5, 5).red, 160); // the editor is dimmed
        seen.push_back(findView<CTextLabel>(fr)->getText()); // the caption comes first
        auto* body = findView<CTextLabel>(fr, [&](CTextLabel* l) { return l->getText() == text; });
        // A failed ASSERT leaves this lambda but not the test, so Return would not be pressed and
        // the box would still be waiting.
        ASSERT_NE(body, nullptr);
        EXPECT_GT(body->getHeight(), 30); // more than one line
        press(fr, VKEY_RETURN);
    }});
    EXPECT_EQ(CMessageBox::run(f.frame, text, "Warning!", CMessageBox::kWarning), CMessageBox::kOk);
    // One element also proves that the step ran exactly once.
    EXPECT_EQ(seen, std::vector<std::string>{"Warning!"});
    f.render();
    EXPECT_EQ(f.pixel(5, 5), kWhiteCColor);
}

TEST(MessageBox, WithoutAUserTheDefaultAnswerComesAtOnce) {
    EXPECT_EQ(CMessageBox::run(nullptr, "t", "c", CMessageBox::kQuestion), CMessageBox::kNo);
    EXPECT_EQ(CMessageBox::run(nullptr, "t", "c", CMessageBox::kWarning), CMessageBox::kOk);
    OffscreenFrame f; // offscreen and no script: nobody can answer
    EXPECT_EQ(CMessageBox::run(f.frame, "t", "c", CMessageBox::kQuestion), CMessageBox::kNo);
    EXPECT_EQ(f.frame->getModalView(), nullptr);
    // A script that never answers is given up on.
    ModalScript idle({});
    EXPECT_EQ(CMessageBox::run(f.frame, "t", "c", CMessageBox::kQuestion), CMessageBox::kNo);
    EXPECT_EQ(f.frame->getNbViews(), 0u);
}

// A question asked while another dialog is modal: it shows above it, takes the keys and
// the clicks, and leaves the first dialog modal with its focus back.
TEST(MessageBox, StacksAboveAnotherModalViewAndGivesTheFocusBack) {
    // Declared before the frame, so it is destroyed after the views that write to it.
    EventLog log;
    OffscreenFrame f(600, 400);
    auto* first = new ProbeView(CRect(0, 0, 600, 400), "first", &log);
    first->setWantsFocus(true);
    f.frame->addView(first);
    ASSERT_TRUE(f.frame->setModalView(first));
    f.frame->setFocusView(first);
    ModalScript script({[&](CFrame* fr) {
        // The frame still names the first dialog as its modal view while the box is up; what tells
        // them apart here is the focus, which has moved away.
        EXPECT_EQ(fr->getModalView(), first);
        EXPECT_NE(fr->getFocusView(), first);
        // Drops what was logged while the first dialog was set up, so the loop below judges the
        // click on Yes alone.
        log.clear();
        clickView(fr, findButton(fr, "Yes"));
    }});
    EXPECT_EQ(CMessageBox::run(f.frame, "Replace it?", "Warning!", CMessageBox::kQuestion), CMessageBox::kYes);
    EXPECT_EQ(f.frame->getModalView(), first);
    EXPECT_EQ(f.frame->getFocusView(), first);
    for (const auto& line : log.lines)
        EXPECT_NE(line, "down:first");
    EXPECT_EQ(f.frame->getNbViews(), 1u);
}

TEST(TextButton, KickReportsPressAndReleaseOnOffToggles) {
    struct Listener : IControlListener {
        std::vector<float> values;
        void valueChanged(CControl* c) override { values.push_back(c->getValue()); }
    } listener;
    OffscreenFrame f;
    auto* kick = new CTextButton(CRect(0, 0, 50, 20), &listener, 1, "Go");
    auto* toggle = new CTextButton(CRect(60, 0, 110, 20), &listener, 2, "On", CTextButton::kOnOffStyle);
    f.frame->addView(kick);
    f.frame->addView(toggle);
    clickView(f.frame, kick);
    // A kick button reports twice for one click: 1 on the press and 0 on the release.
    EXPECT_EQ(listener.values, (std::vector<float>{1, 0}));
    listener.values.clear();
    clickView(f.frame, toggle);
    clickView(f.frame, toggle);
    // A toggle reports once per click, so two clicks give the same list as one click on the kick
    // button.
    EXPECT_EQ(listener.values, (std::vector<float>{1, 0}));
    // Lit while pressed: the highlighted colours are drawn.
    kick->setBackColorHighlighted(kRedCColor);
    f.frame->platformOnMouseDown(CPoint(25, 10), kLButton);
    f.render();
    EXPECT_EQ(f.pixel(5, 10), kRedCColor);
    f.frame->platformOnMouseUp(CPoint(25, 10), kLButton);
    f.render();
    EXPECT_NE(f.pixel(5, 10), kRedCColor);
}

} // namespace
