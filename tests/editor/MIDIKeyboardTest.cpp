/*
 * Presses, slides and hovers over a MIDIKeyboard placed in an editor, then checks the notes it
 * sends and the pixels it paints. makeKeyboard() has to run first, since origin() reads the view
 * it creates. Positions over the keys are offsets from origin(), and notes come back as text,
 * "+36" for a start and "-36" for its end. takeNotes() also empties the list, so a second call
 * shows just what happened since the first.
 */
#include "ControlTestSupport.h"

#include "editor/MIDIKeyboard.h"

namespace orvik::test {
namespace {

// The preview keyboard where the browser lays it, (585, 380)-(894, 442) at 100 %, zoomed.
class MIDIKeyboardTest : public ControlFixture {
protected:
    void makeKeyboard(int32_t scale, int32_t theme = 0) {
        setUpEditor(theme, scale, 2048, 1070);
        const float z = zoom();
        keyboard = new MIDIKeyboard(impl, vstgui::CRect(585 * z, 380 * z, 894 * z, 442 * z), editor->getBitmap(912));
        section->addView(keyboard);
        takeToCore();
    }
    // Where key shapes start: one pixel left of the view, cut to whole pixels.
    vstgui::CPoint origin() const {
        // A left edge of 877.5, as a zoom of 1.5 would give, becomes 876.5 and then 876.
        const vstgui::CRect& r = keyboard->getViewSize();
        return vstgui::CPoint(int(r.left - 1), int(r.top));
    }

    // The container holds the reference after addView(), so this pointer is stale once the view is
    // removed; makeKeyboard() sets a new one.
    MIDIKeyboard* keyboard = nullptr;
};

TEST_F(MIDIKeyboardTest, KeyUnderAPressAtEachScale) {
    struct Case {
        int32_t scale;
        double dx, dy; // from the shapes' origin
        int32_t wantKey; // -1: none
        const char* what;
    };
    // Offsets are whole pixels, not multiplied by the zoom, because the margin below C# stays one
    // pixel high at each scale: rows 39, 59 and 78.
    const Case cases[] = {
        {1, 6, 20, 0, "first C"},
        {1, 10, 20, 0, "first C's right edge, inside its one-pixel margin"},
        {1, 15, 20, 1, "C#"},
        {1, 15, 39, 1, "one pixel below C#: its margin"},
        {1, 29, 39, -1, "the same below D#: no margin"},
        {1, 16, 0, -1, "between C and D above C#"},
        {1, 6, 61, -1, "below the white keys"},
        {1, 104, 20, 12, "second octave's C"},
        {1, 303, 30, 36, "last C"},
        {2, 8, 30, 0, "first C"},
        {2, 24, 58, 1, "C#"},
        {2, 24, 59, 1, "one pixel below C#"},
        {2, 44, 59, -1, "below D#"},
        {2, 454, 50, 36, "last C"},
        {3, 10, 40, 0, "first C"},
        {3, 30, 78, 1, "one pixel below C#"},
        {3, 58, 78, -1, "below D#"},
        {3, 601, 60, 36, "last C"},
        {3, 240, 100, 14, "second octave's D, lower part"},
    };
    for (const Case& c : cases) {
        makeKeyboard(c.scale);
        const vstgui::CPoint o = origin();
        down(o.x + c.dx, o.y + c.dy);
        up(o.x + c.dx, o.y + c.dy);
        // Key 0 is note 36, so key 12 must give "+48" then "-48"; a miss must give no notes at
        // all.
        const std::vector<std::string> want =
            c.wantKey < 0 ? std::vector<std::string>{}
                          : std::vector<std::string>{"+" + std::to_string(36 + c.wantKey), "-" + std::to_string(36 + c.wantKey)};
        EXPECT_EQ(takeNotes(), want) << "scale " << c.scale << ": " << c.what;
    }
}

TEST_F(MIDIKeyboardTest, SlidingAcrossKeysEndsEachNoteBeforeTheNext) {
    for (int32_t scale : {1, 2, 3}) {
        makeKeyboard(scale);
        const float z = zoom();
        const vstgui::CPoint o = origin();
        // This height crosses the black keys, so the slide has to pass through C# on its way from
        // C to D.
        const double y = o.y + 20 * z;
        // C, C#, then D's narrow upper part between C# and D#
        down(o.x + 6 * z, y);
        move(o.x + 7 * z, y); // same key: nothing
        for (double dx : {15.0, 22.0})
            move(o.x + dx * z, y);
        up(o.x + 22 * z, y);
        EXPECT_EQ(takeNotes(), (std::vector<std::string>{"+36", "-36", "+37", "-37", "+38", "-38"}))
            << "scale " << scale;
    }
}

TEST_F(MIDIKeyboardTest, PressBetweenKeysThenSlideOntoOnePlaysIt) {
    makeKeyboard(1);
    const vstgui::CPoint o = origin();
    // VSTGUI sends the later moves to a view that handled the press, so a press that hits no key
    // still has to be reported as handled.
    EXPECT_EQ(down(o.x + 16, o.y), vstgui::kMouseEventHandled);
    EXPECT_TRUE(takeNotes().empty());
    move(o.x + 16, o.y + 20);
    move(o.x + 16, o.y + 61); // off the keys again
    up(o.x + 16, o.y + 61);
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"+37", "-37"}));
    EXPECT_EQ(keyboard->heldKey(), -1);
}

