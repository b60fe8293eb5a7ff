/*
 * Exercises text read-outs built from a row of cells, where a cell shows one frame of a glyph
 * strip, and the menu values that are written into such a read-out. makeDisplay() sets up the
 * editor and registers the display under 12, the number showMenuValue() is later given to find it.
 * Tests look at the result at three depths: getText() returns the string as set, shown() turns
 * cell frames back into characters, and the strip test compares rendered pixels.
 */
#include "ControlTestSupport.h"

#include "editor/CSymbolDisplay.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "platform/gui/menus/COptionMenu.h"

namespace orvik::test {
namespace {

// The panels' read-out font: strip 201, 94 glyphs for the codes 32 to 125.
class SymbolDisplayTest : public ControlFixture {
protected:
    CSymbolDisplay* makeDisplay(int32_t cells, int32_t theme = 0, int32_t scale = 1) {
        // Has to come first, because `section` and zoom() below depend on this setup.
        setUpEditor(theme, scale);
        auto display = std::make_shared<CSymbolDisplay>(section, 201, 94, cells, 9, 20, 1, zoom());
        section->registerSymbolDisplay(12, display);
        // The raw pointer stays valid after the return because the registration shares ownership.
        return display.get();
    }
    // What the cells show, one character per cell.
    static std::string shown(const CSymbolDisplay* display) {
        std::string out;
        for (int32_t i = 0; i < display->getCellCount(); ++i) {
            vstgui::CMovieBitmap* cell = display->getCell(i);
            // The cell's normalized value is turned into a frame from 0 to 93, and frame 0 is the
            // space: frame 65 gives code 97, an "a".
            out += char(32 + vstgui::IMultiBitmapControl::frameForValue(cell->getValueNormalized(), 94));
        }
        return out;
    }
};

TEST_F(SymbolDisplayTest, CellsSitInARowFromTheZoomedPositionWithTheGap) {
    struct Case {
        int32_t scale;
        double firstX, firstY, secondX;
    };
    // The cell is the strip's width: 6, 9 and 12 pixels; the gap int(zoom x 1 + 0.5).
    const Case cases[] = {{1, 9, 20, 16}, {2, 13, 30, 24}, {3, 18, 40, 32}};
    for (const Case& c : cases) {
        CSymbolDisplay* display = makeDisplay(3, 0, c.scale);
        ASSERT_EQ(display->getCellCount(), 3);
        const vstgui::CRect first = display->getCell(0)->getViewSize();
        EXPECT_EQ(first.getTopLeft(), vstgui::CPoint(c.firstX, c.firstY)) << "scale " << c.scale;
        EXPECT_EQ(first.getWidth(), editor->getBitmap(201)->getWidth());
        // The strip stacks its 94 glyphs vertically, so a cell is one 94th of its height.
        EXPECT_EQ(first.getHeight(), int(editor->getBitmap(201)->getHeight() / 94));
        EXPECT_EQ(display->getCell(1)->getViewSize().left, c.secondX) << "scale " << c.scale;
        EXPECT_FALSE(display->getCell(0)->getMouseEnabled());
        EXPECT_EQ(display->getCell(0)->getParentView(), section);
    }
}

TEST_F(SymbolDisplayTest, TextGoesToTheCellsCharacterByCharacter) {
    struct Case {
        int32_t cells;
        const char* text;
        bool right;
        const char* want;
    };
    // Right alignment starts at cells minus length: "abc" in 5 cells starts at 2, while "Cutoff_1"
    // would start at -3. Cells are filled per byte, so the last case has five bytes for four
    // cells: two blanks, t, one blank, and the fifth byte is dropped.
    const Case cases[] = {
        {5, "abc", false, "abc  "},
        {5, "abc", true, "  abc"},
        {5, "Cutoff_1", false, "Cutof"},
        {5, "Cutoff_1", true, "Cutof"}, // the start is clamped to the first cell
        {5, "", false, "     "},
        {5, "a_b c", false, "a b c"},
        {3, "~", false, "}  "},          // past the strip: clipped to its last glyph
        {4, "\xC3\xA9t\xC3\xA9", false, "  t "}, // bytes above 127 show blanks
    };
    for (const Case& c : cases) {
        CSymbolDisplay* display = makeDisplay(c.cells);
        // A longer text goes in first, so cells that the new text does not reach must be blanked.
        display->setText("previous text", false);
        display->setText(c.text, c.right);
        EXPECT_EQ(shown(display), c.want) << '"' << c.text << '"' << (c.right ? " right" : " left");
        // The stored text keeps its underscores and the characters that did not fit.
        EXPECT_EQ(display->getText(), c.text);
    }
}

TEST_F(SymbolDisplayTest, SignedNumbersShowTheirSignRightAligned) {
    // Zero gets no sign. -1234 needs five cells, so its start is clamped to the first one and the
    // last digit is lost.
    const std::pair<long, const char*> cases[] = {{5, "  +5"}, {0, "   0"}, {-3, "  -3"}, {127, "+127"}, {-1234, "-123"}};
    for (const auto& [n, want] : cases) {
        CSymbolDisplay* display = makeDisplay(4);
        showSignedNumber(display, n);
        EXPECT_EQ(shown(display), want) << n;
    }
}

TEST_F(SymbolDisplayTest, CellsDrawTheirGlyphFromTheStrip) {
    for (int32_t scale : {1, 2, 3}) {
        // Pairs the scales with themes 2, 3 and 4, so several strips are compared.
        const int32_t theme = scale + 1;
        CSymbolDisplay* display = makeDisplay(6, theme, scale);
        display->setText("Osc 1", false);
        render();
        vstgui::CBitmap* strip = editor->getBitmap(201);
        const int cellHeight = int(strip->getHeight() / 94);
        // These cells hold O, c and 1. Cell 3 is the space, which has no ink and would fail the
        // check on `inked`.
        for (int32_t i : {0, 2, 4}) {
            const vstgui::CRect r = display->getCell(i)->getViewSize();
            const int frame = "Osc 1"[i] - 32;
            // The glyph over the frame's black, so its soft edges compare too.
            int differing = 0, inked = 0;
            for (int y = 0; y < r.getHeight(); ++y)
                for (int x = 0; x < r.getWidth(); ++x) {
                    const vstgui::CColor g = strip->getPixel(x, frame * cellHeight + y);
                    // Blending over black leaves channel x alpha / 255: 200 at alpha 128 becomes
                    // 100.
                    const vstgui::CColor want(uint8_t(g.red * g.alpha / 255), uint8_t(g.green * g.alpha / 255),
                                              uint8_t(g.blue * g.alpha / 255));
                    inked += g.alpha > 0;
                    // The tolerance of 2 per channel absorbs rounding differences between this
                    // integer blend and the renderer's.
                    differing += !near(pixel(int(r.left) + x, int(r.top) + y), want, 2);
                }
            // Without this check an empty glyph would match the black background and pass
            // unnoticed.
            EXPECT_GT(inked, 0);
            EXPECT_EQ(differing, 0) << "cell " << i << " scale " << scale;
        }
        keepRender("symbols-scale" + std::to_string(scale));
    }
}

TEST_F(SymbolDisplayTest, WithoutItsStripADisplayHasNoCells) {
    setUpEditor(0, 1);
    // Takes strip 201 away after the setup, so the display below is constructed without its
    // bitmap.
    editor->releaseBitmaps();
    CSymbolDisplay display(section, 201, 94, 8, 0, 0, 1, 1.f);
    EXPECT_EQ(display.getCellCount(), 0);
    // Both calls have to cope with an empty row of cells.
    display.setText("safe", true);
    display.invalidate();
    EXPECT_EQ(section->getNbViews(), 0u);
}

// A list value keeps its menu, stepped knob and read-out in step.
TEST_F(SymbolDisplayTest, MenuValuesShowTheirEntryInTheDisplay) {
    CSymbolDisplay* display = makeDisplay(12);
    vstgui::COptionMenu* menu = section->addOptionMenu(705, "Zero One Two Three Four Five Six Seven ", 0, 0, 3, 0, true);
    const ItemRemap threeToSeven{{3, 7}};
    // The inverse of reading an item number from a value: item n is sent as n / 999.
    const float item3 = 3.0f / 999.0f;
    // The menu holds items 0 to 7, so item 9 has no entry to show. The map turns item 3 into 7
    // before the title is looked up, hence "Seven". A count of -1 sets no limit.
    struct Case {
        float value;
        int32_t itemCount;
        const ItemRemap* map;
        const char* shown;
    } cases[] = {
        {item3, -1, nullptr, "Three"},
        {item3, -1, &threeToSeven, "Seven"},
        {9.0f / 999.0f, 4, nullptr, ""},
        {item3, 0, nullptr, ""},
    };
    // Without a knob the menu alone tells the entry.
    section->showMenuValue(3, -1, 12, item3, -1, -1, nullptr, true);
    EXPECT_EQ(display->getText(), "Three");
    section->showMenuValue(3, -1, 12, item3, -1, -1, &threeToSeven, true);
    EXPECT_EQ(display->getText(), "Seven");
    // Shown again without the map, so the current index is checked after item 3 itself was
    // displayed.
    section->showMenuValue(3, -1, 12, item3, -1, -1, nullptr, true);
    EXPECT_EQ(menu->getCurrentIndex(), 3) << "the shown entry becomes current";

    // With a stepped knob, items beyond the menu under a count and a count of 0 show nothing.
    vstgui::CAnimKnob* knob = section->addKnob(301, 63, 40, 0, 4, -1);
    for (const Case& c : cases) {
        section->showMenuValue(3, 4, 12, c.value, -1, c.itemCount, c.map, false);
        EXPECT_EQ(display->getText(), c.shown) << c.shown;
    }
    section->showMenuValue(3, 4, 12, item3, -1, 8, nullptr, true);
    // With 8 items, item 3 puts the knob at 3.003 / 8, about 0.375.
    EXPECT_FLOAT_EQ(knob->getValue(), item3 * 1000.0f / 8.0f) << "the knob steps through the items";
}

// Entries named "name - explanation" show only their name where the menu asks for it.
TEST_F(SymbolDisplayTest, ShortTitleMenusShowTheNameBeforeTheDash) {
    CSymbolDisplay* display = makeDisplay(20);
    // Underscores around the dash keep this one entry; with spaces the dash would become a
    // separator. The title has 26 characters for 20 cells, yet getText() still returns all of it.
    vstgui::COptionMenu* menu = section->addOptionMenu(705, "poly mono_1_-_Portamento_Retrig ", 0, 0, 3, 0, true);
    section->showMenuValue(3, -1, 12, 1.0f / 999.0f, -1, -1, nullptr, true);
    EXPECT_EQ(display->getText(), "mono 1 - Portamento Retrig");
    // The style is looked at when the value is shown, so changing it on the finished menu is
    // enough. The cut also removes the space before the dash.
    menu->setStyle(menu->getStyle() | kShortTitleStyle);
    section->showMenuValue(3, -1, 12, 1.0f / 999.0f, -1, -1, nullptr, true);
    EXPECT_EQ(display->getText(), "mono 1");
}

} // namespace
} // namespace orvik::test
