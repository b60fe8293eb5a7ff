/*
 * Tests the kick button, the on/off button and the movie bitmap by playing mouse and key gestures
 * on a small frame. A recorder collects the values the listener hears, the frame's editor collects
 * the begin and end of edits for the host, and the image on show is identified by the colour of
 * one pixel. Most gestures are table rows run on a fresh fixture, so no row depends on another.
 */
#include "ControlTestSupport.h"

#include "platform/gui/controls/CKickButton.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "platform/gui/controls/COnOffButton.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vstgui;
using namespace controltest;

namespace {

using Values = std::vector<float>;
using Lines = std::vector<std::string>;

// A 40 x 20 button at (10, 10) with a two-image strip.
template <class Button> struct ButtonFixture {
    // The frame, recorder and strip are members with their own initialisation, so they are ready
    // when this body builds the button. Extra arguments go to the end of the button's constructor,
    // such as the style of an on/off button.
    template <class... Extra> explicit ButtonFixture(Extra... extra) {
        button = f.add(new Button(CRect(10, 10, 50, 30), &rec, 4, 77, strip.get(), extra...));
        // Key events go to the focus view, so the keyboard scripts would not reach the button
        // without this.
        f.frame->setFocusView(button);
    }
    // Reads the middle of the button, 30,20, and looks its colour up among two images: 0 is
    // released, 1 is pushed.
    int shownImage() { return frameOfColor(f.pixel(30, 20), 2); }
    Frame f;
    Recorder rec;
    SharedPointer<CBitmap> strip = makeStrip(40, 20, 2);
    Button* button;
};

struct Script {
    const char* name;
    std::function<void(Frame&)> act;
    Values reported;
};

const CPoint kIn{20, 20}, kOut{100, 100};

// The listener hears the press and the release; a pointer dragged off releases the button.
TEST(KickButton, ReportsPressAndRelease) {
    // Dragging off and back reports 1, 0, 1, 0: leaving releases the button and returning pushes
    // it again. The second Return before the key is let go acts like a key repeat and reports
    // nothing new.
    const Script scripts[] = {
        {"click", [](Frame& f) { f.drag({kIn, kIn}); }, {1.f, 0.f}},
        {"off and on again", [](Frame& f) { f.drag({kIn, kOut, kIn}); }, {1.f, 0.f, 1.f, 0.f}},
        {"released outside", [](Frame& f) { f.drag({kIn, kOut}); }, {1.f, 0.f}},
        {"right button", [](Frame& f) { f.drag({kIn, kIn}, kRButton); }, {}},
        {"Return", [](Frame& f) { f.key(VKEY_RETURN), f.key(VKEY_RETURN), f.keyUp(VKEY_RETURN); }, {1.f, 0.f}},
        {"Space is the host's", [](Frame& f) { f.key(VKEY_SPACE), f.keyUp(VKEY_SPACE); }, {}},
    };
    for (const auto& s : scripts) {
        ButtonFixture<CKickButton> b;
        s.act(b.f);
        EXPECT_EQ(b.rec.values, s.reported) << s.name;
        // The host sees one begin and one end for a whole gesture, however often the value changed
        // in between, and nothing if no value was reported.
        const Lines gesture = s.reported.empty() ? Lines{} : Lines{"begin 77", "end 77"};
        EXPECT_EQ(b.f.editor.events, gesture) << s.name;
    }
}

TEST(KickButton, ShowsThePushedImageWhileHeld) {
    ButtonFixture<CKickButton> b;
    EXPECT_EQ(b.shownImage(), 0);
    b.f.press(kIn);
    EXPECT_EQ(b.shownImage(), 1);
    EXPECT_TRUE(b.button->isEditing());
    b.f.move(kOut);
    // The image drops back as soon as the pointer leaves, although the mouse button is still down.
    EXPECT_EQ(b.shownImage(), 0);
    b.f.release(kOut);
    EXPECT_FALSE(b.button->isEditing());
}

// Without a bitmap the button is an invisible click area over other views.
TEST(KickButton, WithoutBitmapDrawsNothingAndStillClicks) {
    Frame f;
    Recorder rec;
    auto* area = f.add(new CKickButton(CRect(10, 10, 50, 30), &rec, 19, -1));
    // With no image to take a size from, fitting still reports success and leaves the rectangle as
    // it was.
    EXPECT_TRUE(area->sizeToFit());
    EXPECT_EQ(area->getViewSize(), CRect(10, 10, 50, 30));
    EXPECT_EQ(f.pixel(20, 20), kBlackCColor);
    f.drag({kIn, kIn});
    EXPECT_EQ(rec.values, (Values{1.f, 0.f}));
    EXPECT_TRUE(f.editor.events.empty()) << "no parameter, nothing for the host";
}

TEST(OnOffButton, TogglesOnPressOrRelease) {
    const struct {
        const char* name;
        int32_t style;
        std::function<void(Frame&)> act;
        Values reported;
    } scripts[] = {
        {"pre: a click", COnOffButton::kPreListenerUpdate, [](Frame& f) { f.drag({kIn, kIn}); }, {1.f}},
        {"pre: two clicks", COnOffButton::kPreListenerUpdate,
         [](Frame& f) { f.drag({kIn, kIn}), f.drag({kIn, kIn}); }, {1.f, 0.f}},
        {"pre: the press acts, wherever the release", COnOffButton::kPreListenerUpdate,
         [](Frame& f) {
             f.press(kIn);
             f.release(kOut);
         },
         {1.f}},
        {"post: a click", COnOffButton::kPostListenerUpdate, [](Frame& f) { f.drag({kIn, kIn}); }, {1.f}},
        {"post: released outside", COnOffButton::kPostListenerUpdate, [](Frame& f) { f.drag({kIn, kOut}); }, {}},
        {"right button", COnOffButton::kPreListenerUpdate, [](Frame& f) { f.drag({kIn, kIn}, kRButton); }, {}},
        {"Return", COnOffButton::kPreListenerUpdate, [](Frame& f) { f.key(VKEY_RETURN), f.key(VKEY_ENTER); },
         {1.f, 0.f}},
    };
    for (const auto& s : scripts) {
        // In the pre style the press changes the value and the place of the release does not
        // matter; in the post style the value changes on a release inside the button.
        ButtonFixture<COnOffButton> b(s.style);
        s.act(b.f);
        EXPECT_EQ(b.rec.values, s.reported) << s.name;
        EXPECT_EQ(b.shownImage(), b.button->getValue() > 0 ? 1 : 0) << s.name;
        if (!s.reported.empty()) {
            EXPECT_EQ(b.f.editor.events.front(), "begin 77") << s.name;
        }
        // Each edit that was begun must also be ended, even when the release came outside the
        // button.
        EXPECT_EQ(b.f.frame->openEditCount(77), 0) << s.name;
    }
}

// The editor's buttons draw an image chosen inside a sheet by the back offset.
TEST(OnOffButton, DrawsFromTheBackOffset) {
    Frame f;
    auto sheet = makeStrip(40, 10, 6); // images 2 and 3 form the button's strip
    // The offset of 20 skips two images of height 10, so off shows image 2. Turning on adds one
    // more height, 30 in all, which is image 3.
    auto* button = f.add(new COnOffButton(CRect(10, 10, 50, 20), nullptr, 0, -1, sheet.get(),
                                          COnOffButton::kPreListenerUpdate, 10, CPoint(0, 20)));
    EXPECT_EQ(frameOfColor(f.pixel(30, 15), 6), 2);
    button->setValue(1.f);
    EXPECT_EQ(frameOfColor(f.pixel(30, 15), 6), 3);
}

// Character cells: the strip image of code c is c - 32, written as (c - 32) / (count - 1).
TEST(MovieBitmap, ShowsTheImageOfItsValueAndTakesNoMouse) {
    Frame f;
    Recorder rec;
    auto strip = makeStrip(8, 10, 94);
    auto* cell = f.add(new CMovieBitmap(CRect(0, 0, 8, 10), &rec, 0, -1, strip.get(), 94, 10));
    cell->setMouseEnabled(false);
    // Code 65 is written as 33 / 93 and must show image 33 of 94. The first and last codes, 32 and
    // 125, test the ends, values 0 and 1.
    for (int code : {32, 48, 65, 95, 125}) {
        cell->setValue(float(code - 32) / 93.f);
        EXPECT_EQ(frameOfColor(f.pixel(4, 5), 94), code - 32) << code;
    }
    // The drag runs over the cell with its mouse input off, so no value may reach the listener.
    f.drag({{4, 5}, {4, 50}});
    EXPECT_TRUE(rec.values.empty());
    EXPECT_FALSE(cell->wantsFocus());
    // The image height follows the strip when not given.
    CMovieBitmap autoHeight(CRect(0, 0, 8, 10), nullptr, 0, -1, strip.get(), 94);
    // The strip is 940 pixels high with 94 images, which gives 10 for one.
    EXPECT_DOUBLE_EQ(autoHeight.getHeightOfOneImage(), 10);
}

} // namespace