TEST_F(MIDIKeyboardTest, RightButtonPlaysNothing) {
    makeKeyboard(1);
    const vstgui::CPoint o = origin();
    down(o.x + 6, o.y + 20, vstgui::kRButton);
    up(o.x + 6, o.y + 20, vstgui::kRButton);
    EXPECT_TRUE(takeNotes().empty());
}

TEST_F(MIDIKeyboardTest, HeldKeyIsReleasedWhenTheKeyboardGoesAwayOrLosesTheMouse) {
    struct Case {
        const char* what;
        std::function<void()> lose;
    };
    // The lambdas capture this, not the pointers, so each acts on the keyboard and frame set up
    // for its own round.
    const Case cases[] = {
        {"removed from its container", [this] { section->removeView(keyboard); }},
        {"frame closed with the editor", [this] {
             editor->frame = nullptr;
             frame->forget();
             frame = nullptr;
         }},
        {"mouse taken by a modal view", [this] {
             auto* modal = new vstgui::CView(vstgui::CRect(0, 0, 10, 10));
             frame->setModalView(modal);
             modal->forget();
         }},
    };
    for (const Case& c : cases) {
        makeKeyboard(2);
        const vstgui::CPoint o = origin();
        down(o.x + 8, o.y + 30);
        EXPECT_EQ(takeNotes(), std::vector<std::string>{"+36"});
        c.lose();
        // No button release is sent, so the note's end can come only from the loss itself.
        EXPECT_EQ(takeNotes(), std::vector<std::string>{"-36"}) << c.what;
    }
}

TEST_F(MIDIKeyboardTest, OverlayLightensWhileThePointerIsOver) {
    makeKeyboard(1);
    EXPECT_EQ(keyboard->getOverlayAlpha(), 245);
    const vstgui::CPoint o = origin();
    move(o.x + 50, o.y + 30, 0);
    EXPECT_EQ(keyboard->getOverlayAlpha(), 200);
    move(10, 10, 0);
    EXPECT_EQ(keyboard->getOverlayAlpha(), 245);
}

TEST_F(MIDIKeyboardTest, HeldKeyIsPaintedLightAtEachScaleAndResolution) {
    for (int32_t scale : {1, 2, 3}) {
        for (double factor : {1.0, 2.0}) {
            makeKeyboard(scale, scale + 1);
            target()->setScaleFactor(factor);
            const float z = zoom();
            const vstgui::CPoint o = origin();
            const vstgui::CPoint c(o.x + 15 * z, o.y + 20 * z); // inside C#
            const vstgui::CPoint e(o.x + 40 * z, o.y + 50 * z); // E's lower part
            down(c.x, c.y);
            render();
            // The render has factor times as many pixels each way, so view coordinates are scaled
            // before the read. The held key must match kKeyColor exactly, with no overlay tint.
            EXPECT_EQ(pixel(int(c.x * factor), int(c.y * factor)), MIDIKeyboard::kKeyColor)
                << "scale " << scale << " x" << factor;
            const vstgui::CColor dimmed = pixel(int(e.x * factor), int(e.y * factor));
            EXPECT_LT(dimmed.red, 80) << "an unheld key lies under the dark overlay";
            if (factor == 1.0)
                keepRender("keyboard-scale" + std::to_string(scale));
            up(c.x, c.y);
            takeNotes();
        }
    }
}

} // namespace
} // namespace orvik::test
